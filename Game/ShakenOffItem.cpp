/*
 * Lets a fruit leave its tree: Start caches the rigid body found on the same object, and ShakeOff
 * hands the fruit to physics with a random push and a timed removal. Start must have run before
 * ShakeOff, which uses the cached body.
 */
#include "Game/ShakenOffItem.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Random.h"
#include "VuruzEngine/CoreModule/Transform.h"

void ShakenOffItem_Start(Game_ShakenOffItem* self)
{
    self->body = reinterpret_cast<VuruzEngine_Rigidbody2D*>(SiblingComponent(self, VO2ROD_CLASS(VuruzEngine_Rigidbody2D)));
}

void ShakenOffItem_ShakeOff(Game_ShakenOffItem* self)
{
    // Detached first, so the swinging tree no longer carries the fruit along while physics moves
    // it.
    Transform_set_parent(TransformOf(self), nullptr);
    Rigidbody2D_set_simulated(self->body, true);
    // Whole numbers 0 to 9, as the scenes were tuned with.
    const float a = static_cast<float>(Random_Range(0, 10));
    const float b = static_cast<float>(Random_Range(0, 10));
    // Neither part is negative: 3 and 7 throw the fruit right and up, while 0 and 0 let it just
    // fall.
    Rigidbody2D_set_velocity(self->body, VuruzEngine_Vector2{a, b});
    // The whole game object goes, not only this component, so the caller must not keep the item in
    // its list.
    EngineObject_Destroy(&GameObjectOf(self)->base, kShakenOffLifetime);
}

VO2ROD_CLASS_BEGIN(Game_ShakenOffItem, VUZ_GAME_IMAGE, "", "ShakenOffItem", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(body, "VuruzEngine.Rigidbody2D", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", ShakenOffItem_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ShakeOff", ShakenOffItem_ShakeOff, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
