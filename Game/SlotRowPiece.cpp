/*
 * Makes a piece draggable into the slot row and tells the main script its kind once it is placed.
 * Start connects the drop event and gives some kinds a home taken from a scene object. OnDropped
 * tests the row's name, a free slot and the blocking object in turn, and returns with nothing
 * changed if one of them fails. RandomPhase stands apart from the dragging and uses just the
 * animator on the same object.
 */
#include "Game/SlotRowPiece.h"
#include "Game/DragToTarget.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SlotRow.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/AnimationModule/AnimationClip.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/AnimationModule/RuntimeAnimatorController.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Random.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/Physics2DModule/Collider2D.h"

const char* const kSlotRowName = "SlotRow";

namespace
{
// A bound in frames, not seconds: 120 frames last 2 seconds in a clip of 60 frames a second and 4
// seconds in one of 30.
constexpr int32_t kPhaseFrames = 120;

// The scene object whose place each kind with a home of its own drags to; null for the others.
const char* TargetNameOf(int32_t kind)
{
    // Kinds 1, 3, 5 and 6 have a named target; the default covers all other values, including ones
    // out of range.
    switch (kind)
    {
    case 1: return "TargetOne";
    case 3: return "TargetThree";
    case 5: return "TargetFive";
    case 6: return "TargetSix";
    default: return nullptr;
    }
}

Game_DragToTarget* DraggerOf(Game_SlotRowPiece* self)
{
    return Need(static_cast<Game_DragToTarget*>(SiblingOf(self, VO2ROD_CLASS(Game_DragToTarget))));
}
} // namespace

void SlotRowPiece_Start(Game_SlotRowPiece* self)
{
    Game_DragToTarget* dragger = DraggerOf(self);
    ListenToDrop(dragger->dropped, reinterpret_cast<ScriptingObject*>(self), "OnDropped");
    // The name doubles as the test: with null the lookup is skipped and the dragger keeps the home
    // it has. A kind that does have a name must find its object in the scene, as Need insists on
    // it.
    if (const char* name = TargetNameOf(self->kind))
    {
        auto* target = reinterpret_cast<VuruzEngine_GameObject*>(GameObject_Find(scripting_string_new(name)));
        DragToTarget_SetHome(dragger, reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(Need(target))));
    }
    // Dragging and the collider are switched on after the listener and the home are set, so the
    // first drag already has both.
    DragToTarget_set_DragEnabled(dragger, true);
    SetEnabled(SiblingOf(self, VO2ROD_CLASS(VuruzEngine_Collider2D)), true);
}

void SlotRowPiece_OnDropped(Game_SlotRowPiece* self, VuruzEngine_Transform* dropped)
{
    ScriptingString* name = EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(Need(dropped)));
    if (scripting_string_to_utf8(name) != kSlotRowName)
        return;
    // The name alone is not enough: an object called SlotRow must also carry the SlotRow
    // component.
    VuruzEngine_Transform* slot =
        SlotRow_FirstEmpty(Need(static_cast<Game_SlotRow*>(SiblingOf(dropped, VO2ROD_CLASS(Game_SlotRow)))));
    if (slot == nullptr)
        return;
    Game_LevelSceneController* main = LevelMainScript_Find();
    // The field is read at each drop, so the answer follows what the blocking object shows at that
    // moment.
    if (ActiveInHierarchy(*static_cast<VuruzEngine_GameObject**>(LevelMainScript_Field(main, "blockingObject"))))
        return;
    // This disables the whole drag component, where SlotDropPiece turns off its drag flag. With
    // the collider off as well, a placed piece stays put.
    SetEnabled(DraggerOf(self), false);
    SetEnabled(SiblingOf(self, VO2ROD_CLASS(VuruzEngine_Collider2D)), false);
    VuruzEngine_Transform* own = TransformOf(self);
    Transform_SetParent(own, slot);
    // Centres the piece on its slot, which works because the slot is already its parent.
    Transform_set_localPosition(own, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    // The kind is a plain integer, so its address is passed. The call comes last, when the piece
    // already sits in the slot.
    void* arguments[] = {&self->kind};
    LevelMainScript_Call(main, "PiecePlaced", arguments, 1);
}

void SlotRowPiece_RandomPhase(Game_SlotRowPiece* self)
{
    auto* animator = Need(static_cast<VuruzEngine_Animator*>(SiblingOf(self, VO2ROD_CLASS(VuruzEngine_Animator))));
    // The clip list comes from the controller, so the animator must have one, and it must hold at
    // least one clip.
    ScriptingArray* clips = RuntimeAnimatorController_get_animationClips(Need(Animator_get_runtimeAnimatorController(animator)));
    const int32_t r = Random_Range(0, kPhaseFrames);
    // Dividing frames by the clip's frame rate gives the seconds to advance: r = 45 at 30 frames a
    // second moves the animation on by 1.5 seconds.
    Animator_Update(animator, static_cast<float>(r) / AnimationClip_get_frameRate(Need(ArrayItem<VuruzEngine_AnimationClip*>(clips, 0))));
}

VO2ROD_CLASS_BEGIN(Game_SlotRowPiece, VUZ_GAME_IMAGE, "", "SlotRowPiece", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(kind, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("Start", SlotRowPiece_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDropped", SlotRowPiece_OnDropped, "System.Void", "VuruzEngine.Transform", kMethodAttrPublic);
    VO2ROD_METHOD("RandomPhase", SlotRowPiece_RandomPhase, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
