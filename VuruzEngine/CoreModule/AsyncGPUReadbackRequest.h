#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Rendering.AsyncGPUReadbackRequest: the manager's node and the version the request was
// made with; a completion delegate receives it by value.
struct VuruzEngine_Rendering_AsyncGPUReadbackRequest
{
    intptr_t m_Ptr;
    int32_t m_Version;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Rendering_AsyncGPUReadbackRequest);
