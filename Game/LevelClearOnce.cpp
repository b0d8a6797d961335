/*
 * One-shot latch in front of the level controller's clear call: the first Clear runs it, sets done
 * and disables stopBehaviour, and nothing here resets done.
 */
#include "Game/LevelClearOnce.h"
#include "Game/GameImage.h"
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Behaviour.h"

void LevelClearOnce_Clear(Game_LevelClearOnce* self)
{
    if (self->done)
        return;
    LevelSceneController_ClearLevelNow(self->controller);
    // Set only after the clear call has returned, so a call that raises leaves done false.
    self->done = true;
    Behaviour_set_enabled(self->stopBehaviour, false);
}

VO2ROD_CLASS_BEGIN(Game_LevelClearOnce, VUZ_GAME_IMAGE, "", "LevelClearOnce", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(stopBehaviour, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(controller, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(done, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("Clear", LevelClearOnce_Clear, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
