#pragma once
#include <cstdint>
#include "Runtime/PreloadManager/PreloadManagerOperation.h"

// Unloads one scene on the main thread when its turn in the preload queue comes; the scene is named
// by its handle so that a scene gone meanwhile is simply not found.
class UnloadSceneOperation : public PreloadManagerOperation
{
public:
    UnloadSceneOperation(MemLabelId label, int32_t sceneHandle, int32_t options);

    void Perform() override {}
    void IntegrateMainThread() override;
    const char* GetDebugName() const override { return "UnloadSceneOperation"; }

    int32_t GetSceneHandle() const { return m_SceneHandle; }
    int32_t GetOptions() const { return m_Options; }

private:
    int32_t m_SceneHandle;
    int32_t m_Options;
};
