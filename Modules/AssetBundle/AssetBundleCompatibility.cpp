/*
 * Tells whether a bundle fits the running player and closes its streams again when loading fails.
 * The checks only report: the caller turns a false answer into an error and undoes the load. The
 * hash check reads a file the persistent manager already holds, so it has to run after LoadStream;
 * a path without such a file passes.
 */
#include "Modules/AssetBundle/AssetBundleCompatibility.h"
#include <cstring>
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Serialize/ClassIDRemap.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedType.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// MonoBehaviour: its entries carry the script's hash key rather than a class hash.
const PersistentTypeID kScriptClassID = 114;

Hash128 ToHash(const uint32_t (&words)[4])
{
    Hash128 hash;
    std::memcpy(&hash, words, sizeof(hash));
    return hash;
}
} // namespace

bool CheckRuntimeCompatibility(uint32_t runtimeCompatibility, core::string_ref bundleName, core::string& message)
{
    message.clear();
    if (runtimeCompatibility != 0)
        return true;
    message = FormatString("The AssetBundle '%s' could not be loaded because it is not compatible with this newer "
                           "version of the Vuruz runtime. Rebuild the AssetBundle to fix this error.",
                           core::string(bundleName).c_str());
    return false;
}

bool CheckTypeHashCompatibility(core::string_ref path, core::string_ref bundleName, core::string& message)
{
    message.clear();
    PersistentManager* manager = GetPersistentManagerPtr();
    SerializedFile* file = manager != nullptr ? manager->GetSerializedFile(path) : nullptr;
    // With type trees present, or with no types listed, there is no hash that has to match, so the
    // file passes.
    if (file == nullptr || file->HasTypeTrees() || file->GetTypes().empty())
        return true;
    BuildSettings* settings = GetBuildSettingsPtr();
    for (const SerializedType& type : file->GetTypes())
    {
        const PersistentTypeID classID = type.GetClassID();
        // A class whose ID the remap changes is passed over without comparing its hash.
        if (RemapClassID(classID) != classID)
            continue;
        const bool script = classID == kScriptClassID;
        // Without build settings this keeps its default value, and a type passes only if its
        // stored hash equals that. The first mismatch ends the check.
        Hash128 expected;
        if (settings != nullptr)
            expected = script ? settings->GetScriptHash(ToHash(type.m_ScriptID)) : settings->GetRuntimeClassHash(type.m_Class);
        if (expected == ToHash(type.m_OldTypeHash))
            continue;
        const char* pattern =
            script ? "The AssetBundle '%s' could not be loaded because it references scripts that are not compatible "
                     "with the currently loaded ones. Rebuild the AssetBundle to fix this error."
                   : "The AssetBundle '%s' could not be loaded because it contains run-time classes of incompatible "
                     "version. Rebuild the AssetBundle to fix this error.";
        message = FormatString(pattern, core::string(bundleName).c_str());
        return false;
    }
    return true;
}

// Paths that are not loaded are skipped, so the full list can be passed even when loading stopped
// halfway through it.
void CloseArchiveStreams(const std::vector<core::string>& paths)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager == nullptr)
        return;
    for (const core::string& path : paths)
        if (manager->IsStreamLoaded(path))
            manager->UnloadStream(path, true);
}
