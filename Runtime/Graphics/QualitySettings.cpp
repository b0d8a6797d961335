/*
 * Keeps the player's list of quality levels and hands the current one to the texture, async upload
 * and mip streaming code. ResetFields fills in the defaults, TransferFields reads the stored
 * levels and upgrades older versions, CheckConsistency brings values into range, and AwakeFromLoad
 * lets a saved preference choose the level before ApplySettings passes it on. The shared rule is
 * that m_CurrentQuality must be a valid index into m_QualitySettings, because GetCurrent does not
 * check it. Changing the index or a level's fields has no effect on the other systems until
 * ApplySettings runs.
 */
#include "Runtime/Graphics/QualitySettings.h"
#include <algorithm>
#include <type_traits>
#include "Platform/Foundation/PlayerPrefs.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Math/Vector3Transfer.h"

namespace
{
// Gives the type record its factory and instance size. It runs once from the static below and
// again from RegisterQualitySettingsClass, with the same values each time.
bool SetQualitySettingsHooks()
{
    return SetNativeClassHooks(TypeRecords::QualitySettings,
                               NativeClassHooks{&NativeObjectFactory<QualitySettings>,
                                                static_cast<int32_t>(sizeof(QualitySettings)), nullptr, nullptr,
                                                nullptr});
}

// Its initialiser installs the hooks during static initialisation; the constructor mentions the
// variable only to mark it as used.
const bool s_QualitySettingsHooksSet = SetQualitySettingsHooks();

// Indexed by level, so the order must match the rows in MakeDefaultLevels and the legacy names in
// TransferFields.
const char* const kLevelNames[QualitySettings::kDefaultLevelCount] = {"Very Low", "Low",       "Medium",
                                                                      "High",     "Very High", "Ultra"};


// Back-buffer samples: 0, 2, 4 or 8.
int32_t ClampAntiAliasing(int32_t samples)
{
    // Rounds down to the nearest supported count: 1 gives 0, 3 gives 2, 7 gives 4 and 16 gives 8.
    if (samples < 2)
        return 0;
    if (samples < 4)
        return 2;
    if (samples < 8)
        return 4;
    return 8;
}

// 1, 2 or 4.
int32_t ClampOneTwoFour(int32_t value)
{
    // After the clamp 3 is the one value left that is not allowed, and it goes down to 2. So 0
    // gives 1, 3 gives 2 and 9 gives 4.
    value = std::clamp(value, 1, 4);
    return value == 3 ? 2 : value;
}
} // namespace

// The order of the calls is the stored order for sequential transfers, and the strings are the
// keys for the by-name read. Moving, renaming or inserting a field changes the format and needs a
// new version with an upgrade step, as vSyncCount has.
template <class TransferFunction> void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(name, "name");
    transfer.Transfer(pixelLightCount, "pixelLightCount");
    transfer.Transfer(shadows, "shadows");
    transfer.Transfer(shadowResolution, "shadowResolution");
    transfer.Transfer(shadowProjection, "shadowProjection");
    transfer.Transfer(shadowCascades, "shadowCascades");
    transfer.Transfer(shadowDistance, "shadowDistance");
    transfer.Transfer(shadowNearPlaneOffset, "shadowNearPlaneOffset");
    transfer.Transfer(shadowCascade2Split, "shadowCascade2Split");
    transfer.Transfer(shadowCascade4Split, "shadowCascade4Split");
    transfer.Transfer(shadowmaskMode, "shadowmaskMode");
    transfer.Transfer(blendWeights, "blendWeights");
    transfer.Transfer(textureQuality, "textureQuality");
    transfer.Transfer(anisotropicTextures, "anisotropicTextures");
    transfer.Transfer(antiAliasing, "antiAliasing");
    transfer.Transfer(softParticles, "softParticles");
    transfer.Transfer(softVegetation, "softVegetation", 1);
    transfer.Transfer(realtimeReflectionProbes, "realtimeReflectionProbes");
    transfer.Transfer(billboardsFaceCameraPosition, "billboardsFaceCameraPosition");
    // The bools above take less room than the int that follows, so the stream is padded here;
    // reads and writes share this code and therefore agree on the padding.
    transfer.Align();
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        // Version 1 stored a switch instead of a count, so true becomes a vSyncCount of 1 and
        // false becomes 0. Only the converting read can meet an older version, which is why the
        // test is compiled for it alone.
        if (transfer.IsVersionAtMost(1))
        {
            bool syncToVBL = false;
            transfer.Transfer(syncToVBL, "syncToVBL");
            vSyncCount = syncToVBL ? 1 : 0;
        }
        else
            transfer.Transfer(vSyncCount, "vSyncCount");
    }
    else
        transfer.Transfer(vSyncCount, "vSyncCount");
    transfer.Transfer(lodBias, "lodBias");
    transfer.Transfer(maximumLODLevel, "maximumLODLevel");
    transfer.Transfer(streamingMipmapsActive, "streamingMipmapsActive");
    transfer.Transfer(streamingMipmapsAddAllCameras, "streamingMipmapsAddAllCameras");
    transfer.Align();
    transfer.Transfer(streamingMipmapsMemoryBudget, "streamingMipmapsMemoryBudget");
    transfer.Transfer(streamingMipmapsRenderersPerFrame, "streamingMipmapsRenderersPerFrame");
    transfer.Transfer(streamingMipmapsMaxLevelReduction, "streamingMipmapsMaxLevelReduction");
    transfer.Transfer(streamingMipmapsMaxFileIORequests, "streamingMipmapsMaxFileIORequests");
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget");
    transfer.Transfer(asyncUploadTimeSlice, "asyncUploadTimeSlice");
    transfer.Transfer(asyncUploadBufferSize, "asyncUploadBufferSize");
    transfer.Transfer(asyncUploadPersistentBuffer, "asyncUploadPersistentBuffer");
    transfer.Align();
    transfer.Transfer(resolutionScalingFixedDPIFactor, "resolutionScalingFixedDPIFactor");
    transfer.Align();
}

