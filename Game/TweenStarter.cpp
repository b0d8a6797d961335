/*
 * Restarts one of two tweens by ID, or shrinks the object, in answer to outside calls. Awake
 * caches the tween animation on the same object, and PlayA and PlayB both go through Restart with
 * their own ID. Shrink does not use that cache.
 */
#include "Game/TweenStarter.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/ComponentGeneric.h"
#include "VuruzEngine/CoreModule/Object.h"

const char* const kTweenStarterIdA = "A";
const char* const kTweenStarterIdB = "B";

namespace
{
constexpr float kShrinkSeconds = 0.25f;

void Restart(TweenStarter* self, const char* id)
{
    // The engine's own conversion to bool decides whether there is an animation to restart; when
    // it says no, PlayA and PlayB do nothing.
    if (EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(self->tweens)))
        TweenAnimation_DORestartById(self->tweens, scripting_string_new(id));
}
} // namespace

void TweenStarter_Awake(TweenStarter* self)
{
    self->tweens = Component_GetComponent<Tweens_TweenAnimation>(reinterpret_cast<VuruzEngine_Component*>(self));
}

void TweenStarter_PlayA(TweenStarter* self)
{
    Restart(self, kTweenStarterIdA);
}

void TweenStarter_PlayB(TweenStarter* self)
{
    Restart(self, kTweenStarterIdB);
}

void TweenStarter_Shrink(TweenStarter* self)
{
    // No completion callback is attached, so the object is left at zero scale and is not
    // deactivated here.
    Tweens_Scale(reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self))),
                 VuruzEngine_Vector3{0.0f, 0.0f, 0.0f}, kShrinkSeconds);
}

VO2ROD_CLASS_BEGIN(TweenStarter, VUZ_GAME_IMAGE, "", "TweenStarter", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(tweens, "Tweens.TweenAnimation", kFieldAttrPrivate);
    VO2ROD_METHOD("Awake", TweenStarter_Awake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("PlayA", TweenStarter_PlayA, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("PlayB", TweenStarter_PlayB, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Shrink", TweenStarter_Shrink, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
