/*
 * Unlocks a chapter button by polling the chapter count, and on a press records the chapter and
 * requests the level selection scene. ArmUnlockCheck turns the polling on, and Update then makes
 * the button interactable once the count suffices.
 */
#include "Game/ChapterButton.h"
#include "Game/GameAnalytics.h"
#include "Game/GameBootstrap.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/SceneLoader.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Selectables/Selectable.h"
#include "VuruzEngine/CoreModule/Time.h"

void ChapterButton_ArmUnlockCheck(Game_ChapterButton* self)
{
    self->checkUnlock = true;
}

// The count may exceed the chapter: a button for chapter 3 unlocks at a count of 3 or more. The
// flag is not cleared on success, so the same value is set again in later frames.
void ChapterButton_Update(Game_ChapterButton* self)
{
    if (self->checkUnlock && GameFlags_get_ChapterCount() >= self->chapter)
        ChapterButton_MakeInteractable(self);
}

// Does not check the chapter count itself, so a direct call unlocks the button regardless of
// progress.
void ChapterButton_MakeInteractable(Game_ChapterButton* self)
{
    Selectable_set_interactable(Need(self->button), true);
}

void ChapterButton_Press(Game_ChapterButton* self)
{
    // The chapter is stored before the scene is requested, so the choice is already in place when
    // the level selection opens.
    GameBootstrap_Require()->currentChapter = self->chapter;
    SetTransitionTrigger();
    SceneLoader_LoadSceneDelayed(SceneLoader_Require(), scripting_string_new(kLevelSelectionScene));
    GameAnalytics_SendTimedLevelEvent(SceneLoader_ActiveSceneName(), Time_get_timeSinceLevelLoad());
}

VO2ROD_CLASS_BEGIN(Game_ChapterButton, VUZ_GAME_IMAGE, "", "ChapterButton", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(chapter, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(button, "VuruzEngine.UI.Button", kFieldAttrPublic);
    VO2ROD_FIELD(checkUnlock, "System.Boolean", kFieldAttrPublic);
    VO2ROD_METHOD("ArmUnlockCheck", ChapterButton_ArmUnlockCheck, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Update", ChapterButton_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("MakeInteractable", ChapterButton_MakeInteractable, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Press", ChapterButton_Press, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
