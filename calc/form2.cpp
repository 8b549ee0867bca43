#include "form2.h"

#include "error_report.h"
#include "key_filter.h"
#include "number_text.h"
#include "window_design.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <limits>
#include <string>

namespace {

using vorniscale::IntegrandKind;

constexpr std::uint32_t lightGrey = 0x00C0C0C0;
constexpr std::uint32_t blue = 0x00FF0000;
constexpr std::uint32_t white = 0x00FFFFFF;

// A change of a limit box blanks the result with six blanks: a text apart
// from the empty one of an option click and the seven of a computation.
const QString limitChangeBlank = QStringLiteral("      ");

QFont windowFont() { return msSansSerif(18, QFont::Bold); }
QFont controlFont() { return msSansSerif(22, QFont::Bold); }

template <typename Control>
Control* addControl(QWidget* window, const char* name, const QRect& geometry) {
    auto* control = new Control(window);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

QRadioButton* addOptionButton(QWidget* window, const char* name, const QString& caption,
                              const QRect& geometry) {
    auto* option = addControl<QRadioButton>(window, name, geometry);
    option->setText(caption);
    option->setFont(controlFont());
    setBackColour(option, lightGrey);
    setForeColour(option, blue);
    return option;
}

QLineEdit* addTextBox(QWidget* window, const char* name, const QString& text,
                      const QRect& geometry) {
    auto* box = addControl<QLineEdit>(window, name, geometry);
    box->setMaxLength(std::numeric_limits<int>::max());  // no limit of its own
    box->setFont(controlFont());
    box->setText(text);
    return box;
}

// A label shows its caption from its top-left corner, on its own background.
QLabel* addLabel(QWidget* window, const char* name, const QString& caption, const QFont& font,
                 const QRect& geometry) {
    auto* label = addControl<QLabel>(window, name, geometry);
    label->setFont(font);
    label->setAutoFillBackground(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(caption);
    return label;
}

void setSingleBorder(QLabel* label) {
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
}

// Shown at its own size from the control's corner, never stretched; while
// the picture is missing the control keeps its size and place.
QLabel* addPicture(QWidget* window, const char* name, const QString& resource,
                   const QRect& geometry) {
    auto* picture = addControl<QLabel>(window, name, geometry);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(QPixmap(resource));
    return picture;
}

}  // namespace

Form2::Form2(QWidget* parent) : QWidget(parent) {
    setObjectName("Form2");
    setWindowTitle("combo1.");
    setFont(windowFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colourFromBgr(lightGrey));
    setPalette(palette);
    resize(designPixels(4680), designPixels(3192));
    setWindowState(Qt::WindowMaximized);

    createControls();
    setTabOrders();
    createConnections();
    Command1->setFocus();
}

void Form2::createControls() {
    // In the definition's order, which is the stacking order front to back.
    Option1 = addOptionButton(this, "Option1", "1", designRect(360, 4560, 735, 360));
    Option2 = addOptionButton(this, "Option2", "2", designRect(360, 5760, 735, 360));
    Option3 = addOptionButton(this, "Option3", "3", designRect(240, 8160, 735, 360));
    Text5 = addTextBox(this, "Text5", "", designRect(7200, 2040, 855, 495));
    Text4 = addTextBox(this, "Text4", "  n", designRect(8280, 960, 615, 495));
    Text3 = addTextBox(this, "Text3", "", designRect(7200, 960, 855, 495));
    Text2 = addTextBox(this, "Text2", "", designRect(240, 960, 855, 495));
    Text1 = addTextBox(this, "Text1", "", designRect(240, 1800, 855, 495));
    Command1 = addControl<QPushButton>(this, "Command1", designRect(12000, 240, 2055, 495));
    Command1->setFont(controlFont());
    Command1->setText("Calcolo");
    addPicture(this, "Image2", ":/assets/integral-sign.bmp", designRect(10320, 720, 1572, 1668));
    QLabel* label6 = addLabel(this, "Label6", " a", controlFont(), designRect(8280, 2040, 615, 495));
    setBackColour(label6, white);
    setSingleBorder(label6);
    addPicture(this, "Image1", ":/assets/formula-table.bmp", designRect(120, 2880, 11364, 5700));
    QLabel* label2 = addLabel(this, "Label2", "Integrale definito", controlFont(),
                              designRect(12000, 840, 2340, 360));
    setForeColour(label2, blue);
    Label5 = addLabel(this, "Label5", "", controlFont(), designRect(12000, 1320, 2175, 420));
    setForeColour(Label5, blue);
    setSingleBorder(Label5);
    QLabel* label4 = addLabel(this, "Label4", "z1 : estremo inferiore d'integrazione",
                              windowFont(), designRect(1440, 1920, 4335, 300));
    setBackColour(label4, lightGrey);
    QLabel* label3 = addLabel(this, "Label3", "z2 : estremo superiore d'integrazione",
                              windowFont(), designRect(1440, 1080, 4470, 300));
    setBackColour(label3, lightGrey);
    QLabel* label1 = addLabel(this, "Label1",
                              "GLI INTEGRALI INDEFINITI E DEFINITI DELLLE FUNZIONI VORNISCALE",
                              controlFont(), designRect(240, 120, 10515, 360));
    setBackColour(label1, lightGrey);
    setForeColour(label1, blue);

    // These four take the size of their captions: only their corners come
    // from the definition.
    for (QLabel* label : {label1, label2, label3, label4}) label->adjustSize();

    // Qt draws a later sibling over an earlier one: raise from back to front.
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (auto control = controls.rbegin(); control != controls.rend(); ++control)
        (*control)->raise();
}

void Form2::setTabOrders() {
    // Not the screen's order: the lower limit before the upper one, the
    // option buttons last, from the bottom one up.
    QWidget* const order[] = {Command1, Text1, Text2, Text3, Text4, Text5, Option3, Option2, Option1};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void Form2::createConnections() {
    for (QRadioButton* option : {Option1, Option2, Option3})
        connect(option, &QRadioButton::clicked, this, &Form2::clearResultOnChoice);
    for (QLineEdit* limit : {Text1, Text2})
        connect(limit, &QLineEdit::textChanged, this, &Form2::blankResultOnLimitChange);
    connect(Command1, &QPushButton::clicked, this, &Form2::runChosenIntegration);

    auto* keyFilter = new NumericKeyFilter(this);
    for (QLineEdit* box : {Text1, Text2, Text3, Text4}) box->installEventFilter(keyFilter);
}

void Form2::clearResultOnChoice() { Label5->setText(QString()); }

void Form2::blankResultOnLimitChange() { Label5->setText(limitChangeBlank); }

void Form2::runChosenIntegration() {
    // Each option is tested on its own; at most one is on.
    runReportingErrors(this, [this] {
        if (Option1->isChecked()) prima();
        if (Option2->isChecked()) seconda();
        if (Option3->isChecked()) terza();
    });
}

void Form2::prima() { computeAndShow(IntegrandKind::Exponential); }

void Form2::seconda() { computeAndShow(IntegrandKind::PowerTimesExponential); }

void Form2::terza() { computeAndShow(IntegrandKind::ExponentialOverPower); }

// A failure leaves the result label at the seven blanks written first.
void Form2::computeAndShow(IntegrandKind kind) {
    Label5->setText(QString::fromUtf8(vorniscale::computationBlank));
    const vorniscale::IntegrationInput input = readInput();
    const double sum = vorniscale::fixedStepSum(kind, input, stepSumState);
    const std::string decimalPoint = QLocale().decimalPoint().toStdString();
    Label5->setText(QString::fromStdString(vorniscale::formatResult(sum, decimalPoint)));
}

vorniscale::IntegrationInput Form2::readInput() const {
    const auto number = [](const QLineEdit* box) {
        return vorniscale::leadingNumber(box->text().toStdString());
    };
    // Read in this order: z1, z2, n, a.
    vorniscale::IntegrationInput input;
    input.z1 = number(Text1);
    input.z2 = number(Text2);
    input.n = number(Text3);
    input.a = number(Text5);
    return input;
}
