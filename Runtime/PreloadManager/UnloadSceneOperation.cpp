/*
 * The handle is resolved to a scene only at integration; a scene that is found is unloaded first
 * and then taken off the manager's list.
 */
#include "Runtime/PreloadManager/UnloadSceneOperation.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"

UnloadSceneOperation::UnloadSceneOperation(MemLabelId label, int32_t sceneHandle, int32_t options)
    : PreloadManagerOperation(label), m_SceneHandle(sceneHandle), m_Options(options)
{
}

void UnloadSceneOperation::IntegrateMainThread()
{
    if (RuntimeSceneManager* manager = GetSceneManagerPtr())
    {
        RuntimeScene* scene = manager->GetSceneByHandle(m_SceneHandle);
        // The do-not-destroy scene is never in the list and never unloaded.
        if (scene != nullptr && scene != &manager->GetDontDestroyOnLoadScene())
        {
            manager->UnloadSceneInternal(scene, m_Options);
            manager->RemoveScene(scene);
        }
    }
    // Progress reaches 1 even when there was no scene to unload.
    SetProgress(1.0f);
}