// Brings stored values into the ranges the engine works with, in place and one field at a time.
// Fields not named here, such as the cascade splits and the async upload values, pass through as
// stored.
void QualitySetting::Clamp()
{
    pixelLightCount = std::max(pixelLightCount, 0);
    shadows = std::clamp(shadows, 0, 2);
    shadowResolution = std::clamp(shadowResolution, 0, 3);
    shadowProjection = std::clamp(shadowProjection, 0, 1);
    // Cascades and blend weights have gaps in their allowed values, so a plain range clamp would
    // let 3 through.
    shadowCascades = ClampOneTwoFour(shadowCascades);
    shadowDistance = std::max(shadowDistance, 0.0f);
    shadowNearPlaneOffset = std::max(shadowNearPlaneOffset, 0.0f);
    blendWeights = ClampOneTwoFour(blendWeights);
    textureQuality = std::clamp(textureQuality, 0, 10);
    anisotropicTextures = std::clamp(anisotropicTextures, 0, 2);
    antiAliasing = ClampAntiAliasing(antiAliasing);
    vSyncCount = std::clamp(vSyncCount, 0, 4);
    // The floor is above zero, so a stored bias of 0 or less becomes 0.01.
    lodBias = std::max(lodBias, 0.01f);
    maximumLODLevel = std::clamp(maximumLODLevel, 0, 7);
    streamingMipmapsMemoryBudget = std::clamp(streamingMipmapsMemoryBudget, 0.0f, 4096.0f);
    streamingMipmapsRenderersPerFrame = std::max(streamingMipmapsRenderersPerFrame, 1);
    streamingMipmapsMaxLevelReduction = std::clamp(streamingMipmapsMaxLevelReduction, 1, 7);
    streamingMipmapsMaxFileIORequests = std::max(streamingMipmapsMaxFileIORequests, 1);
}

