#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Camera/SharedLightState.h"

class LightManager;
class Transform;

// A light source. Its settings live in a SharedLightState shared by reference count with culling,
// shadow and render jobs; every change copies the block first when anyone else holds it.
class Light : public Behaviour
{
public:
    Light(MemLabelId label, ObjectCreationMode mode);
    ~Light() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetFields() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // Version 8.
    DECLARE_OBJECT_TRANSFER()
    static void InitializeClass();
    static void CleanupClass();

    void AddToManager() override;
    void RemoveFromManager() override;

    // Copy-on-write: afterwards the light alone holds its block.
    void UnshareLightData();
    SharedLightState& GetLightData() const { return *m_LightData; }
    // Brings the block's transform up to date when the light manager knows it changed.
    void UpdateChangedLightTransforms();
    void OnTransformChanged();

    void SetColor(const ColorRGBAf& color);
    // Negative values become 0.
    void SetIntensity(float intensity);
    void SetSpotAngle(float angle);
    void SetType(int32_t type);
    void SetRange(float range);
    void SetDrawHalo(bool drawHalo);
    void NotifyLightChanged();
    void RefreshCachedState();
    void SetupHalo();
    void ComputeFinalColor(bool linearIntensity);

    int32_t GetHaloHandle() const { return m_HaloHandle; }
    Transform* GetTransformPtr() const;

private:
    friend class LightManager;
    template <class TransferFunction> void ConvertOldVersions(TransferFunction& transfer);

    Light* m_ListPrev;
    Light* m_ListNext;
    bool m_Listed;
    SharedLightState* m_LightData;
    int32_t m_Flare;
    int32_t m_HaloHandle;
};

// 0 for x <= 0, 12.92 x up to 0.0031308, 1.055 x^(1/2.4) - 0.055 below 1, 1 at 1, x^(1/2.2) above.
float LightLinearToGammaCurve(float x);
