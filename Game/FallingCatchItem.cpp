/*
 * Drives an item that hangs still until Drop turns on its physics, then ends on its first useful
 * contact or by timeout. The trigger handler tells the catcher from the floor by object name, and
 * only the catcher is reported to the level.
 */
#include "Game/FallingCatchItem.h"
#include "Game/GameImage.h"
#include "Game/LevelSceneController.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"
#include "VuruzEngine/Physics2DModule/Rigidbody2D.h"

const char* const kCatcherName = "Basket";
const char* const kFloorName = "Floor";

void FallingCatchItem_Drop(Game_FallingCatchItem* self)
{
    auto* body = reinterpret_cast<VuruzEngine_Rigidbody2D*>(SiblingComponent(self, VO2ROD_CLASS(VuruzEngine_Rigidbody2D)));
    // The lifetime counts from this call, so an item that was never dropped is not removed by it.
    Rigidbody2D_set_simulated(body, true);
    EngineObject_Destroy(&GameObjectOf(self)->base, kFallingItemLifetime);
}

void FallingCatchItem_OnTriggerEnter2D(Game_FallingCatchItem* self, VuruzEngine_Collider2D* other)
{
    Need(other);
    ScriptingString* name = EngineObject_get_name(&other->base.base.base);
    // Ordinal comparison needs the exact name: "basket" or "Basket 2" matches neither branch and
    // the item keeps falling.
    if (String_CompareOrdinal(name, scripting_string_new(kCatcherName)) == 0)
    {
        LevelMainScript_Call(LevelMainScript_Find(), "ItemCaught");
        EngineObject_Destroy(&GameObjectOf(self)->base);
    }
    else if (String_CompareOrdinal(name, scripting_string_new(kFloorName)) == 0)
        EngineObject_Destroy(&GameObjectOf(self)->base);
}

VO2ROD_CLASS_BEGIN(Game_FallingCatchItem, VUZ_GAME_IMAGE, "", "FallingCatchItem",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("Drop", FallingCatchItem_Drop, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("OnTriggerEnter2D", FallingCatchItem_OnTriggerEnter2D, "System.Void", "VuruzEngine.Collider2D",
                  kMethodAttrPrivate);
VO2ROD_CLASS_END()
