// What the result label shows after each user action, the computations that
// "Calcolo" runs, and the error report of a computation that fails.
#include "form2.h"
#include "form2_controls.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

// The result label's text when there is no result: at the start, and after Text1 or Text2 has been
// edited.
const QString sixBlanks(6, ' ');
// The label's text once a computation has started; it stays there when the computation fails.
const QString sevenBlanks(7, ' ');

// A message box's text, together with what the result label showed while the box was open.
struct Report {
    QString text;
    QString resultWhileShown;
};

}  // namespace

// Every test gets a new Form2 from init(), which cleanup() destroys, so no option choice or result
// carries over from one test to the next.
class TestForm2Results : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void calcoloWithNoOptionDoesNothing();
    void results_data();
    void results();
    void sameInputsSameResult();
    void resultUsesTheLocaleSeparator();
    void labelAfterEachAction_data();
    void labelAfterEachAction();
    void failedComputationIsReported_data();
    void failedComputationIsReported();

private:
    QLineEdit* box(const char* name) { return control<QLineEdit>(*form, name); }
    // Label5 is the result label.
    QString result() { return control<QLabel>(*form, "Label5")->text(); }
    void enter(int kind, const QString& z1, const QString& z2, const QString& n, const QString& a);
    void answerMessageBox();
    QList<Report> clickCalcolo();

    // Held by pointer so that init() and cleanup() can build and destroy a window per test.
    std::unique_ptr<Form2> form;
    // A zero-interval timer fires on every pass of any event loop, including a message box's modal
    // loop, so answerMessageBox() runs while the box is open.
    QTimer answerer;
    QList<Report> reports;  // message boxes answered and not yet taken
};

// Every message box is answered as soon as it shows, so none can block a
// test; one that no test took fails the test in cleanup().
void TestForm2Results::initTestCase() {
    // The C locale makes results use '.' as the separator; resultUsesTheLocaleSeparator() switches
    // to Italian only for its own click.
    QLocale::setDefault(QLocale::c());
    answerer.setInterval(0);
    connect(&answerer, &QTimer::timeout, this, &TestForm2Results::answerMessageBox);
    answerer.start();
}

void TestForm2Results::init() {
    form = std::make_unique<Form2>();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

// The reports list is taken and emptied with std::exchange, so a stray message box fails only the
// test that opened it.
void TestForm2Results::cleanup() {
    form.reset();
    const QList<Report> unexpected = std::exchange(reports, {});
    QVERIFY2(unexpected.isEmpty(), qPrintable("unexpected message box: " + unexpected.value(0).text));
}

// Only a modal QMessageBox is answered. The label is read before Return closes the box, which is
// how resultWhileShown captures the label's text during the report.
void TestForm2Results::answerMessageBox() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        reports.append({box->text(), result()});
        QTest::keyClick(box, Qt::Key_Return);
    }
}

// Chooses the option button of `kind` (0: none) and fills the four boxes.
void TestForm2Results::enter(int kind, const QString& z1, const QString& z2, const QString& n,
                             const QString& a) {
    box("Text1")->setText(z1);
    box("Text2")->setText(z2);
    box("Text3")->setText(n);
    box("Text5")->setText(a);
    // With kind 0, every option stays as a new window leaves it.
    if (kind == 0) return;
    auto* option = control<QRadioButton>(*form, qPrintable(QString("Option%1").arg(kind)));
    // Clicks 8 pixels in from the left edge, halfway down; isChecked() confirms that the click
    // chose the option.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
    QVERIFY(option->isChecked());
}

// Clicks "Calcolo"; returns what the message boxes that it opened said.
QList<Report> TestForm2Results::clickCalcolo() {
    // The click is delivered synchronously, and any message box it opens is answered inside its
    // own modal loop, so once the click returns, reports holds every box that the click caused.
    QTest::mouseClick(control(*form, "Command1"), Qt::LeftButton);
    return std::exchange(reports, {});
}

// With no option on, nothing is read: not even a box that cannot be read.
void TestForm2Results::calcoloWithNoOptionDoesNothing() {
    // A value too large for a double, and a z1 that puts a grid point at 0. Either would be
    // reported if a computation ran, yet no report appears.
    box("Text2")->setText("1e999");
    box("Text1")->setText("-0.0001");
    QCOMPARE(result(), sixBlanks);
    QCOMPARE(clickCalcolo().size(), 0);
    QCOMPARE(result(), sixBlanks);
}

void TestForm2Results::results_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("z1");
    QTest::addColumn<QString>("z2");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("expected");
    QTest::newRow("kind 1, a e^z, n unused") << 1 << "0" << "1" << "7" << "1" << "1.71818";
    QTest::newRow("kind 2, rounds to a whole 1") << 2 << "0" << "1" << "1" << "1" << "1";
    QTest::newRow("kind 3") << 3 << "1" << "2" << "1" << "1" << "3.05885";
    QTest::newRow("no grid point") << 1 << "1" << "1" << "" << "1" << "0";
    QTest::newRow("negative sum") << 1 << "0" << "1" << "" << "-2" << "-3.43636";
    QTest::newRow("boxes read by the leading-number parse")
        << 1 << "  0abc" << "1.0.5" << "x" << "1,5" << "1.71818";
}

