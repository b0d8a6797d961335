#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Rect.h"

// VuruzEngine.RectOffset: the managed handle of four engine-held integer margins. Without a source
// style it owns the engine object and its finaliser frees it; with one, the style owns it and this
// wrapper never frees it.
struct VuruzEngine_RectOffset
{
    ScriptingObject header;
    intptr_t nativePtr;
    ScriptingObject* sourceStyle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RectOffset);

void RectOffset_ctor(VuruzEngine_RectOffset* self);
void RectOffset_ctor(VuruzEngine_RectOffset* self, int32_t left, int32_t right, int32_t top, int32_t bottom);
// Wraps an engine object that sourceStyle owns; nothing is created.
void RectOffset_ctor(VuruzEngine_RectOffset* self, ScriptingObject* sourceStyle, intptr_t source);
// Frees an owned engine object once and clears the handle; a borrowed one is only let go of, and a
// cleared handle is left alone.
void RectOffset_Destroy(VuruzEngine_RectOffset* self);
// Frees only what the wrapper owns.
void RectOffset_Finalize(VuruzEngine_RectOffset* self);

int32_t RectOffset_get_left(VuruzEngine_RectOffset* self);
void RectOffset_set_left(VuruzEngine_RectOffset* self, int32_t value);
int32_t RectOffset_get_right(VuruzEngine_RectOffset* self);
void RectOffset_set_right(VuruzEngine_RectOffset* self, int32_t value);
int32_t RectOffset_get_top(VuruzEngine_RectOffset* self);
void RectOffset_set_top(VuruzEngine_RectOffset* self, int32_t value);
int32_t RectOffset_get_bottom(VuruzEngine_RectOffset* self);
void RectOffset_set_bottom(VuruzEngine_RectOffset* self, int32_t value);
// left + right and top + bottom, as the engine adds them.
int32_t RectOffset_get_horizontal(VuruzEngine_RectOffset* self);
int32_t RectOffset_get_vertical(VuruzEngine_RectOffset* self);
// The rectangle shrunk by the margins.
VuruzEngine_Rect RectOffset_Remove(VuruzEngine_RectOffset* self, VuruzEngine_Rect rect);
ScriptingString* RectOffset_ToString(VuruzEngine_RectOffset* self);
