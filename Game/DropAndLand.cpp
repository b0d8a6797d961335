/*
 * Release sorts a let-go piece into one of three outcomes by its local position: landing, being
 * held again, or falling. A fall takes its floor height from the main script and sets falling,
 * after which Update watches the height and stops the body by hand. Landing is final: landed makes
 * Update ignore the piece, and its drag component is removed. The other steps use the body that
 * Start looks up, so Start has to run first.
 */
#include "Game/DropAndLand.h"
#include "Game/DragToTarget.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/Physics2DModule/Rigidbody2D.h"

const char* const kPieceLandedOperation = "OnPlaced";
const char* const kFloorHeightOperation = "LandingHeight";

void DropAndLand_Start(Game_DropAndLand* self)
{
    self->body = static_cast<VuruzEngine_Rigidbody2D*>(SiblingOf(self, VO2ROD_CLASS(VuruzEngine_Rigidbody2D)));
}

void DropAndLand_Hold(Game_DropAndLand* self)
{
    // Without gravity the body gathers no fall speed while it is carried.
    Rigidbody2D_set_gravityScale(Need(self->body), 0.0f);
    SetEnabled(self->holdBehaviour, false);
}

void DropAndLand_Release(Game_DropAndLand* self)
{
    VuruzEngine_Transform* own = TransformOf(self);
    const VuruzEngine_Vector3 p = Transform_get_localPosition(own);
    // The bounds are strict. A piece at local (6, 2) lands, one at (6, -3) is held again, and one
    // at (4, 2) falls because it is left of the landing place.
    if (p.y > kLandAboveY && p.x > kLandLeftX && p.x < kLandRightX)
    {
        DropAndLand_Land(self);
        return;
    }
    if (p.y < kHoldBelowY)
    {
        SetEnabled(self->holdBehaviour, true);
        return;
    }
    void* arguments[] = {own};
    // The operation must return a boxed float, since the unboxed bytes are read as one without a
    // type check. Update compares the value with the world height, so it has to be in world units
    // although the tests above use local ones.
    self->floorY = *static_cast<float*>(
        scripting_object_unbox(Need(LevelMainScript_Call(self->main, kFloorHeightOperation, arguments, 1))));
    Rigidbody2D_set_gravityScale(Need(self->body), 1.0f);
    // Lets the piece tumble on its way down; Update freezes the rotation again at the floor.
    Rigidbody2D_set_freezeRotation(self->body, false);
    self->falling = true;
}

void DropAndLand_Update(Game_DropAndLand* self)
{
    // The landed test matters because Land turns gravity on and leaves falling as it was; a landed
    // piece must not be halted at the old floor.
    if (!self->falling || self->landed)
        return;
    if (Transform_get_position(TransformOf(self)).y > self->floorY)
        return;
    VuruzEngine_Rigidbody2D* body = Need(self->body);
    // Turning gravity off only ends the acceleration, so the speed already gained has to be
    // cleared too.
    Rigidbody2D_set_velocity(body, VuruzEngine_Vector2{0.0f, 0.0f});
    Rigidbody2D_set_gravityScale(body, 0.0f);
    Rigidbody2D_set_freezeRotation(body, true);
    SetEnabled(self->holdBehaviour, true);
    self->falling = false;
}

void DropAndLand_Land(Game_DropAndLand* self)
{
    VuruzEngine_Rigidbody2D* body = Need(self->body);
    // From here physics settles the piece, with gravity and rotation back on and no floor check.
    Rigidbody2D_set_gravityScale(body, 1.0f);
    Rigidbody2D_set_freezeRotation(body, false);
    for (int32_t i = 0, count = scripting_array_length32(Need(self->showOnLand)); i < count; ++i)
        SetEnabled(*static_cast<VuruzEngine_Behaviour**>(
                       scripting_array_element_address(self->showOnLand, sizeof(void*), uintptr_t(i))),
                   true);
    SetEnabled(self->holdBehaviour, false);
    self->landed = true;
    Renderer_set_sortingOrder(Need(static_cast<VuruzEngine_Renderer*>(SiblingOf(self, VO2ROD_CLASS(VuruzEngine_Renderer)))),
                              kLandedSortingOrder);
    // Removes just the drag component, so the piece stays in the scene but can't be picked up
    // again.
    EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(SiblingOf(self, VO2ROD_CLASS(Game_DragToTarget))));
    LevelMainScript_Call(self->main, kPieceLandedOperation);
}

VO2ROD_CLASS_BEGIN(Game_DropAndLand, VUZ_GAME_IMAGE, "", "DropAndLand", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(main, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(showOnLand, "VuruzEngine.Behaviour[]", kFieldAttrPublic);
    VO2ROD_FIELD(holdBehaviour, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(body, "VuruzEngine.Rigidbody2D", kFieldAttrPrivate);
    VO2ROD_FIELD(floorY, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(falling, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(landed, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", DropAndLand_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Hold", DropAndLand_Hold, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Release", DropAndLand_Release, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Update", DropAndLand_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Land", DropAndLand_Land, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
