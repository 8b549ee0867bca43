/*
 * Applies the numeric key rule to a 16-bit key code and, through it, to a Unicode code point.
 */
#include "numeric_key.h"

#include <limits>

namespace vorniscale {

void filterNumericKey(std::int16_t& keyCode) {
    const bool accepted = keyCode == backspaceCode ||
                          (keyCode > 0 && keyCode < 128 &&
                           acceptedCharacters.find(static_cast<char>(keyCode)) !=
                               std::string_view::npos);
    if (!accepted) keyCode = 0;
}

bool acceptsTypedCharacter(char32_t character) {
    // Without this test U+1002D would truncate to 0x2D, the minus sign, and pass.
    if (character > static_cast<char32_t>(std::numeric_limits<std::int16_t>::max())) return false;
    auto code = static_cast<std::int16_t>(character);
    filterNumericKey(code);
    return code != 0;
}

}  // namespace vorniscale
