/*
 * Starts a colour tween for an engine object and records its serial in the caller's slot, through
 * which the next start finds and kills it.
 */
#include "Game/OwnedColorTween.h"
#include "Platform/Tweens/TweenManager.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "VuruzEngine/CoreModule/Object.h"

Tween* OwnedColorTween_Start(VuruzEngine_Object* owner, OwnedColorGetter getter, OwnedColorSetter setter,
                             VuruzEngine_Color end, float duration, uint64_t* slot)
{
    if (Tween* before = TweenManager::Get().Find(*slot))
        before->Kill();
    const int32_t ownerId = EngineObject_GetInstanceID(owner);
    Tween* tween = Tweens_To(
        [ownerId, getter, end]
        {
            VuruzEngine_Object* found = EngineObject_FindObjectFromInstanceID(ownerId);
            // With the owner gone, the end colour is reported, so the tween still has a usable
            // value to read.
            return found != nullptr ? getter(found) : end;
        },
        [ownerId, setter](VuruzEngine_Color value)
        {
            if (VuruzEngine_Object* found = EngineObject_FindObjectFromInstanceID(ownerId))
                setter(found, value);
        },
        end, duration);
    *slot = tween->Serial();
    return tween;
}
