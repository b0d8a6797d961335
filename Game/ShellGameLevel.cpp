/*
 * Runs a guessing game about which container received the most items. StartRound plays the
 * container tweens, Deal spreads the items at random and opens the choices, and Choose compares
 * the picked index with the one Deal left in correct. A right pick sends a reward across the
 * screen, and its arrival counts the win; a wrong pick goes straight to the reset. Both ways end
 * in ResetTurn, which puts items back and closes the choices until the next deal. Delayed steps
 * and the tween callback are given by method name, so those names must stay registered.
 */
#include "Game/ShellGameLevel.h"
#include "Game/SceneListTypes.h"
#include "Game/GameImage.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Random.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
// One list produces both the enum and the table rows, so an id and its text cannot fall out of
// step; a new literal is added here alone.
#define SHELL_GAME_LITERALS(X)                                                                                         \
    X(kDealSound, "deal sound", "ShellDeal")                                                                           \
    X(kChoiceSound, "choice sound", "ShellChoice")                                                                     \
    X(kStartTrigger, "round trigger", "Start")
enum ShellGameLiteral
{
    SHELL_GAME_LITERALS(LEVEL_LITERAL_ID)
};
const LevelLiteralRow kShellGameRows[] = {SHELL_GAME_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("ShellGameLevel", kShellGameRows);

const int32_t kWinningTurns = 6;
const float kMoveSeconds = 1.0f;
const VuruzEngine_Vector3 kRewardEnd{5.937f, 4.135f, 0.0f};
const VuruzEngine_Vector3 kResetPlace{0.0f, 4.0f, 0.0f};

// ActionOf takes the managed object, whose header lies at the bottom of the chain of bases.
ScriptingObject* Self(Game_ShellGameLevel* self)
{
    return &self->base.base.base.base.base.header;
}

VuruzEngine_MonoBehaviour* Script(Game_ShellGameLevel* self)
{
    return &self->base.base;
}

// Copies the list but not its elements, so Deal can remove entries while the lists wired in the
// scene stay whole for the next turn. A null list raises the null reference.
template <typename T>
ManagedList<T>* CopyOf(ManagedList<T>* list)
{
    ManagedList<T>* copy = List_New<T>(List_get_Count(Need(list)));
    for (int32_t i = 0; i < List_get_Count(list); ++i)
        List_Add(copy, List_get_Item(list, i));
    return copy;
}

// Sends a random remaining item to the slot of the container and takes it out of the remaining ones.
void SendRandomItem(ManagedList<VuruzEngine_Transform*>* remaining, VuruzEngine_Transform* container, int32_t slot)
{
    const int32_t pick = Random_Range(0, List_get_Count(remaining));
    VuruzEngine_Transform* item = List_get_Item(remaining, pick);
    // The target is the slot's position at this moment, not the slot itself, so a container that
    // moves later is not followed.
    Tweens_Move(Need(item), Transform_get_position(Transform_GetChild(Need(container), slot)), kMoveSeconds);
    List_RemoveAt(remaining, pick);
}

void SetChoicesEnabled(Game_ShellGameLevel* self, bool enabled)
{
    for (int32_t i = 0; i < List_get_Count(Need(self->choices)); ++i)
        SetEnabled(List_get_Item(self->choices, i), enabled);
}

VuruzEngine_GameObject* Spawn(VuruzEngine_GameObject* prefab, VuruzEngine_Vector3 position)
{
    return EngineObject_Cast<VuruzEngine_GameObject>(EngineObject_Instantiate(
        reinterpret_cast<VuruzEngine_Object*>(Need(prefab)), position, Quaternion_get_identity()));
}

void ShellGameLevel_ResetTurn(Game_ShellGameLevel* self)
{
    // The values in resetCount are not read. Its length bounds the index into items, so it must
    // not be the longer of the two.
    const int32_t count = List_get_Count(Need(self->resetCount));
    for (int32_t i = 0; i < count; ++i)
        Transform_set_position(Need(List_get_Item(Need(self->items), i)), kResetPlace);
    for (int32_t i = 0; i < scripting_array_length32(Need(self->markers)); ++i)
        SetActive(ArrayItem<VuruzEngine_GameObject*>(self->markers, i), false);
    for (int32_t i = 0; i < scripting_array_length32(Need(self->itemRenderers)); ++i)
        Renderer_set_enabled(Need(ArrayItem<VuruzEngine_Renderer*>(self->itemRenderers, i)), true);
    // Input is shut on both levels here; StartRound lifts the blocker and Deal opens the choices
    // again.
    SetChoicesEnabled(self, false);
    SetEnabled(self->blocker, true);
}

void ShellGameLevel_HideFeedback(Game_ShellGameLevel* self)
{
    SetActive(self->feedback, false);
}

void ShellGameLevel_ctor(Game_ShellGameLevel* self)
{
    // No container has index -1, so before the first deal no container's index counts as right.
    self->correct = -1;
}
} // namespace

