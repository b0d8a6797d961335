/*
 * Interns tag names in one table that maps each spelling, ignoring ASCII case, to a small integer,
 * so that passes and subshaders can compare tags as numbers. Start-up creates the table and fills
 * the global ids; later look-ups add unknown names on demand. A read-write spin lock guards
 * look-up and insertion, and entries stay until clean-up frees the whole table. Pass types are
 * found by matching a tag value's id against the ids of the pass type names.
 */
#include "Runtime/Shaders/ShaderTags.h"
#include <cstring>
#include <map>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

ShaderTagID kLightModeTagID = 0;
ShaderTagID kShadowCasterTagID = 0;
ShaderTagID kShadowCollectorTagID = 0;
ShaderTagID kVertexTagID = 0;
ShaderTagID kVertexLMTagID = 0;
ShaderTagID kVertexLMRGBMTagID = 0;
ShaderTagID kTrueTagID = 0;
ShaderTagID kQueueTagID = 0;
ShaderTagID kRequireOptionsTagID = 0;
ShaderTagID kForceNoShadowCastingTagID = 0;
ShaderTagID kIgnoreProjectorTagID = 0;
ShaderTagID kShadowSupportTagID = 0;
ShaderTagID kPassFlagsTagID = 0;
ShaderTagID kRenderTypeTagID = 0;
ShaderTagID kDisableBatchingTagID = 0;
ShaderTagID kLodFadingTagID = 0;
ShaderTagID kRenderPipelineTagID = 0;
ShaderTagID kPassTypeTagIDs[kShaderPassTypeCount] = {};

namespace
{
// Must stay in the order of ShaderPassType, because GetPassTypeFromTags casts the index to the
// enum.
const char* const kPassTypeNames[kShaderPassTypeCount] = {
    "ALWAYS",       "VERTEX",          "VERTEXLM", "VERTEXLMRGBM", "FORWARDBASE",
    "FORWARDADD",   "PREPASSBASE",     "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR",
    "DEFERRED",     "META",            "MOTIONVECTORS", "NEVEREXECUTED", "SRPDEFAULTUNLIT"};

// Orders C strings by content with only A to Z folded, so "Vertex" and "VERTEX" are the same key.
// Bytes compare as unsigned, independent of the signedness of char.
struct CaseInsensitiveLess
{
    bool operator()(const char* a, const char* b) const
    {
        for (;; ++a, ++b)
        {
            unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
            if (ca >= 'A' && ca <= 'Z')
                ca = static_cast<unsigned char>(ca + 32);
            if (cb >= 'A' && cb <= 'Z')
                cb = static_cast<unsigned char>(cb + 32);
            if (ca != cb)
                return ca < cb;
            // Both strings ended together: equal keys must not be less than each other, or the
            // map's ordering would break.
            if (ca == 0)
                return false;
        }
    }
};

// The keys are pointers, so the characters must outlive their entries; ShaderTagNameToID therefore
// inserts its own heap copies.
typedef std::map<const char*, ShaderTagID, CaseInsensitiveLess> TagMap;
TagMap* s_Tags = nullptr;
ReadWriteSpinLock s_TagLock;

StaticInitRegistration s_Registration(&ShaderStartup::StaticInitialize, &ShaderStartup::StaticCleanup, -1);
} // namespace

// Tries a shared look-up first and takes the write lock only for a name it did not find. Null,
// empty names and calls without a table give 0.
ShaderTagID ShaderTagNameToID(const char* name)
{
    if (name == nullptr || name[0] == 0 || s_Tags == nullptr)
        return 0;
    s_TagLock.ReadLock();
    TagMap::const_iterator found = s_Tags->find(name);
    if (found != s_Tags->end())
    {
        const ShaderTagID id = found->second;
        s_TagLock.ReadUnlock();
        return id;
    }
    s_TagLock.ReadUnlock();

    const size_t length = std::strlen(name) + 1;
    // Allocated before the write lock is taken, which keeps the spin lock's hold time short.
    char* copy = static_cast<char*>(VZ_MALLOC_ALIGNED(kMemShader, length, 16));
    std::memcpy(copy, name, length);
    s_TagLock.WriteLock();
    // Another thread may have added the name between the two locks; its id then wins and the copy
    // is freed.
    found = s_Tags->find(name);
    if (found != s_Tags->end())
    {
        const ShaderTagID id = found->second;
        s_TagLock.WriteUnlock();
        VZ_FREE(kMemShader, copy);
        return id;
    }
    // The next id is the entry count. This stays unique because entries are never removed singly:
    // with 18 entries, ids 0 to 17 are taken and the new name gets 18.
    const ShaderTagID id = static_cast<ShaderTagID>(s_Tags->size());
    s_Tags->emplace(copy, id);
    s_TagLock.WriteUnlock();
    return id;
}

