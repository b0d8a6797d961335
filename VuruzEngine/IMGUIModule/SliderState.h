#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.SliderState: the drag state of one slider, kept per control id by the state-object store.
struct VuruzEngine_SliderState
{
    ScriptingObject header;
    float dragStartPos;
    float dragStartValue;
    bool isDragging;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SliderState);
