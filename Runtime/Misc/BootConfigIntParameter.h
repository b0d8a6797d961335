#pragma once
#include <cstddef>
#include <cstdint>

class BootConfig;

// A signed 32-bit option with its default, declared as a static object by the unit that reads it.
class BootConfigIntParameter
{
public:
    BootConfigIntParameter(BootConfig& config, const char* key, int32_t defaultValue)
        : m_Config(config), m_Key(key), m_Default(defaultValue)
    {
    }

    // The first decimal integer of the value ("%d" style, clamped to 32 bits); the default when the
    // key or the value is missing or holds no number.
    int32_t Get(size_t index = 0) const;

private:
    BootConfig& m_Config;
    const char* m_Key;
    int32_t m_Default;
};
