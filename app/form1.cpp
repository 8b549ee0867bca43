#include "form1.h"

#include "form2.h"

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// The layout is drawn at 12 twips per pixel; halves round up (3255 -> 271.25
// -> 271, 6 -> 0.5 -> 1).
constexpr int designPixels(int twips) { return (twips + 6) / 12; }

// Fonts are sized in pixels so the layout does not depend on the screen's
// DPI; the installed faces stand in, at the same size, for the design's.
QFont designFont(const QStringList& families, int pixelSize, QFont::Weight weight) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont verdana(int pixelSize) {
    return designFont({"Verdana", "DejaVu Sans"}, pixelSize, QFont::Bold);
}

QFont msSansSerif(int pixelSize, QFont::Weight weight) {
    return designFont({"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}, pixelSize, weight);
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

void setForeColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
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
    setForeColour(title, Qt::blue);
    addLabel(this, "Label2", "Per il calcolo rapido degli integrali delle  funzioni vorniscale",
             verdana(30), 240, 1920);
    addLabel(this, "Label3", "Versione 1.00", msSansSerif(16, QFont::Bold), 13080, 8040);

    // The picture keeps its own size and place even while it is missing.
    auto* picture = new QLabel(this);
    picture->setObjectName("Image1");
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(QPixmap(":/assets/formula-table.bmp"));
    picture->setGeometry(designPixels(480), designPixels(2880), 947, 475);

    // The suffix stays where it is stored whatever width the title takes.
    QLabel* suffix = addLabel(this, "Label4", "-vor-", msSansSerif(26, QFont::Normal), 12960, 1200);
    setForeColour(suffix, Qt::blue);

    openButton = new QPushButton("Selezione e calcoli", this);
    openButton->setObjectName("Command1");
    openButton->setFont(msSansSerif(22, QFont::Bold));
    openButton->setGeometry(designPixels(11400), designPixels(2880), designPixels(3255),
                            designPixels(735));
    openButton->setFocus();
}

void Form1::createConnections() {
    connect(openButton, &QPushButton::clicked, this, &Form1::openCalculationWindow);
}

void Form1::openCalculationWindow() {
    if (!calculationWindow) {
        calculationWindow = std::make_unique<Form2>();
        // Closing the window only hides it: the instance lives to the end
        // of the run and keeps what the user typed.
        calculationWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    calculationWindow->showMaximized();
    calculationWindow->raise();
    calculationWindow->activateWindow();
}
