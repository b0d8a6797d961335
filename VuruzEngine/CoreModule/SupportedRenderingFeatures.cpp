#include "VuruzEngine/CoreModule/SupportedRenderingFeatures.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
typedef ManagedRenderingFeatures Self;

enum : int32_t
{
    kModeFlagIndirectOnly = 1,
    kModeFlagSubtractive = 2,
    kModeFlagShadowmask = 4,
    kModeIndirectOnly = 0,
    kModeSubtractive = 1,
    kModeShadowmask = 2,
    kBakeMixed = 1,
    kBakeBaked = 2,
};

VuruzEngine_Experimental_Rendering_SupportedRenderingFeatures_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_SupportedRenderingFeatures));
    return VO2ROD_STATICS(VuruzEngine_Experimental_Rendering_SupportedRenderingFeatures);
}

void SupportedRenderingFeatures_cctor()
{
    VO2ROD_STATICS(VuruzEngine_Experimental_Rendering_SupportedRenderingFeatures)->s_Active =
        SupportedRenderingFeatures_New();
}

bool AllBitsIn(int32_t bits, int32_t set)
{
    return (bits & set) == bits;
}
} // namespace

Self* SupportedRenderingFeatures_New()
{
    Self* self = vo2rod_collections::NewObject<Self>(VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_SupportedRenderingFeatures));
    SupportedRenderingFeatures_ctor(self);
    return self;
}

void SupportedRenderingFeatures_ctor(Self* self)
{
    self->reflectionProbeSupportFlags = 0;
    self->defaultMixedLightingModes = 0;
    self->supportedMixedLightingModes = kModeFlagIndirectOnly | kModeFlagSubtractive | kModeFlagShadowmask;
    self->lightmapBakeTypes = 7;
    self->lightmapsModes = 1;
    self->rendererSupportsLightProbeProxyVolumes = true;
    self->rendererSupportsMotionVectors = true;
    self->rendererSupportsReceiveShadows = true;
    self->rendererSupportsReflectionProbes = true;
    self->defaultReflectionProbeModes = 0;
}

Self* SupportedRenderingFeatures_get_active()
{
    VuruzEngine_Experimental_Rendering_SupportedRenderingFeatures_StaticFields* statics = Statics();
    if (statics->s_Active == nullptr)
        statics->s_Active = SupportedRenderingFeatures_New();
    return statics->s_Active;
}

void SupportedRenderingFeatures_set_active(Self* value)
{
    Statics()->s_Active = value;
}

int32_t SupportedRenderingFeatures_get_defaultMixedLightingModes(Self* self)
{
    return self->defaultMixedLightingModes;
}

void SupportedRenderingFeatures_set_defaultMixedLightingModes(Self* self, int32_t value)
{
    self->defaultMixedLightingModes = value;
}

int32_t SupportedRenderingFeatures_get_supportedMixedLightingModes(Self* self)
{
    return self->supportedMixedLightingModes;
}

void SupportedRenderingFeatures_set_supportedMixedLightingModes(Self* self, int32_t value)
{
    self->supportedMixedLightingModes = value;
}

int32_t SupportedRenderingFeatures_get_lightmapBakeTypes(Self* self)
{
    return self->lightmapBakeTypes;
}

void SupportedRenderingFeatures_set_lightmapBakeTypes(Self* self, int32_t value)
{
    self->lightmapBakeTypes = value;
}

int32_t SupportedRenderingFeatures_get_lightmapsModes(Self* self)
{
    return self->lightmapsModes;
}

void SupportedRenderingFeatures_set_lightmapsModes(Self* self, int32_t value)
{
    self->lightmapsModes = value;
}

bool SupportedRenderingFeatures_IsMixedLightingModeSupported(int32_t mode)
{
    bool isSupported = false;
    SupportedRenderingFeatures_IsMixedLightingModeSupportedByRef(mode, reinterpret_cast<intptr_t>(&isSupported));
    return isSupported;
}

