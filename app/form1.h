// The title window: the product title, the formula table and the one button
// that opens the calculation window.
#pragma once

#include <QWidget>

#include <memory>

class Form2;
class QPushButton;

class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Shows the run's one calculation window, creating it on the first call.
    void openCalculationWindow();

private:
    void createControls();
    void createConnections();

    QPushButton* openButton = nullptr;
    // Held for the whole run: the title window is only hidden when the user
    // closes it, and the calculation window is a top-level window of its
    // own, so either one can stay open without the other.
    std::unique_ptr<Form2> calculationWindow;
};
