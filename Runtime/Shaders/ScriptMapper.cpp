/*
 * Maps shader names to shader objects, stores that table and finds a shader by its current or
 * former name. The map from instance id to name is what gets serialised; the map from name to id
 * is derived from it by RebuildNameIndex, which AddShader and a successful read both call.
 * FindShader searches the derived map through FindByName and, if nothing is found, retries once
 * with the replacement from the fixed table of renamed shaders. The global accessor at the end
 * fetches the instance from the manager context.
 */
#include "Runtime/Shaders/ScriptMapper.h"
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Shaders/SerializedShaderObject.h"

namespace
{
// Exists for its initialiser, which registers the factory and size of the class during static
// initialisation. Mentioning it in the constructor keeps it a used variable.
const bool s_ScriptMapperHooksSet = SetNativeClassHooks(
    TypeRecords::ScriptMapper, NativeClassHooks{&NativeObjectFactory<ScriptMapper>,
                                                static_cast<int32_t>(sizeof(ScriptMapper)), nullptr, nullptr, nullptr});

// Under this instruction flag the map is stored only when its shaders are preloaded.
const uint32_t kTransferOnlyPreloaded = 0x2000000u;
// Shaders hidden with all of these bits do not replace one found before them.
const int32_t kHiddenShaderFlags = 61;

struct AlternativeName
{
    const char* name;
    const char* alternative;
};
// Joins adjacent string literals, so its argument must be a literal: LEGACY("Decal") becomes
// {"Decal", "Legacy Shaders/Decal"}.
#define LEGACY(name) {name, "Legacy Shaders/" name}
// Former name to present name. Names are compared exactly, so the leading space in some matters: "
// Diffuse" and "Diffuse" are separate rows that lead to the same shader.
const AlternativeName kAlternativeNames[] = {
    LEGACY("Diffuse"), LEGACY("Bumped Specular"), LEGACY("Bumped Diffuse"), LEGACY("VertexLit"),
    LEGACY("Parallax Specular"), LEGACY("Parallax Diffuse"), LEGACY("Specular"), LEGACY("Diffuse Detail"),
    LEGACY("Decal"),
    LEGACY("Reflective/Bumped Diffuse"), LEGACY("Reflective/VertexLit"), LEGACY("Reflective/Parallax Specular"),
    LEGACY("Reflective/Parallax Diffuse"), LEGACY("Reflective/Specular"), LEGACY("Reflective/Diffuse"),
    LEGACY("Reflective/Bumped VertexLit"), LEGACY("Reflective/Bumped Specular"), LEGACY("Reflective/Bumped Unlit"),
    LEGACY("Self-Illumin/Bumped Diffuse"), LEGACY("Self-Illumin/Parallax Specular"),
    LEGACY("Self-Illumin/Parallax Diffuse"), LEGACY("Self-Illumin/Specular"), LEGACY("Self-Illumin/Diffuse"),
    LEGACY("Self-Illumin/Bumped Specular"), LEGACY("Self-Illumin/VertexLit"),
    LEGACY("Transparent/Bumped Diffuse"), LEGACY("Transparent/VertexLit"), LEGACY("Transparent/Parallax Specular"),
    LEGACY("Transparent/Parallax Diffuse"), LEGACY("Transparent/Specular"), LEGACY("Transparent/Diffuse"),
    LEGACY("Transparent/Bumped Specular"), LEGACY("Transparent/Cutout/VertexLit"),
    LEGACY("Transparent/Cutout/Soft Edge Unlit"), LEGACY("Transparent/Cutout/Specular"),
    LEGACY("Transparent/Cutout/Diffuse"), LEGACY("Transparent/Cutout/Bumped Specular"),
    LEGACY("Transparent/Cutout/Bumped Diffuse"),
    {"RenderFX/Skybox Cubed", "Skybox/Cubemap"},
    {"RenderFX/Skybox", "Skybox/6 Sided"},
    {" VertexLit", "Legacy Shaders/VertexLit"},
    {" Diffuse", "Legacy Shaders/Diffuse"},
    {" Glossy", "Legacy Shaders/Specular"},
    {" Bumped", "Legacy Shaders/Bumped Diffuse"},
    {" BumpedSpecular", "Legacy Shaders/Bumped Specular"},
    {"ParallaxBump/Diffuse", "Legacy Shaders/Parallax Diffuse"},
    {"ParallaxBump/Specular", "Legacy Shaders/Parallax Specular"},
    {"Alpha/VertexLit", "Legacy Shaders/Transparent/VertexLit"},
    {"Alpha/Diffuse", "Legacy Shaders/Transparent/Diffuse"},
    {"Alpha/Glossy", "Legacy Shaders/Transparent/Specular"},
    {"Alpha/Bumped", "Legacy Shaders/Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Legacy Shaders/Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Legacy Shaders/Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Legacy Shaders/Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Legacy Shaders/Reflective/Specular"},
    {"Reflective/Bumped", "Legacy Shaders/Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Legacy Shaders/Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Legacy Shaders/Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Legacy Shaders/Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Legacy Shaders/Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Legacy Shaders/Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Legacy Shaders/Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Legacy Shaders/Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Legacy Shaders/Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Legacy Shaders/Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Legacy Shaders/Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass"},
};
#undef LEGACY
// Adding or removing a row needs the number changed as well, or the build stops.
static_assert(sizeof(kAlternativeNames) / sizeof(kAlternativeNames[0]) == 78, "78 renamed shaders");
} // namespace

