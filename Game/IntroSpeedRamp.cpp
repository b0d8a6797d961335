/*
 * Raises an animator's playback speed from 0 to 1 with a tween and plays a sound alongside. Start
 * enables the animator and launches the tween, whose setter passes each new value through
 * SetSpeed. StopSound is a separate entry that ends the sound and leaves the ramp running.
 */
#include "Game/IntroSpeedRamp.h"
#include <memory>
#include "Game/GameImage.h"
#include "Game/LevelFlowServices.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/Behaviour.h"

namespace
{
const char kRampSound[] = "IntroRamp";
} // namespace

void IntroSpeedRamp_Start(Game_IntroSpeedRamp* self)
{
    Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(self->animator), true);
    // The tween's own value: it starts from 0 whatever speed the animator had.
    auto value = std::make_shared<float>(0.0f);
    // Both callbacks share ownership of the value, so it lives on after Start returns. The object
    // itself is captured as a plain pointer and must outlive the tween.
    Tweens_To([value] { return *value; },
              [value, self](float speed)
              {
                  *value = speed;
                  IntroSpeedRamp_SetSpeed(self, speed);
              },
              1.0f, self->duration);
    GetLevelFlowServices().playSound(scripting_string_new(kRampSound));
}

void IntroSpeedRamp_SetSpeed(Game_IntroSpeedRamp* self, float speed)
{
    Animator_set_speed(self->animator, speed);
}

void IntroSpeedRamp_StopSound(Game_IntroSpeedRamp* self)
{
    (void)self;
    // Stops the sound by the same name that Start plays, so the two must keep sharing the
    // constant.
    AudioController_Stop(kRampSound, 0.5f);
}

namespace
{
void IntroSpeedRamp_ctor(Game_IntroSpeedRamp* self)
{
    // The length of the ramp in seconds.
    self->duration = 1.5f;
}
} // namespace

VO2ROD_CLASS_BEGIN(Game_IntroSpeedRamp, VUZ_GAME_IMAGE, "", "IntroSpeedRamp", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(duration, "System.Single", kFieldAttrPublic);
    VO2ROD_METHOD("Start", IntroSpeedRamp_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("SetSpeed", IntroSpeedRamp_SetSpeed, "System.Void", "System.Single", kMethodAttrPrivate);
    VO2ROD_METHOD("StopSound", IntroSpeedRamp_StopSound, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD(".ctor", IntroSpeedRamp_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
