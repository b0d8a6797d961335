/*
 * Turns the text stored under a key into a boolean; the configuration is consulted on each call,
 * so later changes to it show.
 */
#include "Runtime/Misc/BootConfigBoolParameter.h"
#include "Runtime/Misc/BootConfig.h"
#include "Runtime/Utilities/StringUtilities.h"

bool BootConfigBoolParameter::Get(size_t index) const
{
    // GetValue returns null both for an absent key and for a missing value, so presence is tested
    // separately.
    if (!m_Config.HasKey(m_Key))
        return m_Default;
    const char* value = m_Config.GetValue(m_Key, index);
    // A bare "-force-gfx-st" switches the option on.
    if (value == nullptr || value[0] == '\0')
        return true;
    static const char* const kTrue[] = {"true", "yes", "1", "on"};
    static const char* const kFalse[] = {"false", "no", "0", "off"};
    for (const char* word : kTrue)
    {
        if (StrICmp(value, word) == 0)
            return true;
    }
    for (const char* word : kFalse)
    {
        if (StrICmp(value, word) == 0)
            return false;
    }
    return m_Default;
}
