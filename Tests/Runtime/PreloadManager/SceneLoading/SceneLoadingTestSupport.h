#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

class BuildSettings;
class SerializedFileWriter;
class GameObject;
class Transform;

// The managed image of these tests.
#define VUZ_SCENE_LOADING_TEST_IMAGE "SceneLoadingTests.dll"

// What the managed scene listeners heard, in order: "loaded:<handle>:<mode>", "unloaded:<handle>",
// "changed:<previous>:<new>".
std::vector<std::string>& ManagedSceneEvents();

// Objects made only to be written: produced, never awoken or registered with a scene.
Object& MakeObject(const Vuruz::Type* type);

// A root of a level file: a game object with a transform, optionally with child objects.
struct RootDescription
{
    std::string name;
    std::vector<std::string> children;
};

// The object model with transforms, the managed runtime with the core module (whose scene listeners
// record into ManagedSceneEvents), the persistent manager, build settings naming the given scenes
// and a fresh scene manager. Console output goes to a file the test can read.
class SceneLoadingFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A "globalgamemanagers" written by the data tool whose build settings list these scene paths,
    // with its build settings loaded from it.
    void WriteGlobalGameManagers(const std::vector<std::string>& scenePaths);
    // Build settings made in memory for a build that lists these scene paths ("Assets/Scenes/Menu.vuruz").
    void UseBuildScenes(const std::vector<std::string>& scenePaths);
    // Writes "level<index>" with these roots; the file is found under its plain name.
    void WriteLevel(int index, const std::vector<RootDescription>& roots);
    // Writes "level<index>" with objects the caller made (never awoken); they are deleted once written.
    void WriteLevelObjects(int index, const std::vector<Object*>& objects);
    // The same with objects the data tool's writers describe: `addDescribed` adds them at local IDs
    // above those of the made objects, and references to a placeholder instance ID are stored as
    // references to the local ID the map gives it.
    void WriteLevelObjects(int index, const std::vector<Object*>& objects,
                           const std::map<int32_t, int64_t>& placeholders,
                           const std::function<void(SerializedFileWriter&)>& addDescribed);
    // Writes "sharedassets<index>.assets" with a preload list naming the text assets at local IDs
    // 2 to textAssets+1, all of which it holds.
    void WriteSharedAssets(int index, int textAssets);
    // Bytes of a file in the test's data folder, reachable under its plain name.
    void WriteRawFile(const std::string& name, const std::string& bytes);
    // Makes a file name of the data folder resolve there.
    void MapDataFile(const std::string& name);
    // The object at a local ID of a written file, loaded when it is not yet (an asset nothing refers to).
    static Object* LoadFileObject(const std::string& name, int64_t localID);

    // The frame's preloading step as the player loop runs it.
    static void RunPreloadingStep();
    // One frame's preloading step, until the condition holds; false after the frame limit.
    bool RunFramesUntil(const std::function<bool()>& condition, int maxFrames = 2000);
    void RunFrames(int count);

    // What the console received since SetUp.
    std::string ConsoleText() const;

    RuntimeSceneManager& Scenes() { return GetSceneManager(); }
    // The listed scene with that build index, else null.
    RuntimeScene* SceneWithBuildIndex(int32_t buildIndex);
    // Root game object names of a scene, in root order.
    static std::vector<std::string> RootNames(RuntimeScene& scene);
    static GameObject* FindRoot(RuntimeScene& scene, const std::string& name);
    // A new game object with a transform, awoken at run time (it joins the scene for new roots).
    static GameObject& CreateRuntimeGameObject(const char* name);

    TemporaryFolder m_Folder;

private:
    std::string DataPath(const std::string& name) const { return m_Folder / name; }

    BuildSettings* m_BuildSettings = nullptr;
    std::set<int32_t> m_ObjectsBefore;
    FILE* m_Console = nullptr;
    std::string m_ConsolePath;
};
