#pragma once
#include <string>
#include <vector>

// The stand-in of the native-plug-ins package's hooks that the settings screen calls: its settings
// object, sharing a text, and rating the game. Calls are recorded until the package lands; the rate
// hook opens the store page through the shell's URL opening.
struct PluginHookCall
{
    enum Kind
    {
        kSettings,
        kShare,
        kRate,
    };
    Kind kind;
    std::string argument;
};

void PluginHooks_ApplySettings(const std::string& settingsName);
void PluginHooks_Share(const std::string& text);
// A store URL that would not parse is recorded but not opened.
void PluginHooks_Rate(const std::string& storeURL);
// The calls since the last call, oldest first; the record is emptied.
std::vector<PluginHookCall> PluginHooks_TakeCalls();
