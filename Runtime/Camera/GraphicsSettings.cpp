/*
 * Keeps the project-wide graphics settings, stores and loads them through one templated transfer,
 * and acts on those that affect other objects. During a transfer, small local wrapper types give
 * the members their stored type names and layout. Work on shaders and materials goes through the
 * replaceable table s_Hooks, whose entries are tested for null before use. Class initialization
 * registers a callback that warms up the preloaded shaders once graphics have started, and cleanup
 * removes it. A change of the light flags makes the existing lights compute their final colour
 * again.
 */
#include "Runtime/Camera/GraphicsSettings.h"
#include <cstdio>
#include <type_traits>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
constexpr TransferMetaFlags kSortAxisFlags = 0x200000;
// Empty until SetGraphicsSettingsHooks is called; until then warm-up and material creation do
// nothing.
GraphicsSettingsHooks s_Hooks = {};

// A function of its own because it runs from two places: the static initializer below and
// RegisterGraphicsSettingsClass.
bool SetGraphicsSettingsClassHooks()
{
    return SetNativeClassHooks(
        TypeRecords::GraphicsSettings,
        NativeClassHooks{&NativeObjectFactory<GraphicsSettings>, static_cast<int32_t>(sizeof(GraphicsSettings)),
                         &GraphicsSettings::InitializeClass, nullptr, &GraphicsSettings::CleanupClass});
}

const bool s_GraphicsSettingsHooksSet = SetGraphicsSettingsClassHooks();

// The type name comes in as a function because a string literal cannot be a template argument. One
// struct thus serves four kinds of reference that differ only in the type string they report.
template <const char* (*TypeName)()> struct StoredReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return TypeName(); }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(instanceID, transfer);
    }
};
const char* ShaderName() { return "PPtr<Shader>"; }
const char* CollectionName() { return "PPtr<ShaderVariantCollection>"; }
const char* MaterialName() { return "PPtr<Material>"; }
const char* BehaviourName() { return "PPtr<MonoBehaviour>"; }

// Works in both directions: a write sends the current ID through the wrapper, and a read brings
// the loaded one back.
template <const char* (*TypeName)(), class TransferFunction>
void TransferReference(TransferFunction& transfer, int32_t& instanceID, const char* name)
{
    StoredReference<TypeName> stored;
    stored.instanceID = instanceID;
    transfer.Transfer(stored, name);
    instanceID = stored.instanceID;
}

template <const char* (*TypeName)(), class TransferFunction>
void TransferReferences(TransferFunction& transfer, std::vector<int32_t>& ids, const char* name)
{
    std::vector<StoredReference<TypeName>> stored(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        stored[i].instanceID = ids[i];
    transfer.Transfer(stored, name);
    // Only a read may change the length: loading three references into an empty list makes stored
    // three long, and ids has to follow before the copy.
    if (IsReadingTransfer<TransferFunction>::value)
        ids.resize(stored.size());
    for (size_t i = 0; i < stored.size() && i < ids.size(); ++i)
        ids[i] = stored[i].instanceID;
}

// Holds a pointer into the caller's settings, so a read fills them in place. It does not own them
// and must not outlive the transfer call.
struct StoredBuiltinShader
{
    BuiltinShaderSettings* settings;
    static const char* GetTypeString() { return "BuiltinShaderSettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(settings->m_Mode, "m_Mode");
        TransferReference<&ShaderName>(transfer, settings->m_Shader, "m_Shader");
    }
};

// The order of the fields is the order in which they are stored, and the single alignment after
// the last one belongs to that layout.
struct StoredTier
{
    TierGraphicsSettings* tier;
    static const char* GetTypeString() { return "TierGraphicsSettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(tier->renderingPath, "renderingPath");
        transfer.Transfer(tier->hdrMode, "hdrMode");
        transfer.Transfer(tier->realtimeGICPUUsage, "realtimeGICPUUsage");
        transfer.Transfer(tier->useCascadedShadowMaps, "useCascadedShadowMaps");
        transfer.Transfer(tier->prefer32BitShadowMaps, "prefer32BitShadowMaps");
        transfer.Transfer(tier->enableLPPV, "enableLPPV");
        transfer.Transfer(tier->useHDR, "useHDR");
        transfer.Align();
    }
};

// One 32-bit word of defines, stored as an array that must hold exactly one word.
struct StoredFixedBitset
{
    uint32_t* bits;
    static const char* GetTypeString() { return "fixed_bitset"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Starting from one word means that a write stores exactly one element.
        std::vector<uint32_t> words(1, *bits);
        transfer.TransferSTLStyleArray(words);
        transfer.Align();
        // A write ends here, so the count check and the clearing below apply to loaded data alone.
        if (!IsReadingTransfer<TransferFunction>::value)
            return;
        if (words.size() == 1)
            *bits = words[0];
        else
        {
            char message[128];
            std::snprintf(message, sizeof(message), "A shader define set holds %d words instead of 1; its defines are cleared.",
                          static_cast<int>(words.size()));
            ErrorString(message);
            *bits = 0;
        }
    }
};

// Holds the defines by value, unlike the wrappers above: a read may create more entries than the
// settings have, and a pointer would have nothing to refer to.
struct StoredDefines
{
    PlatformShaderDefines defines;
    static const char* GetTypeString() { return "PlatformShaderDefines"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(defines.shaderPlatform, "shaderPlatform");
        static const char* const kNames[3] = {"defines_Tier1", "defines_Tier2", "defines_Tier3"};
        for (int i = 0; i < 3; ++i)
        {
            // Points into this wrapper's own array, so a word loaded for a tier lands in defines
            // directly.
            StoredFixedBitset bitset{&defines.defines[i]};
            transfer.Transfer(bitset, kNames[i]);
        }
    }
};
} // namespace

