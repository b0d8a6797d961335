#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/IntRange.h"

// VuruzEngine.TouchScreenKeyboard: opens and drives the on-screen keyboard. The object owns one
// engine keyboard from construction until Destroy; the visible state lives in the engine only.
struct VuruzEngine_TouchScreenKeyboard
{
    ScriptingObject header;
    intptr_t m_Ptr;
    bool m_SelectionReadable;
    bool m_SelectionWritable;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_TouchScreenKeyboard);

// A negative keyboard type fails its conversion to an unsigned value (OverflowException) before
// anything is created.
void TouchScreenKeyboard_ctor(VuruzEngine_TouchScreenKeyboard* self, ScriptingString* text, int32_t keyboardType,
                              bool autocorrection, bool multiline, bool secure, bool alert,
                              ScriptingString* textPlaceholder, int32_t characterLimit);
VuruzEngine_TouchScreenKeyboard* TouchScreenKeyboard_Open(ScriptingString* text, int32_t keyboardType,
                                                          bool autocorrection, bool multiline, bool secure, bool alert,
                                                          ScriptingString* textPlaceholder, int32_t characterLimit);
// Alert false, an empty placeholder and no character limit.
VuruzEngine_TouchScreenKeyboard* TouchScreenKeyboard_Open(ScriptingString* text, int32_t keyboardType,
                                                          bool autocorrection, bool multiline, bool secure);
// And secure false.
VuruzEngine_TouchScreenKeyboard* TouchScreenKeyboard_Open(ScriptingString* text, int32_t keyboardType,
                                                          bool autocorrection, bool multiline);
// Releases the engine keyboard once; a second call, or the finaliser after it, releases nothing.
void TouchScreenKeyboard_Destroy(VuruzEngine_TouchScreenKeyboard* self);
void TouchScreenKeyboard_Finalize(VuruzEngine_TouchScreenKeyboard* self);

ScriptingString* TouchScreenKeyboard_get_text(VuruzEngine_TouchScreenKeyboard* self);
void TouchScreenKeyboard_set_text(VuruzEngine_TouchScreenKeyboard* self, ScriptingString* value);
void TouchScreenKeyboard_set_hideInput(bool value);
// The on-screen keyboard exists on the handheld platforms (codes 8, 11, 31 and 32) only.
bool TouchScreenKeyboard_get_isSupported();
bool TouchScreenKeyboard_get_active(VuruzEngine_TouchScreenKeyboard* self);
void TouchScreenKeyboard_set_active(VuruzEngine_TouchScreenKeyboard* self, bool value);
int32_t TouchScreenKeyboard_get_status(VuruzEngine_TouchScreenKeyboard* self);
void TouchScreenKeyboard_set_characterLimit(VuruzEngine_TouchScreenKeyboard* self, int32_t value);
bool TouchScreenKeyboard_get_selectionReadable(VuruzEngine_TouchScreenKeyboard* self);
bool TouchScreenKeyboard_get_selectionWritable(VuruzEngine_TouchScreenKeyboard* self);
IntRange TouchScreenKeyboard_get_selectionRange(VuruzEngine_TouchScreenKeyboard* self);
// ArgumentOutOfRangeException, with nothing sent, for a negative start or length or a range past
// the end of the current text.
void TouchScreenKeyboard_set_selectionRange(VuruzEngine_TouchScreenKeyboard* self, IntRange range);
