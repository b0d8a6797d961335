/*
 * Turns temperatures and HTML-style text into colours, and reports the active colour space. Text
 * starting with # is decoded from its hex digits; other text is looked up in a fixed table of
 * names. The colour-space part shares one atomic function pointer between threads, and the getter
 * returns -1 until a query is installed.
 */
#include "Runtime/Math/ColorUtility.h"
#include <algorithm>
#include <atomic>
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
struct NamedColor
{
    const char* name;
    ColorRGBA32 color;
};

// Searched in this order: the first match wins.
const NamedColor kNamedColors[] = {
    {"red", ColorRGBA32(255, 0, 0, 255)},          {"cyan", ColorRGBA32(0, 255, 255, 255)},
    {"blue", ColorRGBA32(0, 0, 255, 255)},         {"darkblue", ColorRGBA32(0, 0, 160, 255)},
    {"lightblue", ColorRGBA32(173, 216, 230, 255)}, {"purple", ColorRGBA32(128, 0, 128, 255)},
    {"yellow", ColorRGBA32(255, 255, 0, 255)},     {"lime", ColorRGBA32(0, 255, 0, 255)},
    {"fuchsia", ColorRGBA32(255, 0, 255, 255)},    {"white", ColorRGBA32(255, 255, 255, 255)},
    {"silver", ColorRGBA32(192, 192, 192, 255)},   {"grey", ColorRGBA32(128, 128, 128, 255)},
    {"black", ColorRGBA32(0, 0, 0, 255)},          {"orange", ColorRGBA32(255, 165, 0, 255)},
    {"brown", ColorRGBA32(165, 42, 42, 255)},      {"maroon", ColorRGBA32(128, 0, 0, 255)},
    {"green", ColorRGBA32(0, 128, 0, 255)},        {"olive", ColorRGBA32(128, 128, 0, 255)},
    {"navy", ColorRGBA32(0, 0, 128, 255)},         {"teal", ColorRGBA32(0, 128, 128, 255)},
    {"aqua", ColorRGBA32(0, 255, 255, 255)},       {"magenta", ColorRGBA32(255, 0, 255, 255)},
    {"transparent", ColorRGBA32(0, 0, 0, 0)},
};

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only text is lowered, so table names must be lower case. The final check rejects a mere prefix:
// "gre" runs out while "grey" still has its y. Empty text matches no table name for the same
// reason.
bool EqualsIgnoreCase(core::string_ref text, const char* name)
{
    size_t i = 0;
    for (; i < text.size(); ++i)
        if (name[i] == '\0' || ToLowerAscii(text[i]) != name[i])
            return false;
    return name[i] == '\0';
}

float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : std::min(v, 1.0f);
}

std::atomic<ActiveColorSpaceQuery> s_ActiveColorSpaceQuery{nullptr};
} // namespace

ColorRGBAf ColorTemperatureToRGB(float kelvin)
{
    // x is in thousands of kelvin, from 1 to 40.
    const float x = kelvin < 1000.0f ? 1.0f : std::min(kelvin, 40000.0f) / 1000.0f;
    const float x2 = x * x;
    float red, green, blue;
    // Each channel is a ratio of polynomials in x. At 1000 K, x is 1: red is 1, green 126.005 /
    // 3028.12 = 0.042 and blue 9.053 / 2713.16 = 0.003.
    if (x < 6.57f)
    {
        red = 1.0f;
        green = Clamp01((111.543f * x2 + 414.271f * x - 399.809f) / (84.7356f * x2 + 164.143f * x + 2779.24f));
    }
    else
    {
        red = Clamp01((0.000633715f * x2 + 0.216422f * x + 1.35651f) / (0.918711f * x - 3.24223f));
        green = Clamp01((0.689955f * x2 + 734.616f * x + 1370.38f) / (1699.87f * x - 4625.69f));
    }
    if (x > 6.57f)
        blue = 1.0f;
    else
        blue = Clamp01((183.62f * x2 - 523.53f * x + 348.963f) / (78.8614f * x2 - 214.52f * x + 2848.82f));
    return ColorRGBAf(red, green, blue, 1.0f);
}

bool ParseHtmlColor(core::string_ref text, ColorRGBA32& outColor)
{
    outColor = ColorRGBA32(255, 255, 255, 255);
    if (text.empty() || text[0] != '#')
    {
        for (const NamedColor& named : kNamedColors)
        {
            if (EqualsIgnoreCase(text, named.name))
            {
                outColor = named.color;
                return true;
            }
        }
        return false;
    }

    const size_t length = text.size();
    // One # and at most eight digits: this bound keeps the loop below inside digits.
    if (length > 9)
        return false;
    int digits[8];
    for (size_t i = 1; i < length; ++i)
    {
        digits[i - 1] = HexDigitValue(text[i]);
        if (digits[i - 1] < 0)
            return false;
    }

    uint8_t channels[4] = {255, 255, 255, 255};
    if (length == 4 || length == 5)
    {
        // Times 17 repeats a digit, since d * 16 + d = d * 17: #1af gives 17, 170, 255.
        for (size_t c = 0; c + 1 < length; ++c)
            channels[c] = static_cast<uint8_t>(digits[c] * 17);
    }
    else if (length == 7 || length == 9)
    {
        // Runs three times for length 7 and four for length 9. #ff8000 gives 15 * 16 + 15 = 255,
        // then 8 * 16 + 0 = 128, then 0.
        for (size_t c = 0; 2 * c + 1 < length; ++c)
            channels[c] = static_cast<uint8_t>(digits[2 * c] * 16 + digits[2 * c + 1]);
    }
    else
        return false;
    outColor = ColorRGBA32(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

void SetActiveColorSpaceQuery(ActiveColorSpaceQuery query)
{
    // Pairs with the acquire load in GetActiveColorSpace: a thread that sees the pointer also sees
    // what was written before it was installed.
    s_ActiveColorSpaceQuery.store(query, std::memory_order_release);
}

int32_t GetActiveColorSpace()
{
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // replaces it.
    const ActiveColorSpaceQuery query = s_ActiveColorSpaceQuery.load(std::memory_order_acquire);
    return query != nullptr ? query() : -1;
}