// Returns the previous table so that a caller can put it back later.
GraphicsSettingsHooks SetGraphicsSettingsHooks(const GraphicsSettingsHooks& hooks)
{
    const GraphicsSettingsHooks previous = s_Hooks;
    s_Hooks = hooks;
    return previous;
}

GraphicsSettings::GraphicsSettings(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_SpritesDefaultMaterial(0), m_CustomRenderPipeline(0),
      m_TransparencySortMode(0), m_TransparencySortAxis(0, 0, 1), m_LightsUseLinearIntensity(false),
      m_LightsUseColorTemperature(false)
{
}

GraphicsSettings::~GraphicsSettings() = default;

const Vuruz::Type* GraphicsSettings::GetType() const
{
    return &TypeRecords::GraphicsSettings;
}

const Vuruz::Type* GraphicsSettings::GetStaticType()
{
    return &TypeRecords::GraphicsSettings;
}

namespace
{
// A free function, since the callback is registered and removed by its address. The manager may
// not exist when graphics start, hence the null test.
void WarmUpPreloadedShadersOnGraphicsStart()
{
    if (const GraphicsSettings* settings = GetGraphicsSettingsPtr())
        settings->WarmUpPreloadedShaders();
}
} // namespace

void GraphicsSettings::InitializeClass()
{
    CreateHaloManager();
    CallbackArray<>& graphicsStart = GetGlobalCallbacks().afterInitializeEngineGraphics;
    // Keeps a repeated initialization from registering the callback twice, which would warm up
    // every collection twice.
    if (!graphicsStart.IsRegistered(&WarmUpPreloadedShadersOnGraphicsStart))
        graphicsStart.Register(&WarmUpPreloadedShadersOnGraphicsStart);
}

// Undoes InitializeClass in reverse order.
void GraphicsSettings::CleanupClass()
{
    GetGlobalCallbacks().afterInitializeEngineGraphics.Unregister(&WarmUpPreloadedShadersOnGraphicsStart);
    DestroyHaloManager();
}

void GraphicsSettings::WarmUpPreloadedShaders() const
{
    if (s_Hooks.warmUpCollection == nullptr)
        return;
    // Empty entries and references that no longer resolve to an object are passed over; the rest
    // are warmed up in list order.
    for (int32_t collection : m_PreloadedShaders)
        if (collection != 0 && InstanceIDToObject(collection) != nullptr)
            s_Hooks.warmUpCollection(collection);
}

// The light flags are assigned directly instead of through SetLightFlags, so a reset does not make
// the lights recompute.
void GraphicsSettings::ResetFields()
{
    GlobalGameManager::ResetFields();
    for (BuiltinShaderSettings& settings : m_Builtin)
        settings.m_Mode = 1;
    m_PreloadedShaders.clear();
    for (TierGraphicsSettings& tier : m_Tiers)
        tier = TierGraphicsSettings();
    m_TransparencySortMode = 0;
    m_TransparencySortAxis = Vector3f(0, 0, 1);
    m_LightsUseLinearIntensity = false;
    m_LightsUseColorTemperature = false;
}

// A slot below 1 or past the end yields slot 0, so the reference returned is valid for any
// argument.
const BuiltinShaderSettings& GraphicsSettings::GetBuiltinShaderSettings(int32_t slot) const
{
    return m_Builtin[slot >= 1 && slot < kBuiltinShaderSlotCount ? slot : 0];
}

BuiltinShaderSettings& GraphicsSettings::GetBuiltinShaderSettingsForUpdate(int32_t slot)
{
    return m_Builtin[slot >= 1 && slot < kBuiltinShaderSlotCount ? slot : 0];
}

// Tiers count from 0 to 2; any other number, such as 3 or -1, gives the first tier.
const TierGraphicsSettings& GraphicsSettings::GetTierSettings(int32_t tier) const
{
    return m_Tiers[tier >= 0 && tier < 3 ? tier : 0];
}

TierGraphicsSettings& GraphicsSettings::GetTierSettingsForUpdate(int32_t tier)
{
    return m_Tiers[tier >= 0 && tier < 3 ? tier : 0];
}

// The cast relies on the search being limited to the Light type. The list uses temporary memory
// and is dropped on return.
void GraphicsSettings::TellLights() const
{
    dynamic_array<Object*> lights(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Light, lights, false);
    for (Object* object : lights)
        static_cast<Light*>(object)->ComputeFinalColor(m_LightsUseLinearIntensity);
}

void GraphicsSettings::SetLightFlags(bool linearIntensity, bool colorTemperature)
{
    // Compared before the assignments, which would otherwise hide the change. The members must be
    // stored before TellLights runs because it reads them, and equal values save the search
    // through all lights.
    const bool changed = linearIntensity != m_LightsUseLinearIntensity || colorTemperature != m_LightsUseColorTemperature;
    m_LightsUseLinearIntensity = linearIntensity;
    m_LightsUseColorTemperature = colorTemperature;
    if (changed)
        TellLights();
}

// One body serves reading and writing, so the names and the order of the calls define the stored
// format. Steps that suit only one direction are guarded by IsReadingTransfer.
template <class TransferFunction> void GraphicsSettings::TransferFields(TransferFunction& transfer)
{
    GlobalGameManager::TransferFields(transfer);
    transfer.SetVersion(12);
    // Maps the stored position to the slot: position 2, "m_ScreenSpaceShadows", is slot 3, and
    // position 3, "m_LegacyDeferred", is slot 2. The other positions equal their slots.
    static const int32_t kTransferOrder[kBuiltinShaderSlotCount] = {0, 1, 3, 2, 4, 5, 6, 7};
    static const char* const kNames[kBuiltinShaderSlotCount] = {
        "m_Deferred", "m_DeferredReflections", "m_ScreenSpaceShadows", "m_LegacyDeferred",
        "m_DepthNormals", "m_MotionVectors", "m_LightHalo", "m_LensFlare"};
    for (int32_t i = 0; i < kBuiltinShaderSlotCount; ++i)
    {
        StoredBuiltinShader stored{&m_Builtin[kTransferOrder[i]]};
        transfer.Transfer(stored, kNames[i]);
    }
    TransferReferences<&ShaderName>(transfer, m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
    TransferReferences<&CollectionName>(transfer, m_PreloadedShaders, "m_PreloadedShaders");
    TransferReference<&MaterialName>(transfer, m_SpritesDefaultMaterial, "m_SpritesDefaultMaterial");
    TransferReference<&BehaviourName>(transfer, m_CustomRenderPipeline, "m_CustomRenderPipeline");
    transfer.Transfer(m_TransparencySortMode, "m_TransparencySortMode");
    transfer.Transfer(m_TransparencySortAxis, "m_TransparencySortAxis", kSortAxisFlags);
    static const char* const kTierNames[3] = {"m_TierSettings_Tier1", "m_TierSettings_Tier2", "m_TierSettings_Tier3"};
    for (int32_t i = 0; i < 3; ++i)
    {
        StoredTier tier{&m_Tiers[i]};
        transfer.Transfer(tier, kTierNames[i]);
    }
    // The entries are copied into wrappers for the transfer and copied back only after a read,
    // when their number may have changed.
    std::vector<StoredDefines> defines(m_ShaderDefines.size());
    for (size_t i = 0; i < m_ShaderDefines.size(); ++i)
        defines[i].defines = m_ShaderDefines[i];
    transfer.Transfer(defines, "m_ShaderDefinesPerShaderCompiler");
    if (IsReadingTransfer<TransferFunction>::value)
    {
        m_ShaderDefines.resize(defines.size());
        for (size_t i = 0; i < defines.size(); ++i)
            m_ShaderDefines[i] = defines[i].defines;
    }
    // Loaded into locals first: SetLightFlags compares them with the current members, and reading
    // straight into the members would make every load look unchanged, leaving the lights with old
    // colours.
    bool linear = m_LightsUseLinearIntensity;
    bool temperature = m_LightsUseColorTemperature;
    transfer.Transfer(linear, "m_LightsUseLinearIntensity");
    transfer.Transfer(temperature, "m_LightsUseColorTemperature");
    if constexpr (IsReadingTransfer<TransferFunction>::value)
    {
        // Only the converting reader is asked for the stored version; the other readers keep false
        // and accept the loaded flags.
        bool oldVersion = false;
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
            oldVersion = transfer.IsVersionAtMost(10);
        // For data of version 10 or lower, both flags are turned off whatever was read, and the
        // lights are not told.
        if (oldVersion)
        {
            m_LightsUseLinearIntensity = false;
            m_LightsUseColorTemperature = false;
        }
        else
            SetLightFlags(linear, temperature);
    }
}
IMPLEMENT_OBJECT_TRANSFER(GraphicsSettings)

void RegisterGraphicsSettingsClass()
{
    SetGraphicsSettingsClassHooks();
}

// The pipeline's material takes precedence over the stored one; an answer of 0 from the hook falls
// through to the setting. With noDefault the result is 0 and neither is consulted.
int32_t GraphicsSettings::GetSpritesDefaultMaterial(bool noDefault) const
{
    if (noDefault)
        return 0;
    // Kind 7 is the pipeline's 2D material.
    if (s_Hooks.getPipelineDefaultMaterial != nullptr)
        if (const int32_t pipelineMaterial = s_Hooks.getPipelineDefaultMaterial(7))
            return pipelineMaterial;
    return m_SpritesDefaultMaterial;
}

// The cast is unchecked, so the context's slot must hold either this class or null.
GraphicsSettings* GetGraphicsSettingsPtr()
{
    return static_cast<GraphicsSettings*>(GetManagerFromContext(ManagerContext::kGraphicsSettings));
}

// Without a settings manager the answer is false, the same as the constructor's default.
bool GetLightsUseLinearIntensity()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    return settings != nullptr && settings->GetLightsUseLinearIntensity();
}

// Brings materialSlot in line with the shader chosen in settings. The slot is left as it was when
// no shader is set, the pass count cannot be obtained or the shader has too few passes.
void GetOrCreateBuiltinShaderMaterial(const BuiltinShaderSettings& settings, int32_t& materialSlot,
                                      int32_t requiredPasses)
{
    int32_t passCount = -1;
    if (settings.m_Shader == 0 || s_Hooks.getShaderPassCount == nullptr ||
        !s_Hooks.getShaderPassCount(settings.m_Shader, passCount))
        return;
    // With 3 passes required, a shader with 2 is reported and refused, while one with 4 is
    // accepted.
    if (passCount < requiredPasses)
    {
        char message[96];
        std::snprintf(message, sizeof(message), "This custom render path shader needs to have at least %i passes.",
                      requiredPasses);
        ErrorStringObject(message, settings.m_Shader);
        return;
    }
    // Three cases for an existing material: a shader ID of 0 empties the slot, a different shader
    // is switched on the same material so that its ID stays valid, and a matching one needs
    // nothing.
    if (materialSlot != 0 && s_Hooks.getMaterialShader != nullptr)
    {
        const int32_t current = s_Hooks.getMaterialShader(materialSlot);
        if (current == 0)
            materialSlot = 0;
        else if (current != settings.m_Shader && s_Hooks.setMaterialShader != nullptr)
            s_Hooks.setMaterialShader(materialSlot, settings.m_Shader);
    }
    // Covers a slot that was empty from the start as well as one just emptied above.
    if (materialSlot == 0 && s_Hooks.createMaterial != nullptr)
        materialSlot = s_Hooks.createMaterial(settings.m_Shader);
}
