// Applies the numeric key rule to the keys typed into a text box.
#pragma once

#include <QObject>

#include <string>

class QInputMethodEvent;
class QKeyEvent;

// The character codes a key press types into a text box: empty for a key that
// types nothing (arrows, Delete, Home, End, Tab, F-keys, a modifier alone).
// The code comes from the key and its modifiers rather than from the event's
// text, which differs between platforms for the same key: Backspace is 8,
// Enter 13, Escape 27; Ctrl (without Alt) with a typing key types a control
// character: letters 1 to 26, @ [ \ ] ^ _ 0 and 27 to 31, Backspace 127,
// Enter 10, any other typing key 0; any other key types the characters of
// its text. Codes above 255 are typed characters as well.
std::u32string typedCharacters(const QKeyEvent& event);

// An event filter for text boxes: drops every key press that types a
// character the numeric key rule refuses, and takes such characters out of
// input method commits (dead keys, compose), one character at a time, while
// the rest of the commit and the event's preedit still reach the box.
// Everything else passes untouched, shortcut overrides included, so Ctrl+V
// and the like still reach the box as key presses and are dropped there.
// Text pasted through the context menu arrives without a key and is not
// filtered.
class NumericKeyFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
