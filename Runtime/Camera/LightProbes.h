#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Camera/LightProbeSearch.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"

struct LightProbeOcclusion
{
    int32_t m_ProbeOcclusionLightIndex[4] = {-1, -1, -1, -1};
    float m_Occlusion[4] = {1, 1, 1, 1};
    int8_t m_OcclusionMaskChannel[4] = {-1, -1, -1, -1};
};

// A scene's baked light probes: positions, SH lighting, shadow-mask occlusion and the
// tetrahedralization that blends them.
class LightProbes : public NamedObject
{
public:
    LightProbes(MemLabelId label, ObjectCreationMode mode);
    ~LightProbes() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    uint32_t GetProbeCount() const { return static_cast<uint32_t>(m_Data.positions.size()); }
    // Accepted for an array of one set per probe, or null without probes.
    bool SetRealtimeCoefficients(const SphericalHarmonicsL2* coefficients, size_t count);
    // The buffer's owner takes it back before freeing or moving it. Unlike handing over null this
    // holds with probes present, so no pointer outlives its buffer; another buffer is left alone.
    void WithdrawRealtimeCoefficients(const SphericalHarmonicsL2* coefficients);
    const SphericalHarmonicsL2* GetRealtimeCoefficients() const { return m_RealtimeCoefficients; }
    // The probe count when the realtime coefficients were accepted; a later load may change the probes.
    size_t GetRealtimeCoefficientCount() const { return m_RealtimeCoefficientCount; }
    // Changes whenever a load or SetRealtimeCoefficients changes the probes, so copies know they are stale.
    uint32_t GetDataVersion() const { return m_DataVersion; }

    LightProbeData m_Data;
    std::vector<std::pair<ProbeSetHash, int32_t>> m_NonTetrahedralizedProbeSetIndexMap;
    std::vector<SphericalHarmonicsL2> m_BakedCoefficients;
    std::vector<LightProbeOcclusion> m_BakedLightOcclusion;

private:
    void NoteRealtimeCoefficientsChanged();

    const SphericalHarmonicsL2* m_RealtimeCoefficients;
    size_t m_RealtimeCoefficientCount;
    uint32_t m_DataVersion;
};

// The current lightmap settings' light probes, or null.
LightProbes* GetCurrentLightProbes();
