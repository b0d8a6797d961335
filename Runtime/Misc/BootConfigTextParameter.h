#pragma once
#include <cstddef>

class BootConfig;

// A text option with its default (which may be null), declared as a static object by the unit that reads it.
class BootConfigTextParameter
{
public:
    BootConfigTextParameter(BootConfig& config, const char* key, const char* defaultValue)
        : m_Config(config), m_Key(key), m_Default(defaultValue)
    {
    }

    // The value itself; null when the key is present without a value at that index, the default when
    // the key is absent.
    const char* Get(size_t index = 0) const;

private:
    BootConfig& m_Config;
    const char* m_Key;
    const char* m_Default;
};
