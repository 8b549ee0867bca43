// The numeric key filter's rule: which typed characters may reach the limit,
// exponent and exponent caption boxes.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorniscale {

// The characters a number is typed with; backspace (8) passes as well.
inline constexpr std::string_view acceptedCharacters = "-+.0123456789";
inline constexpr std::int16_t backspaceCode = 8;

// Leaves `keyCode` as it is when it is the code of one of acceptedCharacters
// or of backspace, and sets it to 0 (the key is dropped) otherwise. The code
// alone decides: signs and points pass wherever and however often they come.
void filterNumericKey(std::int16_t& keyCode);

// The same rule for a typed character given by its Unicode code point. A
// character whose code does not fit a signed 16-bit key code is never one of
// the accepted characters, so it is refused rather than truncated.
bool acceptsTypedCharacter(char32_t character);

}  // namespace vorniscale
