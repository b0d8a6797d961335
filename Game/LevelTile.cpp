/*
 * Drives the panel that describes one level and starts it on a tap. LevelTile_Fill stores the
 * level number and scene name and writes the labels; LevelTile_Update runs each frame, compares
 * the stored scene name with the last one it saw to decide on the page sound, and copies the
 * scroller's centring into the fade. LevelTile_OnTap checks the locks, then passes the stored
 * level to the bootstrap before asking for the card scene.
 */
#include "Game/LevelTile.h"
#include <string>
#include "Game/AllPictureData.h"
#include "Game/ChapterPageScroller.h"
#include "Game/GameAnalytics.h"
#include "Game/GameBootstrap.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/ProgressStore.h"
#include "Game/SceneLoader.h"
#include "Game/TranslationTable.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Text/Text.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/UIModule/CanvasGroup.h"

const char* const kPageChangeSound = "page_change";

namespace
{
// Starts with the flag set, so the first scene name change that Update sees stays silent and only
// clears it.
void LevelTile_ctor(Game_LevelTile* self)
{
    self->skipPageSound = true;
}

ScriptingString* Part(ScriptingArray* parts, int32_t index)
{
    return *static_cast<ScriptingString**>(scripting_array_element_address(parts, sizeof(ScriptingString*), index));
}

void Show(VuruzEngine_UI_Text* label, ScriptingString* text)
{
    if (label != nullptr)
        Text_set_text(label, text);
}
} // namespace

void LevelTile_Fill(Game_LevelTile* self, int32_t levelId)
{
    // The name and number are stored before the text lookup, so they follow the new level even
    // when it has no texts; the labels then keep what they showed before.
    self->sceneName = AllPictureData_SceneNameOf(AllPictureData_get_Instance(), levelId);
    self->levelId = levelId;
    ScriptingString* key = scripting_string_new(std::to_string(levelId).c_str());
    ScriptingArray* texts = TranslationTable_GetText(TranslationTable_get_Instance(), key, true);
    if (texts == nullptr || scripting_array_length32(texts) < 1)
        return;
    Show(self->titleLabel, Part(texts, 0));
    // The second line needs both its presence and a cleared level: with two texts, an uncleared
    // level 3 shows only its title. The label is written either way, so the previous level's
    // description does not linger.
    const bool described =
        scripting_array_length32(texts) > 1 && ProgressStore_IsLevelCleared(ProgressStore_get_Instance(), levelId);
    Show(self->descriptionLabel, described ? Part(texts, 1) : scripting_string_new(""));
}

void LevelTile_Update(Game_LevelTile* self)
{
    // The names are compared, not the fills, so filling the same level again makes no sound, and
    // several fills between two frames make at most one.
    if (String_CompareOrdinal(self->sceneName, self->lastSceneName) != 0)
    {
        // The first fill is the scene opening, not a page turn.
        if (self->skipPageSound)
            self->skipPageSound = false;
        else
            AudioController_Play(kPageChangeSound);
        self->lastSceneName = self->sceneName;
    }
    if (self->fade != nullptr && self->scroller != nullptr)
        CanvasGroup_set_alpha(self->fade, self->scroller->pageCentring);
}

void LevelTile_OnTap(Game_LevelTile* self)
{
    // Either flag opens every level, and level 1 is open without asking the store. With both flags
    // off, level 4 goes on only if the store has it unlocked.
    if (!GameFlags_get_UnlockAllChapters() && !GameFlags_get_NoAnalyticsNoLocks() && self->levelId != 1 &&
        !ProgressStore_IsLevelUnlocked(ProgressStore_get_Instance(), self->levelId))
        return;
    Game_GameBootstrap* bootstrap = GameBootstrap_Require();
    bootstrap->currentLevelScene = self->sceneName;
    bootstrap->currentLevel = self->levelId;
    SceneLoader_LoadSceneDelayed(SceneLoader_Require(), scripting_string_new(kLevelCardScene));
    GameAnalytics_SendTimedLevelEvent(SceneLoader_ActiveSceneName(), Time_get_timeSinceLevelLoad());
    if (self->animator != nullptr)
        Animator_SetTrigger(self->animator, scripting_string_new(kTransitionTrigger));
}

VO2ROD_CLASS_BEGIN(Game_LevelTile, VUZ_GAME_IMAGE, "", "LevelTile", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(scroller, "ChapterPageScroller", kFieldAttrPublic);
    VO2ROD_FIELD(fade, "VuruzEngine.CanvasGroup", kFieldAttrPublic);
    VO2ROD_FIELD(titleLabel, "VuruzEngine.UI.Text", kFieldAttrPublic);
    VO2ROD_FIELD(descriptionLabel, "VuruzEngine.UI.Text", kFieldAttrPublic);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(sceneName, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(lastSceneName, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(levelId, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(skipPageSound, "System.Boolean", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", LevelTile_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("Fill", LevelTile_Fill, "System.Void", "System.Int32", api);
    VO2ROD_METHOD("Update", LevelTile_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnTap", LevelTile_OnTap, "System.Void", "", api);
VO2ROD_CLASS_END()
