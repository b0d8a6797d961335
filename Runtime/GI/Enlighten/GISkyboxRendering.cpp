/*
 * Draws a skybox material into one temporary render target six times, once per cube face, reads
 * each back and converts it to linear floats. RenderGISkyboxFaces is installed as the callback
 * that ProcessSkybox uses for a skybox material. A scope object holds the target, the frame and
 * the saved device state, so early returns clean up through its destructor. The faces gather in a
 * local array and reach the caller's buffer together after the sixth.
 */
#include "Runtime/GI/Enlighten/GISkyboxRendering.h"
#include <cstring>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/CullingGeometry.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightColorSpace.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/GI/Enlighten/GISkybox.h"
#include "Runtime/GI/Enlighten/GITemporaryImage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr uint32_t kClearColorDepthStencil = 7;
constexpr int32_t kRenderTextureARGB32 = 0;
constexpr int32_t kRenderTextureARGBHalf = 2;
constexpr int32_t kDepth16 = 1;
// A six-sided sky's passes run front, back, left, right, up, down; the faces +X, -X, +Y, -Y, +Z, -Z.
constexpr int32_t kSixSidedPassOfFace[6] = {2, 3, 4, 5, 0, 1};

// Puts back what the face draws change, on every way out.
struct SkyRenderScope
{
    explicit SkyRenderScope(GfxDevice& device) : device(device), beganFrame(!device.IsInsideFrame())
    {
        if (beganFrame)
            device.BeginFrame();
    }
    ~SkyRenderScope()
    {
        // An exit before Save has nothing to put back. State is restored before the target is
        // released, and the frame ends last, only if this scope began it.
        if (saved)
        {
            device.SetUserBackfaceMode(savedBackface);
            device.SetInvertProjectionMatrix(savedInvert);
            RestoreCameraRenderState(backup, GetDefaultPassContext());
        }
        if (target != nullptr)
            GetRenderBufferManager().ReleaseTempBuffer(target);
        if (beganFrame)
            device.EndFrame();
    }
    SkyRenderScope(const SkyRenderScope&) = delete;
    SkyRenderScope& operator=(const SkyRenderScope&) = delete;

    void Save()
    {
        SaveCameraRenderState(backup, GetDefaultPassContext());
        savedBackface = device.GetUserBackfaceMode();
        savedInvert = device.GetInvertProjectionMatrix();
        saved = true;
    }

    GfxDevice& device;
    const bool beganFrame;
    RenderTexture* target = nullptr;
    bool saved = false;
    CameraRenderStateBackup backup;
    bool savedBackface = false;
    bool savedInvert = false;
};

Matrix4x4f FaceView(int32_t face)
{
    Vector3f rows[3];
    GetCubeFaceBasis(face, rows[0], rows[1], rows[2]);
    Matrix4x4f view;
    view.SetIdentity();
    // The basis vectors become the rows of the rotation; the translation stays zero, so the sky is
    // seen from the origin.
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t column = 0; column < 3; ++column)
            view.Get(row, column) = rows[row][column];
    return view;
}
} // namespace

void ConvertGISkyboxFace(const ImageReference& face, float scale, bool viaGamma, float* out)
{
    const TextureFormat format = face.GetFormat();
    if (format != kTexFormatARGB32 && format != kTexFormatARGBFloat)
        return;
    for (int32_t y = 0; y < face.GetHeight(); ++y)
    {
        const uint8_t* row = face.GetRowPtr(y);
        for (int32_t x = 0; x < face.GetWidth(); ++x, out += 4)
        {
            for (int32_t c = 0; c < 3; ++c)
            {
                // A, R, G, B: the alpha in front is skipped.
                float v;
                // For x = 2, red sits at byte 2 * 4 + 1 = 9 in the 8-bit layout and at 2 * 16 + 4
                // = 36 in the float one. memcpy reads the float without aliasing or alignment
                // trouble.
                if (format == kTexFormatARGB32)
                    v = row[x * 4 + 1 + c] / 255.0f;
                else
                    std::memcpy(&v, row + x * 16 + (1 + c) * 4, sizeof(v));
                // The scale multiplies gamma values in both cases: a linear read-back is converted
                // to gamma first, while one that is already gamma is used as it is. The conversion
                // after the multiplication makes the output linear.
                out[c] = LightGammaToLinear(scale * (viaGamma ? LightLinearToGamma(v) : v));
            }
            out[3] = 1.0f;
        }
    }
}

