/*
 * Declares a probe component that keeps two groups of state: serialized settings, and refresh
 * state that the probe manager reads and writes while it renders. The accessors are plain loads
 * and stores, so a setter neither clamps its value nor queues a refresh nor marks the probe dirty.
 * Limits are applied by CheckConsistency, and refresh steps are queued from AwakeFromLoad and
 * AddToManager. The realtime texture and the borrowed render target pair belong to the second
 * group and are given up through ReleaseRealtimeTexture and ReturnRenderTargetPair.
 */
#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class RenderTexture;
class Texture;

// Gives renderers near it a reflection cubemap: a baked one, a custom one, or one rendered at run
// time from its position by the probe manager.
class ReflectionProbe : public Behaviour
{
public:
    // Stored as a number, so existing values have to keep their meaning. ReleaseRealtimeTexture
    // updates the manager's record for kTypeCube only.
    enum Type : int32_t
    {
        kTypeCube = 0,
        kTypePlanar = 1,
    };
    // Selects the source in GetTexture. A stored number outside these three is logged once and
    // gives no texture.
    enum Mode : int32_t
    {
        kModeBaked = 0,
        kModeRealtime = 1,
        kModeCustom = 2,
    };
    // Matters for kModeRealtime only: AwakeFromLoad and AddToManager test the mode before they
    // queue a step.
    enum RefreshMode : int32_t
    {
        kRefreshOnAwake = 0,
        kRefreshEveryFrame = 1,
        kRefreshViaScripting = 2,
    };

    ReflectionProbe(MemLabelId label, ObjectCreationMode mode);
    ~ReflectionProbe() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetFields() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // Version 2.
    DECLARE_OBJECT_TRANSFER()
    static void InitializeClass();
    // Destroys the probe manager. A probe deleted after this finds no manager and skips
    // unregistering.
    static void CleanupClass();

    // Adding also marks the probe dirty; removing drops its queued steps, its render target pair
    // and its realtime texture.
    void AddToManager() override;
    void RemoveFromManager() override;

    // The instance ID of the texture in force; 0 when none.
    int32_t GetTexture() const;
    // Built for the texture that GetTexture returns at the time of the call, so the values can
    // change when a realtime probe switches from its baked texture to its rendered one.
    Vector4f GetHDRDecodeValues() const;
    Vector3f GetBoxCenter() const;
    Vector3f GetBoxExtents() const;
    // Axis-aligned in world space, built from GetBoxCenter and GetBoxExtents; the blend distance
    // is not included.
    AABB GetWorldBounds() const;
    // The texture of the instance ID, or the built-in black cube (substituted then set).
    static Texture* GetTextureOrBlack(int32_t instanceID, bool& substituted);
    // Destroys the texture and clears the rendered flag, so a realtime probe falls back to its
    // baked texture.
    void ReleaseRealtimeTexture();

