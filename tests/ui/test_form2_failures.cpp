// Every way a computation can fail, seen from the calculation window: one
// error report, the result label left at the seven blanks written at the
// computation's start, the boxes as they were, and a window that computes
// on afterwards. The failing grid point lies at or near the start of each
// grid, except for the sum, which needs about a million terms to overflow.
#include "error_report_text.h"
#include "form2.h"
#include "form2_controls.h"
#include "integration.h"
#include "number_text.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace {

const QString sevenBlanks(7, ' ');

// What the core makes of the same box texts, so the window's report can be
// compared with the text of that very error.
std::exception_ptr coreFailure(int kind, const QStringList& texts) {
    try {
        const auto number = [](const QString& text) {
            return vorniscale::leadingNumber(text.toStdString());
        };
        const vorniscale::IntegrationInput input{number(texts[0]), number(texts[1]),
                                                 number(texts[2]), number(texts[3])};
        vorniscale::StepSumState state;
        vorniscale::fixedStepSum(static_cast<vorniscale::IntegrandKind>(kind), input, state);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

QString whatOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

}  // namespace

class TestForm2Failures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void failureIsReportedOnce_data();
    void failureIsReportedOnce();

private:
    QLineEdit* box(const char* name) { return control<QLineEdit>(*form, name); }
    QString result() { return control<QLabel>(*form, "Label5")->text(); }
    void choose(int kind);
    void fill(const QStringList& texts);
    QStringList boxTexts();
    void answerReport();
    QStringList clickCalcolo();

    std::unique_ptr<Form2> form;
    bool clicking = false;
    QStringList reports;
    QStringList resultsWhileShown;
};

void TestForm2Failures::initTestCase() { QLocale::setDefault(QLocale::c()); }

void TestForm2Failures::init() {
    form = std::make_unique<Form2>();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestForm2Failures::cleanup() { form.reset(); }

void TestForm2Failures::choose(int kind) {
    auto* option = control<QRadioButton>(*form, qPrintable(QString("Option%1").arg(kind)));
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
    QVERIFY(option->isChecked());
}

// z1, z2, n and a into Text1, Text2, Text3 and Text5.
void TestForm2Failures::fill(const QStringList& texts) {
    box("Text1")->setText(texts[0]);
    box("Text2")->setText(texts[1]);
    box("Text3")->setText(texts[2]);
    box("Text5")->setText(texts[3]);
}

QStringList TestForm2Failures::boxTexts() {
    return {box("Text1")->text(), box("Text2")->text(), box("Text3")->text(),
            box("Text4")->text(), box("Text5")->text()};
}

// Runs inside the report's own event loop: notes what it says and what the
// result label shows meanwhile, closes it, and stays ready for another one
// while the click lasts, so a second report is counted instead of blocking.
void TestForm2Failures::answerReport() {
    auto* report = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!report) return;
    reports.append(report->text());
    resultsWhileShown.append(result());
    QTest::keyClick(report, Qt::Key_Return);
    if (clicking) QTimer::singleShot(0, this, &TestForm2Failures::answerReport);
}

// Clicks "Calcolo" with a zero-time timer armed to answer the modal report
// that the click may open; returns the reports' texts.
QStringList TestForm2Failures::clickCalcolo() {
    resultsWhileShown.clear();
    clicking = true;
    QTimer::singleShot(0, this, &TestForm2Failures::answerReport);
    QTest::mouseClick(control(*form, "Command1"), Qt::LeftButton);
    clicking = false;
    return std::exchange(reports, {});
}

