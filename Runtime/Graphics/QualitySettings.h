#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/CoreString.h"

// One quality level.
struct QualitySetting
{
    core::string name;
    int32_t pixelLightCount = 0;
    int32_t shadows = 0;
    int32_t shadowResolution = 0;
    int32_t shadowProjection = 1;
    int32_t shadowCascades = 1;
    float shadowDistance = 15.0f;
    float shadowNearPlaneOffset = 3.0f;
    float shadowCascade2Split = 1.0f / 3.0f;
    Vector3f shadowCascade4Split = Vector3f(1.0f / 15.0f, 0.2f, 7.0f / 15.0f);
    int32_t shadowmaskMode = 0;
    int32_t blendWeights = 1;
    int32_t textureQuality = 1;
    int32_t anisotropicTextures = 0;
    int32_t antiAliasing = 0;
    int32_t vSyncCount = 0;
    bool softParticles = false;
    bool softVegetation = false;
    bool realtimeReflectionProbes = false;
    bool billboardsFaceCameraPosition = false;
    float lodBias = 0.3f;
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4;
    bool streamingMipmapsActive = false;
    bool streamingMipmapsAddAllCameras = true;
    float streamingMipmapsMemoryBudget = 512.0f;
    int32_t streamingMipmapsRenderersPerFrame = 512;
    int32_t streamingMipmapsMaxLevelReduction = 2;
    int32_t streamingMipmapsMaxFileIORequests = 1024;
    int32_t asyncUploadTimeSlice = 2;
    int32_t asyncUploadBufferSize = 16;
    bool asyncUploadPersistentBuffer = true;
    float resolutionScalingFixedDPIFactor = 1.0f;

    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // The clamps of the consistency check.
    void Clamp();
};

// The player's quality levels and the current one, read from "globalgamemanagers".
class QualitySettings : public GlobalGameManager
{
public:
    enum
    {
        kClassVersion = 5,
        kDefaultLevelCount = 6,
    };

    QualitySettings(MemLabelId label, ObjectCreationMode mode);
    ~QualitySettings() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetFields() override;
    DECLARE_OBJECT_TRANSFER()

    // Applies the current level: anisotropic mode, texture mip limit and the upload budgets.
    void ApplySettings(int32_t previousIndex = -1, bool compareDisplay = false);
    float GetShadowDistance() const;
    void SetShadowDistance(float distance);

    const QualitySetting& GetCurrent() const { return m_QualitySettings[m_CurrentQuality]; }
    int32_t GetCurrentIndex() const { return m_CurrentQuality; }
    void SetCurrentIndex(int32_t index) { m_CurrentQuality = index; }
    std::vector<QualitySetting>& GetLevelsForUpdate() { return m_QualitySettings; }
    const std::vector<QualitySetting>& GetLevels() const { return m_QualitySettings; }
    int32_t GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }

    static std::vector<QualitySetting> MakeDefaultLevels();

private:
    std::vector<QualitySetting> m_QualitySettings;
    int32_t m_StrippedMaximumLODLevel;
    int32_t m_CurrentQuality;
};

// Installs the class's factory (players call it in place of a fieldless stand-in manager).
void RegisterQualitySettingsClass();

QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();

// Mip streaming takes the current level's settings each time they are applied; null while it is not
// there.
void SetQualityStreamingHook(void (*hook)(const QualitySetting& level));
// The current level's "softVegetation" switch; a level's default without the manager.
bool GetQualitySoftVegetation();