    // Serialized settings.
    int32_t GetProbeType() const { return m_Type; }
    // Does not tell the manager about the new type; the same holds for the other setting accessors
    // below.
    void SetProbeType(int32_t type) { m_Type = type; }
    int32_t GetMode() const { return m_Mode; }
    void SetMode(int32_t mode) { m_Mode = mode; }
    int32_t GetRefreshMode() const { return m_RefreshMode; }
    void SetRefreshMode(int32_t mode) { m_RefreshMode = mode; }
    int32_t GetTimeSlicingMode() const { return m_TimeSlicingMode; }
    void SetTimeSlicingMode(int32_t mode) { m_TimeSlicingMode = mode; }
    int32_t GetResolution() const { return m_Resolution; }
    void SetResolution(int32_t resolution) { m_Resolution = resolution; }
    int32_t GetUpdateFrequency() const { return m_UpdateFrequency; }
    Vector3f GetBoxSize() const { return m_BoxSize; }
    void SetBoxSize(const Vector3f& size) { m_BoxSize = size; }
    Vector3f GetBoxOffset() const { return m_BoxOffset; }
    void SetBoxOffset(const Vector3f& offset) { m_BoxOffset = offset; }
    float GetNearClip() const { return m_NearClip; }
    void SetNearClip(float value) { m_NearClip = value; }
    float GetFarClip() const { return m_FarClip; }
    void SetFarClip(float value) { m_FarClip = value; }
    float GetShadowDistance() const { return m_ShadowDistance; }
    void SetShadowDistance(float value) { m_ShadowDistance = value; }
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    ColorRGBAf GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    float GetIntensityMultiplier() const { return m_IntensityMultiplier; }
    void SetIntensityMultiplier(float value) { m_IntensityMultiplier = value; }
    float GetBlendDistance() const { return m_BlendDistance; }
    void SetBlendDistance(float value) { m_BlendDistance = value; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetBoxProjection() const { return m_BoxProjection; }
    void SetBoxProjection(bool value) { m_BoxProjection = value; }
    bool GetUseOcclusionCulling() const { return m_UseOcclusionCulling; }
    int16_t GetImportance() const { return m_Importance; }
    // Takes 16 bits, so a larger number is narrowed before it gets here. Negative values become 0
    // in CheckConsistency.
    void SetImportance(int16_t importance) { m_Importance = importance; }
    int32_t GetCustomBakedTexture() const { return m_CustomBakedTexture; }
    void SetCustomBakedTexture(int32_t texture) { m_CustomBakedTexture = texture; }
    int32_t GetBakedTexture() const { return m_BakedTexture; }
    void SetBakedTexture(int32_t texture) { m_BakedTexture = texture; }

    // Refresh state, kept by the manager.
    bool IsPending() const { return m_Pending; }
    void SetPending(bool pending) { m_Pending = pending; }
    int32_t GetLastFinishFrame() const { return m_LastFinishFrame; }
    void SetLastFinishFrame(int32_t frame) { m_LastFinishFrame = frame; }
    int32_t GetLastRenderID() const { return m_LastRenderID; }
    void SetLastRenderID(int32_t id) { m_LastRenderID = id; }
    int32_t GetManagerIndex() const { return m_ManagerIndex; }
    // -1 means not registered; RemoveFromManager sets it before it calls the manager.
    void SetManagerIndex(int32_t index) { m_ManagerIndex = index; }
    bool IsDirty() const { return m_Dirty; }
    void SetDirty(bool dirty) { m_Dirty = dirty; }
    RenderTexture* GetRealtimeTexture() const;
    void SetRealtimeTexture(RenderTexture* texture);
    bool IsRendered() const { return m_Rendered; }
    // While false, GetTexture ignores an existing realtime texture, so a cubemap still being
    // rendered is not shown.
    void SetRendered(bool rendered) { m_Rendered = rendered; }
    int32_t GetRealtimeUpdateCount() const { return m_RealtimeUpdateCount; }
    void IncrementRealtimeUpdateCount() { ++m_RealtimeUpdateCount; }
    ReflectionProbes::RenderTargetPair* GetRenderTargetPair() const { return m_RenderTargetPair; }
    // Overwrites the pointer without returning an earlier pair; ReturnRenderTargetPair does that.
    void SetRenderTargetPair(ReflectionProbes::RenderTargetPair* pair) { m_RenderTargetPair = pair; }
    // Gives a borrowed pair back to the manager as free.
    void ReturnRenderTargetPair();

private:
    // Called at the end of TransferFields; it does nothing unless the transfer is a converting
    // read.
    template <class TransferFunction> void ConvertOldVersions(TransferFunction& transfer);

    int32_t m_Type;
    int32_t m_Mode;
    int32_t m_RefreshMode;
    int32_t m_TimeSlicingMode;
    int32_t m_Resolution;
    int32_t m_UpdateFrequency;
    Vector3f m_BoxSize;
    Vector3f m_BoxOffset;
    float m_NearClip;
    float m_FarClip;
    float m_ShadowDistance;
    uint32_t m_ClearFlags;
    ColorRGBAf m_BackGroundColor;
    // Transferred as a bit field through a pointer to this member, not as a plain integer.
    uint32_t m_CullingMask;
    float m_IntensityMultiplier;
    float m_BlendDistance;
    bool m_HDR;
    bool m_BoxProjection;
    bool m_RenderDynamicObjects;
    bool m_UseOcclusionCulling;
    int16_t m_Importance;
    // Instance IDs, with 0 for none. GetTexture returns them without checking that the object
    // still exists.
    int32_t m_CustomBakedTexture;
    int32_t m_BakedTexture;

    // From here on nothing is serialized; the constructor gives these fields their starting
    // values.
    bool m_Pending;
    int32_t m_LastFinishFrame;
    int32_t m_LastRenderID;
    int32_t m_ManagerIndex;
    bool m_Dirty;
    int32_t m_RealtimeTexture; // instance ID: the texture may be destroyed behind the probe
    bool m_Rendered;
    int32_t m_RealtimeUpdateCount;
    // Borrowed from the manager, null when none is held. The probe hands it back and does not
    // delete it.
    ReflectionProbes::RenderTargetPair* m_RenderTargetPair;
};

// "m_HDR" set and the device's default HDR render-texture format is an HDR format.
bool ReflectionProbeUsesHDR(const ReflectionProbe& probe);
// The device's default HDR and LDR colour formats as render-texture formats.
int32_t GetProbeHDRRenderTextureFormat();
int32_t GetProbeLDRRenderTextureFormat();
bool IsProbeHDRRenderTextureFormat(int32_t format);