bool SupportedRenderingFeatures_IsLightmapBakeTypeSupported(int32_t bakeType)
{
    bool isSupported = false;
    SupportedRenderingFeatures_IsLightmapBakeTypeSupportedByRef(bakeType, reinterpret_cast<intptr_t>(&isSupported));
    return isSupported;
}

void SupportedRenderingFeatures_FallbackMixedLightingModeByRef(intptr_t fallbackModePtr)
{
    int32_t* out = reinterpret_cast<int32_t*>(fallbackModePtr);
    Self* active = SupportedRenderingFeatures_get_active();
    const int32_t preferred = active->defaultMixedLightingModes;
    // A preferred default the pipeline also supports wins; otherwise the richest supported mode.
    if (preferred != 0 && AllBitsIn(preferred, active->supportedMixedLightingModes))
    {
        *out = preferred == kModeFlagShadowmask ? kModeShadowmask
                                                : (preferred == kModeFlagSubtractive ? kModeSubtractive : kModeIndirectOnly);
        return;
    }
    if (SupportedRenderingFeatures_IsMixedLightingModeSupported(kModeShadowmask))
        *out = kModeShadowmask;
    else if (SupportedRenderingFeatures_IsMixedLightingModeSupported(kModeSubtractive))
        *out = kModeSubtractive;
    else
        *out = kModeIndirectOnly;
}

void SupportedRenderingFeatures_IsMixedLightingModeSupportedByRef(int32_t mode, intptr_t isSupportedPtr)
{
    bool* out = reinterpret_cast<bool*>(isSupportedPtr);
    if (!SupportedRenderingFeatures_IsLightmapBakeTypeSupported(kBakeMixed))
    {
        *out = false;
        return;
    }
    const int32_t supported = SupportedRenderingFeatures_get_active()->supportedMixedLightingModes;
    switch (mode)
    {
    case kModeShadowmask:
        *out = (supported & kModeFlagShadowmask) != 0;
        break;
    case kModeSubtractive:
        *out = (supported & kModeFlagSubtractive) != 0;
        break;
    case kModeIndirectOnly:
        *out = (supported & kModeFlagIndirectOnly) != 0;
        break;
    default:
        *out = false;
        break;
    }
}

void SupportedRenderingFeatures_IsLightmapBakeTypeSupportedByRef(int32_t bakeType, intptr_t isSupportedPtr)
{
    bool* out = reinterpret_cast<bool*>(isSupportedPtr);
    Self* active = SupportedRenderingFeatures_get_active();
    // Mixed lighting bakes too, so it needs baking and at least one mixed mode.
    if (bakeType == kBakeMixed &&
        (!AllBitsIn(kBakeBaked, active->lightmapBakeTypes) || active->supportedMixedLightingModes == 0))
    {
        *out = false;
        return;
    }
    *out = AllBitsIn(bakeType, active->lightmapBakeTypes);
}

void SupportedRenderingFeatures_IsLightmapsModeSupportedByRef(int32_t mode, intptr_t isSupportedPtr)
{
    *reinterpret_cast<bool*>(isSupportedPtr) = AllBitsIn(mode, SupportedRenderingFeatures_get_active()->lightmapsModes);
}

#define BACKING_FIELD(member, type) \
    builder.Field("<" #member ">k__BackingField", type, static_cast<uint32_t>(offsetof(ThisStruct, member)), \
                  kFieldAttrPrivate)

