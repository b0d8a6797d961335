#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/DefaultGfxDeviceImpl.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ISinglePassStereoImpl.h"
#include "Runtime/Math/Matrix4x4.h"

class ISinglePassStereoDevice;

// Eye arguments: 0 left, 1 right, 2 both (eye 0's entry where one is read).
enum StereoEye : int32_t
{
    kStereoEyeLeft = 0,
    kStereoEyeRight = 1,
    kStereoEyeBoth = 2,
};

// Stereo modes: 0 off; 1 one eye at a time inside the pass with per-eye viewports; 2 and 3 instanced.
enum SinglePassStereoMode : int32_t
{
    kSinglePassStereoNone = 0,
    kSinglePassStereoSideBySide = 1,
    kSinglePassStereoInstancing = 2,
    kSinglePassStereoMultiview = 3,
};

// Matrix kinds are the built-in matrix indices of the same values.
enum StereoMatrixKind : int32_t
{
    kStereoMatrixProjection = 0,
    kStereoMatrixView = 1,
    kStereoMatrixInverseView = 2,
    kStereoMatrixViewProjection = 3,
    kStereoMatrixWorldToCamera = 4,
    kStereoMatrixCameraToWorld = 5,
    kStereoMatrixCameraProjection = 16,
    kStereoMatrixCameraInvProjection = 17,
};

constexpr int32_t kStereoConstantSetSize = 1088;

// Byte offsets of the stereo constant-buffer image; the right eye's entry follows the left one's.
enum StereoConstantOffset : int32_t
{
    kStereoOffsetProjection = 0,
    kStereoOffsetView = 128,
    kStereoOffsetInverseView = 256,
    kStereoOffsetViewProjection = 384,
    kStereoOffsetCameraProjection = 512,
    kStereoOffsetCameraInvProjection = 640,
    kStereoOffsetWorldToCamera = 768,
    kStereoOffsetCameraToWorld = 896,
    kStereoOffsetEyePosition = 1024,
    kStereoOffsetEyeScaleOffset = 1056,
};

// Every device's single-pass stereo state: per-eye matrices, viewports and scissor rectangles and the
// constant-buffer images stereo shaders read, so that one pass can draw for both eyes. Set 0 holds the
// ordinary (both-eyes) constants, set 1 the per-eye ones. Talks to the back end through
// ISinglePassStereoImpl and to its device through ISinglePassStereoDevice.
class SinglePassStereo
{
public:
    SinglePassStereo();

    // Binds the block to its back end and device and sets up the named constant buffers.
    void Init(ISinglePassStereoImpl* impl, ISinglePassStereoDevice* device);

    void SetStereoMatrix(int32_t eye, int32_t kind, const Matrix4x4f& matrix);
    void GetStereoMatrix(int32_t eye, int32_t kind, Matrix4x4f& out) const;
    void UpdateStereoViewProjectionMatrix(int32_t eye);
    void SetStereoViewport(int32_t eye, const GfxRectInt& rect, bool flag);
    void SetStereoScissorRects(const GfxRectInt& leftEye, const GfxRectInt& rightEye);
    void SetStereoActiveEye(int32_t eyeMask);
    void SaveStereoMatrices();
    void RestoreStereoMatrices();
    void SetSinglePassStereo(int32_t mode);

    // The back end's draw path: draws once or per eye as the mode asks.
    void Draw(const StereoDrawArguments& draw);
    // The back ends' per-draw preparation, before a draw.
    void BeforeDrawCall();
    // From the back ends' draw operations in modes 2 and 3 with one eye active.
    void PrepareStereoDrawCall();

    int32_t GetMode() const { return m_Mode; }
    int32_t GetActiveEyeMask() const { return m_ActiveEyeMask; }
    int32_t GetCurrentEye() const { return m_CurrentEye; }
    bool GetEyeRestricted() const { return m_EyeRestricted; }
    bool GetMatricesSaved() const { return m_MatricesSaved; }
    void SetFollowCamera(bool follow) { m_FollowCamera = follow; }
    const GfxRectInt& GetViewport(int32_t eye) const { return m_Viewports[EyeEntry(eye)]; }
    const GfxRectInt& GetScissorRect(int32_t eye) const { return m_ScissorRects[EyeEntry(eye)]; }
    // The CPU image of a constant set (0 or 1), kStereoConstantSetSize bytes.
    const uint8_t* GetConstantSet(int32_t set) const { return m_Sets[set]; }

private:
    struct EyeMatrices
    {
        Matrix4x4f projection;
        Matrix4x4f deviceProjection;
        Matrix4x4f view;
        Matrix4x4f viewProjection;
        Matrix4x4f worldToCamera;
        Matrix4x4f cameraToWorld;
        Matrix4x4f cameraProjection;
        Matrix4x4f cameraInvProjection;
    };

    static int32_t EyeEntry(int32_t eye) { return eye == kStereoEyeRight ? 1 : 0; }
    static bool IsEye(int32_t eye) { return eye >= kStereoEyeLeft && eye <= kStereoEyeBoth; }
    // Null for kinds that have no slot of their own.
    template <class Eye> static auto MatrixOfKind(Eye& eye, int32_t kind) -> decltype(&eye.view)
    {
        switch (kind)
        {
        case kStereoMatrixProjection:
            return &eye.projection;
        case kStereoMatrixView:
            return &eye.view;
        case kStereoMatrixWorldToCamera:
            return &eye.worldToCamera;
        case kStereoMatrixCameraToWorld:
            return &eye.cameraToWorld;
        case kStereoMatrixCameraProjection:
            return &eye.cameraProjection;
        case kStereoMatrixCameraInvProjection:
            return &eye.cameraInvProjection;
        default:
            return nullptr;
        }
    }

    void RecomputeViewProjection(int32_t entry);
    void UploadMatrix(int32_t set, int32_t offset, const Matrix4x4f& matrix);
    void UploadVector(int32_t set, int32_t offset, const float vector[4]);
    void UploadEyeView(int32_t set, int32_t entry);
    void ApplyEyeViewportAndScissor(int32_t eye);
    void MarkDirty();

    alignas(16) uint8_t m_Sets[2][kStereoConstantSetSize];
    alignas(16) uint8_t m_SavedSet[kStereoConstantSetSize];
    EyeMatrices m_Eyes[2];
    GfxRectInt m_Viewports[2];
    GfxRectInt m_ScissorRects[2];
    int32_t m_CurrentEye;
    int32_t m_Mode;
    int32_t m_ActiveEyeMask;
    DefaultGfxDeviceImpl m_DefaultImpl;
    ISinglePassStereoImpl* m_Impl;
    ISinglePassStereoDevice* m_Device;
    bool m_FollowCamera;
    bool m_MatricesSaved;
    bool m_EyeRestricted;
};

// Called by each back end when it is created.
void InitSinglePassStereo(SinglePassStereo& block, ISinglePassStereoImpl* impl, ISinglePassStereoDevice* device);
