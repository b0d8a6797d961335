#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/CoreString.h"

// Fills the list with the platform's own joystick names; the platform layer installs it.
typedef void (*JoystickNamesFunction)(std::vector<core::string>& names);

// Gives controllers reported by the XR input layer stable indices after the platform's joysticks.
// Entries are never removed, so an index stays valid across disconnects. Main thread only.
class JoystickNameRegistry
{
public:
    struct Entry
    {
        core::string name;
        bool connected;
    };

    // -1 for null; registers an unknown name as connected.
    int32_t GetJoystickIndex(const char* name);
    // Unknown names are ignored.
    void SetJoystickConnected(const char* name, bool connected);
    // The name's place among the entries, registered as connected when unknown; -1 for null. Places
    // never change, so per-frame callers keep it instead of comparing names again.
    int32_t GetJoystickEntry(const char* name);
    // Ignored outside the entries.
    void SetJoystickEntryConnected(int32_t entry, bool connected);
    // Joystick indices of the entries start after the platform's own joysticks.
    int32_t GetPlatformJoystickCount();

    const std::vector<Entry>& GetEntries() const { return m_Entries; }

private:
    void RefreshPlatformNamesIfStale();

    double m_LastRefresh = -2.0; // so the first use refreshes
    std::vector<core::string> m_PlatformNames;
    std::vector<Entry> m_Entries;
};

// Null installs a source with no joysticks.
void SetJoystickNamesFunction(JoystickNamesFunction function);

JoystickNameRegistry& GetJoystickNameRegistry();
int32_t GetJoystickIndex(const char* name);
void SetJoystickConnected(const char* name, bool connected);
