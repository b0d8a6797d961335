/*
 * Fills the two heading labels from the translated text array of the current chapter, once at
 * start. The chapter has to be stored on the bootstrap before this scene loads, as a chapter
 * button does when tapped.
 */
#include "Game/ChapterTitleLabels.h"
#include "Game/GameBootstrap.h"
#include "Game/GameImage.h"
#include "Game/LevelInfoPanel.h"
#include "Game/TranslationTable.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Text/Text.h"

// The language cannot change while the level selection shows, so the labels are filled once.
void ChapterTitleLabels_Start(Game_ChapterTitleLabels* self)
{
    // The chapter picks the key at chapter - 1, so any number outside 1 to 4 leaves the labels
    // untouched.
    const int32_t chapter = GameBootstrap_Require()->currentChapter;
    if (chapter < 1 || chapter > 4)
        return;
    ScriptingArray* texts =
        TranslationTable_GetText(TranslationTable_get_Instance(), scripting_string_new(kChapterTitleKeys[chapter - 1]), true);
    // A missing array counts as empty. With one entry only the title is set, and entries after the
    // second are ignored.
    const int32_t count = texts != nullptr ? scripting_array_length32(texts) : 0;
    VuruzEngine_UI_Text* labels[2] = {self->titleLabel, self->subtitleLabel};
    for (int32_t part = 0; part < count && part < 2; ++part)
        if (labels[part] != nullptr)
            Text_set_text(labels[part], *static_cast<ScriptingString**>(scripting_array_element_address(
                                            texts, sizeof(ScriptingString*), static_cast<uintptr_t>(part))));
}

VO2ROD_CLASS_BEGIN(Game_ChapterTitleLabels, VUZ_GAME_IMAGE, "", "ChapterTitleLabels",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(titleLabel, "VuruzEngine.UI.Text", kFieldAttrPublic);
    VO2ROD_FIELD(subtitleLabel, "VuruzEngine.UI.Text", kFieldAttrPublic);
    VO2ROD_METHOD("Start", ChapterTitleLabels_Start, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
