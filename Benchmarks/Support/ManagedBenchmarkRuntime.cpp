/*
 * Starts the managed runtime once per process and lets benchmark files share it. Image names are
 * gathered by ManagedBenchmarkImages objects, and the first StartManagedBenchmarkRuntime call
 * starts the runtime with the whole list. Later calls reuse the stored result, clear the scene
 * when the caller changes and check that their images were in the list. Start-up reports null for
 * success or the name of the step that failed. AddBenchmarkScript then needs a started runtime, as
 * it attaches instances of managed classes.
 */
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Benchmarks/Support/BenchmarkScratchFile.h"
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/MetadataFile.h"
#include "Platform/VO2ROD/ScriptingImage.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/IsPlaying.h"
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
// Built on first use, so a ManagedBenchmarkImages constructed during static initialisation can
// already add to it.
std::vector<std::string>& DeclaredImages()
{
    static std::vector<std::string> images;
    return images;
}

void Declare(const char* image)
{
    std::vector<std::string>& images = DeclaredImages();
    // Several files may declare the same image; it is kept once, at its first place in the list.
    if (std::find(images.begin(), images.end(), image) == images.end())
        images.push_back(image);
}

// A new caller's scene starts without the game objects of the files before it, and not playing.
void ClearEarlierScene(const char* caller)
{
    static std::string s_Caller;
    // Only a change of caller clears the scene: for calls from A, A, B the objects go at the third
    // call.
    if (s_Caller == caller)
        return;
    const bool earlier = !s_Caller.empty();
    s_Caller = caller;
    // The first call comes before Start has run, so there is no earlier scene to search for.
    if (!earlier)
        return;
    SetIsPlaying(false);
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::GameObject, objects, false);
    std::vector<int32_t> ids;
    // Ids are collected while every pointer is still good; the loop below looks each one up again
    // before destroying it.
    for (Object* object : objects)
        ids.push_back(object->GetInstanceID());
    // By id: destroying a parent has already destroyed its children.
    for (int32_t id : ids)
        if (Object* object = InstanceIDToObjectMap::find(id))
            DestroyObjectChecked(object, true);
}

// The core class table of a stand-in module reports many rows missing.
bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

// Goes from native types to class records, data folder, runtime and scripting manager, each step
// needing the ones before it. Returns null on success, or a string literal naming the failed step,
// which stays valid for the static that keeps it.
const char* Start(const std::vector<std::string>& extraImages)
{
    // The runtime cannot start twice: it keeps the object model for the rest of the program.
    TakeBenchmarkObjectModel(__FILE__, true);
    RunStaticInitializers();
    CleanupObjectUnit();
    InitializeObjectUnit();
    // Classes are registered before their types are initialised, and the class initialisers run
    // last, on complete types.
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
    TypeManager::Get().CallInitializeClass();
    InitializeManagerContext();
    InstallInternalCallTable();
    std::string error;
    // Linked before the images are listed, since the names go into the metadata file.
    if (!ClassRegistry::Get().Link(error))
        return "class records";
    std::vector<std::string> names;
    for (const ScriptingImage* image : ClassRegistry::Get().GetImages())
        names.push_back(image->name);
    const std::string made = MakeScratchFolderRemovedAtExit("vuruz-managed-bench");
    // Points into made, which must stay unchanged until the runtime has started.
    const char* folder = made.c_str();
    // The empty test comes first, so a failed scratch folder never leads to making /Metadata at
    // the root. The folder must exist before the metadata file is written into it.
    if (made.empty() || mkdir((made + "/Metadata").c_str(), 0755) != 0)
        return "data folder";
    if (!MetadataFile::Write(made + "/" + MetadataFile::kRelativePath,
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
    // Two parallel lists: types[i] belongs to assemblies[i], so each push to one needs a push to
    // the other. One extra image gives three assemblies with types 0, 2, 0.
    dynamic_array<core::string> assemblies(kMemTempAlloc);
    assemblies.push_back(core::string("VuruzEngine.dll"));
    assemblies.push_back(core::string("VuruzEngine.CoreModule.dll"));
    dynamic_array<int32_t> types(kMemTempAlloc);
    types.push_back(0);
    types.push_back(2);
    for (const std::string& extraImage : extraImages)
    {
        assemblies.push_back(core::string(extraImage.c_str()));
        types.push_back(0);
    }
    manager->SetAssemblyList(assemblies, types);
    // Called after the list is set, so the manager wakes with its assemblies known.
    manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    return nullptr;
}
} // namespace

const char* StartManagedBenchmarkRuntime(const char* extraImage, const char* caller)
{
    // A null image becomes an empty list, which asks for the runtime without extras.
    return StartManagedBenchmarkRuntime(
        extraImage != nullptr ? std::vector<const char*>{extraImage} : std::vector<const char*>{}, caller);
}

const char* StartManagedBenchmarkRuntime(const std::vector<const char*>& extraImages, const char* caller)
{
    ClearEarlierScene(caller);
    // The initialiser runs once, so a failed start is not tried again: each later caller gets the
    // same reason.
    static const char* const failure = [&extraImages]
    {
        // A file that did not declare its images still gets them when it starts the runtime first.
        for (const char* image : extraImages)
            Declare(image);
        SetPrintHook(&DropOutput);
        // Starts with the images of all files declared so far, not just this caller's, because
        // none can be added by a second start. The hook is in place only for this call.
        const char* step = Start(DeclaredImages());
        SetPrintHook(nullptr);
        return step;
    }();
    if (failure != nullptr)
        return failure;
    const std::vector<std::string>& started = DeclaredImages();
    // If the runtime runs with image A alone, a later call asking for B gets the message below
    // instead of a missing class.
    for (const char* image : extraImages)
        if (std::find(started.begin(), started.end(), image) == started.end())
            return "an extra image no ManagedBenchmarkImages declared";
    return nullptr;
}

ManagedBenchmarkImages::ManagedBenchmarkImages(std::initializer_list<const char*> images)
{
    for (const char* image : images)
        Declare(image);
}

// Returns the script's managed instance, or null when the component cannot be created.
ScriptingObjectPtr AddBenchmarkScript(GameObject& gameObject, ScriptingClassPtr klass)
{
    Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, nullptr);
    if (component == nullptr)
        return nullptr;
    auto& behaviour = static_cast<MonoBehaviour&>(*component);
    // The component is attached and enabled before it gets its script, and is woken last, when its
    // game object and managed instance are both in place.
    gameObject.AppendComponentPair(behaviour);
    behaviour.SetEnabled(true);
    SetScriptFromClass(behaviour.GetManagedReference(), behaviour, klass, nullptr);
    behaviour.AwakeFromLoad(kAwakeFromLoadDidLoad);
    return behaviour.GetInstance();
}
