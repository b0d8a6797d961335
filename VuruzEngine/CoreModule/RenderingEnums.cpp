#include "VuruzEngine/CoreModule/RenderingEnums.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

#define RENDERING_ENUM(S, ns, name)                                                       \
    VO2ROD_ENUM_BEGIN(S, VUZ_CORE_MODULE_IMAGE, ns, name, kTypeAttrPublic)                \
        builder.EnumUnderlyingType("System.Int32");                                       \
        VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);                          \
    VO2ROD_CLASS_END()

RENDERING_ENUM(VuruzEngine_Rendering_ShadowCastingMode, "VuruzEngine.Rendering", "ShadowCastingMode")
RENDERING_ENUM(VuruzEngine_MotionVectorGenerationMode, "VuruzEngine", "MotionVectorGenerationMode")
RENDERING_ENUM(VuruzEngine_Rendering_LightProbeUsage, "VuruzEngine.Rendering", "LightProbeUsage")
RENDERING_ENUM(VuruzEngine_Rendering_ReflectionProbeUsage, "VuruzEngine.Rendering", "ReflectionProbeUsage")
RENDERING_ENUM(VuruzEngine_Rendering_RenderBufferLoadAction, "VuruzEngine.Rendering", "RenderBufferLoadAction")
RENDERING_ENUM(VuruzEngine_Rendering_RenderBufferStoreAction, "VuruzEngine.Rendering", "RenderBufferStoreAction")
RENDERING_ENUM(VuruzEngine_Rendering_BuiltinRenderTextureType, "VuruzEngine.Rendering", "BuiltinRenderTextureType")
RENDERING_ENUM(VuruzEngine_ColorSpace, "VuruzEngine", "ColorSpace")
RENDERING_ENUM(VuruzEngine_ReflectionProbeEvent, "VuruzEngine", "ReflectionProbeEvent")
