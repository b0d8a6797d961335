/*
 * Runs a level in which three actions move a meter that must pass 100 on the right count of
 * raises. LvlMeterBalance_Act disables the buttons, plays the animation for the old meter value,
 * changes the meter and one use count, and schedules the rest by method name.
 * LvlMeterBalance_Evaluate fires first and wins, fails or just updates the look;
 * LvlMeterBalance_ReenableButtons comes later and is cancelled once the attempt has ended. After a
 * failure, LvlMeterBalance_Retry starts the reload of the scene. The use counts double as indexes
 * into the counter sprites.
 */
#include "Game/LvlMeterBalance.h"
#include "Game/GameImage.h"
#include "Game/ManagedArrayItem.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SceneLoader.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

namespace
{
const LevelLiteralRow kRows[] = {LVL_METER_BALANCE_LITERALS(LEVEL_LITERAL_ROW)};
const LevelLiteralTable& kTexts = g_LvlMeterBalanceLiterals;

// The values 0, 1 and 2 are added to the first literal of a group, so their order must match the
// high, middle, low order of the literal list.
enum Band
{
    kBandHigh,
    kBandMiddle,
    kBandLow,
};

// Strict bounds: 81 is still the middle band, 50 the low one.
Band BandOf(float meter)
{
    return meter > 81.0f ? kBandHigh : meter > 50.0f ? kBandMiddle : kBandLow;
}

int32_t Uses(ScriptingArray* sprites)
{
    return scripting_array_length32(Need(sprites));
}

VuruzEngine_Sprite* SpriteAt(ScriptingArray* sprites, int32_t index)
{
    return ArrayItem<VuruzEngine_Sprite*>(sprites, index);
}

void DisableButtons(Game_LvlMeterBalance* self)
{
    SetEnabled(Need(self->buttonA), false);
    SetEnabled(Need(self->buttonB), false);
    SetEnabled(Need(self->buttonC), false);
}

void SetLook(Game_LvlMeterBalance* self, size_t row)
{
    SpineSkinSwitch_SetSkinFor(Need(self->look), LiteralString(kTexts, row));
}

// The first use of B or C takes a fifth off; later ones subtract their loss.
float Lowered(float meter, int32_t usesBefore, int32_t loss)
{
    // With a meter of 90 and a loss of 20, the first use gives 72 and the second 52. Nothing holds
    // the result at zero: 10 becomes -10, which still counts as the low band.
    return usesBefore > 0 ? meter - static_cast<float>(loss) : meter * 0.8f;
}
} // namespace

LevelLiteralTable g_LvlMeterBalanceLiterals("LvlMeterBalance", kRows);

void LvlMeterBalance_ctor(Game_LvlMeterBalance* self)
{
    self->gain = 20;
    self->lossB = 20;
    self->lossC = 20;
}

// A type other than 0, 1 or 2 leaves the meter and the counts alone, yet still disables the
// buttons and starts all three timers.
void LvlMeterBalance_Act(Game_LvlMeterBalance* self, int32_t type)
{
    VuruzEngine_MonoBehaviour* own = &self->base.base;
    DisableButtons(self);
    RunAfter(own, kMeterEvaluateDelay, "Evaluate");
    // Taken before the meter changes, so the animation fits the value the action started from. A
    // first C at 90 plays the high band state and leaves 72, for which the later
    // LvlMeterBalance_Evaluate sets the middle look.
    const int32_t band = BandOf(self->meter);
    VuruzEngine_Animator* animator = Need(self->animator);
    if (type == 2)
    {
        Animator_Play(animator, LiteralString(kTexts, kMeterStateCHigh + band));
        self->meter = Lowered(self->meter, self->usesC, self->lossC);
        ++self->usesC;
    }
    else if (type == 1)
    {
        Animator_Play(animator, LiteralString(kTexts, kMeterStateBHigh + band));
        self->meter = Lowered(self->meter, self->usesB, self->lossB);
        ++self->usesB;
    }
    else if (type == 0)
    {
        Animator_Play(animator, LiteralString(kTexts, kMeterStateAHigh + band));
        self->meter += static_cast<float>(self->gain);
        ++self->usesA;
    }
    // Has to follow the count change, since the counts pick the sprites.
    LvlMeterBalance_UpdateCounters(self);
    RunAfter(own, kMeterButtonsDelay, "ReenableButtons");
    // B shares the raise sound with A; only C has its own.
    RunAfter(own, self->soundDelay, type == 2 ? "PlayDrainSound" : "PlayRaiseSound");
}

// Each count is the index of the sprite to show: with three sprites, counts 0 to 2 show one, and
// count 3 clears the counter of A or B. The length itself is not a valid index, hence the test
// before each SpriteAt.
void LvlMeterBalance_UpdateCounters(Game_LvlMeterBalance* self)
{
    const int32_t usesA = Uses(self->spritesA);
    SpriteRenderer_set_sprite(Need(self->counterA),
                              self->usesA == usesA ? nullptr : SpriteAt(self->spritesA, self->usesA));
    const int32_t usesB = Uses(self->spritesB);
    SpriteRenderer_set_sprite(Need(self->counterB),
                              self->usesB == usesB ? nullptr : SpriteAt(self->spritesB, self->usesB));
    // C's counter keeps its last sprite once every use is gone.
    if (self->usesC != Uses(self->spritesC))
        SpriteRenderer_set_sprite(Need(self->counterC), SpriteAt(self->spritesC, self->usesC));
}

