#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Platform/SoundToolkit/SoundRecording.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Tests/Game/LevelProbe.h"
#include "Tests/Runtime/Input/TestInputManagerScope.h"
#include "Tests/Runtime/Mono/SteppedBehaviourFixture.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// Level piece scripts over the stepped clock: the tween runner in the scene, sounds recorded, a fresh
// input manager whose axes the test sets, and a probe standing in for the level's main script.
class PieceSceneFixture : public SteppedBehaviourFixture
{
protected:
    std::vector<const char*> Images() const override;
    void SetUp() override;
    void TearDown() override;

    // An object at the world position.
    VuruzEngine_Transform* NewTransform(const char* name, VuruzEngine_Vector3 position);
    GameTests_LevelProbe* NewProbe();
    // A sprite renderer on a new object, white and opaque.
    VuruzEngine_SpriteRenderer* NewSprite(const char* name);
    // A sprite asset (no texture), destroyed after the test, and the sprite a renderer shows.
    VuruzEngine_Sprite* NewSpriteAsset();
    static VuruzEngine_Sprite* Shown(VuruzEngine_SpriteRenderer* view);
    static ScriptingArray* SpriteArray(std::initializer_list<VuruzEngine_Sprite*> sprites);
    // A scene tween on the object, not playing, a long move so that it is still running when checked.
    Tweens_TweenAnimation* NewSceneTween(GameObject& gameObject, const char* id);
    static bool Playing(Tweens_TweenAnimation* animation);
    // The axis of that name reads the value until it is set again.
    void SetAxis(const char* name, float value);
    // "play <id>" and "stop <id> <fade>" lines of the sounds since the last call.
    static std::vector<std::string> TakeSounds();

    std::unique_ptr<TestInputManagerScope> m_Input;
    std::vector<int32_t> m_Assets;
};
