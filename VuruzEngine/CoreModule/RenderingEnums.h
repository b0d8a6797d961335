#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// The small rendering enumerations that the renderer, command-buffer and quality-settings API pass
// through unchanged; their values are the engine's.
struct VuruzEngine_Rendering_ShadowCastingMode
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Rendering_ShadowCastingMode);

struct VuruzEngine_MotionVectorGenerationMode
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_MotionVectorGenerationMode);

struct VuruzEngine_Rendering_LightProbeUsage
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Rendering_LightProbeUsage);

struct VuruzEngine_Rendering_ReflectionProbeUsage
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Rendering_ReflectionProbeUsage);

// 0 load.
struct VuruzEngine_Rendering_RenderBufferLoadAction
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Rendering_RenderBufferLoadAction);

// 0 store.
struct VuruzEngine_Rendering_RenderBufferStoreAction
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Rendering_RenderBufferStoreAction);

// The type code of a render-target identifier: 0 none, -1 a texture, -2 a render texture.
struct VuruzEngine_Rendering_BuiltinRenderTextureType
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Rendering_BuiltinRenderTextureType);

// 0 gamma, 1 linear.
struct VuruzEngine_ColorSpace
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ColorSpace);

// What happened to a reflection probe; only the engine gives the values meaning.
struct VuruzEngine_ReflectionProbeEvent
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ReflectionProbeEvent);