// Builds the six built-in levels from a table. A field without a column keeps the initial value
// from QualitySetting, so each level gets shadowProjection 1 and shadowNearPlaneOffset 3.0.
std::vector<QualitySetting> QualitySettings::MakeDefaultLevels()
{
    // The rows are filled by position, so a new column must go into the same place in every row as
    // in this struct.
    struct Row
    {
        int32_t pixelLights, shadows, shadowResolution, cascades;
        float distance;
        int32_t shadowmask, blendWeights, textureQuality, aniso, antiAliasing, vSync;
        bool soft, vegetation, probes, billboards;
        float lodBias;
        int32_t raycasts;
    };
    // Row 3, named "High", reads as 2 pixel lights, shadows 2 at resolution 1 with 2 cascades up
    // to distance 40, shadowmask mode 1, 2 blend weights, textureQuality 0, anisotropic mode 1, no
    // anti-aliasing, vSyncCount 1, no soft particles but the other three switches on, lodBias 1.0
    // and 256 raycasts.
    const Row rows[kDefaultLevelCount] = {
        {0, 0, 0, 1, 15, 0, 1, 1, 0, 0, 0, false, false, false, false, 0.3f, 4},
        {0, 0, 0, 1, 20, 0, 2, 0, 0, 0, 0, false, false, false, false, 0.4f, 16},
        {1, 1, 0, 1, 20, 0, 2, 0, 1, 0, 1, false, false, false, false, 0.7f, 64},
        {2, 2, 1, 2, 40, 1, 2, 0, 1, 0, 1, false, true, true, true, 1.0f, 256},
        {3, 2, 2, 2, 70, 1, 4, 0, 2, 2, 1, true, true, true, true, 1.5f, 1024},
        {4, 2, 2, 4, 150, 1, 4, 0, 2, 2, 1, true, true, true, true, 2.0f, 4096},
    };
    const QualitySetting veryLow;
    std::vector<QualitySetting> levels(kDefaultLevelCount, veryLow);
    for (int32_t i = 0; i < kDefaultLevelCount; ++i)
    {
        QualitySetting& level = levels[i];
        const Row& row = rows[i];
        level.name = kLevelNames[i];
        level.pixelLightCount = row.pixelLights;
        level.shadows = row.shadows;
        level.shadowResolution = row.shadowResolution;
        level.shadowCascades = row.cascades;
        level.shadowDistance = row.distance;
        level.shadowmaskMode = row.shadowmask;
        level.blendWeights = row.blendWeights;
        level.textureQuality = row.textureQuality;
        level.anisotropicTextures = row.aniso;
        level.antiAliasing = row.antiAliasing;
        level.vSyncCount = row.vSync;
        level.softParticles = row.soft;
        level.softVegetation = row.vegetation;
        level.realtimeReflectionProbes = row.probes;
        level.billboardsFaceCameraPosition = row.billboards;
        level.lodBias = row.lodBias;
        level.particleRaycastBudget = row.raycasts;
    }
    return levels;
}

// The level list starts empty, so GetCurrent must not be called until ResetFields, a read or
// CheckConsistency has filled it.
QualitySettings::QualitySettings(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_StrippedMaximumLODLevel(0), m_CurrentQuality(0)
{
    (void)s_QualitySettingsHooksSet;
}

QualitySettings::~QualitySettings() = default;

const Vuruz::Type* QualitySettings::GetType() const
{
    return &TypeRecords::QualitySettings;
}

const Vuruz::Type* QualitySettings::GetStaticType()
{
    return &TypeRecords::QualitySettings;
}

void QualitySettings::ResetFields()
{
    GlobalGameManager::ResetFields();
    m_QualitySettings = MakeDefaultLevels();
    m_StrippedMaximumLODLevel = 0;
    // Index 5 is the last default level, "Ultra".
    m_CurrentQuality = 5;
}

void QualitySettings::CheckConsistency()
{
    // An empty list gets the default "High" level as its only entry. This must come before the
    // index clamp, whose upper bound would otherwise be -1, below its lower bound.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(MakeDefaultLevels()[3]);
    for (QualitySetting& level : m_QualitySettings)
        level.Clamp();
    // With six levels an index of 9 becomes 5; with the single fallback level it becomes 0.
    m_CurrentQuality = std::clamp(m_CurrentQuality, 0, static_cast<int32_t>(m_QualitySettings.size()) - 1);
}

void QualitySettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    // A level list is never empty here (the consistency check runs after every read).
    if (m_QualitySettings.empty())
        CheckConsistency();
    // The stored index is only the fallback; a preference saved by the player wins over it.
    const int32_t preferred = PlayerPrefs::GetInt("VuruzGraphicsQuality", m_CurrentQuality);
    // The preference is clamped on its own because it may come from a longer list: a saved 7 with
    // three levels gives 2.
    m_CurrentQuality = std::clamp(preferred, 0, static_cast<int32_t>(m_QualitySettings.size()) - 1);
    ApplySettings(-1, false);
}

namespace
{
void (*s_StreamingHook)(const QualitySetting& level) = nullptr;
} // namespace

// Only stores the hook; it is first called by the next ApplySettings, so a hook set after loading
// does not see the current level until then.
void SetQualityStreamingHook(void (*hook)(const QualitySetting& level))
{
    s_StreamingHook = hook;
}

