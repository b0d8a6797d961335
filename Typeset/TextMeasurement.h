#pragma once
#include "Typeset/Text.h"
#include "VuruzEngine/CoreModule/Bounds.h"
#include "VuruzEngine/CoreModule/Vector2.h"

class ClassBuilder;

// How large a text wants to be (the preferred pass: placement without vertices, records or meshes)
// and how large the last full layout drew it (from the text info). Main thread only.

// Cached until the component marks its layout dirty.
float TYP_Text_get_preferredWidth(Typeset_TYP_Text* self);
float TYP_Text_get_preferredHeight(Typeset_TYP_Text* self);
// At the largest size auto-sizing may use, in an unbounded box.
float TYP_Text_GetPreferredWidth(Typeset_TYP_Text* self);
// At the current width, auto-sizing when it is on.
float TYP_Text_GetPreferredHeight(Typeset_TYP_Text* self);
VuruzEngine_Vector2 TYP_Text_GetPreferredValues(Typeset_TYP_Text* self);
VuruzEngine_Vector2 TYP_Text_GetPreferredValues(Typeset_TYP_Text* self, float width, float height);
// The string goes into the object's own buffer and arrays; the next parse restores its input.
VuruzEngine_Vector2 TYP_Text_GetPreferredValues(Typeset_TYP_Text* self, ScriptingString* text);
VuruzEngine_Vector2 TYP_Text_GetPreferredValues(Typeset_TYP_Text* self, ScriptingString* text, float width,
                                                float height);
// The pass itself; widths and heights include the margins and are rounded up to hundredths.
VuruzEngine_Vector2 TYP_Text_CalculatePreferredValues(Typeset_TYP_Text* self, float fontSize,
                                                      VuruzEngine_Vector2 marginSize, bool ignoreTextAutoSizing);

// Bounds of the visible records; empty (size 0) when nothing is visible.
VuruzEngine_Bounds TYP_Text_GetTextBounds(Typeset_TYP_Text* self);
// With the flag, stops at the visibility limits and measures from each origin.
VuruzEngine_Bounds TYP_Text_GetTextBounds(Typeset_TYP_Text* self, bool onlyVisibleCharacters);
VuruzEngine_Vector2 TYP_Text_GetRenderedValues(Typeset_TYP_Text* self);
VuruzEngine_Vector2 TYP_Text_GetRenderedValues(Typeset_TYP_Text* self, bool onlyVisibleCharacters);
VuruzEngine_Bounds TYP_Text_get_textBounds(Typeset_TYP_Text* self);
VuruzEngine_Bounds TYP_Text_get_bounds(Typeset_TYP_Text* self);

// The members above in the text object's class record.
void DescribeTextMeasurementMembers(ClassBuilder& builder);
