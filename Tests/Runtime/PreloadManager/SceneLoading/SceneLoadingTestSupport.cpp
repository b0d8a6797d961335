/*
 * Gives scene loading tests a running engine and small data files to load. Objects are made in
 * memory, written to a temporary folder under the names a build uses, deleted, and then found
 * again through path remaps in the persistent manager. The engine and the managed runtime start
 * once per program, while the scene manager, build settings, console file and listeners are set up
 * anew for each test. SetUp records which objects are alive, and TearDown removes whatever came
 * later, so tests can load and create objects without tracking them. Loading advances only when a
 * test runs the preloading step.
 */
#include "Tests/Runtime/PreloadManager/SceneLoading/SceneLoadingTestSupport.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/ScriptingBackend/InternalCallRegistration.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Serialize/PersistentGlobalManagerLoader.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tools/DataTool/PreloadData/PreloadDataWriter.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "VuruzEngine/CoreModule/SceneManager.h"

// The game's listeners of the three scene events.
struct SceneLoadingTests_Listener
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(SceneLoadingTests_Listener);

// One list serves the whole program, which is why SetUp empties it before a test starts.
std::vector<std::string>& ManagedSceneEvents()
{
    static std::vector<std::string> s_Events;
    return s_Events;
}

// Callers downcast the result with static_cast, so the type passed here has to be the record of
// the class they cast to.
Object& MakeObject(const Vuruz::Type* type)
{
    Object* object = Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault);
    object->ResetFields();
    return *object;
}

namespace
{
void Listener_Loaded(VuruzEngine_SceneManagement_Scene scene, int32_t mode)
{
    ManagedSceneEvents().push_back("loaded:" + std::to_string(scene.m_Handle) + ":" + std::to_string(mode));
}

void Listener_Unloaded(VuruzEngine_SceneManagement_Scene scene)
{
    ManagedSceneEvents().push_back("unloaded:" + std::to_string(scene.m_Handle));
}

void Listener_Changed(VuruzEngine_SceneManagement_Scene previous, VuruzEngine_SceneManagement_Scene next)
{
    ManagedSceneEvents().push_back("changed:" + std::to_string(previous.m_Handle) + ":" +
                                   std::to_string(next.m_Handle));
}

// The delegate has no target object because the listener methods are static. The cast is
// unchecked: Callback and callbackClass must describe the same delegate type, and the method's
// signature must fit it.
template <typename Callback> Callback* Listener(ScriptingClass* callbackClass, const char* method)
{
    ScriptingMethodPtr target =
        scripting_class_get_method_from_name(VO2ROD_CLASS(SceneLoadingTests_Listener), method, -1);
    return reinterpret_cast<Callback*>(ManagedDelegate::Create(callbackClass, nullptr, target));
}

// The flag is set only at the very end, so after a failed runtime start the next test tries again
// instead of running on a half-prepared engine.
bool PrepareEngineOnce()
{
    static bool s_Ready = false;
    if (s_Ready)
        return true;
    // Has to come before the runtime starts, since that is when the table is registered.
    InstallInternalCallTable();
    // The runtime registers the table when it starts: one another fixture of the program started
    // before has not seen it.
    const bool runtimeWasUp = vo2rod_is_initialized();
    if (!EnsureScriptingTestRuntime())
        return false;
    if (runtimeWasUp)
        RegisterAllInternalCalls();
    CreateFileSystem(kMemFile);
    StartAsyncReadManager();
    FinalizeEngineMessages();
    MessageHandler& handler = GetMessageHandler();
    handler.SetRootType(&TypeRecords::Object);
    handler.Initialize();
    TypeManager::Get().CallInitializeClass();
    CreatePersistentManager();
    InstallPersistentGlobalManagerLoader(GetPersistentManager());
    s_Ready = true;
    return true;
}

// While a file is written, references between its objects are stored as local references.
std::map<int32_t, int64_t> s_LocalIDs;

// Stands in for the persistent manager's own lookup during writing. An object outside the map is
// stored as local ID 0, which WriteObjects gives to no object because its numbering starts at 1.
void ToLocalIdentifier(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    const auto found = s_LocalIDs.find(instanceID);
    identifier.localSerializedFileIndex = 0;
    identifier.localIdentifierInFile = found != s_LocalIDs.end() ? found->second : 0;
}

// Hands back both halves of the pair, and the caller must put both in the list for WriteObjects. A
// transform left out would get no local ID and would not be deleted after the write.
GameObject& MakeGameObject(const std::string& name, Transform*& transform)
{
    GameObject& gameObject = static_cast<GameObject&>(MakeObject(&TypeRecords::GameObject));
    gameObject.SetName(name.c_str());
    transform = &static_cast<Transform&>(MakeObject(&TypeRecords::Transform));
    gameObject.AppendComponentPair(*transform);
    return gameObject;
}

// Numbers all objects before writing any, so a reference to an object later in the list already
// finds its local ID. IDs follow list order from 1, or from 2 when addMore is given. This takes
// ownership: the objects are deleted at the end, and pointers to them must not be used afterwards.
void WriteObjects(const std::string& path, const std::vector<Object*>& objects,
                  const std::function<void(SerializedFileWriter&)>& addMore = nullptr,
                  const std::map<int32_t, int64_t>& placeholders = {})
{
    // Placeholders go in first, so a made object with the same instance ID would replace the
    // placeholder's entry.
    s_LocalIDs = placeholders;
    int64_t localID = 1;
    if (addMore != nullptr)
        ++localID; // local ID 1 is the preload list's
    for (Object* object : objects)
        s_LocalIDs[object->GetInstanceID()] = localID++;
    // Only the one hook is replaced, in a copy, so the others keep working. It is in place just
    // while objects are added; the saved set returns before the file is written.
    const PersistentManagerHooks saved = GetPersistentManagerHooks();
    PersistentManagerHooks writing = saved;
    writing.instanceIDToLocalIdentifier = &ToLocalIdentifier;
    SetPersistentManagerHooks(writing);
    SerializedFileWriter writer;
    // A failed check here does not return, so the hooks are still restored and the objects still
    // deleted.
    for (Object* object : objects)
        EXPECT_TRUE(writer.AddLiveObject(s_LocalIDs[object->GetInstanceID()], *object)) << object->GetType()->GetName();
    if (addMore != nullptr)
        addMore(writer);
    SetPersistentManagerHooks(saved);
    std::string error;
    EXPECT_TRUE(writer.WriteFile(path, &error)) << error;
    // Last made first: a game object's components go before it, as a renderer's clean-up still reads it.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        DeleteObject(*it);
    s_LocalIDs.clear();
}
} // namespace

