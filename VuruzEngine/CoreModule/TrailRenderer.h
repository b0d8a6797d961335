#pragma once
#include "VuruzEngine/CoreModule/Renderer.h"

// VuruzEngine.TrailRenderer: the trail's time and the widths at its two ends (the width curve's
// first and last keys times the multiplier).
struct VuruzEngine_TrailRenderer
{
    VuruzEngine_Renderer base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_TrailRenderer);

float TrailRenderer_get_time(VuruzEngine_TrailRenderer* self);
void TrailRenderer_set_time(VuruzEngine_TrailRenderer* self, float value);
float TrailRenderer_get_startWidth(VuruzEngine_TrailRenderer* self);
void TrailRenderer_set_startWidth(VuruzEngine_TrailRenderer* self, float value);
float TrailRenderer_get_endWidth(VuruzEngine_TrailRenderer* self);
// A curve of one key gets a second one at time 1.
void TrailRenderer_set_endWidth(VuruzEngine_TrailRenderer* self, float value);
