/*
 * Hands a parameterless LoadNext call on this component to the level manager held in its field,
 * and raises the null reference when that field is empty.
 */
#include "Game/LevelManagerForwarder.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"

void LevelManagerForwarder_LoadNext(Game_LevelManagerForwarder* self)
{
    if (self->levelManager == nullptr)
        vo2rod_collections::RaiseNullReference();
    LevelManager_LoadNext(self->levelManager);
}

VO2ROD_CLASS_BEGIN(Game_LevelManagerForwarder, VUZ_GAME_IMAGE, "", "LevelManagerForwarder",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(levelManager, "LevelManager", kFieldAttrPublic);
    // The animation event finds the method by this text, so it has to stay as it is.
    VO2ROD_METHOD("LoadNext", LevelManagerForwarder_LoadNext, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
