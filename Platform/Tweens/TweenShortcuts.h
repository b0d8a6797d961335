#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "Platform/Tweens/Tween.h"
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"

struct VuruzEngine_SpriteRenderer;

// The calls scripts start and steer tweens with. Each started tween runs from the next tick (see
// TweenManager) and is returned for its settings; a runner object is made on first need.

Tween* Tweens_Move(VuruzEngine_Transform* target, VuruzEngine_Vector3 end, float duration);
Tween* Tweens_MoveX(VuruzEngine_Transform* target, float end, float duration);
Tween* Tweens_MoveY(VuruzEngine_Transform* target, float end, float duration);
Tween* Tweens_LocalMove(VuruzEngine_Transform* target, VuruzEngine_Vector3 end, float duration);
Tween* Tweens_LocalMoveX(VuruzEngine_Transform* target, float end, float duration);
Tween* Tweens_LocalMoveY(VuruzEngine_Transform* target, float end, float duration);
// Euler angles in degrees, each axis the short way round.
Tween* Tweens_Rotate(VuruzEngine_Transform* target, VuruzEngine_Vector3 end, float duration);
Tween* Tweens_LocalRotate(VuruzEngine_Transform* target, VuruzEngine_Vector3 end, float duration);
Tween* Tweens_Scale(VuruzEngine_Transform* target, VuruzEngine_Vector3 end, float duration);
Tween* Tweens_Fade(VuruzEngine_SpriteRenderer* target, float alpha, float duration);
Tween* Tweens_Color(VuruzEngine_SpriteRenderer* target, VuruzEngine_Color end, float duration);
Tween* Tweens_To(std::function<VuruzEngine_Color()> getter, std::function<void(VuruzEngine_Color)> setter,
                 VuruzEngine_Color end, float duration);
Tween* Tweens_To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);

// A managed delegate as a tween callback: a strong handle keeps it while the tween does.
TweenCallback Tweens_Callback(System_Action* action);

// Every tween whose target is target (a Transform or a SpriteRenderer); the count reached.
int32_t Tweens_Kill(ScriptingObject* target);
int32_t Tweens_Pause(ScriptingObject* target);

// Every tween with the ID, scene-placed or not.
int32_t Tweens_PlayById(const std::string& id);
int32_t Tweens_PlayForwardById(const std::string& id);
int32_t Tweens_PlayBackwardsById(const std::string& id);
int32_t Tweens_PauseById(const std::string& id);
int32_t Tweens_RestartById(const std::string& id);
int32_t Tweens_RewindById(const std::string& id);
