/*
 * Keeps one process-wide table that gives shader keywords a fixed index and a type. Initialize
 * must come first, as the lookups use the table without checking that it exists. Indices are
 * handed out in order of registration and single entries are never removed, so the table's size is
 * also the next free index. A reader-writer lock guards the entries, and GetOrCreate takes the
 * writer side only to add or promote a keyword.
 */
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include <algorithm>
#include <cstring>
#include <map>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// The keys are pointers, which the map would otherwise order by address. Comparing the text lets a
// caller's own string find the stored copy; case matters.
struct ByteLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
struct KeywordEntry
{
    int index;
    int32_t type;
};
typedef std::map<const char*, KeywordEntry, ByteLess> KeywordMap;

KeywordMap* s_Keywords = nullptr;
// The start-up hook that creates the registry lives with the tag table; referring to it links it in
// wherever keywords are used.
__attribute__((used)) void (*const s_StartupHook)(void*) = &ShaderStartup::StaticInitialize;
// Initialize and Cleanup change the table pointer without this lock, so they must not overlap with
// other calls.
ReadWriteSpinLock s_KeywordLock;

struct BuiltinKeyword
{
    const char* name;
    int32_t type;
};
// The position here becomes the index: SPOT gets 0, EDITOR_VISUALIZATION 32 and the first keyword
// after these 33. Reordering the rows changes the indices.
const BuiltinKeyword kBuiltinKeywords[] = {
    {"SPOT", 2},
    {"DIRECTIONAL", 2},
    {"DIRECTIONAL_COOKIE", 2},
    {"POINT", 2},
    {"POINT_COOKIE", 2},
    {"SHADOWS_DEPTH", 2},
    {"SHADOWS_SCREEN", 2},
    {"SHADOWS_CUBE", 2},
    {"SHADOWS_SOFT", 2},
    {"SHADOWS_SPLIT_SPHERES", 2},
    {"SHADOWS_SINGLE_CASCADE", 2},
    {"LIGHTMAP_ON", 10},
    {"DIRLIGHTMAP_COMBINED", 10},
    {"DYNAMICLIGHTMAP_ON", 10},
    {"LIGHTMAP_SHADOW_MIXING", 10},
    {"SHADOWS_SHADOWMASK", 10},
    {"LIGHTPROBE_SH", 2},
    {"FOG_LINEAR", 10},
    {"FOG_EXP", 10},
    {"FOG_EXP2", 10},
    {"_EMISSION", 2},
    {"VERTEXLIGHT_ON", 2},
    {"SOFTPARTICLES_ON", 2},
    {"VURUZ_HDR_ON", 2},
    {"LOD_FADE_CROSSFADE", 2},
    {"INSTANCING_ON", 10},
    {"PROCEDURAL_INSTANCING_ON", 10},
    {"VURUZ_SINGLE_PASS_STEREO", 10},
    {"ETC1_EXTERNAL_ALPHA", 2},
    {"STEREO_INSTANCING_ON", 10},
    {"STEREO_MULTIVIEW_ON", 10},
    {"STEREO_CUBEMAP_RENDER_ON", 10},
    {"EDITOR_VISUALIZATION", 2},
};
static_assert(sizeof(kBuiltinKeywords) / sizeof(kBuiltinKeywords[0]) == 33, "33 built-in keywords");

// Called with the reader or writer lock held; the text lists every registered name.
void LogRegistryFull(const char* name)
{
    core::string message = FormatString(
        "Maximum number (%i) of shader keywords exceeded, keyword %s will be ignored.\nYou will have to delete some "
        "shaders or make them use less keywords.\nKeywords used in project now:",
        static_cast<int>(kMaxShaderKeywords), name);
    for (const auto& entry : *s_Keywords)
    {
        message.append(" ", 1);
        message.append(entry.first, std::strlen(entry.first));
    }
    PostLogRecordOnce(message.c_str(), kLogModeScriptingError, 0);
}
} // namespace

void ShaderKeywordRegistry::Initialize()
{
    if (s_Keywords != nullptr)
        return;
    s_Keywords = VZ_NEW(KeywordMap, kMemShader)();
    for (const BuiltinKeyword& keyword : kBuiltinKeywords)
        GetOrCreate(keyword.name, keyword.type);
}

