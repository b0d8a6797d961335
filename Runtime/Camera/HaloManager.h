#pragma once
#include <cstdint>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

class Transform;
class Light;
class ShaderPassContext;
class Matrix4x4f;
struct HaloCameraView;

// One glow sprite around a light or a halo component.
struct HaloRecord
{
    Transform* transform;
    Vector3f worldPosition;
    Vector3f viewPosition;
    uint32_t color; // 8-bit RGBA, red in the low byte
    float size;
    int32_t handle;
    uint32_t layerMask;
    int32_t system; // 0 halo components, 1 light halos
};

// The halos drawn around lights and halo components. The drawing members are defined with the halo
// drawing, above the materials (HaloRendering.h); the rest lives with the cameras.
class HaloManager
{
public:
    HaloManager();

    // The new record's handle: 1 for the first, else the last record's + 1; never 0.
    int32_t AddHalo(int32_t system);
    // An unknown handle changes nothing.
    void UpdateHalo(int32_t handle, Transform* transform, uint32_t color, uint32_t layerMask, const Light* light,
                    float size);
    // Keeps the order of the others; an unknown handle changes nothing.
    void DeleteHalo(int32_t handle);
    const HaloRecord* FindHalo(int32_t handle) const;
    const dynamic_array<HaloRecord>& GetHalos() const { return m_Halos; }

    // There is a halo and the render loop does not suppress halos.
    bool ShouldRenderHalos(bool suppressedByLoop) const;
    // Draws the halos in front of the current camera with the light-halo shader, in batches of 64 filled
    // by geometry jobs; in stereo once per eye with that eye's view matrix.
    void RenderHalos(ShaderPassContext& context, const Matrix4x4f& viewMatrix);
    void RenderHalos(ShaderPassContext& context, const Matrix4x4f& viewMatrix, const HaloCameraView& camera);

private:
    dynamic_array<HaloRecord> m_Halos;
};

void CreateHaloManager();
void DestroyHaloManager();
// Null outside the render manager's lifetime.
HaloManager* GetHaloManagerPtr();