ShaderTagID ShaderTagNameToID(const core::string& name)
{
    return ShaderTagNameToID(name.c_str());
}

core::string ShaderTagIDToName(ShaderTagID id)
{
    if (id == 0)
        return core::string();
    if (s_Tags != nullptr)
    {
        s_TagLock.ReadLock();
        // The map is sorted by name, so finding an id is a linear scan.
        for (const auto& entry : *s_Tags)
        {
            if (entry.second == id)
            {
                core::string name(entry.first);
                s_TagLock.ReadUnlock();
                return name;
            }
        }
        s_TagLock.ReadUnlock();
    }
    return core::string("<unknown tag>");
}

ShaderPassType GetPassTypeFromTags(const ShaderTagMap& tags, ShaderPassType defaultType)
{
    const ShaderTagMap::const_iterator found = tags.find(kLightModeTagID);
    if (found == tags.end())
        return defaultType;
    for (int i = 0; i < kShaderPassTypeCount; ++i)
        if (kPassTypeTagIDs[i] == found->second)
            return static_cast<ShaderPassType>(i);
    return kPassNeverExecuted;
}

namespace ShaderStartup
{
void StaticInitialize(void*)
{
    if (s_Tags != nullptr)
        return;
    ShaderKeywordRegistry::Initialize();
    s_Tags = VZ_NEW(TagMap, kMemShader)();
    // Takes id 0 in the still empty table, so no real tag can share the value that stands for an
    // empty name.
    ShaderTagNameToID("<invalid>");
    ShaderTagID* const constants[] = {&kLightModeTagID,       &kShadowCasterTagID,      &kShadowCollectorTagID,
                                      &kVertexTagID,          &kVertexLMTagID,          &kVertexLMRGBMTagID,
                                      &kTrueTagID,            &kQueueTagID,             &kRequireOptionsTagID,
                                      &kForceNoShadowCastingTagID, &kIgnoreProjectorTagID, &kShadowSupportTagID,
                                      &kPassFlagsTagID,       &kRenderTypeTagID,        &kDisableBatchingTagID,
                                      &kLodFadingTagID,       &kRenderPipelineTagID};
    const char* const names[] = {"LIGHTMODE",      "SHADOWCASTER",         "SHADOWCOLLECTOR", "Vertex",
                                 "VertexLM",       "VertexLMRGBM",         "true",            "QUEUE",
                                 "REQUIREOPTIONS", "FORCENOSHADOWCASTING", "IGNOREPROJECTOR", "SHADOWSUPPORT",
                                 "PASSFLAGS",      "RenderType",           "DisableBatching", "LodFading",
                                 "RenderPipeline"};
    static_assert(sizeof(constants) / sizeof(constants[0]) == sizeof(names) / sizeof(names[0]), "one id per name");
    for (size_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i)
        *constants[i] = ShaderTagNameToID(names[i]);
    // Names already registered above keep their id: "VERTEX" finds "Vertex" and gets 4, while
    // "ALWAYS" is new and gets 18.
    for (int i = 0; i < kShaderPassTypeCount; ++i)
        kPassTypeTagIDs[i] = ShaderTagNameToID(kPassTypeNames[i]);
}

void StaticCleanup(void*)
{
    if (s_Tags == nullptr)
        return;
    // The map does not own its key strings, so they are freed here, before the map that holds the
    // pointers goes.
    for (const auto& entry : *s_Tags)
        VZ_FREE(kMemShader, const_cast<char*>(entry.first));
    VZ_DELETE(s_Tags, kMemShader);
    s_Tags = nullptr;
    ShaderKeywordRegistry::Cleanup();
}
} // namespace ShaderStartup