void ShellGameLevel_StartRound(Game_ShellGameLevel* self)
{
    PlayLevelSound(g_Literals, kDealSound);
    SetLevelTrigger(self->reaction, g_Literals, kStartTrigger);
    SetEnabled(self->blocker, false);
    SetActive(self->feedback, true);
    // The same tweens serve every round, so they are restarted from their beginning.
    for (int32_t i = 0; i < List_get_Count(Need(self->containerTweens)); ++i)
        TweenAnimation_DORestart(Need(List_get_Item(self->containerTweens, i)));
}

// Needs at least two containers and five items, because the first two steps take three and two
// items without checking the count. Four containers and seven items give 3, 2, 1 and 1.
void ShellGameLevel_Deal(Game_ShellGameLevel* self)
{
    ManagedList<VuruzEngine_Transform*>* containers = CopyOf(self->containers);
    ManagedList<VuruzEngine_Transform*>* items = CopyOf(self->items);
    // Drawn while the copy still has the scene's order, so the number can be compared with the
    // index that Choose receives.
    self->correct = Random_Range(0, List_get_Count(containers));
    VuruzEngine_Transform* full = List_get_Item(containers, self->correct);
    for (int32_t slot = 0; slot < 3; ++slot)
        SendRandomItem(items, full, slot);
    // The full container leaves the copy so that it cannot be drawn again. Later entries move down
    // by one, so second is a place in the copy and not a container number: with correct at 1, a
    // second of 1 means container 2.
    List_RemoveAt(containers, self->correct);
    const int32_t second = Random_Range(0, List_get_Count(containers));
    for (int32_t slot = 0; slot < 2; ++slot)
        SendRandomItem(items, List_get_Item(containers, second), slot);
    List_RemoveAt(containers, second);
    // What is left is paired in order, one item to slot 0 of each container. The shorter list ends
    // the loop: a missing item leaves a container empty, and a surplus item stays where it is.
    for (int32_t k = 0; k < List_get_Count(containers) && k < List_get_Count(items); ++k)
        Tweens_Move(Need(List_get_Item(items, k)),
                    Transform_get_position(Transform_GetChild(Need(List_get_Item(containers, k)), 0)), kMoveSeconds);
    SetChoicesEnabled(self, true);
    // Takes down the feedback that StartRound put up.
    RunAfter(Script(self), 2.0f, "HideFeedback");
}

void ShellGameLevel_Choose(Game_ShellGameLevel* self, int32_t index)
{
    // Closed before anything else, so a further touch cannot choose again while the answer plays
    // out.
    SetChoicesEnabled(self, false);
    PlayLevelSound(g_Literals, kChoiceSound);
    AudioController_Stop(g_Literals.Text(kDealSound), 3.0f);
    if (index == self->correct)
    {
        // The index picks the spawn point as well as the container, so rewardSpawns must follow
        // the containers' order. The object is kept in a field because the RewardArrived callback
        // has no argument to receive it by.
        self->reward = Spawn(self->rewardPrefab,
                             Transform_get_position(Need(ArrayItem<VuruzEngine_Transform*>(self->rewardSpawns, index))));
        Tweens_Move(reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(self->reward)), kRewardEnd, 1.5f)
            ->OnComplete(Tweens_Callback(ActionOf(Self(self), "RewardArrived")));
        // The reset is left to RewardArrived, so the items stay where they were dealt until the
        // reward has landed.
        return;
    }
    // A wrong pick leaves turnsWon and correct as they are; the next Deal draws a new container.
    RunAfter(Script(self), 1.0f, "ResetTurn");
    SetActive(self->feedback, true);
    RunAfter(Script(self), 2.0f, "HideFeedback");
}

