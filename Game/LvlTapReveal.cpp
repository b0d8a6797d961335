/*
 * Gives the scene three entry points to call by name: ShowAll, PlayOwn and Finish. No progress is
 * stored and no order between them is enforced, so the sequence comes from whoever calls them.
 */
#include "Game/LvlTapReveal.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/GameObject.h"

namespace
{
const LevelLiteralRow kRows[] = {LVL_TAP_REVEAL_LITERALS(LEVEL_LITERAL_ROW)};
const LevelLiteralTable& kTexts = g_LvlTapRevealLiterals;
} // namespace

LevelLiteralTable g_LvlTapRevealLiterals("LvlTapReveal", kRows);

// This tween is started by its id alone, without going through the finishTween field. The clear is
// only scheduled here, which leaves the tween time to show.
void LvlTapReveal_Finish(Game_LvlTapReveal* self)
{
    SetActive(Need(self->objectB), true);
    PlayTweensById(kTexts, kTapRevealFinishTween);
    LevelSceneController_ClearLevelAfter(&self->base, kTapRevealClearDelay);
}

// Starts the tween through the finishTween component, but picks it by the own-tween id.
void LvlTapReveal_PlayOwn(Game_LvlTapReveal* self)
{
    TweenAnimation_DOPlayById(Need(self->finishTween), LiteralString(kTexts, kTapRevealOwnTween));
    // objectD's first behaviour: the one its tap runs through.
    ScriptingObject* behaviour = GameObject_GetComponent(
        Need(self->objectD), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Behaviour)));
    // Disabled only after the tween has been started. The lookup takes the first Behaviour on
    // objectD, so the order of components on that object decides which one is switched off.
    SetEnabled(Need(behaviour), false);
}

// Leaves objectB alone, since Finish is what shows it.
void LvlTapReveal_ShowAll(Game_LvlTapReveal* self)
{
    SetActive(Need(self->objectA), true);
    SetActive(Need(self->objectC), true);
    SetActive(Need(self->objectD), true);
}

VO2ROD_CLASS_BEGIN(Game_LvlTapReveal, VUZ_GAME_IMAGE, "", "LvlTapReveal", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(objectA, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(objectB, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(objectC, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(objectD, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(finishTween, "Tweens.TweenAnimation", field);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("Finish", LvlTapReveal_Finish, "System.Void", "", api);
    VO2ROD_METHOD("PlayOwn", LvlTapReveal_PlayOwn, "System.Void", "", api);
    VO2ROD_METHOD("ShowAll", LvlTapReveal_ShowAll, "System.Void", "", api);
VO2ROD_CLASS_END()
