#pragma once
#include "Platform/Tweens/Tween.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

// A scene tween as the level scenes hold one: 50 units along x over 100 s, under the id, played only
// when a level's call asks for it.
inline Tweens_TweenAnimation* SetUpSceneTween(Tweens_TweenAnimation* animation, const char* id)
{
    animation->endValue = VuruzEngine_Vector3{50.0f, 0.0f, 0.0f};
    animation->duration = 100.0f;
    animation->id = scripting_string_new(id);
    animation->autoPlay = false;
    return animation;
}

inline bool SceneTweenPlaying(Tweens_TweenAnimation* animation)
{
    Tween* tween = TweenAnimation_GetTween(animation);
    return tween != nullptr && tween->IsPlaying();
}
