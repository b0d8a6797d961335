#pragma once
#include <string>
#include <vector>
#include "Platform/Tweens/TweenAnimation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Game/LevelFlowFixture.h"
#include "VuruzEngine/AnimationModule/Animator.h"

// A level scene (LevelFlowFixture) whose level script is the controller under test, with the tween
// runner and the sound kit's recording. The level record also gets the animator floats ("float Name
// 0.5"), integers ("int Name 2", read back by name) and state plays ("play <hash>") next to the
// flow's bools and triggers.
class ControllerSceneFixture : public LevelFlowFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The scene starts and its first frame runs; records and sounds so far are dropped.
    template <typename T>
    T* BuildController(ScriptingClassPtr klass, const std::string& sceneName = "Level20")
    {
        BuildScene(sceneName, false, klass);
        StartScene();
        return reinterpret_cast<T*>(m_Level);
    }
    template <typename T>
    T* AddScript(GameObject& gameObject, ScriptingClassPtr klass)
    {
        return reinterpret_cast<T*>(GetOrCreateScriptingWrapper(Load(gameObject, klass)));
    }
    template <typename T>
    static T* Wrapper(Object& object)
    {
        return reinterpret_cast<T*>(GetOrCreateScriptingWrapper(&object));
    }
    static VuruzEngine_GameObject* Managed(GameObject& gameObject) { return Wrapper<VuruzEngine_GameObject>(gameObject); }
    VuruzEngine_Transform* NewTransform(const char* name, float x = 0.0f, float y = 0.0f);
    // A scene tween on the object, not playing: a long move, still running when checked.
    Tweens_TweenAnimation* NewSceneTween(GameObject& gameObject, const char* id);
    static bool Playing(Tweens_TweenAnimation* animation);
    static ScriptingArray* ObjectArray(ScriptingClassPtr klass, const std::vector<void*>& objects);
    // The sound kit's plays since the last call: "<id>", or "<id> volume delay offset" for the long form.
    static std::vector<std::string> Sounds();
    // Steps until the clear screen opens; the frames that took, or -1 past the limit.
    int FramesUntilCleared(int limit);
    static std::string PlayLine(const char* state);
    // Starts the scene BuildScene made: for a level whose start reads references set before it.
    void StartScene();
};
