/*
 * Start copies the current level from the bootstrap, picks one of two cards, fills that card's
 * labels, then starts the level's music and the card sound. LoadLevel runs later on its own and
 * takes the scene from the bootstrap, not from the panel. The bootstrap's level, chapter and level
 * scene must therefore be set before this panel starts.
 */
#include "Game/LevelInfoPanel.h"
#include <string>
#include "Game/AllPictureData.h"
#include "Game/GameBootstrap.h"
#include "Game/GameImage.h"
#include "Game/ProgressStore.h"
#include "Game/SceneLoader.h"
#include "Game/TranslationTable.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Text/Text.h"

const char* const kChapterCardTrigger = "ChapterCard";
const char* const kLevelCardTrigger = "LevelCard";
const char* const kCardSound = "card";
const char* const kChapterTitleKeys[4] = {"chapter1", "chapter2", "chapter3", "chapter4"};

namespace
{
bool IsChapterStart(int32_t levelId)
{
    // Level 16 opens a chapter, level 17 does not. Moving a chapter's start means changing this
    // list.
    return levelId == 1 || levelId == 16 || levelId == 33 || levelId == 44;
}

void Show(VuruzEngine_UI_Text* label, ScriptingString* text)
{
    if (label != nullptr)
        Text_set_text(label, text);
}

// A title without a second part leaves the subtitle as the scene has it.
void ShowChapterTitle(Game_LevelInfoPanel* self, int32_t chapter)
{
    // Chapters count from 1 and the array from 0, so chapter 2 reads index 1, "chapter2". The
    // range check keeps other numbers from indexing outside the four keys.
    const char* key = chapter >= 1 && chapter <= 4 ? kChapterTitleKeys[chapter - 1] : "";
    ScriptingArray* texts = TranslationTable_GetText(TranslationTable_get_Instance(), scripting_string_new(key), true);
    const int32_t count = texts != nullptr ? scripting_array_length32(texts) : 0;
    // Part 0 goes to the title and part 1 to the subtitle; further parts are ignored, and a null
    // array changes neither label.
    for (int32_t part = 0; part < count && part < 2; ++part)
        Show(part == 0 ? self->chapterTitleLabel : self->chapterSubtitleLabel,
             *static_cast<ScriptingString**>(scripting_array_element_address(texts, sizeof(ScriptingString*), part)));
}
} // namespace

void LevelInfoPanel_Start(Game_LevelInfoPanel* self)
{
    Game_GameBootstrap* bootstrap = GameBootstrap_Require();
    self->levelId = bootstrap->currentLevel;
    // Level 16 gets the chapter card until it has been cleared; replaying it afterwards gives the
    // number card.
    const bool chapterCard =
        IsChapterStart(self->levelId) && !ProgressStore_IsLevelCleared(ProgressStore_get_Instance(), self->levelId);
    if (self->cardAnimator != nullptr)
        Animator_SetTrigger(self->cardAnimator,
                            scripting_string_new(chapterCard ? kChapterCardTrigger : kLevelCardTrigger));
    if (chapterCard)
        ShowChapterTitle(self, bootstrap->currentChapter);
    else
        Show(self->levelLabel,
             TranslationTable_GetRowText(TranslationTable_get_Instance(),
                                           scripting_string_new(std::to_string(self->levelId).c_str())));
    // Whatever played before: the card starts the level's music afresh.
    ScriptingString* music = AllPictureData_MusicOf(AllPictureData_get_Instance(), self->levelId);
    // A null music id becomes an empty string here, so the conversion only runs on a real one.
    AudioController_PlayMusic(music != nullptr ? scripting_string_to_utf8(music) : std::string(), 1.0f, kCardMusicDelay,
                              0.0f);
    AudioController_Play(kCardSound);
}

void LevelInfoPanel_LoadLevel(Game_LevelInfoPanel*)
{
    SceneLoader_LoadSceneDelayed(SceneLoader_Require(), GameBootstrap_Require()->currentLevelScene);
}

VO2ROD_CLASS_BEGIN(Game_LevelInfoPanel, VUZ_GAME_IMAGE, "", "LevelInfoPanel", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(cardAnimator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(chapterTitleLabel, "VuruzEngine.UI.Text", kFieldAttrPublic);
    VO2ROD_FIELD(chapterSubtitleLabel, "VuruzEngine.UI.Text", kFieldAttrPublic);
    VO2ROD_FIELD(levelLabel, "VuruzEngine.UI.Text", kFieldAttrPublic);
    VO2ROD_FIELD(levelId, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", LevelInfoPanel_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("LoadLevel", LevelInfoPanel_LoadLevel, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
