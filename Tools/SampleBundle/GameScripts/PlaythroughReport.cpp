#include "Tools/SampleBundle/GameScripts/PlaythroughReport.h"
#include <string>
#include "Game/Log.h"
#include "Game/LevelInfoPanel.h"
#include "Game/LevelManager.h"
#include "Game/ProgressStore.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Text/Text.h"
#include "VuruzEngine/AnimationModule/AnimatorStateInfo.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"
#include "VuruzEngine/CoreModule/Time.h"

namespace
{
// The clear controller's open state, as the animator hashes its full path.
const char kClearShownState[] = "Base Layer.Shown";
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
} // namespace

// Late, so that the frame's coroutines (the delayed clear) and animators have run.
void PlaythroughReport_LateUpdate(GameSample_PlaythroughReport* self)
{
    if (self->reported)
        return;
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
                " clear-screen " + Flag(open) + FrameText());
}

VO2ROD_CLASS_BEGIN(GameSample_PlaythroughReport, VUZ_GAME_SAMPLE_IMAGE, "GameSample", "PlaythroughReport",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(started, "System.Boolean", kFieldAttrPrivate);
VO2ROD_FIELD(clearedAtStart, "System.Boolean", kFieldAttrPrivate);
VO2ROD_FIELD(framesSinceCleared, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(reported, "System.Boolean", kFieldAttrPrivate);
VO2ROD_METHOD("LateUpdate", PlaythroughReport_LateUpdate, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