void ShaderKeywordRegistry::Cleanup()
{
    if (s_Keywords == nullptr)
        return;
    // The keys are copies owned by the table, so pointers returned by GetName end here too.
    for (const auto& entry : *s_Keywords)
        VZ_FREE(kMemShader, const_cast<char*>(entry.first));
    VZ_DELETE(s_Keywords, kMemShader);
    s_Keywords = nullptr;
}

int ShaderKeywordRegistry::GetOrCreate(const char* name, int32_t type)
{
    s_KeywordLock.ReadLock();
    KeywordMap::iterator found = s_Keywords->find(name);
    if (found != s_Keywords->end())
    {
        const int index = found->second.index;
        // A type changes in one direction, from user to engine feature.
        const bool promote = type == kShaderKeywordTypeEngineFeature && found->second.type == kShaderKeywordTypeUser;
        s_KeywordLock.ReadUnlock();
        if (promote)
        {
            // The read lock was dropped first, so the type is tested again. The iterator is still
            // good because inserting into a std::map does not invalidate it.
            s_KeywordLock.WriteLock();
            if (found->second.type == kShaderKeywordTypeUser)
                found->second.type = kShaderKeywordTypeEngineFeature;
            s_KeywordLock.WriteUnlock();
        }
        return index;
    }
    // When full, the caller gets the last index, which stays in range but is shared with the
    // keyword registered last. The message is built under the lock because it walks the table.
    if (s_Keywords->size() >= kMaxShaderKeywords)
    {
        LogRegistryFull(name);
        s_KeywordLock.ReadUnlock();
        return kMaxShaderKeywords - 1;
    }
    s_KeywordLock.ReadUnlock();

    const size_t length = std::strlen(name) + 1;
    // Copied with no lock held, to keep allocation out of the time others spin.
    char* copy = static_cast<char*>(VZ_MALLOC_ALIGNED(kMemShader, length, 16));
    std::memcpy(copy, name, length);
    s_KeywordLock.WriteLock();
    // Another thread may have added the same name, or the last free entry, between the two locks,
    // so both tests are repeated and the spare copy is freed.
    found = s_Keywords->find(name);
    if (found != s_Keywords->end())
    {
        const int index = found->second.index;
        s_KeywordLock.WriteUnlock();
        VZ_FREE(kMemShader, copy);
        return index;
    }
    if (s_Keywords->size() >= kMaxShaderKeywords)
    {
        LogRegistryFull(name);
        s_KeywordLock.WriteUnlock();
        VZ_FREE(kMemShader, copy);
        return kMaxShaderKeywords - 1;
    }
    const int index = static_cast<int>(s_Keywords->size());
    // A keyword without a type is stored as a user one, so it can still be promoted later.
    s_Keywords->emplace(copy, KeywordEntry{index, type == kShaderKeywordTypeNone ? kShaderKeywordTypeUser : type});
    s_KeywordLock.WriteUnlock();
    return index;
}

// The table is ordered by name, so finding an index takes a walk through it. An unknown index
// gives an empty string.
const char* ShaderKeywordRegistry::GetName(int index)
{
    const char* name = "";
    s_KeywordLock.ReadLock();
    for (const auto& entry : *s_Keywords)
    {
        if (entry.second.index == index)
        {
            name = entry.first;
            break;
        }
    }
    s_KeywordLock.ReadUnlock();
    return name;
}

int32_t ShaderKeywordRegistry::GetType(const char* name)
{
    s_KeywordLock.ReadLock();
    const KeywordMap::const_iterator found = s_Keywords->find(name);
    // An unknown name gives 0 and is not registered.
    const int32_t type = found != s_Keywords->end() ? found->second.type : 0;
    s_KeywordLock.ReadUnlock();
    return type;
}

int ShaderKeywordRegistry::GetCount()
{
    s_KeywordLock.ReadLock();
    const int count = static_cast<int>(s_Keywords->size());
    s_KeywordLock.ReadUnlock();
    return count;
}