void TestForm2Failures::failureIsReportedOnce_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("texts");  // z1, z2, n, a
    QTest::addColumn<QString>("failure");    // how the core's error text begins

    // Products.
    QTest::newRow("kind 1: a times e^z overflows")
        << 1 << QStringList{"29.9999", "31", "", "1e300"} << "overflow in the product at z = 30";
    QTest::newRow("kind 2: a times z overflows")
        << 2 << QStringList{"9.9999", "11", "1", "1e308"} << "overflow in the product at z = 10";
    QTest::newRow("kind 3: a times z overflows although e^(a z) would be 0")
        << 3 << QStringList{"9.9999", "11", "1", "-1e308"} << "overflow in the product at z = 10";
    QTest::newRow("kind 2: z^n times e^(a z) overflows")
        << 2 << QStringList{"9.9999", "11", "300", "2"} << "overflow in the product at z = 10";
    // Exponentials.
    QTest::newRow("kind 1: e^z overflows although a = 0")
        << 1 << QStringList{"709.78", "710", "", "0"} << "overflow in the exponential at z = 709.78";
    QTest::newRow("kind 2: e^(a z) overflows before z^n is formed")
        << 2 << QStringList{"999.9999", "1001", "-200", "1"}
        << "overflow in the exponential at z = 1000";
    // Powers.
    QTest::newRow("kind 2: negative z, fractional n")
        << 2 << QStringList{"-0.0002", "1", "0.5", "1"}
        << "invalid operation in the power at z = -0.0001";
    QTest::newRow("kind 3: zero to a negative n")
        << 3 << QStringList{"-0.0001", "1", "-1", "1"} << "division by zero in the power at z = 0";
    QTest::newRow("kind 2: z^n overflows")
        << 2 << QStringList{"9.9999", "11", "400", "1"} << "overflow in the power at z = 10";
    // Quotients.
    QTest::newRow("kind 3: z^n underflows to a zero divisor")
        << 3 << QStringList{"0.0009", "1", "200", "1"}
        << "division by zero in the quotient at z = 0.001";
    QTest::newRow("kind 3: zero over zero")
        << 3 << QStringList{"0.0009", "1", "200", "-1e9"}
        << "invalid operation in the quotient at z = 0.001";
    QTest::newRow("kind 3: quotient overflows")
        << 3 << QStringList{"0.4999", "1", "1070", "1"} << "overflow in the quotient at z = 0.5";
    // The sum test: terms of about 1.7e302 pass the largest double after
    // about 1,057,000 points, where the grid advances by 2^-20.
    QTest::newRow("kind 2: the running sum overflows")
        << 2 << QStringList{"1e9", "1000000002", "34.24782", "0"}
        << "overflow in the sum at z = 1000000001.00";
    // Reading a box.
    QTest::newRow("exponent box beyond the largest double")
        << 1 << QStringList{"0", "1", "&H" + QString(300, 'F'), "1"}
        << "overflow in the conversion";
    // The refusal of a grid that would never end.
    QTest::newRow("grid from below -2^34 refused")
        << 2 << QStringList{"-17179869185", "0", "0", "0"} << "the grid from -17179869184.9999";
}

void TestForm2Failures::failureIsReportedOnce() {
    QFETCH(int, kind);
    QFETCH(QStringList, texts);
    QFETCH(QString, failure);

    // The row fails the way its name says.
    const std::exception_ptr error = coreFailure(kind, texts);
    QVERIFY2(error, "the core computes this row without failure");
    QVERIFY2(whatOf(error).startsWith(failure), qPrintable(whatOf(error)));

    choose(kind);
    fill(texts);
    const QStringList before = boxTexts();
    const QStringList shown = clickCalcolo();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0], QString::fromStdString(vorniscale::errorReportText(error)));
    QCOMPARE(resultsWhileShown, QStringList{sevenBlanks});
    QCOMPARE(result(), sevenBlanks);
    QCOMPARE(boxTexts(), before);
    QVERIFY(form->isVisible());

    // The window goes on: a good computation shows its result.
    choose(1);
    fill({"0", "0.01", "", "1"});
    QCOMPARE(clickCalcolo(), QStringList{});
    QCOMPARE(result(), QString("0.00995"));
}

QTEST_MAIN(TestForm2Failures)
#include "test_form2_failures.moc"
