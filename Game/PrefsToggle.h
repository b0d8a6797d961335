#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// PrefsToggle: a hidden switch behind a tap sequence. Several controls feed Input, each with its own
// value; every element of the sequence must come three times in a row, with no pause over half a
// second, and the whole sequence flips a preference flag that shows or hides the target's object.
struct PrefsToggle
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Component* target;
    ScriptingArray* sequence; // System.Int32[]
    int32_t step;
    bool active;
    float timer;
    int32_t repeats;
};
VO2ROD_DECLARE_CLASS(PrefsToggle);

extern const char* const kPrefsToggleKey;
constexpr int32_t kPrefsToggleRepeats = 3;
constexpr float kPrefsTogglePauseSeconds = 0.5f;

void PrefsToggle_Start(PrefsToggle* self);
void PrefsToggle_Update(PrefsToggle* self);
void PrefsToggle_Input(PrefsToggle* self, int32_t value);
void PrefsToggle_Toggle(PrefsToggle* self);
// Stores the flag without a flush.
void PrefsToggle_Set(PrefsToggle* self, bool on);
bool PrefsToggle_IsOn();
