#pragma once

class Object;

// What the object bindings need of the scene manager, which is built above them: it installs these
// at its start-up. An entry left null means there is no scene manager in this program.
struct SceneManagerHooks
{
    // Moves the object's root game object out of the loaded scenes so that scene unloads keep it.
    void (*dontDestroyOnLoad)(Object& object);
};

void SetSceneManagerHooks(const SceneManagerHooks& hooks);
const SceneManagerHooks& GetSceneManagerHooks();
