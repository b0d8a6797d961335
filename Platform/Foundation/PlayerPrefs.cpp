/*
 * Passes the preference calls on to one store: the installed one if there is one, otherwise a
 * file-backed store made on first use. Setters, getters and HasKey convert the key in the same
 * way, so a value is found again under the key it was set with. String values must be valid UTF-8
 * to reach the store, and a getter returns the caller's default when the store reports no value.
 */
#include "Platform/Foundation/PlayerPrefs.h"
#include <memory>
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Platform/Foundation/ShellFolders.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/UTF8.h"

namespace
{
// Not owned: SetStore hands the previous pointer back and does not delete it.
PreferencesStore* s_InstalledStore = nullptr;
std::unique_ptr<FileDefaultsStore> s_DefaultStore;

int UTF8SequenceLength(uint8_t lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    // Continuation bytes (0x80 to 0xBF), the overlong leads 0xC0 and 0xC1, and leads past 0x10FFFF
    // (0xF5 and up) cannot start a character.
    return 0;
}

bool IsValidUTF8(const core::string& text)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
    const size_t size = text.size();
    for (size_t i = 0; i < size;)
    {
        const int length = UTF8SequenceLength(bytes[i]);
        // The remaining size is checked before the sequence is examined, so a character cut off at
        // the end is refused without reading past it.
        if (length == 0 || size - i < static_cast<size_t>(length) || !IsLegalUTF8Sequence(bytes + i, length))
            return false;
        i += static_cast<size_t>(length);
    }
    return true;
}
} // namespace

// Keys that differ only in these two characters share one value: "a@b" and "a_b" both become
// "a_b".
core::string PlayerPrefsKeyToNSString(const core::string& key)
{
    core::string converted(key);
    for (size_t i = 0; i < converted.size(); ++i)
        if (converted[i] == '@')
            converted[i] = '_';
    return converted;
}

core::string GetDefaultPreferencesFilePath()
{
    core::string library = ShellFolderLibraryPath();
    // With no library folder set, the path is worked out from default settings instead.
    if (library.empty())
        library = ResolveShellFolders(ShellFolderSettings()).libraryPath;
    return AppendPathName(AppendPathName(library, kPreferencesFolderName), kPreferencesFileName);
}

PreferencesStore* PlayerPrefs::SetStore(PreferencesStore* store)
{
    PreferencesStore* previous = s_InstalledStore;
    s_InstalledStore = store;
    // Null also destroys the default store, so references from GetStore end here and the next use
    // reads the file anew.
    if (store == nullptr)
        s_DefaultStore.reset();
    return previous;
}

PreferencesStore& PlayerPrefs::GetStore()
{
    if (s_InstalledStore != nullptr)
        return *s_InstalledStore;
    if (!s_DefaultStore)
        s_DefaultStore.reset(new FileDefaultsStore(GetDefaultPreferencesFilePath()));
    return *s_DefaultStore;
}

bool PlayerPrefs::SetInt(const core::string& key, int32_t value)
{
    return GetStore().SetInt(PlayerPrefsKeyToNSString(key), value);
}

bool PlayerPrefs::SetFloat(const core::string& key, float value)
{
    return GetStore().SetFloat(PlayerPrefsKeyToNSString(key), value);
}

bool PlayerPrefs::SetString(const core::string& key, const core::string& value)
{
    // The platform makes no string of such bytes, and storing nothing would drop the old value.
    if (!IsValidUTF8(value))
        return false;
    return GetStore().SetString(PlayerPrefsKeyToNSString(key), value);
}

int32_t PlayerPrefs::GetInt(const core::string& key, int32_t defaultValue)
{
    int32_t value = defaultValue;
    return GetStore().GetInt(PlayerPrefsKeyToNSString(key), value) ? value : defaultValue;
}

float PlayerPrefs::GetFloat(const core::string& key, float defaultValue)
{
    float value = defaultValue;
    return GetStore().GetFloat(PlayerPrefsKeyToNSString(key), value) ? value : defaultValue;
}

core::string PlayerPrefs::GetString(const core::string& key, const core::string& defaultValue)
{
    core::string value;
    return GetStore().GetString(PlayerPrefsKeyToNSString(key), value) ? value : defaultValue;
}

bool PlayerPrefs::HasKey(const core::string& key)
{
    return GetStore().HasKey(PlayerPrefsKeyToNSString(key));
}

void PlayerPrefs::DeleteAll()
{
    GetStore().DeleteAll();
}

bool PlayerPrefs::Sync()
{
    return GetStore().Sync();
}

PlayerPrefs::NotificationList& PlayerPrefs::GetNotificationList()
{
    static NotificationList list;
    return list;
}
