/*
 * Runs a pot puzzle in which the values added must equal the turn's target when Cook compares
 * them. AddIngredient builds the total and remembers the matching prefabs; TakeBackIngredients is
 * the common way back to an empty pot, after a wrong sum, after a right one that isn't the last,
 * and after Empty. Whether the ladle is shown serves as state too: Open brings it out through the
 * delayed Opened, Pour and Empty put it away, and Prompt does nothing while it is out.
 */
#include "Game/SumToTargetLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SceneListTypes.h"
#include "Platform/Tweens/Ease.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
#define SUM_TO_TARGET_LITERALS(X)                                                                                      \
    X(kPotZone, "pot zone", "Pot")                                                                                     \
    X(kSinkZone, "sink zone", "Sink")                                                                                  \
    X(kPourSound, "pour sound", "PotPour")                                                                             \
    X(kSecondPourSound, "second pour sound", "PotBubble")                                                              \
    X(kPromptSound, "prompt sound", "PotPrompt")                                                                       \
    X(kPourTweens, "pour tween id", "pour")
enum SumToTargetLiteral
{
    SUM_TO_TARGET_LITERALS(LEVEL_LITERAL_ID)
};
const LevelLiteralRow kSumToTargetRows[] = {SUM_TO_TARGET_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("SumToTargetLevel", kSumToTargetRows);

// A value's position here is its index in ingredientPrefabs, so both must keep the same order: 5
// sits at 2 and brings back prefab 2.
const int32_t kIngredientValues[4] = {1, 3, 5, 6};

ScriptingObject* Self(Game_SumToTargetLevel* self)
{
    return &self->base.base.base.base.base.header;
}

VuruzEngine_GameObject* LadleObject(Game_SumToTargetLevel* self)
{
    return GameObjectOf(Need(self->ladle));
}

bool LadleShown(Game_SumToTargetLevel* self)
{
    return ActiveInHierarchy(LadleObject(self));
}

void PutLadleAway(Game_SumToTargetLevel* self)
{
    // The hidden ladle is moved to its target's place, so when Opened shows it again it stands
    // there and not where it was dropped.
    SetActive(LadleObject(self), false);
    Transform_set_position(TransformOf(self->ladle), Transform_get_position(Need(self->ladle->target)));
}

void FadeInPot(Game_SumToTargetLevel* self)
{
    // potSprites is read by turn and so needs an entry for each target.
    Tweens_Fade(Need(ArrayItem<VuruzEngine_SpriteRenderer*>(self->potSprites, self->turn)), 1.0f, 2.0f)
        ->SetEase(kEaseInOutQuad);
}

// The ingredients in the pot come back to the shelf and the pot starts over.
void TakeBackIngredients(Game_SumToTargetLevel* self)
{
    ManagedList<VuruzEngine_GameObject*>* added = Need(self->added);
    // An ingredient added twice is listed twice and gets two copies. The list is cleared after the
    // loop, or the next round would bring these back again.
    for (int32_t i = 0; i < List_get_Count(added); ++i)
        EngineObject_Instantiate(reinterpret_cast<VuruzEngine_Object*>(Need(List_get_Item(added, i))));
    List_Clear(added);
    self->total = 0;
    SlotRowReset_Reset(Need(self->resetObject));
    SetEnabled(self->blocker, true);
}

// Reached by its registered name half a second after Open. It undoes Prompt's switch of the two
// state objects and leaves the blocker off until TakeBackIngredients turns it on.
void SumToTargetLevel_Opened(Game_SumToTargetLevel* self)
{
    SetActive(LadleObject(self), true);
    SlotRowReset_Begin(Need(self->resetObject));
    SetEnabled(self->blocker, false);
    SetActive(self->stateOne, true);
    SetActive(self->stateTwo, false);
}

void SumToTargetLevel_ctor(Game_SumToTargetLevel* self)
{
    self->added = List_New<VuruzEngine_GameObject*>();
}
} // namespace

void SumToTargetLevel_Start(Game_SumToTargetLevel* self)
{
    LevelSceneController_Start(&self->base);
    // This is a copy of the array entry, so Cook has to load it again whenever the turn changes.
    self->target = ArrayItem<int32_t>(self->targets, self->turn);
    FadeInPot(self);
    self->blockingObject = LadleObject(self);
    ListenToDrop(Need(self->ladle->dropped), Self(self), "OnLadleDropped");
}

void SumToTargetLevel_OnLadleDropped(Game_SumToTargetLevel* self, VuruzEngine_Transform* zone)
{
    // A null zone, or one with another name, changes nothing: the ladle stays out and can be
    // dropped again.
    if (zone == nullptr)
        return;
    if (NameIs(zone, g_Literals, kPotZone))
        SumToTargetLevel_Pour(self);
    else if (NameIs(zone, g_Literals, kSinkZone))
        SumToTargetLevel_Empty(self);
}

void SumToTargetLevel_AddIngredient(Game_SumToTargetLevel* self, int32_t value)
{
    // The total takes any value, but only 1, 3, 5 and 6 are remembered for the way back. Adding 3
    // and then 6 gives a total of 9 and a list with prefabs 1 and 3.
    self->total += value;
    for (int32_t i = 0; i < 4; ++i)
        if (value == kIngredientValues[i])
            List_Add(Need(self->added), ArrayItem<VuruzEngine_GameObject*>(self->ingredientPrefabs, i));
}

