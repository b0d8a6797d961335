#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Experimental.Rendering.SupportedRenderingFeatures: the lighting features the active
// pipeline supports. The engine asks through the by-reference entries, which write to its memory.
// Mode flags: 1 indirect only, 2 subtractive, 4 shadowmask; mode values: 0, 1, 2 in the same order.
// Bake-type flags: 1 mixed, 2 baked, 4 real-time.
struct VuruzEngine_Experimental_Rendering_SupportedRenderingFeatures
{
    ScriptingObject header;
    int32_t reflectionProbeSupportFlags;
    int32_t defaultMixedLightingModes;
    int32_t supportedMixedLightingModes;
    int32_t lightmapBakeTypes;
    int32_t lightmapsModes;
    bool rendererSupportsLightProbeProxyVolumes;
    bool rendererSupportsMotionVectors;
    bool rendererSupportsReceiveShadows;
    bool rendererSupportsReflectionProbes;
    int32_t defaultReflectionProbeModes;
};
struct VuruzEngine_Experimental_Rendering_SupportedRenderingFeatures_StaticFields
{
    VuruzEngine_Experimental_Rendering_SupportedRenderingFeatures* s_Active;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_SupportedRenderingFeatures);
typedef VuruzEngine_Experimental_Rendering_SupportedRenderingFeatures ManagedRenderingFeatures;

ManagedRenderingFeatures* SupportedRenderingFeatures_New();
void SupportedRenderingFeatures_ctor(ManagedRenderingFeatures* self);
// Never null: an unset active instance is replaced by defaults on read.
ManagedRenderingFeatures* SupportedRenderingFeatures_get_active();
void SupportedRenderingFeatures_set_active(ManagedRenderingFeatures* value);
int32_t SupportedRenderingFeatures_get_defaultMixedLightingModes(ManagedRenderingFeatures* self);
void SupportedRenderingFeatures_set_defaultMixedLightingModes(ManagedRenderingFeatures* self, int32_t value);
int32_t SupportedRenderingFeatures_get_supportedMixedLightingModes(ManagedRenderingFeatures* self);
void SupportedRenderingFeatures_set_supportedMixedLightingModes(ManagedRenderingFeatures* self, int32_t value);
int32_t SupportedRenderingFeatures_get_lightmapBakeTypes(ManagedRenderingFeatures* self);
void SupportedRenderingFeatures_set_lightmapBakeTypes(ManagedRenderingFeatures* self, int32_t value);
int32_t SupportedRenderingFeatures_get_lightmapsModes(ManagedRenderingFeatures* self);
void SupportedRenderingFeatures_set_lightmapsModes(ManagedRenderingFeatures* self, int32_t value);
bool SupportedRenderingFeatures_IsMixedLightingModeSupported(int32_t mode);
bool SupportedRenderingFeatures_IsLightmapBakeTypeSupported(int32_t bakeType);
// Engine entries over the active instance.
void SupportedRenderingFeatures_FallbackMixedLightingModeByRef(intptr_t fallbackModePtr);
void SupportedRenderingFeatures_IsMixedLightingModeSupportedByRef(int32_t mode, intptr_t isSupportedPtr);
void SupportedRenderingFeatures_IsLightmapBakeTypeSupportedByRef(int32_t bakeType, intptr_t isSupportedPtr);
void SupportedRenderingFeatures_IsLightmapsModeSupportedByRef(int32_t mode, intptr_t isSupportedPtr);
