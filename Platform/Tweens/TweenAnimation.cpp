/*
 * Backs a scene component with a tween that the manager owns. The component keeps only the tween's
 * serial, and the single-tween controls turn it back into a pointer through
 * TweenAnimation_GetTween, which builds the tween from the serialized fields when there is none
 * alive. A control call may therefore come before Start, and Start then finds the same tween
 * instead of making a second. The calls by ID go through the manager instead, over this game
 * object's tweens or over all of them. The table at the end exposes the fields and functions to
 * the managed runtime.
 */
#include "Platform/Tweens/TweenAnimation.h"
#include <string>
#include "Platform/Tweens/Tween.h"
#include "Platform/Tweens/TweenManager.h"
#include "Platform/Tweens/TweenRunner.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/Tweens/TweensImage.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/ComponentGeneric.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

VO2ROD_MANAGED_TYPE(VuruzEngine_SpriteRenderer*, "VuruzEngine.SpriteRenderer", VuruzEngine_SpriteRenderer);

namespace
{
// The cast relies on the MonoBehaviour base being the first member of Tweens_TweenAnimation, so
// nothing may be put before it.
VuruzEngine_Component* AsComponent(Tweens_TweenAnimation* self)
{
    return reinterpret_cast<VuruzEngine_Component*>(self);
}

// The ID is the game object's, not the component's, so several TweenAnimations on one object share
// an owner and the calls by ID can reach them together.
int32_t OwnerOf(Tweens_TweenAnimation* self)
{
    return EngineObject_GetInstanceID(
        reinterpret_cast<VuruzEngine_Object*>(Component_get_gameObject(AsComponent(self))));
}

// A null managed string becomes an empty one, so a component without an ID compares equal to a
// call made with a null ID.
std::string Text(ScriptingString* text)
{
    return text != nullptr ? scripting_string_to_utf8(text) : std::string();
}

// Maps the serialized number to the property the tween drives. The default case serves
// kTweenAnimationMove as well as numbers outside the enum: 3 gives LocalRotation, while 0 and 42
// both give Position.
TweenProperty PropertyOf(int32_t type)
{
    switch (type)
    {
        case kTweenAnimationLocalMove:
            return TweenProperty::LocalPosition;
        case kTweenAnimationRotate:
            return TweenProperty::Rotation;
        case kTweenAnimationLocalRotate:
            return TweenProperty::LocalRotation;
        case kTweenAnimationScale:
            return TweenProperty::LocalScale;
        case kTweenAnimationFade:
            return TweenProperty::SpriteAlpha;
        case kTweenAnimationColor:
            return TweenProperty::SpriteColor;
        default:
            return TweenProperty::Position;
    }
}

// Builds the tween from the fields as they stand now and returns its serial, or 0 when there is no
// target. The settings are copied in, so changing duration or endValue later has no effect on a
// tween already made; it takes a kill and a new tween.
uint64_t Make(Tweens_TweenAnimation* self)
{
    const TweenProperty property = PropertyOf(self->animationType);
    ScriptingObject* target = nullptr;
    TweenValue end{{self->endValue.x, self->endValue.y, self->endValue.z, 0.0f}};
    if (property == TweenProperty::SpriteAlpha || property == TweenProperty::SpriteColor)
    {
        target = reinterpret_cast<ScriptingObject*>(Component_GetComponent<VuruzEngine_SpriteRenderer>(AsComponent(self)));
        // A fade has a single component and it goes in the first slot: endFloat 0.25 gives {0.25,
        // 0, 0, 0}. A colour fills all four.
        end = property == TweenProperty::SpriteAlpha
                  ? TweenValue{{self->endFloat, 0, 0, 0}}
                  : TweenValue{{self->endColor.r, self->endColor.g, self->endColor.b, self->endColor.a}};
    }
    else
    {
        target = Component_get_transform(AsComponent(self));
    }
    // Leaving before the allocation means that nothing has to be freed, and 0 is never a real
    // serial because the manager counts from 1.
    if (target == nullptr)
        return 0;
    Tween* tween = new Tween(property, target, end, self->duration);
    // Auto-kill is off so that the tween outlives its completion and can be restarted. The
    // callback holds a plain pointer to the component, which is why OnDestroy has to kill the
    // tween. It reads onComplete when it fires, so an event assigned after this point is the one
    // invoked.
    tween->SetDelay(self->delay)
        ->SetEase(self->ease)
        ->SetLoops(self->loops, self->loopType)
        ->SetId(Text(self->id))
        ->SetOwner(OwnerOf(self))
        ->SetAutoKill(false)
        ->OnComplete(
            [self]
            {
                if (self->onComplete != nullptr)
                    VuruzEvent_Invoke(self->onComplete);
            });
    // A new tween counts as playing, so without autoPlay it is paused before the manager can tick
    // it.
    if (!self->autoPlay)
        tween->Pause();
    // The manager moves nothing by itself; a live runner must exist to tick it.
    TweenRunner_Ensure();
    return TweenManager::Get().Add(tween)->Serial();
}

// Applies op to the live tweens that have both this game object as owner and the given ID. It
// first makes the missing tweens of all the TweenAnimations found on the object, whatever their
// ID, so a sibling with autoPlay set begins to play even when op skips it.
template <typename Op>
void EachOwnedWithId(Tweens_TweenAnimation* self, ScriptingString* id, Op op)
{
    const std::string wanted = Text(id);
    const int32_t owner = OwnerOf(self);
    // This object's own tweens may not be made yet: their Start has not run.
    ScriptingArray* animations = Component_GetComponents<Tweens_TweenAnimation>(AsComponent(self));
    const int64_t count = animations != nullptr ? scripting_array_length(animations) : 0;
    for (int64_t i = 0; i < count; ++i)
        TweenAnimation_GetTween(*static_cast<Tweens_TweenAnimation**>(scripting_array_element_address(
            animations, sizeof(Tweens_TweenAnimation*), static_cast<uintptr_t>(i))));
    TweenManager::Get().ForEach(
        [&](Tween& tween)
        {
            if (tween.Owner() == owner && tween.Id() == wanted)
                op(tween);
        });
}
} // namespace

