#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.GL: the flat projection of immediate drawing.
struct VuruzEngine_GL
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GL);

// Projection 0..1 in x and y (near -1, far 100), identity view.
void GL_LoadOrtho();
