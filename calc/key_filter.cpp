#include "key_filter.h"

#include "numeric_key.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>

namespace {

std::u32string codePoints(const QString& text) {
    std::u32string characters;
    for (const char32_t character : text.toUcs4()) characters += character;
    return characters;
}

// Keys that stand for a character have the character's code as Qt key;
// special keys (Escape and above) do not.
bool isCharacterKey(int key) { return key < Qt::Key_Escape; }

// What a typing key gives with Ctrl held (and Alt not): letters and @ [ \ ]
// ^ _ their control character, every other typing key NUL.
std::u32string controlCharacter(int key) {
    if (key >= Qt::Key_At && key <= Qt::Key_Underscore) return {char32_t(key - Qt::Key_At)};
    if (isCharacterKey(key)) return {char32_t(0)};
    return {};
}

bool allAccepted(const std::u32string& characters) {
    return std::all_of(characters.begin(), characters.end(), vorniscale::acceptsTypedCharacter);
}

// The characters of `text` that the numeric key rule lets through, in their order.
QString acceptedOnly(const QString& text) {
    QString kept;
    for (const char32_t character : text.toUcs4()) {
        if (vorniscale::acceptsTypedCharacter(character)) kept += QString::fromUcs4(&character, 1);
    }
    return kept;
}

// Cuts an input method's commit to the accepted characters. The event goes
// on with its preedit and replacement as they came: swallowing it would also
// swallow the end of a composition, and the box would keep showing a preedit
// it does not hold.
void filterCommit(QInputMethodEvent& event) {
    event.setCommitString(acceptedOnly(event.commitString()), event.replacementStart(),
                          event.replacementLength());
}

}  // namespace

std::u32string typedCharacters(const QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool control = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
    switch (key) {
    case Qt::Key_Backspace: return control ? U"\x7f" : U"\b";
    case Qt::Key_Return:
    case Qt::Key_Enter: return control ? U"\n" : U"\r";
    case Qt::Key_Escape: return U"\x1b";
    case Qt::Key_unknown: return codePoints(event.text());
    default: break;
    }
    if (control) return controlCharacter(key);
    if (!isCharacterKey(key)) return {};
    return codePoints(event.text());
}

bool NumericKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return !allAccepted(typedCharacters(*static_cast<QKeyEvent*>(event)));
    case QEvent::InputMethod:
        filterCommit(*static_cast<QInputMethodEvent*>(event));
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}
