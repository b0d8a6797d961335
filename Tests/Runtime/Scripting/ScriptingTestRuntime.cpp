/*
 * Brings up what the scripting tests need in a fixed order: the native object model, a metadata
 * file for the registered images, then the runtime. The object model is checked on each call and
 * rebuilt if another fixture replaced it, while a running runtime is left as it is. The remaining
 * functions make and destroy the MonoManager that a test works with, which needs the earlier steps
 * to have succeeded. The state sits in file-level variables without a lock, so the calls belong on
 * one thread.
 */
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/MetadataFile.h"
#include "Platform/VO2ROD/ScriptingImage.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

namespace
{
std::string s_DataFolder;
// Kept only to compare addresses and never dereferenced, since the manager it points at may be
// gone by then.
const TypeManager* s_ObjectModelTypes = nullptr;
int s_ObjectModelBuilds = 0;

void PrepareObjectModel()
{
    // Another fixture of the program may have taken the object unit down since, and the static
    // initialisers of a later one may have brought up a bare unit in its place (a new manager can
    // lie where the old one was): the unit is this one's only while it still knows the engine's types.
    if (IsObjectUnitInitialized() && TypeManager::GetIfCreated() == s_ObjectModelTypes &&
        Vuruz::Type::FindTypeByName("int") == &TypeRecords::PseudoType_int)
        return;
    RestartTestEngine(EngineStart::kTypes);
    InitializeManagerContext();
    // Read after the restart, so that it is the address of the manager now in place.
    s_ObjectModelTypes = TypeManager::GetIfCreated();
    ++s_ObjectModelBuilds;
}

bool WriteMetadataForEveryImage(std::string& folder)
{
    std::string error;
    // Linking comes before the image list is read; if it fails, no folder has been made yet.
    if (!ClassRegistry::Get().Link(error))
    {
        std::fprintf(stderr, "class records: %s\n", error.c_str());
        return false;
    }
    std::vector<std::string> names;
    for (const ScriptingImage* image : ClassRegistry::Get().GetImages())
        names.push_back(image->name);
    folder = NewTemporaryFolder("vuruz-scripting");
    if (folder.empty())
        return false;
    if (mkdir((folder + "/Metadata").c_str(), 0755) != 0)
        return false;
    return MetadataFile::Write(folder + "/" + MetadataFile::kRelativePath, MetadataFile::DescribeCompiledImages(names));
}
} // namespace

bool EnsureScriptingTestRuntime()
{
    // This runs even when the runtime is already up, because the object model can be taken down
    // separately from it.
    PrepareObjectModel();
    if (vo2rod_is_initialized())
        return true;
    std::string folder;
    if (!WriteMetadataForEveryImage(folder))
        return false;
    const char* const argv[] = {"scripting-tests"};
    if (!StartScriptingRuntime(folder.c_str(), folder.c_str(), 1, argv))
    {
        std::fprintf(stderr, "runtime start-up: %s\n", vo2rod_get_startup_error().c_str());
        return false;
    }
    // Stored only after a successful start, so the folder stays empty after a failure and the next
    // call tries again with a new one.
    s_DataFolder = folder;
    return true;
}

int ScriptingTestObjectModelBuilds()
{
    return s_ObjectModelBuilds;
}

const std::string& GetScriptingTestDataFolder()
{
    return s_DataFolder;
}

MonoManager* CreateTestMonoManager(const std::vector<std::string>& assemblyNames,
                                   const std::vector<int32_t>& assemblyTypes)
{
    DestroyTestMonoManager();
    MonoManager* manager = static_cast<MonoManager*>(
        Produce(&TypeRecords::MonoManager, &TypeRecords::MonoManager, 0, kMemManager, kCreateObjectDefault));
    if (manager == nullptr)
        return nullptr;
    dynamic_array<core::string> names(kMemTempAlloc);
    for (const std::string& name : assemblyNames)
        names.push_back(core::string(name.c_str(), kMemTempAlloc));
    // The two lists go together by position: types[i] belongs to names[i], so callers pass lists
    // of equal length.
    dynamic_array<int32_t> types(kMemTempAlloc);
    for (int32_t type : assemblyTypes)
        types.push_back(type);
    manager->SetAssemblyList(names, types);
    // The assembly list must be set before this call, which rebuilds the class tables from it.
    manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    return manager;
}

void DestroyTestMonoManager()
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager != nullptr)
        DeleteObject(manager);
}

MonoManager* CreateDefaultTestMonoManager()
{
    return CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll"}, {0, 2});
}
