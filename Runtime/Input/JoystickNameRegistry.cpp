/*
 * Hands out joystick indices to controllers known only by name, placing them after the platform's
 * own joysticks. The entry list only grows, so a name keeps its place, and an index is that place
 * plus the platform's current count. That count comes from a replaceable function whose answer is
 * cached and refreshed at most about once a second.
 */
#include "Runtime/Input/JoystickNameRegistry.h"
#include <cstring>
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
constexpr double kRefreshInterval = 1.0;

void NoJoystickNames(std::vector<core::string>&)
{
}

JoystickNamesFunction s_JoystickNames = &NoJoystickNames;

LazyStatic<JoystickNameRegistry> s_Registry(kMemManager);

bool NameEquals(const core::string& stored, const char* name)
{
    const size_t length = std::strlen(name);
    return stored.size() == length && std::memcmp(stored.c_str(), name, length) == 0;
}
} // namespace

void SetJoystickNamesFunction(JoystickNamesFunction function)
{
    // A null becomes the empty source, so the refresh can call the pointer without a test.
    s_JoystickNames = function != nullptr ? function : &NoJoystickNames;
}

int32_t JoystickNameRegistry::GetJoystickEntry(const char* name)
{
    if (name == nullptr)
        return -1;
    size_t position = 0;
    while (position < m_Entries.size() && !NameEquals(m_Entries[position].name, name))
        ++position;
    // A name already listed is returned as it is, its connected flag untouched.
    if (position == m_Entries.size())
        m_Entries.push_back(Entry{core::string(name), true});
    return static_cast<int32_t>(position);
}

int32_t JoystickNameRegistry::GetJoystickIndex(const char* name)
{
    const int32_t entry = GetJoystickEntry(name);
    // With 2 platform joysticks, entry 1 gives index 3; the index shifts if that count changes,
    // the entry doesn't.
    return entry < 0 ? -1 : entry + GetPlatformJoystickCount();
}

int32_t JoystickNameRegistry::GetPlatformJoystickCount()
{
    RefreshPlatformNamesIfStale();
    return static_cast<int32_t>(m_PlatformNames.size());
}

void JoystickNameRegistry::SetJoystickEntryConnected(int32_t entry, bool connected)
{
    if (entry >= 0 && static_cast<size_t>(entry) < m_Entries.size())
        m_Entries[entry].connected = connected;
}

void JoystickNameRegistry::SetJoystickConnected(const char* name, bool connected)
{
    if (name == nullptr)
        return;
    for (Entry& entry : m_Entries)
    {
        if (NameEquals(entry.name, name))
            entry.connected = connected;
    }
}

void JoystickNameRegistry::RefreshPlatformNamesIfStale()
{
    const double now = GetTimeSinceStartup();
    if (now - m_LastRefresh <= kRefreshInterval)
        return;
    // Emptied first, because the installed function may append.
    m_PlatformNames.clear();
    s_JoystickNames(m_PlatformNames);
    m_LastRefresh = now;
}

JoystickNameRegistry& GetJoystickNameRegistry()
{
    return s_Registry.Get();
}

int32_t GetJoystickIndex(const char* name)
{
    return GetJoystickNameRegistry().GetJoystickIndex(name);
}

void SetJoystickConnected(const char* name, bool connected)
{
    GetJoystickNameRegistry().SetJoystickConnected(name, connected);
}