void ShellGameLevel_RewardArrived(Game_ShellGameLevel* self)
{
    EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(self->reward));
    // Cleared so that the field does not go on pointing at a destroyed object.
    self->reward = nullptr;
    ++self->turnsWon;
    SetActive(self->feedback, true);
    // Each win adds one more prize under the parent and none is taken away here, so the prizes
    // show the number of wins.
    EngineObject_Instantiate(reinterpret_cast<VuruzEngine_Object*>(Need(self->prizePrefab)), self->prizeParent, false);
    RunAfter(Script(self), 0.0f, "ResetTurn");
    SetActive(self->hint, false);
    self->correct = -1;
    // The count rises by one per win, so equality is enough. Wins one to five hide the feedback
    // after a second; the sixth leaves it up and clears the level after two.
    if (self->turnsWon == kWinningTurns)
        LevelSceneController_ClearLevelAfter(&self->base, 2.0f);
    else
        RunAfter(Script(self), 1.0f, "HideFeedback");
}

// Opens the choices alone: the blocker and correct are not touched, so a deal in progress keeps
// its answer.
void ShellGameLevel_EnableChoices(Game_ShellGameLevel* self)
{
    SetChoicesEnabled(self, true);
}

void ShellGameLevel_DisableChoices(Game_ShellGameLevel* self)
{
    SetChoicesEnabled(self, false);
}

VO2ROD_CLASS_BEGIN(Game_ShellGameLevel, VUZ_GAME_IMAGE, "", "ShellGameLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    (void)ListRecords<VuruzEngine_Transform*>::ListClass();
    (void)ListRecords<VuruzEngine_Behaviour*>::ListClass();
    (void)ListRecords<Tweens_TweenAnimation*>::ListClass();
    (void)ListRecords<int32_t>::ListClass();
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(reaction, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(feedback, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(blocker, "VuruzEngine.Behaviour", pub);
    VO2ROD_FIELD(hint, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(prizeParent, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(prizePrefab, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(rewardSpawns, "VuruzEngine.Transform[]", pub);
    VO2ROD_FIELD(rewardPrefab, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(items, "System.Collections.Generic.List`1<VuruzEngine.Transform>", pub);
    VO2ROD_FIELD(containers, "System.Collections.Generic.List`1<VuruzEngine.Transform>", pub);
    VO2ROD_FIELD(choices, "System.Collections.Generic.List`1<VuruzEngine.Behaviour>", pub);
    VO2ROD_FIELD(itemRenderers, "VuruzEngine.Renderer[]", pub);
    VO2ROD_FIELD(markers, "VuruzEngine.GameObject[]", pub);
    VO2ROD_FIELD(containerTweens, "System.Collections.Generic.List`1<Tweens.TweenAnimation>", pub);
    VO2ROD_FIELD(resetCount, "System.Collections.Generic.List`1<System.Int32>", pub);
    VO2ROD_FIELD(correct, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(turnsWon, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(reward, "VuruzEngine.GameObject", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", ShellGameLevel_ctor, "System.Void", "", op | kMethodAttrSpecialName);
    VO2ROD_METHOD("StartRound", ShellGameLevel_StartRound, "System.Void", "", op);
    VO2ROD_METHOD("Deal", ShellGameLevel_Deal, "System.Void", "", op);
    VO2ROD_METHOD("Choose", ShellGameLevel_Choose, "System.Void", "System.Int32", op);
    VO2ROD_METHOD("RewardArrived", ShellGameLevel_RewardArrived, "System.Void", "", op);
    // ResetTurn and HideFeedback are local to this file, so these entries are how the delayed
    // calls reach them.
    VO2ROD_METHOD("ResetTurn", ShellGameLevel_ResetTurn, "System.Void", "", op);
    VO2ROD_METHOD("HideFeedback", ShellGameLevel_HideFeedback, "System.Void", "", op);
    VO2ROD_METHOD("EnableChoices", ShellGameLevel_EnableChoices, "System.Void", "", op);
    VO2ROD_METHOD("DisableChoices", ShellGameLevel_DisableChoices, "System.Void", "", op);
VO2ROD_CLASS_END()
