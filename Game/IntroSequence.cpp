/*
 * Walks the intro from page to page and then leaves for the chapter menu. ShowNextPage is the way
 * in: it raises the blocker, advances step, and either schedules SwitchPage by name or calls
 * Finish. SwitchPage reads step when its delay has run out, not when it was requested, so step is
 * the state that links the two. Start only sets off the music and the scene event.
 */
#include "Game/IntroSequence.h"
#include <string>
#include "Game/AllPictureData.h"
#include "Game/GameAnalytics.h"
#include "Game/GameBootstrap.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/SceneLoader.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Time.h"

const char* const kIntroAnalyticsName = "Prologue";

namespace
{
// The picture table's row of the intro.
const int32_t kIntroLevelId = 0;

void Show(VuruzEngine_GameObject* gameObject, bool shown)
{
    GameObject_SetActive(gameObject, shown);
}
} // namespace

void IntroSequence_Start(Game_IntroSequence* self)
{
    (void)self;
    // The track comes from the intro's row in the picture table, so changing the music means
    // changing that data and not this code.
    ScriptingString* music = AllPictureData_MusicOf(AllPictureData_get_Instance(), kIntroLevelId);
    AudioController_PlayMusic(scripting_string_to_utf8(music), 1.0f, 0.0f, 0.0f);
    GameAnalytics_SendSceneEvent(scripting_string_new(kIntroAnalyticsName));
}

void IntroSequence_SetBlocker(Game_IntroSequence* self, bool shown)
{
    Show(self->blocker, shown);
}

void IntroSequence_ShowNextPage(Game_IntroSequence* self, float seconds)
{
    // Neither this method nor SwitchPage lowers the blocker again; that takes a call of SetBlocker
    // with false.
    IntroSequence_SetBlocker(self, true);
    // The old value decides: the first request finds 0 and leaves 1, which makes SwitchPage show
    // page 2. The fifth finds 4 and finishes at once, without using the delay.
    const int32_t previous = self->step++;
    if (previous == 4)
    {
        IntroSequence_Finish(self);
        return;
    }
    // A request while a switch is pending is counted now and switched after its own delay.
    Game_DelayedAction* switchPage = DelayedAction_New(reinterpret_cast<ScriptingObject*>(self), "SwitchPage");
    // The action carries only the object and the method name, so SwitchPage must stay registered
    // under that name and takes the page from step.
    GameBootstrap_StartDelayedAction(GameBootstrap_Require(), switchPage, seconds);
}

void IntroSequence_SwitchPage(Game_IntroSequence* self)
{
    // Each case hides only what the page before it showed, so the pages come out right when a
    // switch has run for each earlier step.
    switch (self->step)
    {
    case 1:
        Show(self->page1, false);
        Show(self->page2, true);
        break;
    case 2:
        Show(self->page2, false);
        Show(self->extra, false);
        Show(self->page3, true);
        break;
    case 3:
        Show(self->page3, false);
        Show(self->extra, true);
        Show(self->page4, true);
        break;
    case 4:
        Show(self->page4, false);
        Show(self->page5, true);
        break;
    // Step 0 has no switch, as page 1 is never shown from here, and values above 4 change nothing.
    default:
        break;
    }
}

void IntroSequence_Finish(Game_IntroSequence* self)
{
    (void)self;
    SetTransitionTrigger();
    // The chapter menu highlights what the intro led to.
    GameBootstrap_Require()->menuHighlightPending = true;
    // The load waits 3 seconds while the flags around it are set right away, so they are in place
    // when the menu scene opens.
    SceneLoader_LoadSceneAfter(SceneLoader_Require(), scripting_string_new(kChapterMenuScene), 3.0f);
    GameFlags_ClearFirstRun();
    GameFlags_SetChapterUnlockPending(true);
    // The time passed is measured from the load of this scene.
    GameAnalytics_SendLevelResult(scripting_string_new(kIntroAnalyticsName), false, Time_get_timeSinceLevelLoad());
}

void IntroSequence_Restart(Game_IntroSequence* self)
{
    // Restarts the tween alone; the step and the visible page stay as they are.
    TweenAnimation_DORestart(Need(self->restartable));
}

VO2ROD_CLASS_BEGIN(Game_IntroSequence, VUZ_GAME_IMAGE, "", "IntroSequence", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(page1, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(page2, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(page3, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(page4, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(page5, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(extra, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(blocker, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(restartable, "Tweens.TweenAnimation", kFieldAttrPublic);
    VO2ROD_FIELD(step, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", IntroSequence_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("SetBlocker", IntroSequence_SetBlocker, "System.Void", "System.Boolean", kMethodAttrPublic);
    VO2ROD_METHOD("ShowNextPage", IntroSequence_ShowNextPage, "System.Void", "System.Single", kMethodAttrPublic);
    VO2ROD_METHOD("SwitchPage", IntroSequence_SwitchPage, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Finish", IntroSequence_Finish, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Restart", IntroSequence_Restart, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
