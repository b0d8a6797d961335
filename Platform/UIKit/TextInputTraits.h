#pragma once
#include <cstdint>

// How the system keyboard serves a text input, in platform values.
struct TextInputTraits
{
    int64_t keyboardType = 0;
    int64_t autocorrectionType = 0;
    int64_t autocapitalizationType = 2;
    int64_t keyboardAppearance = 0;
    int64_t returnKeyType = 0;
    bool secureTextEntry = false;
};
