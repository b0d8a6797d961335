/*
 * On a click, reports the active scene's name and the time spent in it, then queues the change to
 * targetScene and starts the fade-out.
 */
#include "Game/SceneJumpButton.h"
#include "Game/GameAnalytics.h"
#include "Game/GameImage.h"
#include "Game/SceneLoader.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Time.h"

void SceneJumpButton_OnClick(Game_SceneJumpButton* self)
{
    GameAnalytics_SendTimedLevelEvent(SceneLoader_ActiveSceneName(), Time_get_timeSinceLevelLoad());
    // Require raises when no loader has woken, so the fade-out does not start without a queued
    // load.
    SceneLoader_LoadSceneDelayed(SceneLoader_Require(), self->targetScene);
    SetTransitionTrigger();
}

VO2ROD_CLASS_BEGIN(Game_SceneJumpButton, VUZ_GAME_IMAGE, "", "SceneJumpButton", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(targetScene, "System.String", kFieldAttrPublic);
    VO2ROD_METHOD("OnClick", SceneJumpButton_OnClick, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
