#pragma once
#include <cstdint>
#include <map>
#include "Runtime/Utilities/CoreString.h"

// Tag names and tag values of subshaders and passes share one id space; id 0 is the empty name.
typedef int32_t ShaderTagID;
typedef std::map<ShaderTagID, ShaderTagID> ShaderTagMap;

enum ShaderPassType : int32_t
{
    kPassAlways = 0,
    kPassVertex,
    kPassVertexLM,
    kPassVertexLMRGBM,
    kPassForwardBase,
    kPassForwardAdd,
    kPassPrepassBase,
    kPassPrepassFinal,
    kPassShadowCaster,
    kPassShadowCollector,
    kPassDeferred,
    kPassMeta,
    kPassMotionVectors,
    kPassNeverExecuted,
    kPassSRPDefaultUnlit,
    kShaderPassTypeCount
};

// Case-insensitive; registers new names (ids in order of first registration). Any thread.
ShaderTagID ShaderTagNameToID(const core::string& name);
ShaderTagID ShaderTagNameToID(const char* name);
// The first registered spelling; "" for 0, "<unknown tag>" for ids never given.
core::string ShaderTagIDToName(ShaderTagID id);

// The pass type named by the map's "LIGHTMODE" value: the default without one, kPassNeverExecuted
// for a value that names no pass type.
ShaderPassType GetPassTypeFromTags(const ShaderTagMap& tags, ShaderPassType defaultType);

// Ids of the built-in tags; all 0 until the shader start-up hook ran.
extern ShaderTagID kLightModeTagID;
extern ShaderTagID kShadowCasterTagID;
extern ShaderTagID kShadowCollectorTagID;
extern ShaderTagID kVertexTagID;
extern ShaderTagID kVertexLMTagID;
extern ShaderTagID kVertexLMRGBMTagID;
extern ShaderTagID kTrueTagID;
extern ShaderTagID kQueueTagID;
extern ShaderTagID kRequireOptionsTagID;
extern ShaderTagID kForceNoShadowCastingTagID;
extern ShaderTagID kIgnoreProjectorTagID;
extern ShaderTagID kShadowSupportTagID;
extern ShaderTagID kPassFlagsTagID;
extern ShaderTagID kRenderTypeTagID;
extern ShaderTagID kDisableBatchingTagID;
extern ShaderTagID kLodFadingTagID;
extern ShaderTagID kRenderPipelineTagID;
extern ShaderTagID kPassTypeTagIDs[kShaderPassTypeCount];

// The shader start-up hook (order -1): keyword registry, then the tag table with its built-in tags.
namespace ShaderStartup
{
void StaticInitialize(void* userData = nullptr);
void StaticCleanup(void* userData = nullptr);
} // namespace ShaderStartup
