#pragma once
#include <cstddef>

class BootConfig;

// A boolean option with its default, declared as a static object by the unit that reads it.
class BootConfigBoolParameter
{
public:
    BootConfigBoolParameter(BootConfig& config, const char* key, bool defaultValue)
        : m_Config(config), m_Key(key), m_Default(defaultValue)
    {
    }

    // A key given without a value, an empty value, "true", "yes", "1" and "on" mean true; "false", "no",
    // "0" and "off" mean false (ignoring ASCII case); anything else, or no key, gives the default.
    bool Get(size_t index = 0) const;

private:
    BootConfig& m_Config;
    const char* m_Key;
    bool m_Default;
};