// With three sprites, A and B still come back after their second use, but C only after its first.
// The tests are for inequality, so they rely on a disabled button to stop its count at the limit.
void LvlMeterBalance_ReenableButtons(Game_LvlMeterBalance* self)
{
    if (self->usesA != Uses(self->spritesA))
        SetEnabled(Need(self->buttonA), true);
    if (self->usesB != Uses(self->spritesB))
        SetEnabled(Need(self->buttonB), true);
    // C gives up one use early.
    if (self->usesC + 1 != Uses(self->spritesC))
        SetEnabled(Need(self->buttonC), true);
}

void LvlMeterBalance_Evaluate(Game_LvlMeterBalance* self)
{
    VuruzEngine_MonoBehaviour* own = &self->base.base;
    VuruzEngine_Animator* animator = Need(self->animator);
    Animator_SetFloat(animator, LiteralString(kTexts, kMeterParameter), self->meter);
    if (self->meter > 100.0f)
    {
        // From 90 with a gain of 20, an A reaches 110: as the eleventh it wins, as the tenth it
        // fails. A meter of exactly 100 does not get here and play goes on.
        if (self->usesA == kMeterWinningUses)
        {
            // Comes before the clear request, so the sweep cannot catch that request. It drops the
            // pending LvlMeterBalance_ReenableButtons, which is due about 0.43 seconds after this
            // check.
            MonoBehaviour_StopAllCoroutines(own);
            DisableButtons(self);
            LevelSceneController_ClearLevelAfter(&self->base, kMeterClearDelay);
            Animator_SetBool(animator, LiteralString(kTexts, kMeterWinParameter), true);
            return;
        }
        SetEnabled(Need(self->retryButton), true);
        MonoBehaviour_StopAllCoroutines(own);
        DisableButtons(self);
        SetLook(self, kMeterFailLook);
        Animator_Play(animator, LiteralString(kTexts, kMeterFailState));
        PlayLevelSound(kTexts, kMeterFailSound);
        return;
    }
    SetLook(self, kMeterHighLook + BandOf(self->meter));
}

// The leave effect starts at once and gets kMeterRetryDelay seconds before the scene is loaded
// again.
void LvlMeterBalance_Retry(Game_LvlMeterBalance* self)
{
    LevelManager_PlayLeave(Need(self->levelManager));
    RunDelayed(reinterpret_cast<ScriptingObject*>(self), "ReloadLevel", kMeterRetryDelay);
}

void LvlMeterBalance_ReloadLevel(Game_LvlMeterBalance*)
{
    SceneLoader_LoadSceneDelayed(SceneLoader_Require(), LiteralString(kTexts, kMeterReloadScene));
}

namespace
{
// Registered below under the string that LvlMeterBalance_Act schedules; renaming only one of the
// two breaks the link.
void PlayRaiseSound(Game_LvlMeterBalance*)
{
    PlayLevelSound(kTexts, kMeterRaiseSound);
}

void PlayDrainSound(Game_LvlMeterBalance*)
{
    PlayLevelSound(kTexts, kMeterDrainSound);
}
} // namespace

VO2ROD_CLASS_BEGIN(Game_LvlMeterBalance, VUZ_GAME_IMAGE, "", "LvlMeterBalance", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(levelManager, "LevelManager", field);
    VO2ROD_FIELD(look, "SpineSkinSwitch", field);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", field);
    VO2ROD_FIELD(meter, "System.Single", field);
    VO2ROD_FIELD(gain, "System.Int32", field);
    VO2ROD_FIELD(lossB, "System.Int32", field);
    VO2ROD_FIELD(lossC, "System.Int32", field);
    VO2ROD_FIELD(soundDelay, "System.Single", field);
    VO2ROD_FIELD(counterA, "VuruzEngine.SpriteRenderer", field);
    VO2ROD_FIELD(counterB, "VuruzEngine.SpriteRenderer", field);
    VO2ROD_FIELD(counterC, "VuruzEngine.SpriteRenderer", field);
    VO2ROD_FIELD(spritesA, "VuruzEngine.Sprite[]", field);
    VO2ROD_FIELD(spritesB, "VuruzEngine.Sprite[]", field);
    VO2ROD_FIELD(spritesC, "VuruzEngine.Sprite[]", field);
    VO2ROD_FIELD(buttonA, "VuruzEngine.Behaviour", field);
    VO2ROD_FIELD(buttonB, "VuruzEngine.Behaviour", field);
    VO2ROD_FIELD(buttonC, "VuruzEngine.Behaviour", field);
    VO2ROD_FIELD(retryButton, "VuruzEngine.Behaviour", field);
    VO2ROD_FIELD(usesA, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(usesB, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(usesC, "System.Int32", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", LvlMeterBalance_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("Act", LvlMeterBalance_Act, "System.Void", "System.Int32", api);
    VO2ROD_METHOD("UpdateCounters", LvlMeterBalance_UpdateCounters, "System.Void", "", api);
    VO2ROD_METHOD("ReenableButtons", LvlMeterBalance_ReenableButtons, "System.Void", "", api);
    VO2ROD_METHOD("Evaluate", LvlMeterBalance_Evaluate, "System.Void", "", api);
    VO2ROD_METHOD("Retry", LvlMeterBalance_Retry, "System.Void", "", api);
    VO2ROD_METHOD("ReloadLevel", LvlMeterBalance_ReloadLevel, "System.Void", "", api);
    VO2ROD_METHOD("PlayRaiseSound", PlayRaiseSound, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("PlayDrainSound", PlayDrainSound, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
