#include "Platform/Foundation/PlayerPrefs.h"
#include <memory>
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Platform/Foundation/ShellFolders.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"

namespace
{
PreferencesStore* s_InstalledStore = nullptr;
std::unique_ptr<FileDefaultsStore> s_DefaultStore;
} // namespace

core::string GetDefaultPreferencesFilePath()
{
    core::string library = ShellLibraryPath();
    if (library.empty())
        library = ResolveShellFolders(ShellFolderSettings()).libraryPath;
    return AppendPathName(AppendPathName(library, kPreferencesFolderName), kPreferencesFileName);
}

PreferencesStore* PlayerPrefs::SetStore(PreferencesStore* store)
{
    PreferencesStore* previous = s_InstalledStore;
    s_InstalledStore = store;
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
    return GetStore().SetInt(key, value);
}

bool PlayerPrefs::SetFloat(const core::string& key, float value)
{
    return GetStore().SetFloat(key, value);
}

bool PlayerPrefs::SetString(const core::string& key, const core::string& value)
{
    return GetStore().SetString(key, value);
}

int32_t PlayerPrefs::GetInt(const core::string& key, int32_t defaultValue)
{
    int32_t value = defaultValue;
    return GetStore().GetInt(key, value) ? value : defaultValue;
}

float PlayerPrefs::GetFloat(const core::string& key, float defaultValue)
{
    float value = defaultValue;
    return GetStore().GetFloat(key, value) ? value : defaultValue;
}

core::string PlayerPrefs::GetString(const core::string& key, const core::string& defaultValue)
{
    core::string value;
    return GetStore().GetString(key, value) ? value : defaultValue;
}

bool PlayerPrefs::HasKey(const core::string& key)
{
    return GetStore().HasKey(key);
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
