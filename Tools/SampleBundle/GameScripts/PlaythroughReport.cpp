#include "Tools/SampleBundle/GameScripts/PlaythroughReport.h"
#include <string>
#include "Game/CollectAndCheckLevel.h"
#include "Game/IntroRevealStep.h"
#include "Game/IntroSequence.h"
#include "Game/Log.h"
#include "Game/LevelInfoPanel.h"
#include "Game/LevelManager.h"
#include "Game/PopupSpawner.h"
#include "Game/ProgressStore.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Math/ScriptingRandom.h"
#include "UI/Text/Text.h"
#include "VuruzEngine/AnimationModule/AnimatorStateInfo.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"
#include "VuruzEngine/CoreModule/Time.h"

namespace
{
// The clear controller's open state, as the animator hashes its full path.
const char kClearShownState[] = "Base Layer.Shown";
// The seed every solution is played with (the player's -random-seed of the playthrough tests).
const uint32_t kSolutionSeed = 1;
// Frames a cleared record waits for its clear screen before it reports without one.
const int32_t kClearScreenWait = 10;

std::string Flag(bool value)
{
    return value ? "1" : "0";
}

std::string Label(VuruzEngine_UI_Text* label)
{
    ScriptingString* text = label != nullptr ? Text_get_text(label) : nullptr;
    return text != nullptr ? scripting_string_to_utf8(text) : "";
}

bool ClearScreenOpen(Game_LevelManager* manager)
{
    if (manager->clearAnimator == nullptr)
        return false;
    VuruzEngine_AnimatorStateInfo state = Animator_GetCurrentAnimatorStateInfo(manager->clearAnimator, 0);
    return AnimatorStateInfo_get_fullPathHash(&state) == Animator_StringToHash(scripting_string_new(kClearShownState));
}

// What the level's clear panel shows.
std::string ClearText(Game_LevelManager* manager)
{
    return Label(reinterpret_cast<VuruzEngine_UI_Text*>(manager->clearLabel));
}

std::string FrameText()
{
    return " frame " + std::to_string(Time_get_frameCount());
}

void ReportCard(Game_LevelInfoPanel* card)
{
    LogInfoLine("PlaythroughReport: card level " + std::to_string(card->levelId) + FrameText() + " title '" +
                Label(card->chapterTitleLabel) + "' subtitle '" + Label(card->chapterSubtitleLabel) + "' level '" +
                Label(card->levelLabel) + "'");
}
// The intro's shown page, 1 to 5; 0 while none is.
int32_t ShownPage(Game_IntroSequence* intro)
{
    VuruzEngine_GameObject* const pages[] = {intro->page1, intro->page2, intro->page3, intro->page4, intro->page5};
    for (int32_t page = 0; page < 5; ++page)
        if (pages[page] != nullptr && GameObject_get_activeSelf(pages[page]))
            return page + 1;
    return 0;
}

void ReportIntro(GameSample_PlaythroughReport* self, Game_IntroSequence* intro)
{
    const int32_t page = ShownPage(intro);
    if (page != self->introPage)
    {
        self->introPage = page;
        LogInfoLine("PlaythroughReport: intro page " + std::to_string(page) + FrameText());
    }
    // The wipe's step is on its page, which stays shown for a second after the step is done.
    Game_IntroRevealStep* reveal = EngineObject_FindObjectOfType<Game_IntroRevealStep>();
    if (reveal != nullptr && reveal->done && !self->revealReported)
    {
        self->revealReported = true;
        LogInfoLine("PlaythroughReport: intro revealed " + std::to_string(reveal->percent) + FrameText());
    }
    if (intro->step > 4 && !self->reported)
    {
        self->reported = true;
        LogInfoLine("PlaythroughReport: intro finished" + FrameText());
    }
}
} // namespace

// A level draws from the scripts' generator as it does in a boot straight into it, where nothing draws
// before the level: a run through the menus and earlier levels would leave the generator elsewhere.
// Every Awake of the scene comes before its first Start, where the levels draw.
void PlaythroughReport_Awake(GameSample_PlaythroughReport*)
{
    if (EngineObject_FindObjectOfType<Game_LevelManager>() != nullptr)
        GetScriptingRandom()->SetSeed(kSolutionSeed);
}

// Late, so that the frame's coroutines (the delayed clear) and animators have run.
void PlaythroughReport_LateUpdate(GameSample_PlaythroughReport* self)
{
    if (Game_IntroSequence* intro = EngineObject_FindObjectOfType<Game_IntroSequence>())
        return ReportIntro(self, intro);
    if (Game_CollectAndCheckLevel* level = EngineObject_FindObjectOfType<Game_CollectAndCheckLevel>())
    {
        // Its first frame only takes the stage it starts on.
        if (self->stage != 0 && level->stage != self->stage)
            LogInfoLine("PlaythroughReport: stage " + std::to_string(level->stage) + FrameText());
        self->stage = level->stage;
    }
    if (self->reported)
        return;
    // The menu's only pop-up made from a spawner is the ending's.
    if (EngineObject_FindObjectOfType<Game_PopupSpawner>() != nullptr)
    {
        self->reported = true;
        LogInfoLine("PlaythroughReport: ending" + FrameText());
        return;
    }
    if (Game_LevelInfoPanel* card = EngineObject_FindObjectOfType<Game_LevelInfoPanel>())
    {
        self->reported = true;
        return ReportCard(card);
    }
    Game_LevelManager* manager = EngineObject_FindObjectOfType<Game_LevelManager>();
    if (manager == nullptr || manager->levelId == 0)
        return;
    ProgressStore* progress = ProgressStore_get_Instance();
    const bool cleared = ProgressStore_IsLevelCleared(progress, manager->levelId);
    const bool open = ClearScreenOpen(manager);
    if (!self->started)
    {
        self->started = true;
        self->clearedAtStart = cleared;
        return;
    }
    // A replay's record was cleared before: only its clear screen tells. The screen may open a few
    // frames after the record; the last level has none and goes on to the menu.
    if (!open && (!cleared || self->clearedAtStart))
        return;
    if (!open && ++self->framesSinceCleared < kClearScreenWait)
        return;
    self->reported = true;
    LogInfoLine("PlaythroughReport: level " + std::to_string(manager->levelId) + " cleared " + Flag(cleared) +
                " next-unlocked " + Flag(ProgressStore_IsLevelUnlocked(progress, manager->levelId + 1)) +
                " clear-screen " + Flag(open) + FrameText() + " clear-text '" + ClearText(manager) + "'");
}

VO2ROD_CLASS_BEGIN(GameSample_PlaythroughReport, VUZ_GAME_SAMPLE_IMAGE, "GameSample", "PlaythroughReport",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(started, "System.Boolean", kFieldAttrPrivate);
VO2ROD_FIELD(clearedAtStart, "System.Boolean", kFieldAttrPrivate);
VO2ROD_FIELD(framesSinceCleared, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(reported, "System.Boolean", kFieldAttrPrivate);
VO2ROD_FIELD(introPage, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(revealReported, "System.Boolean", kFieldAttrPrivate);
VO2ROD_FIELD(stage, "System.Int32", kFieldAttrPrivate);
VO2ROD_METHOD("Awake", PlaythroughReport_Awake, "System.Void", "", kMethodAttrPrivate);
VO2ROD_METHOD("LateUpdate", PlaythroughReport_LateUpdate, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
