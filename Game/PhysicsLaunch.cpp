/*
 * Moves a piece in two ways, split by the fired flag: a tween along x before the launch, the
 * physics body after it. Start looks up the body and the drag on the same object, and both other
 * methods depend on that lookup. Fire sets the flag first, which turns later ReturnX calls into
 * no-ops.
 */
#include "Game/PhysicsLaunch.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/Physics2DModule/RigidbodyType2D.h"

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be local to this file.
const char* const kCountLaunchOperation = "CountTap";

namespace
{
const char* const kLaunchSound = "launch";
} // namespace

void PhysicsLaunch_Start(Game_PhysicsLaunch* self)
{
    self->body = static_cast<VuruzEngine_Rigidbody2D*>(SiblingOf(self, VO2ROD_CLASS(VuruzEngine_Rigidbody2D)));
    self->drag = static_cast<Game_DragToTarget*>(SiblingOf(self, VO2ROD_CLASS(Game_DragToTarget)));
}

void PhysicsLaunch_ReturnX(Game_PhysicsLaunch* self)
{
    if (self->fired)
        return;
    Game_DragToTarget* drag = Need(self->drag);
    Tweens_MoveX(TransformOf(self), self->useMinX ? drag->minX : drag->maxX, kLaunchReturnSeconds);
}

void PhysicsLaunch_Fire(Game_PhysicsLaunch* self)
{
    self->fired = true;
    PlayPieceSound(kLaunchSound);
    // The drag's clamp is released before the push, so that its limits do not hold the piece back.
    DragToTarget_SetClampEnabled(Need(self->drag), false);
    VuruzEngine_Rigidbody2D* body = Need(self->body);
    // The body is made dynamic and simulated before the force is added, since a force has no
    // effect on a body the physics does not move.
    Rigidbody2D_set_bodyType(body, kManagedRigidbodyDynamic);
    Rigidbody2D_set_simulated(body, true);
    Rigidbody2D_AddForce(body, self->force);
    LevelMainScript_Call(LevelMainScript_Find(), kCountLaunchOperation);
    // The whole game object goes, five seconds after the launch.
    EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(GameObjectOf(self)), kLaunchLifetime);
}

VO2ROD_CLASS_BEGIN(Game_PhysicsLaunch, VUZ_GAME_IMAGE, "", "PhysicsLaunch", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(useMinX, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(force, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(body, "VuruzEngine.Rigidbody2D", kFieldAttrPrivate);
    VO2ROD_FIELD(drag, "DragToTarget", kFieldAttrPrivate);
    VO2ROD_FIELD(fired, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", PhysicsLaunch_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ReturnX", PhysicsLaunch_ReturnX, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Fire", PhysicsLaunch_Fire, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
