#pragma once
#include <cstdint>
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Utilities/CoreStringRef.h"

// Approximate colour of a black body at the temperature, clamped to 1000..40000 K; alpha 1.
ColorRGBAf ColorTemperatureToRGB(float kelvin);

// A colour name ("red", case-insensitive) or "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA". The result is
// white first, so it stays white when the text is rejected, and alpha stays 255 without alpha digits.
bool ParseHtmlColor(core::string_ref text, ColorRGBA32& outColor);

// The player settings' active colour space, -1 while there are no player settings. The settings
// manager lives in a later layer and installs the query when it comes into being.
typedef int32_t (*ActiveColorSpaceQuery)();
void SetActiveColorSpaceQuery(ActiveColorSpaceQuery query);
int32_t GetActiveColorSpace();
