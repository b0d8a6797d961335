/*
 * Polls the back key every frame and hands the first press to the level manager. A flag that
 * nothing here resets makes later presses do nothing.
 */
#include "Game/BackKeyHandler.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/Input.h"

void BackKeyHandler_Update(Game_BackKeyHandler* self)
{
    if (!Input_GetKeyDown(kBackKeyCode) || self->fired)
        return;
    // Reached only on a press, so an unwired manager shows up then and not when the scene loads.
    if (self->levelManager == nullptr)
        vo2rod_collections::RaiseNullReference();
    LevelManager_Back(self->levelManager);
    self->fired = true;
}

VO2ROD_CLASS_BEGIN(Game_BackKeyHandler, VUZ_GAME_IMAGE, "", "BackKeyHandler", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(levelManager, "LevelManager", kFieldAttrPublic);
    VO2ROD_FIELD(fired, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("Update", BackKeyHandler_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
