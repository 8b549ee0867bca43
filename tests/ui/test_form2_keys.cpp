// The numeric key filter as keys really arrive at the four filtered boxes,
// and the coefficient box that takes every key.
#include "form2.h"
#include "form2_controls.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

class TestForm2Keys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void keys_data();
    void keys();
    void otherCharacters_data();
    void otherCharacters();
    void inputMethodCommits_data();
    void inputMethodCommits();
    void refusedCommitEndsTheComposition();
    void contextMenuPasteIsNotFiltered();

private:
    QLineEdit* box(const QString& name) { return control<QLineEdit>(form, qPrintable(name)); }

    Form2 form;
};

void TestForm2Keys::initTestCase() {
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// Some text on the clipboard, so a paste that got through would show.
void TestForm2Keys::init() { QGuiApplication::clipboard()->setText("9x"); }

namespace {

QTestEventList typed(const QString& text) {
    QTestEventList events;
    events.addKeyClicks(text);
    return events;
}

// Key clicks, then the characters of `thenTyped`.
QTestEventList clicks(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> clicks,
                      const QString& thenTyped = {}) {
    QTestEventList events;
    for (const auto& [key, modifiers] : clicks) events.addKeyClick(key, modifiers);
    events.addKeyClicks(thenTyped);
    return events;
}

QTestEventList key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return clicks({{key, modifiers}});
}

}  // namespace

void TestForm2Keys::keys_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before");  // the caret at its end
    QTest::addColumn<QTestEventList>("events");
    QTest::addColumn<QString>("after");

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    for (const char* name : {"Text1", "Text2", "Text3", "Text4"}) {
        const auto row = [name](const char* what) -> QTestData& { return QTest::addRow("%s: %s", name, what); };
        row("digits, signs and points, anywhere and repeated")
            << name << "" << typed("-1.5+.2-0123456789") << "-1.5+.2-0123456789";
        row("backspace") << name << "12" << key(Qt::Key_Backspace) << "1";
        row("keypad digit") << name << "" << key(Qt::Key_7, Qt::KeypadModifier) << "7";
        row("comma, e, E, blank") << name << "1" << typed(",eE x") << "1";
        row("Enter, keypad Enter, Escape")
            << name << "1"
            << clicks({{Qt::Key_Return, {}}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Escape, {}}})
            << "1";
        row("Ctrl+V does not paste") << name << "1" << key(Qt::Key_V, ctrl) << "1";
        row("Ctrl+X, Ctrl+Z, Ctrl+Backspace do not edit")
            << name << "12"
            << clicks({{Qt::Key_A, ctrl}, {Qt::Key_X, ctrl}, {Qt::Key_Z, ctrl}, {Qt::Key_Backspace, ctrl}})
            << "12";
        // Ctrl+A is dropped too, so nothing is selected and 5 is appended
        row("Ctrl+A selects nothing")
            << name << "12" << clicks({{Qt::Key_A, ctrl}, {Qt::Key_5, {}}}) << "125";
        row("Delete and arrows still edit")
            << name << "13"
            << clicks({{Qt::Key_Home, {}}, {Qt::Key_Delete, {}}, {Qt::Key_End, {}}, {Qt::Key_Left, {}}},
                      "2")
            << "23";
        row("Shift+Insert pastes") << name << "" << key(Qt::Key_Insert, Qt::ShiftModifier) << "9x";
    }
    QTest::newRow("Text4 starts with a caption the filter never touches")
        << "Text4" << "  n" << clicks({{Qt::Key_Backspace, {}}, {Qt::Key_Backspace, {}}}, "n2")
        << " 2";
    QTest::newRow("Text5: letters, blanks and commas")
        << "Text5" << "" << typed("a, 1,5 eE") << "a, 1,5 eE";
    QTest::newRow("Text5: Ctrl+V pastes") << "Text5" << "1" << key(Qt::Key_V, ctrl) << "19x";
}

void TestForm2Keys::keys() {
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(QTestEventList, events);
    QFETCH(QString, after);
    QLineEdit* edit = this->box(box);
    edit->setText(before);
    edit->setFocus();
    events.simulate(edit);
    QCOMPARE(edit->text(), after);
}