// Defaults for a new component: one pass of one second, played at once, towards opaque white. The
// event exists from the start, so listeners can be added without creating it.
void TweenAnimation_ctor(Tweens_TweenAnimation* self)
{
    self->duration = 1.0f;
    self->loops = 1;
    self->autoPlay = true;
    self->endColor = VuruzEngine_Color{1.0f, 1.0f, 1.0f, 1.0f};
    self->onComplete = VuruzEvent_New();
}

// A serial of 0, or that of a killed tween, finds nothing and leads to a new tween. If Make fails
// it stores 0, the second lookup returns null, and the next call tries again, so a renderer added
// later is picked up.
Tween* TweenAnimation_GetTween(Tweens_TweenAnimation* self)
{
    Tween* tween = TweenManager::Get().Find(self->tween);
    if (tween == nullptr)
    {
        self->tween = Make(self);
        tween = TweenManager::Get().Find(self->tween);
    }
    return tween;
}

// Only makes sure that the tween exists. If a script called DOPause before Start, the tween stays
// paused, since autoPlay is read only when the tween is made.
void TweenAnimation_Start(Tweens_TweenAnimation* self)
{
    TweenAnimation_GetTween(self);
}

// Uses Find and not TweenAnimation_GetTween, which would make a tween just to kill it. Kill only
// marks the tween; the manager deletes it in a later sweep, so the serial is cleared here and the
// pointer is not kept.
void TweenAnimation_OnDestroy(Tweens_TweenAnimation* self)
{
    if (Tween* tween = TweenManager::Get().Find(self->tween))
        tween->Kill();
    self->tween = 0;
}

