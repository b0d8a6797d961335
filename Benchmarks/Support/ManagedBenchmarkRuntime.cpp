#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include <sys/stat.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/MetadataFile.h"
#include "Platform/VO2ROD/ScriptingImage.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// The core class table of a stand-in module reports many rows missing.
bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

const char* Start(const std::vector<const char*>& extraImages)
{
    RunStaticInitializers();
    CleanupObjectUnit();
    InitializeObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
    TypeManager::Get().CallInitializeClass();
    InitializeManagerContext();
    InstallInternalCallTable();
    std::string error;
    if (!ClassRegistry::Get().Link(error))
        return "class records";
    std::vector<std::string> names;
    for (const ScriptingImage* image : ClassRegistry::Get().GetImages())
        names.push_back(image->name);
    char pattern[] = "/tmp/vuruz-managed-bench-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (folder == nullptr || mkdir((std::string(folder) + "/Metadata").c_str(), 0755) != 0)
        return "data folder";
    if (!MetadataFile::Write(std::string(folder) + "/" + MetadataFile::kRelativePath,
                             MetadataFile::DescribeCompiledImages(names)))
        return "metadata file";
    const char* const argv[] = {"bench"};
    if (!StartScriptingRuntime(folder, folder, 1, argv))
        return "runtime start-up";
    // The manager resolves the core classes that result arrays are made of.
    MonoManager* manager = static_cast<MonoManager*>(
        Produce(&TypeRecords::MonoManager, &TypeRecords::MonoManager, 0, kMemManager, kCreateObjectDefault));
    if (manager == nullptr)
        return "scripting manager";
    dynamic_array<core::string> assemblies(kMemTempAlloc);
    assemblies.push_back(core::string("VuruzEngine.dll"));
    assemblies.push_back(core::string("VuruzEngine.CoreModule.dll"));
    dynamic_array<int32_t> types(kMemTempAlloc);
    types.push_back(0);
    types.push_back(2);
    for (const char* extraImage : extraImages)
    {
        assemblies.push_back(core::string(extraImage));
        types.push_back(0);
    }
    manager->SetAssemblyList(assemblies, types);
    manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    return nullptr;
}
} // namespace

const char* StartManagedBenchmarkRuntime(const char* extraImage)
{
    return StartManagedBenchmarkRuntime(extraImage != nullptr ? std::vector<const char*>{extraImage}
                                                              : std::vector<const char*>{});
}

const char* StartManagedBenchmarkRuntime(const std::vector<const char*>& extraImages)
{
    static const char* const failure = [&extraImages]
    {
        SetPrintHook(&DropOutput);
        const char* step = Start(extraImages);
        SetPrintHook(nullptr);
        return step;
    }();
    return failure;
}

ScriptingObjectPtr AddBenchmarkScript(GameObject& gameObject, ScriptingClassPtr klass)
{
    Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, nullptr);
    if (component == nullptr)
        return nullptr;
    auto& behaviour = static_cast<MonoBehaviour&>(*component);
    gameObject.AppendComponentPair(behaviour);
    behaviour.SetEnabled(true);
    SetScriptFromClass(behaviour.GetManagedReference(), behaviour, klass, nullptr);
    behaviour.AwakeFromLoad(kAwakeFromLoadDidLoad);
    return behaviour.GetInstance();
}
