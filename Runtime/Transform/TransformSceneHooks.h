#pragma once

class RuntimeScene;
class Transform;

// The scene manager sits above the transform library; it installs these at its start-up so that a
// loaded root can join a scene. Either entry may be null: then no root joins a scene on awake.
struct TransformSceneHooks
{
    // The scene a loaded root joins: the most recently loaded scene, else the active one; null when none.
    RuntimeScene* (*sceneForNewRoot)();
    // Links the root into the scene's roots, records the scene in it and runs the scene-change
    // callbacks for its game object (old scene none).
    void (*addRootToScene)(RuntimeScene& scene, Transform& root);
};

void SetTransformSceneHooks(const TransformSceneHooks& hooks);
const TransformSceneHooks& GetTransformSceneHooks();
