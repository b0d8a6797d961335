/*
 * Gives an atomic bool value copying, which std::atomic itself forbids, by loading one flag and
 * storing into the other.
 */
#include "Classes/SharedShellFlag.h"

SharedShellFlag::SharedShellFlag(bool value) : m_Value(value)
{
}

SharedShellFlag::SharedShellFlag(const SharedShellFlag& other) : m_Value(other.m_Value.load())
{
}

SharedShellFlag& SharedShellFlag::operator=(const SharedShellFlag& other)
{
    m_Value.store(other.m_Value.load());
    return *this;
}

SharedShellFlag& SharedShellFlag::operator=(bool value)
{
    m_Value.store(value);
    return *this;
}
