/*
 * Keeps the per-eye matrices, viewports and scissor rectangles of single-pass stereo and feeds
 * them to the back end. SetStereoMatrix stores a matrix in the eye's table, then uploads it to the
 * CPU image of a constant set and to the back end alike. The mode and the active-eye mask decide
 * how Draw issues its draws. With one eye active in an instanced mode, BeforeDrawCall replaces the
 * other eye's matrices in the back end only, so PrepareStereoDrawCall can put them back from the
 * CPU image.
 */
#include "Runtime/GfxDevice/SinglePassStereo.h"
#include <cstring>
#include <initializer_list>
#include "Runtime/GfxDevice/ISinglePassStereoDevice.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Entry sizes that the spacing in StereoConstantOffset has to match: matrix pairs lie 2 * 64 = 128
// bytes apart.
constexpr int32_t kMatrixBytes = 64;
constexpr int32_t kVectorBytes = 16;

constexpr int32_t kEyeMaskLeft = 1;
constexpr int32_t kEyeMaskRight = 2;
constexpr int32_t kEyeMaskBoth = 3;

// Renderer code that gets no per-eye index buffers and re-applies the eye viewport per draw.
constexpr int32_t kRendererWithoutEyeIndexBuffers = 21;

// Uploaded in place of the muted eye's projection and view-projection: every vertex lands at w = -1,
// outside the clip volume, so only the active eye produces output.
constexpr Matrix4x4f kMutedEyeMatrix(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1);

// Eye indices for the combined buffer: left, then right.
const int32_t kEyeIndexVectors[2][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}};

const char kStereoGlobals[] = "VuruzStereoGlobals";
const char kStereoGlobalsLeftRight[] = "VuruzStereoGlobals_LeftRight";
const char kStereoEyeIndex[] = "VuruzStereoEyeIndex";
const char kEyeIndexLeft[] = "VuruzEyeIndex_Left";
const char kEyeIndexRight[] = "VuruzEyeIndex_Right";
const char kStereoEyeIndices[] = "VuruzStereoEyeIndices";
const char kStereoEyeIndicesLeftRight[] = "VuruzStereoEyeIndices_LeftRight";

int32_t EyeMask(int32_t entry)
{
    return entry == 0 ? kEyeMaskLeft : kEyeMaskRight;
}

int32_t MatrixOffset(int32_t base, int32_t entry)
{
    return base + entry * kMatrixBytes;
}

// The last vector, the right eye's at 1056 + 16 = 1072, ends exactly at kStereoConstantSetSize,
// 1088.
int32_t VectorOffset(int32_t base, int32_t entry)
{
    return base + entry * kVectorBytes;
}
} // namespace

SinglePassStereo::SinglePassStereo()
{
    std::memset(m_Sets, 0, sizeof(m_Sets));
    std::memset(m_SavedSet, 0, sizeof(m_SavedSet));
    // Matrices start as zero, not identity, so a view set before any projection gives a zero
    // view-projection.
    std::memset(static_cast<void*>(m_Eyes), 0, sizeof(m_Eyes));
    m_CurrentEye = 0;
    m_Mode = kSinglePassStereoNone;
    m_ActiveEyeMask = 0;
    m_Impl = &m_DefaultImpl;
    m_Device = nullptr;
    m_FollowCamera = false;
    m_MatricesSaved = false;
    m_EyeRestricted = true;
}

