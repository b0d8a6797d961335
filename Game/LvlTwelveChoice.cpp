/*
 * Runs a level in which one option of a row is picked, shown and then judged. Choose locks the
 * buttons and stores a 0-based index in chosen; Judge, ApplyColour, Splash and ShowPicture work
 * from that index, so Choose has to come first. Splash leads to ShowPicture, and a winning Judge
 * to ClearNow, through delayed calls by name. ResetDial turns the dial back and then unlocks the
 * buttons for another try. The remaining steps are not chained here, so their order is up to the
 * caller.
 */
#include "Game/LvlTwelveChoice.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystem.h"

namespace
{
// One list feeds both the enum and the row table, so an id and its row stay in step; a new literal
// is added here once.
#define TWELVE_CHOICE_LITERALS(X)                                                                                      \
    X(kOptionTween, "option tween id", "OptionPreview")                                                               \
    X(kWinTween, "win tween id", "OptionWin")                                                                         \
    X(kWrongTween, "wrong tween id", "OptionWrong")                                                                   \
    X(kColourTween, "colour tween id", "OptionColour")                                                                \
    X(kRightSound, "right sound", "OptionRight")                                                                      \
    X(kWrongSound, "wrong sound", "OptionNo")                                                                         \
    X(kResetTrigger, "reset trigger", "ResetDial")
enum TwelveChoiceLiteral { TWELVE_CHOICE_LITERALS(LEVEL_LITERAL_ID) };
const LevelLiteralRow kRows[] = {TWELVE_CHOICE_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("LvlTwelveChoice", kRows);
const float kDialSeconds = 0.5f;
const float kPictureDelaySeconds = 0.3f;
const VuruzEngine_Vector3 kSplashPlace{-0.0404f, 0.699f, 0.0f};

ScriptingObject* Self(Game_LvlTwelveChoice* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}

// The length comes from optionButtons itself, so the row can hold any number of buttons. A null
// array raises before a button is changed.
void EnableAll(Game_LvlTwelveChoice* self, bool value)
{
    const int32_t count = scripting_array_length32(Need(self->optionButtons));
    for (int32_t i = 0; i < count; ++i)
        SetEnabled(ArrayItem<VuruzEngine_Behaviour*>(self->optionButtons, i), value);
}

// Until the first Choose, chosen is 0 and this gives the first option's colour.
VuruzEngine_Color ChosenColour(Game_LvlTwelveChoice* self)
{
    return ArrayItem<VuruzEngine_Color>(self->optionColours, self->chosen);
}

// Target of the delayed call in Judge, which knows it by its registered name.
void LvlTwelveChoice_ClearNow(Game_LvlTwelveChoice* self)
{
    LevelSceneController_ClearLevelNow(&self->base);
}

// Runs 0.3 seconds after Splash and reads chosen at that moment, so the index must not change
// during the delay.
void LvlTwelveChoice_ShowPicture(Game_LvlTwelveChoice* self)
{
    SpriteRenderer_set_sprite(Need(self->pictureTarget), ArrayItem<VuruzEngine_Sprite*>(self->optionSprites, self->chosen));
    PlayTweensBackwardsById(g_Literals, kOptionTween);
}
} // namespace

void LvlTwelveChoice_Choose(Game_LvlTwelveChoice* self, int32_t option)
{
    // Locked before anything else, so that a second tap on these buttons cannot replace chosen
    // while the first choice is still being shown.
    EnableAll(self, false);
    // Options are numbered from 1 and the arrays from 0: option 12 is stored as 11, the value
    // Judge accepts. Option 0 would give -1, for which ArrayItem raises IndexOutOfRangeException.
    self->chosen = option - 1;
    TweenAnimation_DOPlayById(Need(ArrayItem<Tweens_TweenAnimation*>(self->optionTweens, self->chosen)),
                              LiteralString(g_Literals, kOptionTween));
}

// Compares the stored index with the winning one; index 11 wins and 10 does not. Neither branch
// unlocks the buttons, so after a wrong choice another try needs ResetDial or EnableButtons.
void LvlTwelveChoice_Judge(Game_LvlTwelveChoice* self)
{
    if (self->chosen == kTwelveChoiceWinning)
    {
        PlayLevelSound(g_Literals, kRightSound);
        TweenAnimation_DOPlayById(Need(self->idleTween), LiteralString(g_Literals, kWinTween));
        // The level clears 5 seconds later, which leaves time for the win tween and the sound.
        RunAfter(&self->base.base, kTwelveChoiceClearSeconds, "ClearNow");
        return;
    }
    PlayLevelSound(g_Literals, kWrongSound);
    // Restarted and not merely played, since the same feedback may be due after several wrong
    // choices.
    TweenAnimation_DORestartById(Need(self->feedbackTween), LiteralString(g_Literals, kWrongTween));
}

// Brings the dial back to zero rotation in half a second. The buttons are locked for the turn and
// come back only through its completion callback, so no option can be picked from them while the
// dial moves.
void LvlTwelveChoice_ResetDial(Game_LvlTwelveChoice* self)
{
    EnableAll(self, false);
    // Paused before the turn starts; nothing in this method sets it going again.
    TweenAnimation_DOPause(Need(self->idleTween));
    Tweens_Rotate(TransformOfObject(self->dial), VuruzEngine_Vector3{0.0f, 0.0f, 0.0f}, kDialSeconds)
        ->OnComplete(Tweens_Callback(ActionOf(Self(self), "EnableButtons")));
}

void LvlTwelveChoice_HideAll(Game_LvlTwelveChoice* self)
{
    const int32_t count = scripting_array_length32(Need(self->hiddenOnReset));
    for (int32_t i = 0; i < count; ++i)
        SetActive(ArrayItem<VuruzEngine_GameObject*>(self->hiddenOnReset, i), false);
    // Fired after the loop, so the listed objects are already inactive when the animator gets its
    // trigger.
    SetLevelTrigger(self->animator, g_Literals, kResetTrigger);
}

// Tints the target with the chosen option's colour first, so the colour tween starts with the new
// colour in place.
void LvlTwelveChoice_ApplyColour(Game_LvlTwelveChoice* self)
{
    SpriteRenderer_set_color(Need(self->colourTarget), ChosenColour(self));
    TweenAnimation_DORestartById(Need(self->feedbackTween), LiteralString(g_Literals, kColourTween));
}

void LvlTwelveChoice_EnableButtons(Game_LvlTwelveChoice* self)
{
    EnableAll(self, true);
}

void LvlTwelveChoice_Splash(Game_LvlTwelveChoice* self)
{
    VuruzEngine_Transform* splash = TransformOfObject(self->splashObject);
    // Place and zero scale are set on each call, so every splash begins from the same state
    // whatever the last one left behind.
    Transform_set_position(splash, kSplashPlace);
    Transform_set_localScale(splash, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    // Both systems take the same colour, so the splash matches what ApplyColour puts on its
    // target.
    ParticleSystem_set_startColor(Need(self->splashA), ChosenColour(self));
    ParticleSystem_set_startColor(Need(self->splashB), ChosenColour(self));
    RunAfter(&self->base.base, kPictureDelaySeconds, "ShowPicture");
}

VO2ROD_CLASS_BEGIN(Game_LvlTwelveChoice, VUZ_GAME_IMAGE, "", "LvlTwelveChoice", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(optionTweens, "Tweens.TweenAnimation[]", pub);
    VO2ROD_FIELD(idleTween, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(feedbackTween, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(dial, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(hiddenOnReset, "VuruzEngine.GameObject[]", pub);
    VO2ROD_FIELD(splashObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(colourTarget, "VuruzEngine.SpriteRenderer", pub);
    VO2ROD_FIELD(optionColours, "VuruzEngine.Color[]", pub);
    VO2ROD_FIELD(pictureTarget, "VuruzEngine.SpriteRenderer", pub);
    VO2ROD_FIELD(optionSprites, "VuruzEngine.Sprite[]", pub);
    VO2ROD_FIELD(optionButtons, "VuruzEngine.Behaviour[]", pub);
    VO2ROD_FIELD(splashA, "VuruzEngine.ParticleSystem", pub);
    VO2ROD_FIELD(splashB, "VuruzEngine.ParticleSystem", pub);
    // Private because it is run-time state: Choose is its only writer.
    VO2ROD_FIELD(chosen, "System.Int32", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("Choose", LvlTwelveChoice_Choose, "System.Void", "System.Int32", api);
    VO2ROD_METHOD("Judge", LvlTwelveChoice_Judge, "System.Void", "", api);
    VO2ROD_METHOD("ResetDial", LvlTwelveChoice_ResetDial, "System.Void", "", api);
    VO2ROD_METHOD("HideAll", LvlTwelveChoice_HideAll, "System.Void", "", api);
    VO2ROD_METHOD("ApplyColour", LvlTwelveChoice_ApplyColour, "System.Void", "", api);
    VO2ROD_METHOD("EnableButtons", LvlTwelveChoice_EnableButtons, "System.Void", "", api);
    VO2ROD_METHOD("Splash", LvlTwelveChoice_Splash, "System.Void", "", api);
    // ClearNow and ShowPicture are reached through RunAfter by these names, so a change here must
    // be repeated in Judge and Splash.
    VO2ROD_METHOD("ClearNow", LvlTwelveChoice_ClearNow, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ShowPicture", LvlTwelveChoice_ShowPicture, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