// Sealed and abstract together are how .NET marks a static class, which fits delegates made
// without a target.
VO2ROD_CLASS_BEGIN(SceneLoadingTests_Listener, VUZ_SCENE_LOADING_TEST_IMAGE, "SceneLoadingTests", "Listener",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
// The quoted method names are the strings SetUp passes to Listener, so a rename has to be made in
// both places.
VO2ROD_METHOD("Loaded", Listener_Loaded, "System.Void",
              "VuruzEngine.SceneManagement.Scene,VuruzEngine.SceneManagement.LoadSceneMode", flags);
VO2ROD_METHOD("Unloaded", Listener_Unloaded, "System.Void", "VuruzEngine.SceneManagement.Scene", flags);
VO2ROD_METHOD("Changed", Listener_Changed, "System.Void",
              "VuruzEngine.SceneManagement.Scene,VuruzEngine.SceneManagement.Scene", flags);
VO2ROD_CLASS_END()

void SceneLoadingFixture::SetUp()
{
    ASSERT_TRUE(PrepareEngineOnce());
    ASSERT_NE(nullptr, CreateTestMonoManager(
                           {"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_SCENE_LOADING_TEST_IMAGE}, {0, 2, 0}));
    *VO2ROD_STATICS(VuruzEngine_SceneManagement_SceneManager) = VuruzEngine_SceneManagement_SceneManager_StaticFields();
    ManagedSceneEvents().clear();
    // The event fields were just reset, so listeners of an earlier test are gone and each event is
    // recorded once.
    SceneManager_add_sceneLoaded(Listener<SceneLoadedCallback>(SceneLoadedCallbackRecords::Class(), "Loaded"));
    SceneManager_add_sceneUnloaded(Listener<SceneCallback>(SceneCallbackRecords::Class(), "Unloaded"));
    SceneManager_add_activeSceneChanged(
        Listener<SceneChangedCallback>(SceneChangedCallbackRecords::Class(), "Changed"));

    m_ConsolePath = m_Folder / "console.txt";
    m_Console = std::fopen(m_ConsolePath.c_str(), "w");
    ASSERT_NE(nullptr, m_Console);
    SetLogOutputStream(m_Console);

    // The moment matters: whatever CreateTestMonoManager made is already alive and is spared by
    // TearDown's sweep, while the build settings made below are not in the set and get deleted by
    // it.
    m_ObjectsBefore.clear();
    {
        dynamic_array<Object*> live(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::Object, live, false);
        for (size_t i = 0; i < live.size(); ++i)
            m_ObjectsBefore.insert(live[i]->GetInstanceID());
    }
    m_BuildSettings = static_cast<BuildSettings*>(&MakeObject(&TypeRecords::BuildSettings));
    SetManagerPtrInContext(ManagerContext::kBuildSettings, m_BuildSettings);
    CreateSceneManager();
}

void SceneLoadingFixture::TearDown()
{
    ReleasePreloadManager();
    DestroySceneManager();
    // The slots are cleared before the sweep, as the context would otherwise go on pointing at
    // deleted managers.
    SetManagerPtrInContext(ManagerContext::kBuildSettings, nullptr);
    for (int32_t slot = RuntimeScene::kFirstLevelManagerSlot;
         slot < RuntimeScene::kFirstLevelManagerSlot + RuntimeScene::kLevelManagerCount; ++slot)
        SetManagerPtrInContext(slot, nullptr);
    // The files are open while their objects go, so that closing them below also drops the records
    // of destroyed objects: the next test writes new files under the same names.
    PersistentManager& persistentManager = GetPersistentManager();
    // The list is fixed: a test that writes a file under another name needs that name added here
    // to have it closed and unmapped.
    const char* const files[] = {
        "globalgamemanagers",  "level0", "level1", "level2", "sharedassets0.assets", "sharedassets1.assets",
        "sharedassets2.assets"};
    for (const char* name : files)
        persistentManager.GetSerializedFile(name);
    // Everything the test loaded or made goes: game objects with their components first.
    const std::set<int32_t> before = m_ObjectsBefore;
    // The first pass destroys game objects, and the second looks at what is alive again and
    // deletes the rest, such as text assets and build settings.
    for (int pass = 0; pass < 2; ++pass)
    {
        dynamic_array<Object*> live(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::Object, live, false);
        // IDs are kept instead of pointers because destroying one object can take others on this
        // list with it. Those are then no longer found by ID and are skipped.
        dynamic_array<int32_t> made(kMemTempAlloc);
        for (size_t i = 0; i < live.size(); ++i)
            if (before.count(live[i]->GetInstanceID()) == 0)
                made.push_back(live[i]->GetInstanceID());
        for (size_t i = 0; i < made.size(); ++i)
        {
            Object* object = InstanceIDToObjectMap::find(made[i]);
            if (object == nullptr)
                continue;
            if (pass == 0 && object->IsDerivedFrom(&TypeRecords::GameObject))
                DestroyObjectChecked(object, true);
            else if (pass == 1)
                DeleteObject(object);
        }
    }
    // The sweep has already deleted this object, as it was made after the snapshot.
    m_BuildSettings = nullptr;
    for (const char* name : files)
    {
        persistentManager.UnloadStream(name, true);
        persistentManager.SetPathRemap(name, "");
    }
    DestroyTestMonoManager();
    // The log must let go of the stream before it is closed. The null check matters because
    // GoogleTest runs TearDown even when SetUp stopped at a fatal failure before opening the file.
    SetLogOutputStream(nullptr);
    if (m_Console != nullptr)
        std::fclose(m_Console);
}

// Runs the data tool as a separate program through the shell, with paths in single quotes so that
// spaces survive. Its output is discarded, so a failure shows only as a nonzero exit status. A
// failed assertion leaves this helper but not the calling test.
void SceneLoadingFixture::WriteGlobalGameManagers(const std::vector<std::string>& scenePaths)
{
    std::string command =
        std::string(VURUZ_DATATOOL_PROGRAM) + " globalgamemanagers '" + DataPath("globalgamemanagers") + "'";
    for (const std::string& path : scenePaths)
        command += " '" + path + "'";
    command += " > /dev/null 2>&1";
    ASSERT_EQ(0, std::system(command.c_str()));
    MapDataFile("globalgamemanagers");
    // The managers' file stores each manager under its slot number plus one.
    Object* settings = InstanceIDToObject(GetPersistentManager().GetInstanceIDFromPathAndLocalID(
        "globalgamemanagers", ManagerContext::kBuildSettings + 1));
    ASSERT_NE(nullptr, settings);
    ASSERT_TRUE(settings->IsDerivedFrom(&TypeRecords::BuildSettings));
    // Replaces the in-memory settings in the context without deleting them. They stay in
    // m_BuildSettings, and the loaded ones are removed by TearDown's sweep.
    SetManagerPtrInContext(ManagerContext::kBuildSettings, settings);
}

// Can be called repeatedly in a test: each call replaces the whole list and makes the in-memory
// settings current again, even after WriteGlobalGameManagers.
void SceneLoadingFixture::UseBuildScenes(const std::vector<std::string>& scenePaths)
{
    SetManagerPtrInContext(ManagerContext::kBuildSettings, m_BuildSettings);
    m_BuildSettings->scenes.clear();
    for (const std::string& path : scenePaths)
        m_BuildSettings->scenes.push_back(core::string(path.c_str()));
    m_BuildSettings->AwakeFromLoad(kAwakeFromLoadDidLoad);
}

void SceneLoadingFixture::MapDataFile(const std::string& name)
{
    GetPersistentManager().SetPathRemap(name.c_str(), DataPath(name).c_str());
}

// The file must have been mapped first. For example, local ID 2 of a file from WriteSharedAssets
// is "Text0", as the preload list holds ID 1.
Object* SceneLoadingFixture::LoadFileObject(const std::string& name, int64_t localID)
{
    return InstanceIDToObject(GetPersistentManager().GetInstanceIDFromPathAndLocalID(name.c_str(), localID));
}

// Local IDs follow the order of pushing. A root with two children gives root 1 and its transform
// 2, the first child 3 and 4, the second 5 and 6; a second root starts at 7.
void SceneLoadingFixture::WriteLevel(int index, const std::vector<RootDescription>& roots)
{
    std::vector<Object*> objects;
    for (const RootDescription& root : roots)
    {
        Transform* rootTransform = nullptr;
        GameObject& rootObject = MakeGameObject(root.name, rootTransform);
        // The game object goes in ahead of its transform because WriteObjects deletes from the
        // back, which removes the component first.
        objects.push_back(&rootObject);
        objects.push_back(rootTransform);
        for (const std::string& childName : root.children)
        {
            Transform* childTransform = nullptr;
            GameObject& child = MakeGameObject(childName, childTransform);
            // The parent link and the parent's child list are filled in separately, so that the
            // file holds the hierarchy in both directions.
            childTransform->SetParentInternal(rootTransform);
            rootTransform->GetChildrenInternal().push_back(childTransform);
            objects.push_back(&child);
            objects.push_back(childTransform);
        }
    }
    const std::string name = "level" + std::to_string(index);
    WriteObjects(DataPath(name), objects);
    MapDataFile(name);
}

void SceneLoadingFixture::WriteLevelObjects(int index, const std::vector<Object*>& objects)
{
    const std::string name = "level" + std::to_string(index);
    WriteObjects(DataPath(name), objects);
    MapDataFile(name);
}

// With addDescribed set, made objects start at local ID 2. Three of them take 2 to 4, so described
// objects can use 5 and up, and a placeholder mapped to 5 makes references to it point at the
// first of those.
void SceneLoadingFixture::WriteLevelObjects(int index, const std::vector<Object*>& objects,
                                            const std::map<int32_t, int64_t>& placeholders,
                                            const std::function<void(SerializedFileWriter&)>& addDescribed)
{
    const std::string name = "level" + std::to_string(index);
    WriteObjects(DataPath(name), objects, addDescribed, placeholders);
    MapDataFile(name);
}

void SceneLoadingFixture::WriteSharedAssets(int index, int textAssets)
{
    std::vector<Object*> objects;
    for (int i = 0; i < textAssets; ++i)
    {
        TextAsset& asset = static_cast<TextAsset&>(MakeObject(&TypeRecords::TextAsset));
        asset.SetName(("Text" + std::to_string(i)).c_str());
        objects.push_back(&asset);
    }
    const std::string name = "sharedassets" + std::to_string(index) + ".assets";
    WriteObjects(DataPath(name), objects,
                 [textAssets](SerializedFileWriter& writer)
                 {
                     // These IDs repeat the numbering of WriteObjects, which starts at 2 here.
                     // With three assets the list names 2, 3 and 4, and file index 0 means this
                     // same file. With none the list is empty.
                     PreloadDataDescription preload;
                     for (int i = 0; i < textAssets; ++i)
                         preload.assets.push_back(LocalSerializedObjectIdentifier{0, 2 + i});
                     std::string error;
                     EXPECT_TRUE(AddPreloadData(writer, preload, &error)) << error;
                 });
    MapDataFile(name);
}

// Binary mode keeps the bytes exactly as given, and an existing file of that name is replaced.
// Closing before the mapping makes sure everything is written out by the time the name resolves.
void SceneLoadingFixture::WriteRawFile(const std::string& name, const std::string& bytes)
{
    std::ofstream file(DataPath(name), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    MapDataFile(name);
}

void SceneLoadingFixture::RunPreloadingStep()
{
    // The player loop's "EarlyUpdate/UpdatePreloading" step reaches the scene manager's this way.
    void (*step)() = GetPlayerFrameServices().updatePreloading;
    ASSERT_NE(nullptr, step);
    step();
}

// The condition is tested before each step and once more after the last, so one already true runs
// no step, and a limit of 0 only tests it. The sleep gives loading threads time to get on between
// steps.
bool SceneLoadingFixture::RunFramesUntil(const std::function<bool()>& condition, int maxFrames)
{
    for (int frame = 0; frame < maxFrames; ++frame)
    {
        if (condition())
            return true;
        RunPreloadingStep();
        Thread::Sleep(0.001);
    }
    return condition();
}

void SceneLoadingFixture::RunFrames(int count)
{
    for (int frame = 0; frame < count; ++frame)
    {
        RunPreloadingStep();
        Thread::Sleep(0.001);
    }
}

std::string SceneLoadingFixture::ConsoleText() const
{
    // The log writes through a buffered stream while the file is read through a second one, so
    // without the flush the newest lines could be missing.
    std::fflush(m_Console);
    std::ifstream input(m_ConsolePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

// If the same scene is loaded more than once, the first in list order is returned.
RuntimeScene* SceneLoadingFixture::SceneWithBuildIndex(int32_t buildIndex)
{
    for (size_t i = 0; i < Scenes().GetSceneCount(); ++i)
        if (Scenes().GetSceneAt(i)->GetBuildIndex() == buildIndex)
            return Scenes().GetSceneAt(i);
    return nullptr;
}

std::vector<std::string> SceneLoadingFixture::RootNames(RuntimeScene& scene)
{
    std::vector<std::string> names;
    // The roots form a ring closed by the list head, which carries no transform. The walk starts
    // behind the head and stops on reaching it again, so a scene without roots gives an empty
    // result.
    ListNode<Transform>& roots = scene.GetRoots();
    for (ListNode<Transform>* node = roots.GetNext(); node != &roots; node = node->GetNext())
        names.push_back(node->GetData()->GetGameObjectPtr()->GetName());
    return names;
}

// Where several roots share a name, the first in root order is returned.
GameObject* SceneLoadingFixture::FindRoot(RuntimeScene& scene, const std::string& name)
{
    ListNode<Transform>& roots = scene.GetRoots();
    for (ListNode<Transform>* node = roots.GetNext(); node != &roots; node = node->GetNext())
        if (name == node->GetData()->GetGameObjectPtr()->GetName())
            return node->GetData()->GetGameObjectPtr();
    return nullptr;
}

// Unlike objects from MakeObject, this one is never passed to WriteObjects for deletion here;
// unless the test destroys it, TearDown's sweep does.
GameObject& SceneLoadingFixture::CreateRuntimeGameObject(const char* name)
{
    return CreateGameObject(name, "Transform", nullptr);
}
