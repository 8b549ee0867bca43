#include "form1.h"

#include "error_report.h"
#include "form2.h"
#include "window_design.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr std::uint32_t blue = 0x00FF0000;

QFont verdana(int pixelSize) {
    return designFont({"Verdana", "DejaVu Sans"}, pixelSize, QFont::Bold);
}

// A one-line label that sizes itself to its caption and paints its own
// background, so a label in front hides what lies behind it.
QLabel* addLabel(QWidget* window, const char* name, const QString& caption, const QFont& font,
                 int leftTwips, int topTwips) {
    auto* label = new QLabel(caption, window);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAutoFillBackground(true);
    label->move(designPixels(leftTwips), designPixels(topTwips));
    label->adjustSize();
    return label;
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent) {
    setObjectName("Form1");
    setWindowTitle("Form1");
    resize(designPixels(4680), designPixels(3192));
    createControls();
    createConnections();
}

Form1::~Form1() = default;

void Form1::createControls() {
    // Created back to front: a later sibling is drawn over an earlier one.
    QLabel* title = addLabel(this, "Label1", "QUORVANTEL ", verdana(120), 0, 0);
    setForeColour(title, blue);
    addLabel(this, "Label2", "Per il calcolo rapido degli integrali delle  funzioni vorniscale",
             verdana(30), 240, 1920);
    addLabel(this, "Label3", "Versione 1.00", msSansSerif(16, QFont::Bold), 13080, 8040);

    // The picture keeps its own size and place even while it is missing.
    auto* picture = new QLabel(this);
    picture->setObjectName("Image1");
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(QPixmap(":/assets/formula-table.bmp"));
    picture->setGeometry(designRect(480, 2880, 11364, 5700));

    // The suffix stays where it is stored whatever width the title takes.
    QLabel* suffix = addLabel(this, "Label4", "-vor-", msSansSerif(26, QFont::Normal), 12960, 1200);
    setForeColour(suffix, blue);

    openButton = new QPushButton("Selezione e calcoli", this);
    openButton->setObjectName("Command1");
    openButton->setFont(msSansSerif(22, QFont::Bold));
    openButton->setGeometry(designRect(11400, 2880, 3255, 735));
    openButton->setFocus();
}

void Form1::createConnections() {
    connect(openButton, &QPushButton::clicked, this, &Form1::openCalculationWindow);
}

void Form1::openCalculationWindow() {
    runReportingErrors(this, [this] {
        if (!calculationWindow) {
            calculationWindow = std::make_unique<Form2>();
            // Closing the window only hides it: the instance lives to the end
            // of the run and keeps what the user typed.
            calculationWindow->setAttribute(Qt::WA_DeleteOnClose, false);
        }
        calculationWindow->showMaximized();
        calculationWindow->raise();
        calculationWindow->activateWindow();
    });
}
