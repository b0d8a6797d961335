#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Experimental.Rendering.ScriptableRenderContext: the engine's render-loop handle for the
// one call that renders a frame's cameras.
struct VuruzEngine_Experimental_Rendering_ScriptableRenderContext
{
    intptr_t m_Ptr;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_ScriptableRenderContext);

void ScriptableRenderContext_ctor(VuruzEngine_Experimental_Rendering_ScriptableRenderContext* self, intptr_t ptr);
