#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/PreloadManager/LoadOperation.h"
#include "Runtime/Utilities/CoreString.h"

class RuntimeScene;

// What a scene load tells the realtime GI runtime on the loading thread: that a load began, and
// that its objects are read (their awake queue). Null entries: no runtime listens.
struct SceneLoadGIHooks
{
    void (*loadStarted)(int32_t loadMode);
    void (*objectsRead)(int32_t sceneHandle, AwakeQueue& objects, int32_t loadMode);
};
void SetSceneLoadGIHooks(const SceneLoadGIHooks& hooks);

// Loads one scene: its shared-assets file and its scene file on the loading thread, then on the
// main thread the heavy assets in time slices and the whole scene in one awake step.
class LoadSceneOperation : public LoadOperation
{
public:
    enum Mode
    {
        kSingle = 0,
        kAdditive = 1,
        kFirstScene = 2,
    };

    // Takes a reference on the scene.
    LoadSceneOperation(MemLabelId label, RuntimeScene& scene, const core::string& sceneFilePath, int32_t mode,
                       bool mustCompleteNextFrame);
    ~LoadSceneOperation() override;

    bool GetAllowSceneActivation() const override { return m_AllowSceneActivation != 0; }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation = allow ? 1 : 0; }
    void ReportLoadTimes(double performMs, double integrateMainThreadMs, double integrateTimeSlicedMs,
                         double totalMs) override;
    void Perform() override;
    bool IntegrateTimeSliced(int budgetMilliseconds) override;
    void IntegrateMainThread() override;
    bool MustCompleteNextFrame() const override { return m_MustCompleteNextFrame != 0; }
    const char* GetDebugName() const override { return "LoadSceneOperation"; }

    RuntimeScene& GetScene() const { return *m_Scene; }
    const core::string& GetSceneFilePath() const { return m_SceneFilePath; }
    int32_t GetLoadingMode() const { return m_LoadingMode; }
    AwakeQueue& GetAwakeQueue() { return m_AwakeQueue; }

private:
    void ReadPreloadList(dynamic_array<int32_t>& preloadIDs);
    void CollectOwnedScripts();
    void AwakeScene(bool makeManagersCurrent);
    void IntegrateReplacingScenes();

    RuntimeScene* m_Scene;
    core::string m_SceneFilePath;
    AwakeQueue m_AwakeQueue;
    int32_t m_LoadingMode;
    uint8_t m_AllowSceneActivation;
    uint8_t m_ActivationDelayed;
    uint8_t m_MustCompleteNextFrame;
};
