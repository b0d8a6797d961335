#pragma once
#include <cstdint>
#include <set>
#include <vector>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Material;

// One area a custom render texture's material is drawn over.
struct CustomRenderTextureUpdateZone
{
    Vector3f center;
    Vector3f size;
    float rotation = 0.0f;
    // -1: the texture's default pass.
    int32_t pass = -1;
    // Copy the second buffer into the texture before this zone is drawn.
    bool needsSwap = false;
};

// Consecutive zones drawn with one call.
struct CustomRenderTextureUpdatePass
{
    int32_t pass;
    int32_t zoneCount;
    bool needsSwap;
};

// A render texture whose content a material computes: initialised from a colour, a texture or a
// material, then updated over the whole texture or a list of zones, optionally reading its own
// previous content from a second buffer. No object class is registered for it in this player; the
// manager runs it when one exists.
class CustomRenderTexture : public RenderTexture
{
public:
    enum
    {
        kInitFromMaterial = 1,
        kModeRealtime = 1,
        kZoneSpacePixel = 1,
        // Zones drawn by one call.
        kMaxZonesPerDraw = 16,
    };

    CustomRenderTexture(MemLabelId label, ObjectCreationMode mode);
    ~CustomRenderTexture() override;

    // Once per texture until the manager's next frame; realtime initialisation runs every frame anyway.
    void RequestInitialize();
    // The given number of updates in the manager's next frame; realtime updates run on their own.
    void RequestUpdate(int32_t count = 1);

    void SetZones(const std::vector<CustomRenderTextureUpdateZone>& zones);
    void SetWrapZones(bool wrap);
    void SetZoneSpace(int32_t space);
    void SetUpdateMode(int32_t mode);
    void SetInitMode(int32_t mode);
    void SetUpdateInterval(float seconds) { m_UpdateInterval = seconds; }
    void SetDefaultPass(int32_t pass) { m_DefaultPass = pass; }
    void SetFaceMask(uint32_t mask) { m_FaceMask = mask; }
    void SetUsesSecondBuffer(bool uses) { m_UsesSecondBuffer = uses; }
    void SetInitializationColor(const ColorRGBAf& color) { m_InitializationColor = color; }
    // Materials and the initialisation texture: the manager looks at their hashes and the custom
    // render textures they read in its next frame.
    void SetMaterial(PPtr<Material> material);
    void SetInitializationMaterial(PPtr<Material> material);
    void SetInitializationTexture(PPtr<Texture> texture);
    void SetInitSourceKind(int32_t kind) { m_InitSourceKind = kind; }
    PPtr<Material> GetMaterial() const { return m_UpdateMaterial; }
    PPtr<Material> GetInitializationMaterial() const { return m_InitializationMaterial; }
    PPtr<Texture> GetInitializationTexture() const { return m_InitializationTexture; }
    int32_t GetInitSourceKind() const { return m_InitSourceKind; }
    int32_t GetDefaultPass() const { return m_DefaultPass; }
    int32_t GetZoneSpace() const { return m_ZoneSpace; }
    bool UsesSecondBuffer() const { return m_UsesSecondBuffer; }
    int32_t GetUpdateMode() const { return m_UpdateMode; }
    int32_t GetInitMode() const { return m_InitMode; }
    bool AreZonesChanged() const { return m_ZonesChanged; }
    const ColorRGBAf& GetInitializationColor() const { return m_InitializationColor; }

    // Generated zone arrays and draw calls, rebuilt when the zones changed.
    void RebuildZones();
    const std::vector<CustomRenderTextureUpdatePass>& GetUpdatePasses() const { return m_UpdatePasses; }
    const std::vector<Vector4f>& GetZoneCenters() const { return m_ZoneCenters; }
    const std::vector<Vector4f>& GetZoneSizesAndRotations() const { return m_ZoneSizesAndRotations; }
    const std::vector<int32_t>& GetZonePrimitiveIDs() const { return m_ZonePrimitiveIDs; }

    void AddElapsedTime(float seconds) { m_TimeSinceLastUpdate += seconds; }
    // A realtime texture updates when its period has passed; the time then starts again.
    bool TakeUpdateTime();
    // The cube faces or volume slices an update draws into; one entry 0 for other textures.
    std::vector<int32_t> GetUpdateTargets() const;
    void CountUpdate() { ++m_UpdateCount; }
    int32_t GetUpdateCount() const { return m_UpdateCount; }

    // Double buffering: the second buffer follows the texture's description (replaced when it no
    // longer matches) while the texture uses one, and is released when it stops.
    void UpdateSecondBuffer();
    RenderTexture* GetSecondBuffer() const { return m_SecondBuffer; }
    // Where initialisation and updates draw: the second buffer when double buffered.
    RenderTexture& GetTarget()
    {
        RenderTexture* second = m_SecondBuffer;
        return second != nullptr ? *second : *this;
    }
    // Copies the second buffer into the texture.
    void SwapBuffers();

    // Stored hashes of the update and initialisation materials, to notice changes.
    int32_t GetMaterialHash() const { return m_UpdateMaterialHash; }
    int32_t GetInitializationMaterialHash() const { return m_InitializationMaterialHash; }
    void SetMaterialHashes(int32_t update, int32_t initialization)
    {
        m_UpdateMaterialHash = update;
        m_InitializationMaterialHash = initialization;
    }
    // Instance ids of the custom render textures this one reads, and of those that read it.
    std::set<int32_t>& GetReads() { return m_Reads; }
    std::set<int32_t>& GetReadBy() { return m_ReadBy; }
    const std::set<int32_t>& GetReads() const { return m_Reads; }

private:
    void ReleaseSecondBuffer();
    void AddZone(const Vector3f& center, const Vector3f& size, float rotation, int32_t pass, bool needsSwap,
                 int32_t index);
    bool PassesMatch(int32_t a, int32_t b) const;

    PPtr<Material> m_UpdateMaterial;
    int32_t m_UpdateMaterialHash;
    int32_t m_DefaultPass;
    int32_t m_InitSourceKind;
    PPtr<Material> m_InitializationMaterial;
    int32_t m_InitializationMaterialHash;
    int32_t m_InitMode;
    ColorRGBAf m_InitializationColor;
    PPtr<Texture> m_InitializationTexture;
    int32_t m_UpdateMode;
    float m_UpdateInterval;
    float m_TimeSinceLastUpdate;
    int32_t m_ZoneSpace;
    std::vector<CustomRenderTextureUpdatePass> m_UpdatePasses;
    std::vector<CustomRenderTextureUpdateZone> m_Zones;
    std::vector<Vector4f> m_ZoneCenters;
    std::vector<Vector4f> m_ZoneSizesAndRotations;
    std::vector<int32_t> m_ZonePrimitiveIDs;
    bool m_UsesSecondBuffer;
    bool m_ZonesChanged;
    uint32_t m_FaceMask;
    bool m_WrapZones;
    // By reference: clean-up may destroy it before this texture.
    PPtr<RenderTexture> m_SecondBuffer;
    std::set<int32_t> m_Reads;
    std::set<int32_t> m_ReadBy;
    int32_t m_UpdateCount;
};
