// Whole numbers from text, as release numbers are read: decimal within 32 bits, "$" and
// up to eight hexadecimal digits as a bit pattern, "0x" only through the INI reader.
#include "platform/convert_error.h"
#include "platform/integer_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct TCase {
    const char* text;
    std::optional<std::int32_t> value;
};

const TCase kCases[] = {
    {"5", 5},
    {"+6", 6},
    {"-4", -4},
    {"007", 7},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"$6", 6},
    {"$a", 10},
    {"$7FFFFFFF", 2147483647},
    {"$FFFFFFFF", -1},
    {"$80000000", -2147483647 - 1},
    {"$100000000", std::nullopt}, // nine digits
    {"$", std::nullopt},
    {"$G", std::nullopt},
    {"-$6", std::nullopt},
    {"0x6", std::nullopt}, // "0x" is the INI reader's business
    {"six", std::nullopt},
    {"", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {" 5", std::nullopt},
    {"5 ", std::nullopt},
    {"5.0", std::nullopt},
    {"1e3", std::nullopt},
    {"(unknown)", std::nullopt},
};

} // namespace

TEST(IntegerText, ConvertsDecimalAndDollarHexWithinThirtyTwoBits) {
    for (const TCase& c : kCases) {
        EXPECT_EQ(TryTextToInt(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(TextToIntDef(c.text, 0), c.value.value_or(0)) << '"' << c.text << '"';
    }
}

TEST(IntegerText, TextThatIsNoIntegerRaisesTheConversionErrorNamingIt) {
    EXPECT_EQ(TextToInt("5"), 5);
    for (const char* text : {"(unknown)", "", "six"}) {
        try {
            TextToInt(text);
            ADD_FAILURE() << "no error for \"" << text << '"';
        } catch (const Exception& error) {
            EXPECT_EQ(std::string(error.what()),
                      "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}