// Both arguments are ignored, so each call passes on the whole current level, even if nothing has
// changed since the last one.
void QualitySettings::ApplySettings(int32_t, bool)
{
    // GetCurrent would index into an empty vector.
    if (m_QualitySettings.empty())
        return;
    const QualitySetting& level = GetCurrent();
    Texture::SetGlobalAnisotropicMode(level.anisotropicTextures);
    Texture::SetMasterTextureLimit(level.textureQuality, true);
    AsyncUploadQualitySettings upload;
    upload.timeSliceMs = level.asyncUploadTimeSlice;
    upload.buffer.bufferSizeMB = level.asyncUploadBufferSize;
    upload.buffer.persistentBuffer = level.asyncUploadPersistentBuffer;
    SetAsyncUploadQualitySettings(upload);
    if (s_StreamingHook != nullptr)
        s_StreamingHook(level);
}

float QualitySettings::GetShadowDistance() const
{
    return GetCurrent().shadowDistance;
}

void QualitySettings::SetShadowDistance(float distance)
{
    // Changes the current level only, so switching levels brings in that level's own distance.
    // Negative input becomes 0.
    m_QualitySettings[m_CurrentQuality].shadowDistance = std::max(distance, 0.0f);
}

template <class TransferFunction> void QualitySettings::TransferFields(TransferFunction& transfer)
{
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality");
    // The levels hold numbers, bools and a name but no object references, so a pass that remaps
    // references has nothing to do in them.
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else
    {
        transfer.Transfer(m_QualitySettings, "m_QualitySettings");
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            // Up to version 4 the starting level came from per-platform defaults. The mobile value
            // has the last word on the index, and it is 2 if the field is missing.
            if (transfer.IsVersionAtMost(4))
            {
                int32_t standalone = 3, mobile = 2;
                transfer.Transfer(standalone, "m_DefaultStandaloneQuality");
                transfer.Transfer(mobile, "m_DefaultMobileQuality");
                transfer.Transfer(m_CurrentQuality, "m_EditorQuality");
                m_CurrentQuality = mobile;
                // Only a list of exactly six can be matched to the default names; a list of
                // another length keeps its stored names.
                if (m_QualitySettings.size() == kDefaultLevelCount)
                    for (int32_t i = 0; i < kDefaultLevelCount; ++i)
                        m_QualitySettings[i].name = kLevelNames[i];
            }
            // Up to version 3 each level was a field of its own under its legacy name. Every one
            // is read on top of the matching default level, and the result replaces the whole
            // list, so the field called "Good" becomes level 3, "High".
            if (transfer.IsVersionAtMost(3))
            {
                std::vector<QualitySetting> levels = MakeDefaultLevels();
                const char* legacy[kDefaultLevelCount] = {"Fastest", "Fast", "Simple", "Good", "Beautiful",
                                                          "Fantastic"};
                // Up to version 2 the projection is set to 0 after the read, overriding the
                // default of 1; version 3 data keeps what the read left.
                const bool oldProjection = transfer.IsVersionAtMost(2);
                for (int32_t i = 0; i < kDefaultLevelCount; ++i)
                {
                    transfer.Transfer(levels[i], legacy[i]);
                    levels[i].name = kLevelNames[i];
                    if (oldProjection)
                        levels[i].shadowProjection = 0;
                }
                m_QualitySettings = levels;
            }
        }
        transfer.Align();
        transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
    }
}

IMPLEMENT_OBJECT_TRANSFER(QualitySettings)

void RegisterQualitySettingsClass()
{
    SetQualitySettingsHooks();
}

QualitySettings* GetQualitySettingsPtr()
{
    // Null while the context holds no such manager, so callers that may run that early must test
    // the result.
    return static_cast<QualitySettings*>(GetManagerPtrFromContext(ManagerContext::kQualitySettings));
}

bool GetQualitySoftVegetation()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Without a manager the answer is the initial value of a fresh QualitySetting, which is false.
    return quality != nullptr ? quality->GetCurrent().softVegetation : QualitySetting().softVegetation;
}

QualitySettings& GetQualitySettings()
{
    // Needs the manager to exist; code that may run without it uses GetQualitySettingsPtr.
    return *GetQualitySettingsPtr();
}

// The header only declares the template, so these lines provide the versions other source files
// link against. A further transfer type used elsewhere needs its own line here.
template void QualitySetting::Transfer(BinaryStreamWriteTransfer&);
template void QualitySetting::Transfer(BinaryStreamReadTransfer&);
template void QualitySetting::Transfer(TypeTreeGenerateTransfer&);
template void QualitySetting::Transfer(ConvertingReadTransfer&);
