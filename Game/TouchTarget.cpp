/*
 * Passes the touch dispatcher's calls on to the events that the scene has wired to this object.
 * Start must run first, because it puts the object on the layer the dispatcher's ray looks at. The
 * pressed handlers also play the target's sound; the released ones are silent.
 */
#include "Game/TouchTarget.h"
#include "Game/GameImage.h"
#include "Game/TouchSounds.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"

namespace
{
void Raise(VuruzEngine_Events_VuruzEvent* event)
{
    // The exception leaves the dispatcher's update as well, so the questions it has not yet asked
    // in that frame are dropped.
    if (event == nullptr)
        vo2rod_collections::RaiseNullReference();
    VuruzEvent_Invoke(event);
}
} // namespace

void TouchTarget_Start(Game_TouchTarget* self)
{
    auto* gameObject = reinterpret_cast<VuruzEngine_GameObject*>(
        Component_get_gameObject(reinterpret_cast<VuruzEngine_Component*>(self)));
    // Layer 10 matches the mask 1 << 10 = 1024. Only this object is moved: a collider on a child
    // object keeps its own layer.
    GameObject_set_layer(gameObject, kTouchTargetLayer);
}

void TouchTarget_OnPressed(Game_TouchTarget* self)
{
    // The sound is requested before the event, so it is not lost when the event is missing and the
    // call fails.
    PlayTouchSound(self->sound);
    Raise(self->pressed);
}

void TouchTarget_OnPressedIgnoringBlock(Game_TouchTarget* self)
{
    PlayTouchSound(self->sound);
    Raise(self->pressedIgnoringBlock);
}

void TouchTarget_OnReleased(Game_TouchTarget* self)
{
    // A target that only reacts to presses may leave this event unset.
    if (self->released != nullptr)
        VuruzEvent_Invoke(self->released);
}

void TouchTarget_OnReleasedIgnoringBlock(Game_TouchTarget* self)
{
    if (self->releasedIgnoringBlock != nullptr)
        VuruzEvent_Invoke(self->releasedIgnoringBlock);
}

VO2ROD_CLASS_BEGIN(Game_TouchTarget, VUZ_GAME_IMAGE, "", "TouchTarget", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    const char* event = "VuruzEngine.Events.VuruzEvent";
    VO2ROD_FIELD(sound, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(pressed, event, kFieldAttrPublic);
    VO2ROD_FIELD(released, event, kFieldAttrPublic);
    VO2ROD_FIELD(pressedIgnoringBlock, event, kFieldAttrPublic);
    VO2ROD_FIELD(releasedIgnoringBlock, event, kFieldAttrPublic);
    VO2ROD_METHOD("Start", TouchTarget_Start, "System.Void", "", kMethodAttrPrivate);
    const uint32_t handler = kMethodAttrPublic;
    VO2ROD_METHOD("OnPressed", TouchTarget_OnPressed, "System.Void", "", handler);
    VO2ROD_METHOD("OnPressedIgnoringBlock", TouchTarget_OnPressedIgnoringBlock, "System.Void", "", handler);
    VO2ROD_METHOD("OnReleased", TouchTarget_OnReleased, "System.Void", "", handler);
    VO2ROD_METHOD("OnReleasedIgnoringBlock", TouchTarget_OnReleasedIgnoringBlock, "System.Void", "", handler);
VO2ROD_CLASS_END()
