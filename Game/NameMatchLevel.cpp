/*
 * Runs a level in stages where a correct drop counts as a match and two matches swap the current
 * stage object for the next. Start hooks Drop to the sources, and SetExpectedName must supply a
 * name before a drop is judged, because Drop compares the target's name with it. Names tie the
 * lists together: the same text finds the source, the other object and, with a suffix, the result.
 * Drop alone advances stage and matches.
 */
#include "Game/NameMatchLevel.h"
#include <string>
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SceneListTypes.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
const LevelLiteralRow kRows[] = {NAME_MATCH_LITERALS(LEVEL_LITERAL_ROW)};
const LevelLiteralTable& kTexts = g_NameMatchLiterals;

std::string NameOf(void* object)
{
    return scripting_string_to_utf8(EngineObject_get_name(static_cast<VuruzEngine_Object*>(Need(object))));
}

// The first of the list with that name; null when none has it.
VuruzEngine_GameObject* Named(ManagedList<VuruzEngine_GameObject*>* list, const std::string& name)
{
    // With duplicate names the later objects are never reached, so ShowNamed neither shows nor
    // hides them.
    for (int32_t i = 0, n = List_get_Count(Need(list)); i < n; ++i)
    {
        VuruzEngine_GameObject* object = List_get_Item(list, i);
        if (NameOf(object) == name)
            return object;
    }
    return nullptr;
}

void ShowNamed(ManagedList<VuruzEngine_GameObject*>* list, const std::string& name, bool shown)
{
    SetActive(Need(Named(list, name)), shown);
}

VuruzEngine_GameObject* StageObject(Game_NameMatchLevel* self, int32_t stage)
{
    return ArrayItem<VuruzEngine_GameObject*>(self->stageObjects, stage);
}
} // namespace

LevelLiteralTable g_NameMatchLiterals("NameMatchLevel", kRows);

void NameMatchLevel_Start(Game_NameMatchLevel* self)
{
    // The base controller's own Start is called by hand, since this Start is registered in its
    // place.
    LevelSceneController_Start(&self->base);
    ManagedList<VuruzEngine_GameObject*>* sources = Need(self->sources);
    for (int32_t i = 0, n = List_get_Count(sources); i < n; ++i)
        ListenToDropOn(List_get_Item(sources, i), reinterpret_cast<ScriptingObject*>(self), "Drop");
    SetActive(StageObject(self, 0), true);
}

void NameMatchLevel_SetExpectedName(Game_NameMatchLevel* self, ScriptingString* name)
{
    self->expectedName = name;
}

void NameMatchLevel_Drop(Game_NameMatchLevel* self, VuruzEngine_Transform* target)
{
    const std::string name = NameOf(target);
    const std::string expected = scripting_string_to_utf8(Need(self->expectedName));
    // A wrong target ends here with no list, count or stage touched.
    if (name != expected)
        return;
    // stage counts from 0, so the value 3 is the fourth entry of stageObjects.
    if (self->stage == kNameMatchSpecialStage)
    {
        const bool first = expected == kTexts.Text(kNameMatchFirstSpecialName);
        ShowNamed(self->results,
                  kTexts.Text(first ? kNameMatchFirstSpecialResult : kNameMatchSecondSpecialResult), false);
        PlayLevelSound(kTexts, kNameMatchSound);
    }
    else
    {
        // For example, a match on "Cat" shows the object "Cat_Result".
        ShowNamed(self->results, name + kTexts.Text(kNameMatchResultSuffix), true);
    }
    ShowNamed(self->sources, expected, false);
    ShowNamed(self->others, expected, false);
    // Traced from stage 0: the first match makes matches 1 and returns; the second makes it 2,
    // hides stage object 0, raises stage to 1, resets matches to 0 and shows object 1.
    if (++self->matches < kNameMatchesPerStage)
        return;
    SetActive(StageObject(self, self->stage), false);
    ++self->stage;
    self->matches = 0;
    SetActive(StageObject(self, self->stage), true);
}

VO2ROD_CLASS_BEGIN(Game_NameMatchLevel, VUZ_GAME_IMAGE, "", "NameMatchLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    (void)ListRecords<VuruzEngine_GameObject*>::ListClass();
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(stageObjects, "VuruzEngine.GameObject[]", field);
    VO2ROD_FIELD(sources, "System.Collections.Generic.List`1<VuruzEngine.GameObject>", field);
    VO2ROD_FIELD(results, "System.Collections.Generic.List`1<VuruzEngine.GameObject>", field);
    VO2ROD_FIELD(others, "System.Collections.Generic.List`1<VuruzEngine.GameObject>", field);
    VO2ROD_FIELD(stage, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(expectedName, "System.String", field);
    VO2ROD_FIELD(matches, "System.Int32", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("Start", NameMatchLevel_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("SetExpectedName", NameMatchLevel_SetExpectedName, "System.Void", "System.String", api);
    // Start registers its listeners under this very name, so the two strings must change together.
    VO2ROD_METHOD("Drop", NameMatchLevel_Drop, "System.Void", "VuruzEngine.Transform", api);
VO2ROD_CLASS_END()
