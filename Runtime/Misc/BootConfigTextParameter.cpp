#include "Runtime/Misc/BootConfigTextParameter.h"
#include "Runtime/Misc/BootConfig.h"

const char* BootConfigTextParameter::Get(size_t index) const
{
    if (!m_Config.HasKey(m_Key))
        return m_Default;
    return m_Config.GetValue(m_Key, index);
}
