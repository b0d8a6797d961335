/*
 * Breaks an object into two pushed halves when the second trigger arrives while the first is
 * armed. ArmFirst only sets a flag; ArmSecond does the deciding and, on success, plays the sound,
 * swaps the intact object for the halves, pushes them and starts the tween. Disarm clears the
 * first flag and enables the listed behaviours again.
 */
#include "Game/TwinTriggerForceLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
// One list feeds both the enum and the rows, so an entry's enum value and its row stay in step.
#define TWIN_TRIGGER_LITERALS(X) X(kBreakSound, "break sound", "TwinBreak")
enum TwinTriggerLiteral
{
    TWIN_TRIGGER_LITERALS(LEVEL_LITERAL_ID)
};
const LevelLiteralRow kTwinTriggerRows[] = {TWIN_TRIGGER_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("TwinTriggerForceLevel", kTwinTriggerRows);

const int32_t kImpulse = 1; // ForceMode2D.Impulse: a one-off push
} // namespace

void TwinTriggerForceLevel_ArmFirst(Game_TwinTriggerForceLevel* self)
{
    self->first = true;
}

void TwinTriggerForceLevel_ArmSecond(Game_TwinTriggerForceLevel* self)
{
    self->second = true;
    // Order matters: ArmSecond followed by ArmFirst breaks nothing, since the early call leaves
    // both flags false and ArmFirst does not look at second.
    if (!self->first)
    {
        self->first = false;
        self->second = false;
        return;
    }
    PlayLevelSound(g_Literals, kBreakSound);
    SetActive(self->intact, false);
    // The halves become active before the forces are applied, so the push meets bodies that are
    // already in the scene.
    SetActive(GameObjectOf(Need(self->halfOne)), true);
    SetActive(GameObjectOf(Need(self->halfTwo)), true);
    Rigidbody2D_AddForce(self->halfOne, self->forceOne, kImpulse);
    Rigidbody2D_AddForce(self->halfTwo, self->forceTwo, kImpulse);
    TweenAnimation_DOPlay(Need(self->tweenDriver));
}

void TwinTriggerForceLevel_Disarm(Game_TwinTriggerForceLevel* self)
{
    // Clearing first alone is enough to block the break, because ArmSecond tests only that flag.
    self->first = false;
    for (int32_t i = 0; i < scripting_array_length32(Need(self->behaviours)); ++i)
        SetEnabled(ArrayItem<VuruzEngine_Behaviour*>(self->behaviours, i), true);
}

VO2ROD_CLASS_BEGIN(Game_TwinTriggerForceLevel, VUZ_GAME_IMAGE, "", "TwinTriggerForceLevel",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(behaviours, "VuruzEngine.Behaviour[]", pub);
    VO2ROD_FIELD(intact, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(halfOne, "VuruzEngine.Rigidbody2D", pub);
    VO2ROD_FIELD(halfTwo, "VuruzEngine.Rigidbody2D", pub);
    VO2ROD_FIELD(forceOne, "VuruzEngine.Vector2", pub);
    VO2ROD_FIELD(forceTwo, "VuruzEngine.Vector2", pub);
    VO2ROD_FIELD(tweenDriver, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(first, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(second, "System.Boolean", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD("ArmFirst", TwinTriggerForceLevel_ArmFirst, "System.Void", "", op);
    VO2ROD_METHOD("ArmSecond", TwinTriggerForceLevel_ArmSecond, "System.Void", "", op);
    VO2ROD_METHOD("Disarm", TwinTriggerForceLevel_Disarm, "System.Void", "", op);
VO2ROD_CLASS_END()
