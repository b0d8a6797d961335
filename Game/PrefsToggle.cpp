/*
 * Recognises a secret input sequence and flips a stored flag with it. Input advances two counters,
 * repeats within an element and step within the sequence, while Update drops the progress when the
 * player pauses too long. The flag lives only in the player preferences, and Set writes it and
 * shows or hides the target to match; Start repeats the showing for the value left by an earlier
 * run.
 */
#include "Game/PrefsToggle.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/PlayerPrefs.h"
#include "VuruzEngine/CoreModule/Time.h"

const char* const kPrefsToggleKey = "HiddenSwitch";

namespace
{
void Reset(PrefsToggle* self)
{
    self->active = false;
    self->timer = 0.0f;
    self->repeats = 0;
    self->step = 0;
}

int32_t SequenceLength(PrefsToggle* self)
{
    // A missing array counts as empty, so Input never reads an element from it.
    return self->sequence != nullptr ? static_cast<int32_t>(scripting_array_length(self->sequence)) : 0;
}

void ShowTarget(PrefsToggle* self, bool on)
{
    // The engine's conversion is false for a null or destroyed object, so the flag can be stored
    // and flipped without a target.
    if (!EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(self->target)))
        return;
    GameObject_SetActive(reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(self->target)), on);
}
} // namespace

bool PrefsToggle_IsOn()
{
    return PlayerPrefs_GetInt(scripting_string_new(kPrefsToggleKey), 0) == 1;
}

void PrefsToggle_Set(PrefsToggle* self, bool on)
{
    PlayerPrefs_SetInt(scripting_string_new(kPrefsToggleKey), on ? 1 : 0);
    ShowTarget(self, on);
}

void PrefsToggle_Start(PrefsToggle* self)
{
    ShowTarget(self, PrefsToggle_IsOn());
}

void PrefsToggle_Toggle(PrefsToggle* self)
{
    PrefsToggle_Set(self, !PrefsToggle_IsOn());
    // Also puts step back to 0 after a completed sequence, so the next input is compared with the
    // first element again.
    Reset(self);
}

// An empty sequence can never be matched, so every input resets.
void PrefsToggle_Input(PrefsToggle* self, int32_t value)
{
    // The bounds test must come first, as it keeps the element read inside the array. A wrong
    // value is not tried as a new beginning: with the sequence 1, 2, a fourth 1 clears everything
    // and three more are needed.
    if (self->step >= SequenceLength(self) ||
        value != *static_cast<int32_t*>(scripting_array_element_address(self->sequence, sizeof(int32_t),
                                                                        static_cast<uintptr_t>(self->step))))
    {
        Reset(self);
        return;
    }
    self->active = true;
    // Each right input restarts the clock, so the limit applies to the gap between two inputs and
    // not to the whole sequence.
    self->timer = 0.0f;
    if (++self->repeats < kPrefsToggleRepeats)
        return;
    // For the sequence 2, 1 the inputs 2, 2, 2 move step to 1 and 1, 1, 1 move it to 2, the
    // length, so the sixth input flips the flag.
    self->repeats = 0;
    if (++self->step == SequenceLength(self))
        PrefsToggle_Toggle(self);
}

void PrefsToggle_Update(PrefsToggle* self)
{
    if (!self->active)
        return;
    // Counts game time, so the allowed pause stretches when the time scale is lowered.
    self->timer += Time_get_deltaTime();
    if (self->timer > kPrefsTogglePauseSeconds)
        Reset(self);
}

VO2ROD_CLASS_BEGIN(PrefsToggle, VUZ_GAME_IMAGE, "", "PrefsToggle", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(target, "VuruzEngine.Component", kFieldAttrPublic);
    VO2ROD_FIELD(sequence, "System.Int32[]", kFieldAttrPublic);
    VO2ROD_FIELD(step, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(active, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(timer, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(repeats, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", PrefsToggle_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", PrefsToggle_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Input", PrefsToggle_Input, "System.Void", "System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("Toggle", PrefsToggle_Toggle, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Set", PrefsToggle_Set, "System.Void", "System.Boolean", kMethodAttrPublic);
    VO2ROD_METHOD("IsOn", PrefsToggle_IsOn, "System.Boolean", "", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