// Characters outside ASCII, as a keyboard layout types them: the key is the
// character's code.
void TestForm2Keys::otherCharacters_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("after");
    QTest::newRow("Text4: accented letter") << "Text4" << u"é"_qs << "1";
    QTest::newRow("Text1: euro sign") << "Text1" << u"€"_qs << "1";
    QTest::newRow("Text2: fullwidth digit") << "Text2" << u"３"_qs << "1";
    QTest::newRow("Text3: outside the 16-bit codes") << "Text3" << u"\U0001D7E0"_qs << "1";
    QTest::newRow("Text5: euro sign") << "Text5" << u"€"_qs << u"1€"_qs;
}

void TestForm2Keys::otherCharacters() {
    QFETCH(QString, box);
    QFETCH(QString, character);
    QFETCH(QString, after);
    QLineEdit* edit = this->box(box);
    edit->setText("1");
    edit->setFocus();
    const auto key = Qt::Key(character.toUcs4().front());
    QTest::sendKeyEvent(QTest::Click, edit, key, character, Qt::NoModifier);
    QCOMPARE(edit->text(), after);
}

// A commit keeps the accepted characters, in their order, and still
// replaces what the input method asked to replace.
void TestForm2Keys::inputMethodCommits_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before");  // the caret at its end
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("replaceFrom");  // relative to the caret
    QTest::addColumn<int>("replaceLength");
    QTest::addColumn<QString>("after");
    QTest::newRow("Text1: dead key letter") << "Text1" << "1" << u"é"_qs << 0 << 0 << "1";
    QTest::newRow("Text1: digit") << "Text1" << "1" << "5" << 0 << 0 << "15";
    QTest::newRow("Text1: digit with a letter") << "Text1" << "12" << "5e" << 0 << 0 << "125";
    QTest::newRow("Text2: decimal comma") << "Text2" << "" << "1,5" << 0 << 0 << "15";
    QTest::newRow("Text3: letters around a sign and a point")
        << "Text3" << "1" << u"x-é.2€"_qs << 0 << 0 << "1-.2";
    QTest::newRow("Text4: the replacement still applies")
        << "Text4" << "12" << "7e" << -1 << 1 << "17";
    QTest::newRow("Text5: digit with a letter") << "Text5" << "12" << "5e" << 0 << 0 << "125e";
    QTest::newRow("Text5: dead key letter") << "Text5" << "1" << u"é"_qs << 0 << 0 << u"1é"_qs;
}

void TestForm2Keys::inputMethodCommits() {
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(QString, commit);
    QFETCH(int, replaceFrom);
    QFETCH(int, replaceLength);
    QFETCH(QString, after);
    QLineEdit* edit = this->box(box);
    edit->setText(before);
    edit->setFocus();
    QInputMethodEvent event;
    event.setCommitString(commit, replaceFrom, replaceLength);
    QApplication::sendEvent(edit, &event);
    QCOMPARE(edit->text(), after);
}

// A dead accent under an input method that shows its composition: the accent
// is shown as preedit, then the composition ends with a commit the box
// refuses. The end of the composition must still reach the box, so that it
// shows exactly what it holds.
void TestForm2Keys::refusedCommitEndsTheComposition() {
    QLineEdit* edit = box("Text1");
    edit->setText("1");
    edit->clearFocus();
    const QImage plain = edit->grab().toImage();

    edit->setFocus();
    QInputMethodEvent composing(u"´"_qs, {});
    QApplication::sendEvent(edit, &composing);
    edit->clearFocus();
    QVERIFY2(edit->grab().toImage() != plain, "the preedit should be painted while composing");

    edit->setFocus();
    QInputMethodEvent committed;
    committed.setCommitString(u"é"_qs);
    QApplication::sendEvent(edit, &committed);
    QCOMPARE(edit->text(), QString("1"));
    edit->clearFocus();
    QCOMPARE(edit->grab().toImage(), plain);
}

// What the box's context menu does: paste without a key.
void TestForm2Keys::contextMenuPasteIsNotFiltered() {
    QLineEdit* edit = box("Text1");
    edit->clear();
    edit->paste();
    QCOMPARE(edit->text(), QString("9x"));
}

QTEST_MAIN(TestForm2Keys)
#include "test_form2_keys.moc"