void SumToTargetLevel_Pour(Game_SumToTargetLevel* self)
{
    // PutLadleAway hides the ladle, so this check also stops a second pour until the ladle is
    // shown again.
    if (!LadleShown(self))
        return;
    PlayLevelSound(g_Literals, kPourSound);
    PutLadleAway(self);
    SetActive(self->resultObject, true);
    // Rewound first, so that a later pour plays from the start and not from where the last one
    // ended.
    RewindTweensById(g_Literals, kPourTweens);
    PlayTweensById(g_Literals, kPourTweens);
    ParticleSystem_Play(Need(self->pourOne));
    ParticleSystem_Play(Need(self->pourTwo));
    PlayLevelSound(g_Literals, kSecondPourSound);
}

void SumToTargetLevel_Empty(Game_SumToTargetLevel* self)
{
    // Read before PutLadleAway, after which the second test would see a hidden ladle. A shown
    // ladle is enough for a reset even with a total of 0; with the ladle away and a total of 0,
    // the pot is left alone.
    const bool shown = LadleShown(self);
    if (shown)
        PutLadleAway(self);
    if (shown || self->total != 0)
        TakeBackIngredients(self);
}

void SumToTargetLevel_Cook(Game_SumToTargetLevel* self)
{
    // Worked out before the turn goes up. With two targets, turn 0 gives 1 >= 2, so not the last;
    // turn 1 gives 2 >= 2, the last.
    const bool lastTurn = self->turn + 1 >= scripting_array_length32(Need(self->targets));
    if (self->total == self->target)
    {
        if (lastTurn)
        {
            // The last right sum leaves early, so the total and the blocker stay as they are
            // during the 2.5 seconds before the level clears.
            LevelSceneController_ClearLevelAfter(&self->base, 2.5f);
            SetActive(self->winObject, true);
            return;
        }
        ++self->turn;
        self->target = ArrayItem<int32_t>(self->targets, self->turn);
        FadeInPot(self);
    }
    // Right and wrong sums both come here; a right one has already moved the turn, target and pot
    // sprite on.
    TakeBackIngredients(self);
}

void SumToTargetLevel_Prompt(Game_SumToTargetLevel* self)
{
    if (self->total == 0 || LadleShown(self))
        return;
    PlayLevelSound(g_Literals, kPromptSound, 1.0f, 0.5f, 0.0f);
    SetActive(self->stateOne, false);
    SetActive(self->stateTwo, true);
    SetEnabled(self->blocker, false);
}

void SumToTargetLevel_Open(Game_SumToTargetLevel* self)
{
    ParticleSystem_Play(Need(self->opening));
    // The name is looked up in the method table below, so the two strings must change together.
    RunAfter(&self->base.base, 0.5f, "Opened");
}

VO2ROD_CLASS_BEGIN(Game_SumToTargetLevel, VUZ_GAME_IMAGE, "", "SumToTargetLevel",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    (void)ListRecords<VuruzEngine_GameObject*>::ListClass();
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(targets, "System.Int32[]", pub);
    VO2ROD_FIELD(potSprites, "VuruzEngine.SpriteRenderer[]", pub);
    VO2ROD_FIELD(ladle, "DragToTarget", pub);
    VO2ROD_FIELD(resultObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(resetObject, "SlotRowReset", pub);
    VO2ROD_FIELD(pourOne, "VuruzEngine.ParticleSystem", pub);
    VO2ROD_FIELD(pourTwo, "VuruzEngine.ParticleSystem", pub);
    VO2ROD_FIELD(opening, "VuruzEngine.ParticleSystem", pub);
    VO2ROD_FIELD(stateOne, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(stateTwo, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(winObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(blocker, "VuruzEngine.Behaviour", pub);
    VO2ROD_FIELD(tweenDriver, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(ingredientPrefabs, "VuruzEngine.GameObject[]", pub);
    VO2ROD_FIELD(added, "System.Collections.Generic.List`1<VuruzEngine.GameObject>", kFieldAttrPrivate);
    VO2ROD_FIELD(blockingObject, "VuruzEngine.GameObject", kFieldAttrPrivate);
    VO2ROD_FIELD(turn, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(target, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(total, "System.Int32", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", SumToTargetLevel_ctor, "System.Void", "", op | kMethodAttrSpecialName);
    VO2ROD_METHOD("Start", SumToTargetLevel_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnLadleDropped", SumToTargetLevel_OnLadleDropped, "System.Void", "VuruzEngine.Transform", op);
    VO2ROD_METHOD("AddIngredient", SumToTargetLevel_AddIngredient, "System.Void", "System.Int32", op);
    // The slot-row piece's report of its kind.
    VO2ROD_METHOD("PiecePlaced", SumToTargetLevel_AddIngredient, "System.Void", "System.Int32", op);
    VO2ROD_METHOD("Pour", SumToTargetLevel_Pour, "System.Void", "", op);
    VO2ROD_METHOD("Empty", SumToTargetLevel_Empty, "System.Void", "", op);
    VO2ROD_METHOD("Cook", SumToTargetLevel_Cook, "System.Void", "", op);
    VO2ROD_METHOD("Prompt", SumToTargetLevel_Prompt, "System.Void", "", op);
    VO2ROD_METHOD("Open", SumToTargetLevel_Open, "System.Void", "", op);
    VO2ROD_METHOD("Opened", SumToTargetLevel_Opened, "System.Void", "", op);
VO2ROD_CLASS_END()