void SinglePassStereo::Init(ISinglePassStereoImpl* impl, ISinglePassStereoDevice* device)
{
    m_Impl = impl != nullptr ? impl : &m_DefaultImpl;
    m_Device = device;

    // Set 0 draws both eyes over the whole target; set 1 puts them side by side.
    const Vector4f fullScaleOffsets[2] = {Vector4f(1, 1, 0, 0), Vector4f(1, 1, 0, 0)};
    const Vector4f halfScaleOffsets[2] = {Vector4f(0.5f, 1, 0, 0), Vector4f(0.5f, 1, 0.5f, 0)};
    for (int32_t entry = 0; entry < 2; ++entry)
    {
        // The CPU images need these values too: RestoreStereoMatrices uploads the whole image of
        // set 1, scale and offset included.
        std::memcpy(m_Sets[0] + VectorOffset(kStereoOffsetEyeScaleOffset, entry), &fullScaleOffsets[entry],
                    kVectorBytes);
        std::memcpy(m_Sets[1] + VectorOffset(kStereoOffsetEyeScaleOffset, entry), &halfScaleOffsets[entry],
                    kVectorBytes);
    }
    m_Impl->InitStereoConstants(0, kStereoGlobals, fullScaleOffsets);
    m_Impl->InitStereoConstants(1, kStereoGlobalsLeftRight, halfScaleOffsets);

    if (m_Device != nullptr)
    {
        // Left and right name the same buffer here because one image holds both eyes' entries; the
        // separate index buffers below are linked by two names.
        m_Device->LinkStereoConstantBuffers(kStereoGlobalsLeftRight, kStereoGlobalsLeftRight, kStereoGlobals,
                                            kStereoConstantSetSize);
        if (m_Impl->DeliversEyeIndicesInOneBuffer())
        {
            const int32_t zeros[8] = {};
            m_Device->WriteNamedConstantBuffer(kStereoEyeIndices, zeros, sizeof(zeros));
            m_Device->WriteNamedConstantBuffer(kStereoEyeIndicesLeftRight, kEyeIndexVectors, sizeof(kEyeIndexVectors));
            m_Device->LinkStereoConstantBuffers(kStereoEyeIndicesLeftRight, kStereoEyeIndicesLeftRight,
                                                kStereoEyeIndices, sizeof(kEyeIndexVectors));
        }
        else if (m_Device->GetStereoRendererType() != kRendererWithoutEyeIndexBuffers)
        {
            const int32_t zeros[4] = {};
            const int32_t left[4] = {0, 0, 0, 0};
            const int32_t right[4] = {1, 0, 0, 0};
            m_Device->WriteNamedConstantBuffer(kStereoEyeIndex, zeros, sizeof(zeros));
            m_Device->WriteNamedConstantBuffer(kEyeIndexLeft, left, sizeof(left));
            m_Device->WriteNamedConstantBuffer(kEyeIndexRight, right, sizeof(right));
            m_Device->LinkStereoConstantBuffers(kEyeIndexLeft, kEyeIndexRight, kStereoEyeIndex, sizeof(zeros));
        }
    }

    SetSinglePassStereo(kSinglePassStereoNone);
    // SetSinglePassStereo returns early when the mode is already off, as it is after construction,
    // so the current eye is set here as well.
    m_CurrentEye = kStereoEyeBoth;
    SetStereoActiveEye(kEyeMaskBoth);
    m_MatricesSaved = false;
}

void InitSinglePassStereo(SinglePassStereo& block, ISinglePassStereoImpl* impl, ISinglePassStereoDevice* device)
{
    block.Init(impl, device);
}

// Works from the device-adjusted projection, copied first because the product is formed in
// viewProjection itself. Uploading is left to the caller.
void SinglePassStereo::RecomputeViewProjection(int32_t entry)
{
    EyeMatrices& eye = m_Eyes[entry];
    eye.viewProjection = eye.deviceProjection;
    MultiplyMatrices4x4(eye.viewProjection, eye.view);
}

// Writes the CPU image and the back end together. SaveStereoMatrices and PrepareStereoDrawCall
// read set 1 back from the image, so a value sent to the back end alone is lost on a restore.
void SinglePassStereo::UploadMatrix(int32_t set, int32_t offset, const Matrix4x4f& matrix)
{
    std::memcpy(m_Sets[set] + offset, matrix.GetPtr(), kMatrixBytes);
    m_Impl->SetStereoConstantMatrix(set, offset, matrix);
}

void SinglePassStereo::UploadVector(int32_t set, int32_t offset, const float vector[4])
{
    std::memcpy(m_Sets[set] + offset, vector, kVectorBytes);
    m_Impl->SetStereoConstantVector(set, offset, vector);
}

// The inverse view is computed for each upload and not kept in EyeMatrices, so GetStereoMatrix
// cannot return it. viewProjection has to be up to date before the call.
void SinglePassStereo::UploadEyeView(int32_t set, int32_t entry)
{
    const EyeMatrices& eye = m_Eyes[entry];
    Matrix4x4f inverseView;
    InvertMatrix4x4Full(eye.view, inverseView);
    UploadMatrix(set, MatrixOffset(kStereoOffsetView, entry), eye.view);
    UploadMatrix(set, MatrixOffset(kStereoOffsetInverseView, entry), inverseView);
    UploadMatrix(set, MatrixOffset(kStereoOffsetViewProjection, entry), eye.viewProjection);
}