void TestForm2Results::results() {
    QFETCH(int, kind);
    QFETCH(QString, z1);
    QFETCH(QString, z2);
    QFETCH(QString, n);
    QFETCH(QString, a);
    QFETCH(QString, expected);
    enter(kind, z1, z2, n, a);
    // No message box may appear for a computation that succeeds.
    QCOMPARE(clickCalcolo().size(), 0);
    QCOMPARE(result(), expected);
}

// A second click on the same inputs must give the same string, so no state carries over from one
// computation to the next.
void TestForm2Results::sameInputsSameResult() {
    enter(3, "1", "2", "1", "1");
    QCOMPARE(clickCalcolo().size(), 0);
    const QString first = result();
    QCOMPARE(clickCalcolo().size(), 0);
    QCOMPARE(result(), first);
    QCOMPARE(first, QString("3.05885"));
}

void TestForm2Results::resultUsesTheLocaleSeparator() {
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    enter(1, "0", "1", "", "1");
    const QList<Report> reports = clickCalcolo();
    // The C locale is restored before any QCOMPARE, because a failing comparison returns from the
    // function and would otherwise leave Italian set for later tests.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(reports.size(), 0);
    QCOMPARE(result(), QString("1,71818"));
}

// Clicking an option empties the label; editing Text1 or Text2 sets six blanks; keys in the other
// boxes, and keys that the filter drops, keep the result.
void TestForm2Results::labelAfterEachAction_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QTestEventList>("events");
    QTest::addColumn<QString>("expected");  // "1.71818": the result stays

    QTestEventList click;
    click.addMouseClick(Qt::LeftButton, {}, QPoint(8, 15));
    QTestEventList digit;
    digit.addKeyClicks("5");
    QTestEventList backspace;
    backspace.addKeyClick(Qt::Key_Backspace);
    QTestEventList dropped;
    // Text1 drops both characters, while Text5 accepts them; in neither case does the result
    // change.
    dropped.addKeyClicks("x,");

    QTest::newRow("the chosen option clicked again") << "Option1" << click << "";
    QTest::newRow("another option chosen") << "Option3" << click << "";
    QTest::newRow("digit typed into Text1") << "Text1" << digit << sixBlanks;
    QTest::newRow("backspace in Text2") << "Text2" << backspace << sixBlanks;
    QTest::newRow("dropped keys in Text1") << "Text1" << dropped << "1.71818";
    QTest::newRow("digit typed into Text3") << "Text3" << digit << "1.71818";
    QTest::newRow("digit typed into Text4") << "Text4" << digit << "1.71818";
    QTest::newRow("letters typed into Text5") << "Text5" << dropped << "1.71818";
}

void TestForm2Results::labelAfterEachAction() {
    QFETCH(QString, target);
    QFETCH(QTestEventList, events);
    QFETCH(QString, expected);
    enter(1, "0", "1", "", "1");
    QCOMPARE(clickCalcolo().size(), 0);
    QCOMPARE(result(), QString("1.71818"));
    QWidget* widget = control(*form, qPrintable(target));
    widget->setFocus();
    events.simulate(widget);
    QCOMPARE(result(), expected);
}

void TestForm2Results::failedComputationIsReported_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("z1");
    QTest::addColumn<QString>("z2");
    QTest::addColumn<QString>("report");
    QTest::newRow("division by zero at the grid point 0")
        << 3 << "-0.0001" << "1"
        << "Errore di calcolo: divisione per zero nel quoziente a z = 0.";
    // The exponential overflows past about 709.7827, which is the natural log of the largest
    // double, so the report names a grid point between z1 and z2.
    QTest::newRow("exponential beyond the largest double")
        << 1 << "709.7" << "709.8"
        << "Errore di calcolo: overflow nell'esponenziale a z = 709.7827129997914.";
    QTest::newRow("a box beyond the largest double")
        << 1 << "1e999" << "1" << "Errore di calcolo: overflow nella conversione del testo in numero.";
    // At 2^34, adjacent doubles are 2^−18 apart, about 3.8e−6, so adding 0.000001 rounds back to
    // z. The first grid point is z1 + 0.0001, as the division row shows: z1 = −0.0001 lands on 0.
    QTest::newRow("a grid that would stop advancing")
        << 2 << "17179869184" << "17179869185"
        << "Calcolo rifiutato: da z = 17179869184.0001 fino a z2 = 17179869185 la griglia "
           "smetterebbe di avanzare, perché oltre 2^34 = 17179869184 in valore assoluto il passo "
           "di 0.000001 non sposta più z e il calcolo non finirebbe mai.";
}

// One report while the label holds the seven blanks of the computation's
// start; then the window goes on and the next computation works.
void TestForm2Results::failedComputationIsReported() {
    // n and a are both "1" in every row; only the kind and the limits change.
    QFETCH(int, kind);
    QFETCH(QString, z1);
    QFETCH(QString, z2);
    QFETCH(QString, report);
    enter(kind, z1, z2, "1", "1");
    const QList<Report> reports = clickCalcolo();
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports[0].text, report);
    QCOMPARE(reports[0].resultWhileShown, sevenBlanks);
    QCOMPARE(result(), sevenBlanks);
    QVERIFY(form->isVisible());

    // A successful computation straight after the failure shows that the window keeps working.
    enter(1, "0", "1", "", "1");
    QCOMPARE(clickCalcolo().size(), 0);
    QCOMPARE(result(), QString("1.71818"));
}

// QTEST_MAIN builds the application object, here a QApplication because the test uses widgets, and
// runs every slot.
QTEST_MAIN(TestForm2Results)
#include "test_form2_results.moc"
