#pragma once
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Renderer.h"

// VuruzEngine.LineRenderer: the colours go into the ends of the engine's gradient; there are no getters.
struct VuruzEngine_LineRenderer
{
    VuruzEngine_Renderer base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_LineRenderer);

void LineRenderer_set_startColor(VuruzEngine_LineRenderer* self, VuruzEngine_Color value);
void LineRenderer_set_endColor(VuruzEngine_LineRenderer* self, VuruzEngine_Color value);
// The start first: setting the end may add the gradient's second key.
void LineRenderer_SetColors(VuruzEngine_LineRenderer* self, VuruzEngine_Color start, VuruzEngine_Color end);
