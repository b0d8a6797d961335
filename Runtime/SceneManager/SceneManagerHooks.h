#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

class AsyncOperation;
class GameObject;
class Object;

// What the bindings need of the scene manager, which is built above them: it installs these at its
// start-up. An entry left null means there is no scene manager in this program: no scene is loaded,
// none is active, every handle names no scene and every load is refused.
struct SceneManagerHooks
{
    // Moves the object's root game object out of the loaded scenes so that scene unloads keep it.
    void (*dontDestroyOnLoad)(Object& object);

    // The loaded-scene list; the index given is always below the count.
    int32_t (*getLoadedSceneCount)();
    int32_t (*getLoadedSceneHandle)(int32_t index);
    // The explicitly active scene, else the last loaded one; 0 when there is none.
    int32_t (*getActiveSceneHandle)();
    // False when the handle names no scene; otherwise its name and whether it has finished loading,
    // each written only when its address is given.
    bool (*findScene)(int32_t handle, core::string* name, bool* isLoaded);

    // By name (null for none) or build index (-1 for none). Logs its own refusals and gives null;
    // otherwise an operation holding one reference for the caller.
    AsyncOperation* (*loadScene)(const char* name, int32_t buildIndex, bool additive, int32_t localPhysicsMode,
                                 bool mustCompleteNextFrame);
    // The handle names a scene. Null or an operation holding one reference for the caller.
    AsyncOperation* (*unloadScene)(int32_t handle, int32_t options);
    // Takes the root game object off the source scene's root list, puts it on the destination's and
    // reports the move.
    void (*moveRootObject)(GameObject& gameObject, int32_t destinationHandle, int32_t sourceHandle);
};

void SetSceneManagerHooks(const SceneManagerHooks& hooks);
const SceneManagerHooks& GetSceneManagerHooks();
