#include "Runtime/Misc/BootConfigIntParameter.h"
#include <climits>
#include <cstdlib>
#include "Runtime/Misc/BootConfig.h"

int32_t BootConfigIntParameter::Get(size_t index) const
{
    const char* value = m_Config.GetValue(m_Key, index);
    if (value == nullptr)
        return m_Default;
    // strtoll reads what "%d" reads (blanks, sign, digits) but, unlike sscanf, has a defined result
    // for numbers out of range; those are pinned to the nearest 32-bit value.
    char* end = nullptr;
    const long long number = std::strtoll(value, &end, 10);
    if (end == value)
        return m_Default;
    if (number > INT32_MAX)
        return INT32_MAX;
    if (number < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(number);
}
