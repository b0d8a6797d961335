/*
 * Carries a grabbed piece along by the distance the pointer moved since the last frame. Start
 * records the home position and the collider that Update relies on. Grab tells the level and
 * begins the drag; from then on Update moves the piece until the dragging flag is cleared through
 * its setter, after which the next Update puts it back home.
 */
#include "Game/GrabDragPiece.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/PointerInput.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/Physics2DModule/Collider2D.h"

namespace
{
constexpr float kPointerDepth = 10.0f;

VuruzEngine_Vector3 PointerWorld()
{
    VuruzEngine_Vector3 screen = PointerInput_get_ScreenPosition(PointerInput_get_Instance());
    // Both readings get the same depth, so their difference comes from movement and not from
    // whatever z the input supplied.
    screen.z = kPointerDepth;
    return Camera_ScreenToWorldPoint(Need(Camera_get_main()), screen);
}
} // namespace

void GrabDragPiece_Start(Game_GrabDragPiece* self)
{
    self->collider = static_cast<VuruzEngine_Behaviour*>(SiblingOf(self, VO2ROD_CLASS(VuruzEngine_Collider2D)));
    // Kept in local space, so the home moves along with the parent.
    self->homeLocal = Transform_get_localPosition(TransformOf(self));
}

void GrabDragPiece_Grab(Game_GrabDragPiece* self)
{
    void* arguments[] = {self};
    // The level is told before the drag begins. Clearing the dragging flag inside this call has no
    // lasting effect, since it is set to true below, and if the call raises, no drag starts.
    LevelMainScript_Call(self->level, "Grabbed", arguments, 1);
    // Starting from the current pointer keeps the finger's offset to the piece; the first Update
    // would otherwise add a jump from an older reading.
    self->lastPointer = self->grabPointer = PointerWorld();
    self->dragging = true;
}

void GrabDragPiece_Update(Game_GrabDragPiece* self)
{
    VuruzEngine_Transform* own = TransformOf(self);
    if (!self->dragging)
    {
        // Written on every undragged frame, so any other move of a resting piece is undone here.
        Transform_set_localPosition(own, self->homeLocal);
        SetEnabled(self->collider, true);
        return;
    }
    const VuruzEngine_Vector3 pointer = PointerWorld();
    VuruzEngine_Vector3 at = Transform_get_position(own);
    // Adds only the change: with the pointer going from 2.0 to 2.5, a piece at x 7.0 moves to 7.5.
    at.x += pointer.x - self->lastPointer.x;
    at.y += pointer.y - self->lastPointer.y;
    at.z += pointer.z - self->lastPointer.z;
    Transform_set_position(own, at);
    self->lastPointer = pointer;
    // While it is off, 2D physics queries pass over the piece and can find what lies beneath it.
    // The undragged branch turns it on again.
    SetEnabled(self->collider, false);
}

// Destroys the whole game object, not just this component.
void GrabDragPiece_Remove(Game_GrabDragPiece* self)
{
    EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(GameObjectOf(self)));
}

bool GrabDragPiece_get_Dragging(Game_GrabDragPiece* self)
{
    return self->dragging;
}

void GrabDragPiece_set_Dragging(Game_GrabDragPiece* self, bool value)
{
    self->dragging = value;
}

VO2ROD_CLASS_BEGIN(Game_GrabDragPiece, VUZ_GAME_IMAGE, "", "GrabDragPiece", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(dragging, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(collider, "VuruzEngine.Collider2D", kFieldAttrPrivate);
    VO2ROD_FIELD(lastPointer, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_FIELD(grabPointer, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_FIELD(homeLocal, "VuruzEngine.Vector3", kFieldAttrPrivate);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("Start", GrabDragPiece_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Grab", GrabDragPiece_Grab, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Update", GrabDragPiece_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Remove", GrabDragPiece_Remove, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("get_Dragging", GrabDragPiece_get_Dragging, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_Dragging", GrabDragPiece_set_Dragging, "System.Void", "System.Boolean", accessor);
VO2ROD_CLASS_END()
