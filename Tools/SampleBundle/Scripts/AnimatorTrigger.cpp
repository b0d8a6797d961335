/*
 * Counts its updates, logs the first child's local x and acts on two frame numbers held in public
 * fields: one sets the animator's trigger, the other quits. Update drives it all, with small
 * helpers that make the string objects for the log. The counter is raised before anything reads
 * it, so the message and both comparisons of one update see the same number.
 */
#include "Tools/SampleBundle/Scripts/AnimatorTrigger.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Tools/SampleBundle/Scripts/FrameCounter.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
ScriptingObject* Text(const char* text)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(text));
}

ScriptingObject* Concat(ScriptingObject* a, ScriptingObject* b)
{
    return reinterpret_cast<ScriptingObject*>(String_ConcatObjects(a, b));
}

void Log(ScriptingObject* message)
{
    Debug_Log(message);
}

VuruzEngine_Component* AsComponent(PlayerSample_AnimatorTrigger* self)
{
    // The cast relies on base being the first member of the script's struct.
    return reinterpret_cast<VuruzEngine_Component*>(self);
}

void SetTrigger(PlayerSample_AnimatorTrigger* self)
{
    auto* animator = reinterpret_cast<VuruzEngine_Animator*>(
        Component_GetComponent(AsComponent(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Animator))));
    // Without an animator the script only logs; the frame count and the quit go on as usual.
    if (animator == nullptr)
    {
        Log(Text("AnimatorTrigger: no animator on the game object"));
        return;
    }
    Animator_SetTrigger(animator, self->trigger);
    Log(Concat(Text("AnimatorTrigger: SetTrigger "), reinterpret_cast<ScriptingObject*>(self->trigger)));
}
} // namespace

void AnimatorTrigger_Update(PlayerSample_AnimatorTrigger* self)
{
    ++self->frames;
    auto* transform = reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(AsComponent(self)));
    // Without a child there is no x to log, and GetChild(0) would have nothing to return; the
    // trigger and the quit below still run.
    if (Transform_get_childCount(transform) > 0)
    {
        // Boxed as the compiler lowers the concatenation: "frame " + frames + " x " + x.
        float x = Transform_get_localPosition(Transform_GetChild(transform, 0)).x;
        ScriptingObject* frame =
            Concat(Text("AnimatorTrigger: frame "), scripting_value_box(VO2ROD_CLASS(System_Int32), &self->frames));
        // In frame 3 with x at 1.5 the message reads "AnimatorTrigger: frame 3 x 1.5".
        Log(Concat(Concat(frame, Text(" x ")), scripting_value_box(VO2ROD_CLASS(System_Single), &x)));
    }
    // Comes after the log, so the x logged in this frame is still from before the trigger.
    if (self->frames == self->triggerFrame)
        SetTrigger(self);
    // Equality lets the request go out in one frame only; zero or a negative number turns it off.
    if (self->quitAfterFrames > 0 && self->frames == self->quitAfterFrames)
        Application_QuitDefault();
}

VO2ROD_CLASS_BEGIN(PlayerSample_AnimatorTrigger, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "AnimatorTrigger",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(trigger, "System.String", kFieldAttrPublic);
// Compared with a count that is 1 in the first update, so 1 is the earliest frame that can match.
VO2ROD_FIELD(triggerFrame, "System.Int32", kFieldAttrPublic);
VO2ROD_FIELD(quitAfterFrames, "System.Int32", kFieldAttrPublic);
VO2ROD_FIELD(frames, "System.Int32", kFieldAttrPrivate);
VO2ROD_METHOD("Update", AnimatorTrigger_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
