#include "numeric_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace vorniscale {
namespace {

std::int16_t filtered(std::int16_t code) {
    filterNumericKey(code);
    return code;
}

TEST(NumericKey, EveryCodeFrom0To255) {
    constexpr std::string_view accepted = "\b-+.0123456789";
    for (int code = 0; code <= 255; ++code) {
        const bool expectAccepted =
            code != 0 && accepted.find(static_cast<char>(code)) != std::string_view::npos;
        EXPECT_EQ(filtered(static_cast<std::int16_t>(code)), expectAccepted ? code : 0)
            << "code " << code;
    }
}

// Codes outside 0..255 are never accepted, also where their low byte is the
// code of an accepted character.
TEST(NumericKey, CodesOutside0To255AreDropped) {
    for (std::int16_t code : {-1, -8, -208, -32768, 256, 256 + '5', 0x100 + 8, 8364, 32767})
        EXPECT_EQ(filtered(code), 0) << "code " << code;
}

TEST(NumericKey, TypedCharacterBeyondTheKeyCodeRangeIsRefused) {
    EXPECT_TRUE(acceptsTypedCharacter(U'7'));
    EXPECT_TRUE(acceptsTypedCharacter(U'\b'));
    EXPECT_FALSE(acceptsTypedCharacter(U'\0'));
    EXPECT_FALSE(acceptsTypedCharacter(U','));
    // fullwidth digit zero; 0x10000 + '0' and 0x10000 + 8 would truncate to
    // an accepted code
    for (char32_t character : {char32_t(0xFF10), char32_t(0x10030), char32_t(0x10008),
                               char32_t(0x8000 + '1'), char32_t(0x10FFFF)})
        EXPECT_FALSE(acceptsTypedCharacter(character)) << std::uint32_t(character);
}

}  // namespace
}  // namespace vorniscale