VO2ROD_CLASS_BEGIN(VuruzEngine_Experimental_Rendering_SupportedRenderingFeatures, VUZ_CORE_MODULE_IMAGE,
                   "VuruzEngine.Experimental.Rendering", "SupportedRenderingFeatures", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    BACKING_FIELD(reflectionProbeSupportFlags, "System.Int32");
    BACKING_FIELD(defaultMixedLightingModes, "System.Int32");
    BACKING_FIELD(supportedMixedLightingModes, "System.Int32");
    BACKING_FIELD(lightmapBakeTypes, "System.Int32");
    BACKING_FIELD(lightmapsModes, "System.Int32");
    BACKING_FIELD(rendererSupportsLightProbeProxyVolumes, "System.Boolean");
    BACKING_FIELD(rendererSupportsMotionVectors, "System.Boolean");
    BACKING_FIELD(rendererSupportsReceiveShadows, "System.Boolean");
    BACKING_FIELD(rendererSupportsReflectionProbes, "System.Boolean");
    BACKING_FIELD(defaultReflectionProbeModes, "System.Int32");
    typedef VuruzEngine_Experimental_Rendering_SupportedRenderingFeatures_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, s_Active, "VuruzEngine.Experimental.Rendering.SupportedRenderingFeatures",
                        kFieldAttrPrivate | kFieldAttrStatic);
    builder.ClassConstructor(&SupportedRenderingFeatures_cctor);
    const uint32_t property = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t staticProperty = property | kMethodAttrStatic;
    VO2ROD_METHOD(".ctor", SupportedRenderingFeatures_ctor, "System.Void", "", property);
    VO2ROD_METHOD("get_active", SupportedRenderingFeatures_get_active,
                  "VuruzEngine.Experimental.Rendering.SupportedRenderingFeatures", "", staticProperty);
    VO2ROD_METHOD("set_active", SupportedRenderingFeatures_set_active, "System.Void",
                  "VuruzEngine.Experimental.Rendering.SupportedRenderingFeatures", staticProperty);
    VO2ROD_METHOD("get_defaultMixedLightingModes", SupportedRenderingFeatures_get_defaultMixedLightingModes,
                  "System.Int32", "", property);
    VO2ROD_METHOD("set_defaultMixedLightingModes", SupportedRenderingFeatures_set_defaultMixedLightingModes,
                  "System.Void", "System.Int32", property);
    VO2ROD_METHOD("get_supportedMixedLightingModes", SupportedRenderingFeatures_get_supportedMixedLightingModes,
                  "System.Int32", "", property);
    VO2ROD_METHOD("set_supportedMixedLightingModes", SupportedRenderingFeatures_set_supportedMixedLightingModes,
                  "System.Void", "System.Int32", property);
    VO2ROD_METHOD("get_lightmapBakeTypes", SupportedRenderingFeatures_get_lightmapBakeTypes, "System.Int32", "",
                  property);
    VO2ROD_METHOD("set_lightmapBakeTypes", SupportedRenderingFeatures_set_lightmapBakeTypes, "System.Void",
                  "System.Int32", property);
    VO2ROD_METHOD("get_lightmapsModes", SupportedRenderingFeatures_get_lightmapsModes, "System.Int32", "", property);
    VO2ROD_METHOD("set_lightmapsModes", SupportedRenderingFeatures_set_lightmapsModes, "System.Void", "System.Int32",
                  property);
    const uint32_t query = kMethodAttrStatic;
    VO2ROD_METHOD("IsMixedLightingModeSupported", SupportedRenderingFeatures_IsMixedLightingModeSupported,
                  "System.Boolean", "System.Int32", query | kMethodAttrPrivate);
    VO2ROD_METHOD("IsLightmapBakeTypeSupported", SupportedRenderingFeatures_IsLightmapBakeTypeSupported,
                  "System.Boolean", "System.Int32", query | kMethodAttrPrivate);
    VO2ROD_METHOD("FallbackMixedLightingModeByRef", SupportedRenderingFeatures_FallbackMixedLightingModeByRef,
                  "System.Void", "System.IntPtr", query | kMethodAttrPrivate);
    VO2ROD_METHOD("IsMixedLightingModeSupportedByRef", SupportedRenderingFeatures_IsMixedLightingModeSupportedByRef,
                  "System.Void", "System.Int32,System.IntPtr", query | kMethodAttrPrivate);
    VO2ROD_METHOD("IsLightmapBakeTypeSupportedByRef", SupportedRenderingFeatures_IsLightmapBakeTypeSupportedByRef,
                  "System.Void", "System.Int32,System.IntPtr", query | kMethodAttrPrivate);
    VO2ROD_METHOD("IsLightmapsModeSupportedByRef", SupportedRenderingFeatures_IsLightmapsModeSupportedByRef,
                  "System.Void", "System.Int32,System.IntPtr", query | kMethodAttrPrivate);
VO2ROD_CLASS_END()