void TweenAnimation_DOPlay(Tweens_TweenAnimation* self)
{
    if (Tween* tween = TweenAnimation_GetTween(self))
        tween->Play();
}

void TweenAnimation_DOPlayBackwards(Tweens_TweenAnimation* self)
{
    if (Tween* tween = TweenAnimation_GetTween(self))
        tween->PlayBackwards();
}

void TweenAnimation_DOPlayForward(Tweens_TweenAnimation* self)
{
    if (Tween* tween = TweenAnimation_GetTween(self))
        tween->PlayForward();
}

void TweenAnimation_DOPause(Tweens_TweenAnimation* self)
{
    if (Tween* tween = TweenAnimation_GetTween(self))
        tween->Pause();
}

// Passing true makes the restart wait through the configured delay again.
void TweenAnimation_DORestart(Tweens_TweenAnimation* self)
{
    if (Tween* tween = TweenAnimation_GetTween(self))
        tween->Restart(true);
}

void TweenAnimation_DORewind(Tweens_TweenAnimation* self)
{
    if (Tween* tween = TweenAnimation_GetTween(self))
        tween->Rewind();
}

// Kills the tween but not the component: with the serial back at 0, a later DOPlay builds a new
// tween from the current fields.
void TweenAnimation_DOKill(Tweens_TweenAnimation* self)
{
    TweenAnimation_OnDestroy(self);
}

void TweenAnimation_DOPlayById(Tweens_TweenAnimation* self, ScriptingString* id)
{
    EachOwnedWithId(self, id, [](Tween& tween) { tween.Play(); });
}

void TweenAnimation_DORestartById(Tweens_TweenAnimation* self, ScriptingString* id)
{
    EachOwnedWithId(self, id, [](Tween& tween) { tween.Restart(true); });
}

// The component plays no part here: the ID is matched across all owners. Unlike DOPlayById, this
// makes no tweens first, so a component whose tween does not exist yet is not reached.
void TweenAnimation_DOPlayAllById(Tweens_TweenAnimation*, ScriptingString* id)
{
    Tweens_PlayById(Text(id));
}

void TweenAnimation_DOPauseAllById(Tweens_TweenAnimation*, ScriptingString* id)
{
    Tweens_PauseById(Text(id));
}

VO2ROD_CLASS_BEGIN(Tweens_TweenAnimation, VUZ_TWEENS_IMAGE, "Tweens", "TweenAnimation",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(animationType, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(endValue, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(endFloat, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(endColor, "VuruzEngine.Color", kFieldAttrPublic);
    VO2ROD_FIELD(duration, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(delay, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(ease, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(loops, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(loopType, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(id, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(autoPlay, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(onComplete, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    // Kept out of serialization because a serial means something only to the running manager; a
    // saved number could name an unrelated tween in the next run.
    VO2ROD_FIELD(tween, "System.UInt64", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_METHOD(".ctor", TweenAnimation_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Start", TweenAnimation_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDestroy", TweenAnimation_OnDestroy, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("DOPlay", TweenAnimation_DOPlay, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("DOPlayBackwards", TweenAnimation_DOPlayBackwards, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("DOPlayForward", TweenAnimation_DOPlayForward, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("DOPause", TweenAnimation_DOPause, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("DORestart", TweenAnimation_DORestart, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("DORewind", TweenAnimation_DORewind, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("DOKill", TweenAnimation_DOKill, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("DOPlayById", TweenAnimation_DOPlayById, "System.Void", "System.String", kMethodAttrPublic);
    VO2ROD_METHOD("DORestartById", TweenAnimation_DORestartById, "System.Void", "System.String", kMethodAttrPublic);
    VO2ROD_METHOD("DOPlayAllById", TweenAnimation_DOPlayAllById, "System.Void", "System.String", kMethodAttrPublic);
    VO2ROD_METHOD("DOPauseAllById", TweenAnimation_DOPauseAllById, "System.Void", "System.String", kMethodAttrPublic);
VO2ROD_CLASS_END()
