#pragma once
#include <cstdint>

class GameObject;
class RuntimeScene;
class Transform;

// The scene manager sits above the transform library; it installs these at its start-up so that
// roots can join and leave scenes. Any entry may be null: then no root joins a scene, and no
// scene-change callback runs.
struct TransformSceneHooks
{
    // The scene a loaded root joins: the most recently loaded scene, else the active one; null when none.
    RuntimeScene* (*sceneForNewRoot)();
    // Links the root into the scene's roots and records the scene in it; nothing when already linked.
    void (*addRootToScene)(RuntimeScene& scene, Transform& root);
    // The scene-change callbacks for a game object whose root scene changed; either scene may be null.
    void (*moveRootObject)(GameObject& gameObject, RuntimeScene* newScene, RuntimeScene* oldScene);
    // The handle of the scene's 2D physics scene (0, the default one, unless loaded with local physics).
    int32_t (*physics2DSceneHandle)(const RuntimeScene& scene);
};

void SetTransformSceneHooks(const TransformSceneHooks& hooks);
const TransformSceneHooks& GetTransformSceneHooks();
