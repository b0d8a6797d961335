#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct VuruzEngine_Texture;

// VuruzEngine.Rendering.RenderTargetIdentifier: what a command buffer renders into, passed to the
// engine by reference in this layout.
struct VuruzEngine_Rendering_RenderTargetIdentifier
{
    int32_t m_Type;       // 0 none, -1 texture, -2 render texture
    int32_t m_NameID;     // -1 when made from a texture
    int32_t m_InstanceID; // 0 when none
    intptr_t m_BufferPointer;
    int32_t m_MipLevel;
    int32_t m_CubeFace; // -1 all faces
    int32_t m_DepthSlice;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Rendering_RenderTargetIdentifier);

// A null or destroyed texture gives type 0 and instance id 0.
void RenderTargetIdentifier_ctor(VuruzEngine_Rendering_RenderTargetIdentifier* self, VuruzEngine_Texture* tex);
bool RenderTargetIdentifier_Equals(VuruzEngine_Rendering_RenderTargetIdentifier* self,
                                   VuruzEngine_Rendering_RenderTargetIdentifier rhs);
// Only a boxed identifier can be equal.
bool RenderTargetIdentifier_Equals(VuruzEngine_Rendering_RenderTargetIdentifier* self, ScriptingObject* obj);
// type x 529 + name x 23 + instance, wrapping.
int32_t RenderTargetIdentifier_GetHashCode(VuruzEngine_Rendering_RenderTargetIdentifier* self);
ScriptingString* RenderTargetIdentifier_ToString(VuruzEngine_Rendering_RenderTargetIdentifier* self);