bool RenderGISkyboxFaces(Material& skybox, const RenderSettings& settings, int32_t faceSize, float* out)
{
    if (!IsGfxDevice() || faceSize <= 0)
        return false;
    GfxDevice& device = GetGfxDevice();
    SkyRenderScope scope(device);
    // Only a frame begun here is tested for a usable device; one already running is taken as it
    // is.
    if (scope.beganFrame && !device.IsValidState())
        return false;
    // Half floats keep sky values above 1, which the 8-bit fallback cuts off. The read-back image
    // follows the choice with 16 or 4 bytes a texel.
    const bool halfFloat =
        GetGraphicsCaps().IsFormatSupported(kFormatRGBA16_SFloat, GraphicsCaps::kFormatUsageRender, false);
    scope.target = GetRenderBufferManager().GetTempBuffer(
        faceSize, faceSize, kDepth16, halfFloat ? kRenderTextureARGBHalf : kRenderTextureARGB32, 0, 0, 1, 0);
    if (scope.target == nullptr)
        return false;
    GITemporaryImage face(faceSize, faceSize, halfFloat ? kTexFormatARGBFloat : kTexFormatARGB32, halfFloat ? 16 : 4);
    const size_t faceFloats = size_t(faceSize) * size_t(faceSize) * 4;
    // The faces go to out only once all six are read.
    std::vector<float> faces(faceFloats * 6);
    if (face.pixels == nullptr)
        return false;

    // Without a sun this default stands, the same direction an unrotated light would give.
    Vector3f sunDirection(0.0f, 0.0f, -1.0f);
    if (Light* sun = settings.GetSun())
    {
        Transform* transform = sun->GetGameObject().QueryComponent<Transform>();
        if (transform == nullptr)
        {
            WarningString("Transform hierarchy isn't initialized yet, ProcessSkybox will not render the skybox.");
            return false;
        }
        // A light shines along its +Z, so the transformed -Z points from the scene back towards
        // the sun.
        sunDirection = transform->GetLocalToWorldMatrix().MultiplyVector3(Vector3f(0.0f, 0.0f, -1.0f));
    }

    // Saving waits until the early checks have passed and has to precede the first change to the
    // device below.
    scope.Save();
    RenderTexture::SetActive(scope.target, 0, -1, 0);
    device.SetUserBackfaceMode(true);
    device.SetInvertProjectionMatrix(false);
    Matrix4x4f matrix;
    // A 90 degree view at aspect 1 covers exactly one side of a cube, so the six views meet
    // without gap or overlap.
    matrix.SetPerspective(90.0f, 1.0f, 0.1f, 10.0f);
    device.SetProjectionMatrix(matrix);
    matrix.SetIdentity();
    device.SetWorldMatrix(matrix);
    DeviceBuiltinValues& builtins = device.GetBuiltinValuesForUpdate();
    builtins.GetVector(kShaderVecWorldSpaceLightPos0) = Vector4f(sunDirection.x, sunDirection.y, sunDirection.z, 0.0f);
    builtins.GetVector(kShaderVecMainLightColor) = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    builtins.dirty = true;

    const float scale = settings.GetAmbientIntensity();
    const bool direct = (scope.target->GetDesc().flags & kRTCreationSRGB) != 0 || GetActiveColorSpace() == 0;
    const bool sixSided = skybox.GetPassCount() == 6;
    // The faces' GL rows come back bottom first, as the output wants them; other back ends flip.
    const bool flip = !GetGraphicsCaps().gles.noRenderTargetFlip;
    for (int32_t f = 0; f < 6; ++f)
    {
        device.SetViewMatrix(FaceView(f));
        // One target serves all six faces, so what the previous face left is cleared first.
        device.Clear(kClearColorDepthStencil, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        if (sixSided)
            DrawSkyboxCubeFace(skybox, kSixSidedPassOfFace[f]);
        else
            DrawSkyboxSphere(skybox);
        if (!device.ReadbackImage(face.image, 0, 0, faceSize, faceSize, 0, 0))
            return false;
        if (flip)
            face.image.FlipVertically();
        // Each face takes faceSize * faceSize * 4 floats: at size 64 that is 16384, so face 2
        // starts at float 32768.
        ConvertGISkyboxFace(face.image, scale, !direct, faces.data() + size_t(f) * faceFloats);
    }
    std::memcpy(out, faces.data(), faces.size() * sizeof(float));
    return true;
}

void InstallGISkyboxRenderer()
{
    SetGISkyboxRenderer(&RenderGISkyboxFaces);
}
