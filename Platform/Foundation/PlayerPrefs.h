#pragma once
#include <cstdint>
#include "Platform/Foundation/PreferencesStore.h"
#include "Runtime/Utilities/CallbackArray.h"
#include "Runtime/Utilities/CoreString.h"

// The player preferences over the platform's preferences store. Until the shell installs its own
// store, the first use opens a FileDefaultsStore at kPreferencesFileName in the "Preferences"
// folder of the shell's library folder. Every key goes through PlayerPrefsKeyToNSString first, so
// "a@b" and "a_b" name one entry. Main thread only.
class PlayerPrefs
{
public:
    static bool SetInt(const core::string& key, int32_t value);
    static bool SetFloat(const core::string& key, float value);
    // False, and the key keeps what it held, when the value is not valid UTF-8.
    static bool SetString(const core::string& key, const core::string& value);
    // The stored value when it has the asked type, else the default.
    static int32_t GetInt(const core::string& key, int32_t defaultValue);
    static float GetFloat(const core::string& key, float defaultValue);
    static core::string GetString(const core::string& key, const core::string& defaultValue);
    static bool HasKey(const core::string& key);
    static void DeleteAll();
    // False when the store could not write; the failure has been logged.
    static bool Sync();

    // Installs the store the calls use (not owned; null returns to the default store, which is
    // opened afresh on its next use) and returns the previous one.
    static PreferencesStore* SetStore(PreferencesStore* store);
    static PreferencesStore& GetStore();

    // Invoked with 0 before and 1 after every key is deleted by the scripting API.
    typedef CallbackArray<int32_t> NotificationList;
    static NotificationList& GetNotificationList();
};

// The key as the store names it: every "@" becomes "_".
core::string PlayerPrefsKeyToNSString(const core::string& key);

constexpr const char* kPreferencesFolderName = "Preferences";
constexpr const char* kPreferencesFileName = "PlayerPrefs.prefs";
// The default store's file: under the shell's library folder, else under the one the folder
// settings resolve to from the environment.
core::string GetDefaultPreferencesFilePath();