// Eye 2 writes to set 0, eyes 0 and 1 to their entry of set 1, but the tables in m_Eyes are
// shared: a matrix for eye 2 also replaces the left eye's stored one. A new projection leaves
// viewProjection as it was until a view is set or UpdateStereoViewProjectionMatrix runs, so the
// projection should be set first.
void SinglePassStereo::SetStereoMatrix(int32_t eye, int32_t kind, const Matrix4x4f& matrix)
{
    // The eye indexes the per-eye tables; anything else from a script or plug-in is dropped.
    if (!IsEye(eye))
        return;
    const int32_t entry = EyeEntry(eye);
    Matrix4x4f* slot = MatrixOfKind(m_Eyes[entry], kind);
    if (slot == nullptr)
    {
        ErrorString("Trying to set an unsupported stereo matrix.");
        return;
    }
    *slot = matrix;
    if (kind == kStereoMatrixProjection)
    {
        // The projection slot keeps the caller's matrix for GetStereoMatrix; the device adjusts
        // this second copy, which is the one uploaded.
        m_Eyes[entry].deviceProjection = matrix;
        if (m_Device != nullptr)
            m_Device->CalculateStereoDeviceProjection(m_Eyes[entry].deviceProjection);
    }
    else if (kind == kStereoMatrixView)
    {
        RecomputeViewProjection(entry);
    }

    // When following the camera, one view for eye 2 fills both entries of set 0; otherwise only
    // entry 0 changes.
    const bool bothEyesFollow = eye == kStereoEyeBoth && m_FollowCamera && kind == kStereoMatrixView;
    if (bothEyesFollow)
    {
        for (int32_t e = 0; e < 2; ++e)
        {
            m_Eyes[e].view = matrix;
            RecomputeViewProjection(e);
        }
    }

    const int32_t set = eye == kStereoEyeBoth ? 0 : 1;
    switch (kind)
    {
    case kStereoMatrixProjection:
        UploadMatrix(set, MatrixOffset(kStereoOffsetProjection, entry), m_Eyes[entry].deviceProjection);
        break;
    case kStereoMatrixView:
        UploadEyeView(set, entry);
        if (bothEyesFollow)
            UploadEyeView(set, 1 - entry);
        break;
    case kStereoMatrixCameraProjection:
        UploadMatrix(set, MatrixOffset(kStereoOffsetCameraProjection, entry), matrix);
        break;
    case kStereoMatrixCameraInvProjection:
        UploadMatrix(set, MatrixOffset(kStereoOffsetCameraInvProjection, entry), matrix);
        break;
    case kStereoMatrixWorldToCamera:
        UploadMatrix(set, MatrixOffset(kStereoOffsetWorldToCamera, entry), matrix);
        break;
    case kStereoMatrixCameraToWorld:
    {
        UploadMatrix(set, MatrixOffset(kStereoOffsetCameraToWorld, entry), matrix);
        // Elements 12 to 14 are the translation of the column-major matrix, which for
        // camera-to-world is the eye's position.
        const float position[4] = {matrix[12], matrix[13], matrix[14], 1.0f};
        UploadVector(set, VectorOffset(kStereoOffsetEyePosition, entry), position);
        break;
    }
    default:
        ErrorString("Invalid param to SetStereoMatrix()");
        break;
    }
}

// Leaves out untouched when the eye or kind is refused. The view-projection can be read but not
// set, so it is handled before MatrixOfKind, which has no slot for it.
void SinglePassStereo::GetStereoMatrix(int32_t eye, int32_t kind, Matrix4x4f& out) const
{
    if (!IsEye(eye))
        return;
    const EyeMatrices& matrices = m_Eyes[EyeEntry(eye)];
    if (kind == kStereoMatrixViewProjection)
    {
        out = matrices.viewProjection;
        return;
    }
    const Matrix4x4f* slot = MatrixOfKind(matrices, kind);
    if (slot == nullptr)
    {
        ErrorString("Trying to get an unsupported stereo matrix.");
        return;
    }
    out = *slot;
}