// Returns null for a name without a row. The result is not looked up in turn: "Reflective/Glossy"
// gives "Legacy Shaders/Reflective/Specular" in one step. The pointer is to static storage and
// needs no release.
const char* FindAlternativeShaderName(const core::string& name)
{
    for (const AlternativeName& entry : kAlternativeNames)
        if (name == entry.name)
            return entry.alternative;
    return nullptr;
}

// Starts from nothing, so a name that no object has any longer disappears. Ids are visited in
// ascending order.
void NameToObjectMap::RebuildNameIndex()
{
    m_NameToObject.clear();
    for (const auto& entry : m_ObjectToName)
        m_NameToObject.emplace(entry.second, entry.first);
}

template <class TransferFunction> void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    // The list stands in for the map because the transfer may rewrite the references, and the keys
    // of a map cannot be changed in place.
    SerializedMapProxy<ShaderReference, core::string> pairs;
    if (!IsReadingTransfer<TransferFunction>::value)
        for (const auto& entry : m_ObjectToName)
        {
            ShaderReference reference;
            reference.instanceID = entry.first;
            pairs.items.emplace_back(reference, entry.second);
        }
    transfer.Transfer(pairs, "m_ObjectToName");
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        // The remapper rewrote the references in place.
        std::map<int32_t, core::string> remapped;
        // If two references now carry one id, the name of the first is kept.
        for (auto& pair : pairs.items)
            remapped.emplace(pair.first.instanceID, std::move(pair.second));
        m_ObjectToName.swap(remapped);
    }
    else if (IsReadingTransfer<TransferFunction>::value && LastFieldWasRead(transfer))
    {
        // Reached only if the field was in the data; otherwise both maps keep their contents.
        m_ObjectToName.clear();
        // The first of two pairs with one reference stays.
        for (auto& pair : pairs.items)
            m_ObjectToName.emplace(pair.first.instanceID, std::move(pair.second));
        RebuildNameIndex();
    }
}

ScriptMapper::ScriptMapper(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    (void)s_ScriptMapperHooksSet;
}

ScriptMapper::~ScriptMapper() = default;

const Vuruz::Type* ScriptMapper::GetType() const
{
    return &TypeRecords::ScriptMapper;
}

const Vuruz::Type* ScriptMapper::GetStaticType()
{
    return &TypeRecords::ScriptMapper;
}

// A known id gets its name replaced. The full rebuild removes the old name from the index, and
// makes each call cost time in proportion to all the shaders held.
void ScriptMapper::AddShader(int32_t instanceID, const core::string& name)
{
    m_Shaders.m_ObjectToName[instanceID] = name;
    m_Shaders.RebuildNameIndex();
}

// The last candidate that resolves wins, except that one with every bit of kHiddenShaderFlags
// cannot displace an earlier find. Candidates hidden, plain, hidden give the plain one; a hidden
// one alone is returned, so hidden shaders can still be found.
Object* ScriptMapper::FindByName(const core::string& name) const
{
    Object* found = nullptr;
    const auto range = m_Shaders.m_NameToObject.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
    {
        Object* shader = PPtr<Object>(it->second).Dereference();
        if (shader == nullptr)
            continue;
        // All the bits of 61 must be set: flags of 60 lack the lowest one and count as not hidden
        // here.
        if (found != nullptr && (shader->GetHideFlags() & kHiddenShaderFlags) == kHiddenShaderFlags)
            continue;
        found = shader;
    }
    return found;
}

// The name as given goes first, so a shader really called "Diffuse" is preferred to "Legacy
// Shaders/Diffuse". Null if neither name leads to an object.
Object* ScriptMapper::FindShader(const core::string& name) const
{
    Object* shader = FindByName(name);
    if (shader != nullptr)
        return shader;
    const char* alternative = FindAlternativeShaderName(name);
    return alternative != nullptr ? FindByName(core::string(alternative)) : nullptr;
}

template <class TransferFunction> void ScriptMapper::TransferFields(TransferFunction& transfer)
{
    GlobalGameManager::TransferFields(transfer);
    // With the flag clear the map is transferred in any case. With it set, a mapper whose
    // m_PreloadShaders is false leaves the map out, while the preload field itself is still
    // transferred.
    if ((transfer.GetFlags() & kTransferOnlyPreloaded) == 0 || m_PreloadShaders)
        transfer.Transfer(m_Shaders, "m_Shaders");
    transfer.Transfer(m_PreloadShaders, "m_PreloadShaders");
}
IMPLEMENT_OBJECT_TRANSFER(ScriptMapper)

ScriptMapper* GetScriptMapper()
{
    // The cast is unchecked, so whatever is registered under kScriptMapper must be a ScriptMapper.
    return static_cast<ScriptMapper*>(GetManagerFromContext(ManagerContext::kScriptMapper));
}
