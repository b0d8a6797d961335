/*
 * Checks button presses one at a time against a stored sequence and drives the feedback for them.
 * EnterCode is the entry point, and position, the index of the next expected code, is the state
 * carried from press to press. The seventh right press in a row switches the buttons off and
 * schedules the forward tween. EnableButtons and Finish are registered as public methods for
 * outside callers; Finish schedules the backward tween and the level clear.
 */
#include "Game/ButtonCodeLevel.h"
#include "Game/AnimatorBoolSwitch.h"
#include "Game/GameImage.h"
#include "Game/ManagedArrayItem.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ObjectActivationRoutine.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"

namespace
{
void SetActiveAfter(Game_ButtonCodeLevel* self, VuruzEngine_GameObject* target, bool active, float delay)
{
    MonoBehaviour_StartCoroutine(&self->base.base, &ObjectActivationRoutine_New(target, active, delay)->base.header);
}

void EnableAll(ScriptingArray* behaviours, bool enabled)
{
    for (int32_t i = 0, n = scripting_array_length32(Need(behaviours)); i < n; ++i)
        SetEnabled(ArrayItem<VuruzEngine_Behaviour*>(behaviours, i), enabled);
}
} // namespace

void ButtonCodeLevel_EnterCode(Game_ButtonCodeLevel* self, int32_t code)
{
    // Only the code at the current position counts: with expected codes starting 2, 0, 1 and
    // position at 1, a press of 0 moves on and a press of 2 starts over.
    if (code != ArrayItem<int32_t>(self->expectedCodes, self->position))
    {
        for (int32_t i = 0, n = scripting_array_length32(Need(self->buttons)); i < n; ++i)
            AnimatorBoolSwitch_Off(Need(ArrayItem<Game_AnimatorBoolSwitch*>(self->buttons, i)));
        for (int32_t i = 0, n = scripting_array_length32(Need(self->shownObjects)); i < n; ++i)
            SetActiveAfter(self, ArrayItem<VuruzEngine_GameObject*>(self->shownObjects, i), false, kButtonCodeHideDelay);
        // The wrong press is not tried again as a first press, even if its code equals the first
        // expected one.
        self->position = 0;
        return;
    }
    AnimatorBoolSwitch_On(Need(ArrayItem<Game_AnimatorBoolSwitch*>(self->buttons, self->position)));
    SetActiveAfter(self, ArrayItem<VuruzEngine_GameObject*>(self->shownObjects, self->position), true, 0.0f);
    // The comparison sees the old value: position 5 becomes 6 and returns, position 6 becomes 7
    // and falls through as the seventh press. The mark and the object above must therefore be
    // picked before this line.
    if (self->position++ != kButtonCodeLength - 1)
        return;
    EnableAll(self->buttonBehaviours, false);
    // The string has to match the name under which the method is registered below.
    RunAfter(&self->base.base, kButtonCodeOpenDelay, "PlayForward");
}

void ButtonCodeLevel_EnableButtons(Game_ButtonCodeLevel* self)
{
    EnableAll(self->buttonBehaviours, true);
}

void ButtonCodeLevel_Finish(Game_ButtonCodeLevel* self)
{
    // The objects swap at once, while the tween waits 1.5 seconds and the clear 8.5, both counted
    // from this call.
    RunAfter(&self->base.base, kButtonCodeCloseDelay, "PlayBackwards");
    SetActive(Need(self->closedObject), false);
    SetActive(Need(self->openObject), true);
    LevelSceneController_ClearLevelAfter(&self->base, kButtonCodeClearDelay);
}

void ButtonCodeLevel_PlayForward(Game_ButtonCodeLevel* self)
{
    TweenAnimation_DOPlayForward(Need(self->tweenDriver));
}

void ButtonCodeLevel_PlayBackwards(Game_ButtonCodeLevel* self)
{
    TweenAnimation_DOPlayBackwards(Need(self->tweenDriver));
}

VO2ROD_CLASS_BEGIN(Game_ButtonCodeLevel, VUZ_GAME_IMAGE, "", "ButtonCodeLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(tweenDriver, "Tweens.TweenAnimation", kFieldAttrPublic);
    VO2ROD_FIELD(buttonBehaviours, "VuruzEngine.Behaviour[]", kFieldAttrPublic);
    VO2ROD_FIELD(buttons, "AnimatorBoolSwitch[]", kFieldAttrPublic);
    VO2ROD_FIELD(shownObjects, "VuruzEngine.GameObject[]", kFieldAttrPublic);
    VO2ROD_FIELD(closedObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(openObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(expectedCodes, "System.Int32[]", kFieldAttrPublic);
    VO2ROD_FIELD(position, "System.Int32", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("EnterCode", ButtonCodeLevel_EnterCode, "System.Void", "System.Int32", api);
    VO2ROD_METHOD("EnableButtons", ButtonCodeLevel_EnableButtons, "System.Void", "", api);
    VO2ROD_METHOD("Finish", ButtonCodeLevel_Finish, "System.Void", "", api);
    VO2ROD_METHOD("PlayForward", ButtonCodeLevel_PlayForward, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("PlayBackwards", ButtonCodeLevel_PlayBackwards, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