// The result goes to set 1 whatever the eye, and eye 2 refreshes both entries. Set 0 gets its
// view-projection only when SetStereoMatrix is given a view for eye 2.
void SinglePassStereo::UpdateStereoViewProjectionMatrix(int32_t eye)
{
    if (!IsEye(eye))
        return;
    for (int32_t entry = 0; entry < 2; ++entry)
    {
        if (eye != kStereoEyeBoth && entry != eye)
            continue;
        RecomputeViewProjection(entry);
        UploadMatrix(1, MatrixOffset(kStereoOffsetViewProjection, entry), m_Eyes[entry].viewProjection);
    }
}

void SinglePassStereo::SetStereoViewport(int32_t eye, const GfxRectInt& rect, bool flag)
{
    if (!IsEye(eye))
        return;
    if (eye == kStereoEyeBoth)
        m_Viewports[0] = m_Viewports[1] = rect;
    else
        m_Viewports[eye] = rect;
    // In this mode the current eye is 0 or 1, so a rectangle for eye 2 is stored without being
    // applied here.
    if (m_Mode == kSinglePassStereoSideBySide && eye == m_CurrentEye && !flag)
        m_Impl->SetViewport(rect);
}

void SinglePassStereo::SetStereoScissorRects(const GfxRectInt& leftEye, const GfxRectInt& rightEye)
{
    m_Impl->OnScissorRectsChanged(leftEye, rightEye);
    m_ScissorRects[0] = leftEye;
    m_ScissorRects[1] = rightEye;
    m_Impl->SetScissor(m_ScissorRects[EyeEntry(m_CurrentEye)]);
}

// Takes the kEyeMask bits, not an eye number: 2 means right here, not both.
void SinglePassStereo::SetStereoActiveEye(int32_t eyeMask)
{
    m_ActiveEyeMask = eyeMask;
    MarkDirty();
}

// Holds one level: a second save overwrites the first. Set 0 and m_Eyes are not covered.
void SinglePassStereo::SaveStereoMatrices()
{
    std::memcpy(m_SavedSet, m_Sets[1], sizeof(m_SavedSet));
    m_MatricesSaved = true;
}

// Needs an earlier SaveStereoMatrices, as m_SavedSet is all zero until then and is uploaded
// unchecked. m_Eyes is not rolled back, so GetStereoMatrix goes on returning the later matrices.
void SinglePassStereo::RestoreStereoMatrices()
{
    std::memcpy(m_Sets[1], m_SavedSet, sizeof(m_SavedSet));
    m_Impl->UploadStereoConstants(1, m_SavedSet);
    m_MatricesSaved = false;
}

void SinglePassStereo::SetSinglePassStereo(int32_t mode)
{
    if (mode == m_Mode)
        return;
    // The viewport is chosen while m_Mode still holds the old mode. Going from side by side to an
    // instanced mode leaves the viewport alone; switching off brings back the device's base
    // viewport.
    if (mode == kSinglePassStereoSideBySide)
        m_Impl->SetViewport(m_Viewports[0]);
    else if (m_Mode == kSinglePassStereoSideBySide && mode == kSinglePassStereoNone && m_Device != nullptr)
        m_Impl->SetViewport(m_Device->GetStereoBaseViewport());
    m_CurrentEye = mode == kSinglePassStereoNone ? kStereoEyeBoth : kStereoEyeLeft;
    m_Mode = mode;
    MarkDirty();
}

void SinglePassStereo::MarkDirty()
{
    if (m_Device != nullptr)
        m_Device->MarkStereoStateDirty();
}

// The eye indexes the arrays directly, so it must be 0 or 1, not kStereoEyeBoth.
void SinglePassStereo::ApplyEyeViewportAndScissor(int32_t eye)
{
    m_Impl->SetViewport(m_Viewports[eye]);
    if (m_Device != nullptr && m_Device->IsScissorEnabled())
        m_Impl->SetScissor(m_ScissorRects[eye]);
}

