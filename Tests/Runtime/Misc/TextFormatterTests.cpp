#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Misc/TextFormatter.h"

namespace
{
std::string Format(const char* pattern, const std::vector<TextFormatArgument>& arguments)
{
    return FormatText(pattern, arguments.data(), arguments.size()).c_str();
}
} // namespace

TEST(TextFormatter, PlaceholdersBracesAndAlignment)
{
    const std::vector<TextFormatArgument> arguments = {TextFormatArgument::Integer(7),
                                                       TextFormatArgument::Text("abc", "who")};
    const struct
    {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"{{0}} and }}", "{0} and }"},
        {"[{0}] [{1}]", "[7] [abc]"},
        {"[{0,4}] [{1,-5}]", "[   7] [abc  ]"},
        {"{who} {who,5}", "abc   abc"},
        {"{2} {nobody} {0:D3}", "{2} {nobody} 007"},
        {"open {0", "open {0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Format(c.pattern, arguments)) << c.pattern;
}

TEST(TextFormatter, IntegerFormats)
{
    const struct
    {
        int64_t value;
        uint8_t bytes;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {-5, 4, "{0:D3}", "-005"},
        {255, 4, "{0:X}", "000000FF"},
        {255, 1, "{0:x}", "ff"},
        {255, 2, "{0:X6}", "0000FF"},
        {-1, 2, "{0:x}", "ffff"},
        {3, 4, "{0:F2}", "3.00"},
        {-3, 4, "{0:F0}", "-3"},
        {12345, 4, "{0:E}", "1.234500E+004"},
        {-12345, 4, "{0:e2}", "-1.23e+004"},
        {99999, 4, "{0:E1}", "1.0E+005"},
        {12345, 4, "{0:G}", "12345"},
        {100, 4, "{0:G2}", "100"},
        {12345, 4, "{0:G2}", "1.2E+04"},
        {12345, 4, "{0}", "12345"},
        {-123456789012LL, 8, "{0:g3}", "-1.23e+11"},
    };
    for (const auto& c : cases)
    {
        const std::vector<TextFormatArgument> arguments = {TextFormatArgument::Integer(c.value, c.bytes)};
        EXPECT_EQ(c.expected, Format(c.pattern, arguments)) << c.pattern << " of " << c.value;
    }
}
