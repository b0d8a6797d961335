#pragma once
#include <cstdint>
#include <set>
#include "Runtime/PreloadManager/SceneLoadTimeCallbacks.h"
#include "Runtime/SceneManager/RuntimeScene.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class AwakeQueue;
class LoadSceneOperation;
class Object;
class UnloadSceneOperation;

// What a caller asks of a load. loadSceneMode is a LoadSceneOperation::Mode; bit 0 of
// localPhysicsMode asks for a 2D physics scene of its own, bit 1 for a 3D one.
struct LoadSceneParameters
{
    int32_t loadSceneMode;
    int32_t localPhysicsMode;
    bool mustCompleteNextFrame;
};

struct LevelAndSharedAssetsNames
{
    core::string scenePath;
    core::string levelFile;
    core::string sharedAssetsFile;
    int32_t buildIndex = -1;
};

// The scenes of the running player: which are loading, loaded or unloading, which one is active,
// and the scene that keeps objects across single-mode loads. Main thread only.
class RuntimeSceneManager
{
public:
    enum UnloadOptions
    {
        kUnloadAllEmbeddedSceneObjects = 1 << 0,
    };

    RuntimeSceneManager();
    virtual ~RuntimeSceneManager();
    RuntimeSceneManager(const RuntimeSceneManager&) = delete;
    RuntimeSceneManager& operator=(const RuntimeSceneManager&) = delete;

    // A listed scene, else the do-not-destroy scene when its handle matches; null otherwise.
    virtual RuntimeScene* GetSceneByHandle(int32_t handle);
    virtual void MergeScenes(RuntimeScene* source, RuntimeScene* destination);

    // --- Loading ---
    // Returns with the caller's reference on the operation.
    LoadSceneOperation* LoadSceneAsync(const core::string& scenePath, const core::string& levelFile,
                                       const core::string& sharedAssetsFile, int32_t buildIndex,
                                       const LoadSceneParameters& parameters, RuntimeScene** outScene);
    // Waits for the preload queue; the scene, which the scene list keeps alive.
    RuntimeScene* LoadScene(const core::string& scenePath, const core::string& levelFile,
                            const core::string& sharedAssetsFile, int32_t buildIndex,
                            const LoadSceneParameters& parameters);
    // By name (null or empty for none) or build index (-1 for none); logs why it refuses and gives null.
    LoadSceneOperation* LoadSceneByBuildIndex(const char* name, int32_t buildIndex,
                                              const LoadSceneParameters& parameters);
    bool GetLevelAndSharedAssetsNames(const char* name, int32_t buildIndex, LevelAndSharedAssetsNames& names);
    // The start-up load of build index 0; async gives the operation with the caller's reference.
    LoadSceneOperation* LoadFirstScene(bool async);

    // --- Active scene ---
    // The one set explicitly; else the scene whose integration is running; else null.
    RuntimeScene* GetActiveScene();
    bool SetActiveScene(RuntimeScene* scene);

    // --- Unloading ---
    bool CanUnloadScene(RuntimeScene* scene);
    bool UnloadScene(RuntimeScene* scene, int32_t options);
    // Returns with the caller's reference; null when the scene cannot be unloaded.
    UnloadSceneOperation* UnloadSceneAsync(RuntimeScene* scene, int32_t options);
    void UnloadSceneInternal(RuntimeScene* scene, int32_t options);
    bool RemoveScene(RuntimeScene* scene);
    // The world destruction of a single-mode load calls these around destroying the game objects.
    void MarkLoadedScenesUnloading();
    void UnloadAllScenes();
    // Player quit: scenes whose load never finished.
    void ReleaseLoadingScenes();

    bool DontDestroyOnLoad(Object& object);
    void CollectDontDestroyOnLoadObjects(std::set<int32_t>& instanceIDs);

    // --- Integration, for the scene-load operation ---
    void PushIntegratingScene(RuntimeScene* scene);
    void SceneLoadIntegrated(RuntimeScene* scene, int32_t mode);
    void ExtractLevelManagers(RuntimeScene& scene, AwakeQueue& awakeQueue);
    void MakeLevelManagersCurrent(RuntimeScene& scene);
    void CreateInitialActiveScene();

    // --- Queries ---
    size_t GetSceneCount() const { return m_Scenes.size(); }
    RuntimeScene* GetSceneAt(size_t index) const { return m_Scenes[index]; }
    // Every listed scene whose state is not "not loaded".
    void GetLoadedScenes(dynamic_array<RuntimeScene*>& scenes) const;
    size_t GetLoadingSceneCount() const { return m_LoadingScenes.size(); }
    // The scene a root that appears joins: the one being integrated, else the active one.
    RuntimeScene* GetSceneForNewRoot();
    RuntimeScene& GetDontDestroyOnLoadScene() { return m_DontDestroyOnLoadScene; }
    SceneLoadTimeCallbacks& GetSceneLoadTimeCallbacks() { return m_SceneLoadTimeCallbacks; }

private:
    bool IsListed(const RuntimeScene* scene) const;
    void RemoveFromLoadingList(RuntimeScene* scene);

    dynamic_array<RuntimeScene*> m_Scenes;
    dynamic_array<RuntimeScene*> m_LoadingScenes;
    RuntimeScene* m_ActiveScene;
    dynamic_array<RuntimeScene*> m_IntegratingScenes;
    RuntimeScene m_DontDestroyOnLoadScene;
    SceneLoadTimeCallbacks m_SceneLoadTimeCallbacks;
};

// The scene manager of the process, created by the static initialisers of the runtime start-up and
// destroyed by their clean-up. CreateSceneManager also installs what the layers below reach it
// through (bindings, transforms, world destruction, start-up services, the preloading step);
// DestroySceneManager removes them again. Both do nothing when there is nothing to do.
RuntimeSceneManager& GetSceneManager();
RuntimeSceneManager* GetSceneManagerPtr();
void CreateSceneManager();
void DestroySceneManager();