void SinglePassStereo::Draw(const StereoDrawArguments& draw)
{
    if (m_Mode > kSinglePassStereoMultiview)
        return;
    // A plug-in's claim counts only while both eyes are active; side by side then falls through to
    // the single draw at the end.
    const bool claimedByPlugin =
        m_ActiveEyeMask == kEyeMaskBoth && m_Device != nullptr && m_Device->IsStereoClaimedByPlugin();
    if (m_Mode == kSinglePassStereoSideBySide && !claimedByPlugin)
    {
        // The eye already set up goes first, and m_CurrentEye stays on the other one afterwards.
        // With mask 3 and left current, one call draws left then right and the next draws right
        // then left, which saves a viewport switch. With mask 1 and right current, the first draw
        // is skipped and the block moves to left.
        const int32_t current = EyeEntry(m_CurrentEye);
        if ((m_ActiveEyeMask & EyeMask(current)) != 0)
            m_Impl->DrawStereo(draw, false);
        const int32_t other = 1 - current;
        if ((m_ActiveEyeMask & EyeMask(other)) == 0)
            return;
        m_CurrentEye = other;
        ApplyEyeViewportAndScissor(other);
        m_Impl->SetActiveEye(other, true);
        m_Impl->DrawStereo(draw, false);
        return;
    }
    if (m_Mode == kSinglePassStereoInstancing)
    {
        m_Impl->DrawStereo(draw, m_EyeRestricted);
        return;
    }
    m_Impl->DrawStereo(draw, false);
}

void SinglePassStereo::BeforeDrawCall()
{
    const bool instanced = m_Mode == kSinglePassStereoInstancing || m_Mode == kSinglePassStereoMultiview;
    const bool oneEye = m_ActiveEyeMask == kEyeMaskLeft || m_ActiveEyeMask == kEyeMaskRight;
    if (instanced && oneEye)
    {
        const bool rightActive = m_ActiveEyeMask == kEyeMaskRight;
        m_EyeRestricted = rightActive;
        const int32_t muted = rightActive ? 0 : 1;
        // Bypasses UploadMatrix so that m_Sets[1] keeps the real matrices. A vertex (x, y, z, 1)
        // becomes (0, 0, 0, -1), and the clip test 1 <= 0 <= -1 fails.
        m_Impl->SetStereoConstantMatrix(1, MatrixOffset(kStereoOffsetProjection, muted), kMutedEyeMatrix);
        m_Impl->SetStereoConstantMatrix(1, MatrixOffset(kStereoOffsetViewProjection, muted), kMutedEyeMatrix);
        if (m_Mode == kSinglePassStereoInstancing && rightActive)
            ApplyEyeViewportAndScissor(1);
    }
    if (m_Mode == kSinglePassStereoSideBySide && m_Device != nullptr &&
        m_Device->GetStereoRendererType() == kRendererWithoutEyeIndexBuffers)
        m_Impl->SetViewport(m_Viewports[EyeEntry(m_CurrentEye)]);
    m_Impl->SetActiveEye(m_CurrentEye, false);
}

// Undoes the muting done by BeforeDrawCall. Mode and mask must not change between the two calls,
// or the wrong eye, or none, gets its matrices back.
void SinglePassStereo::PrepareStereoDrawCall()
{
    const bool instanced = m_Mode == kSinglePassStereoInstancing || m_Mode == kSinglePassStereoMultiview;
    const bool oneEye = m_ActiveEyeMask == kEyeMaskLeft || m_ActiveEyeMask == kEyeMaskRight;
    if (!instanced || !oneEye)
        return;
    m_EyeRestricted = true;
    const int32_t muted = m_ActiveEyeMask == kEyeMaskRight ? 0 : 1;
    // The CPU image still holds the muted eye's real matrices.
    for (int32_t base : {int32_t(kStereoOffsetProjection), int32_t(kStereoOffsetViewProjection)})
    {
        const int32_t offset = MatrixOffset(base, muted);
        Matrix4x4f real;
        std::memcpy(real.GetPtr(), m_Sets[1] + offset, kMatrixBytes);
        m_Impl->SetStereoConstantMatrix(1, offset, real);
    }
    // Only in this case did BeforeDrawCall switch to the right eye's viewport, so only here is the
    // left one put back.
    if (m_Mode == kSinglePassStereoInstancing && m_ActiveEyeMask == kEyeMaskRight)
        ApplyEyeViewportAndScissor(0);
}
