/*
 * Produces the screen's pixels, either by one read-back or as a larger picture put together from
 * many renders of the same frame. For the larger one, cameras and textures are recorded; then for
 * each tile the projections are shifted, the frame is rendered, the back buffer is read into one
 * reused tile and the tile is spread over the result. The recorded state is put back after the
 * loop, also when a read-back failed. Objects are remembered by instance id and looked up at each
 * use, so one that has gone is skipped.
 */
#include "Modules/ScreenCapture/SuperSizeCapture.h"
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/PixelRect.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"

namespace
{
struct SavedCamera
{
    int32_t instanceID;
    Rectf viewport;
    Matrix4x4f projection;
    // Tells RestoreProjection whether a reset is enough or the saved matrix has to be set again.
    bool implicitProjection;
};

struct SavedTexture
{
    int32_t instanceID;
    float mipBias;
};

const int32_t kTextureDimension2D = 2;

// The frame's cameras and the main display's hooks again, without beginning a device frame or presenting.
void RenderFrameAgain()
{
    // Each service and hook is optional, so each is tested before its call.
    const PlayerFrameServices& services = GetPlayerFrameServices();
    const PlayerFrameHooks& hooks = GetPlayerFrameHooks();
    if (services.renderCameras != nullptr)
        services.renderCameras();
    // The cameras may have left another target active; the main display's hooks are to draw into
    // the back buffer.
    if (services.deviceSetBackBufferActive != nullptr)
        services.deviceSetBackBufferActive();
    if (hooks.beforeDisplayCameras != nullptr)
        hooks.beforeDisplayCameras(0);
    // The sRGB write mode is remembered, switched off for the second hook and put back, so the
    // next tile starts from the same device state.
    const bool sRGBWrite = services.deviceGetSRGBWrite != nullptr && services.deviceGetSRGBWrite();
    if (services.deviceSetSRGBWrite != nullptr)
        services.deviceSetSRGBWrite(false);
    if (hooks.afterDisplayCameras != nullptr)
        hooks.afterDisplayCameras(0);
    if (services.deviceSetSRGBWrite != nullptr)
        services.deviceSetSRGBWrite(sRGBWrite);
    if (services.deviceSetBackBufferActive != nullptr)
        services.deviceSetBackBufferActive();
}

bool ReadBackScreen(ImageReference& image, const RectInt& rect)
{
    // Writes from the image's first row on, so the image must be at least as large as the
    // rectangle.
    return GetGfxDevice().CaptureScreenshot(rect.x, rect.y, rect.width, rect.height, image.GetRowPtr(0));
}

std::vector<SavedCamera> SaveCameras()
{
    RenderManager& renderManager = GetRenderManager();
    std::vector<Camera*> cameras(renderManager.GetAllCamerasCount());
    // Shrinks the list to the number of cameras really filled in, so the loop below meets no unset
    // pointer.
    cameras.resize(renderManager.GetAllCameras(cameras.data()));
    std::vector<SavedCamera> saved;
    for (Camera* camera : cameras)
        saved.push_back(SavedCamera{camera->GetInstanceID(), camera->GetNormalizedViewportRect(),
                                    camera->GetProjectionMatrix(),
                                    camera->GetProjectionMatrixMode() == Camera::kProjectionMatrixModeImplicit});
    return saved;
}

void RestoreProjection(Camera& camera, const SavedCamera& saved)
{
    // The reset comes first in both cases; only a camera that had an explicit matrix gets the
    // saved one back.
    camera.ResetProjectionMatrix();
    if (!saved.implicitProjection)
        camera.SetProjectionMatrix(saved.projection);
}

// Each camera's frustum moves by a fraction of a pixel, so that the tiles sample between the pixels.
void OffsetProjections(const std::vector<SavedCamera>& cameras, int32_t superSize, int32_t column, int32_t row)
{
    for (const SavedCamera& saved : cameras)
    {
        Camera* camera = dynamic_cast<Camera*>(InstanceIDToObjectMap::find(saved.instanceID));
        if (camera == nullptr)
            continue;
        // Starts from the saved projection for each tile; otherwise the offsets would add up from
        // tile to tile.
        RestoreProjection(*camera, saved);
        const Rectf viewport = camera->GetScreenViewportRect(false);
        Matrix4x4f projection = camera->GetProjectionMatrix();
        // The offset in pixels runs from -0.5 upwards: a super-size of 4 gives -0.5, -0.25, 0 and
        // 0.25. Clip space is 2 units wide, so dividing by half the viewport's width turns pixels
        // into clip units: -0.5 pixel at a width of 1000 is -0.001.
        const float dx = (float(column) / superSize - 0.5f) / (viewport.width * 0.5f);
        const float dy = (float(row) / superSize - 0.5f) / (viewport.height * 0.5f);
        if (camera->GetOrthographic())
        {
            // With an orthographic matrix w is 1, so the translation column moves the picture
            // directly. A perspective matrix divides by -z, so there the offset goes into the z
            // column with the opposite sign; both move the picture the same way.
            projection.Get(0, 3) -= dx;
            projection.Get(1, 3) -= dy;
        }
        else
        {
            projection.Get(0, 2) += dx;
            projection.Get(1, 2) += dy;
        }
        camera->SetProjectionMatrix(projection);
    }
}

std::vector<SavedTexture> SharpenTextures(int32_t superSize)
{
    dynamic_array<Object*> objects;
    Object::FindObjectsOfType(Texture::GetStaticType(), objects, false);
    std::vector<SavedTexture> saved;
    // The larger picture needs finer mip levels: a super-size of 2 lowers the bias by 2, 4 by 3
    // and 16 by 5.
    const float lower = 1.0f + std::log2(float(superSize));
    for (Object* object : objects)
    {
        Texture& texture = static_cast<Texture&>(*object);
        const float bias = texture.GetSettings().m_MipBias;
        // Recorded for each texture found, even one that the test below leaves unchanged; for that
        // one the restore sets the same bias again.
        saved.push_back(SavedTexture{texture.GetInstanceID(), bias});
        if (texture.HasMipMap() && texture.GetDimension() == kTextureDimension2D)
            texture.SetMipMapBias(bias - lower);
    }
    return saved;
}

void RestoreTextures(const std::vector<SavedTexture>& textures)
{
    for (const SavedTexture& saved : textures)
        if (Texture* texture = dynamic_cast<Texture*>(InstanceIDToObjectMap::find(saved.instanceID)))
            texture->SetMipMapBias(saved.mipBias);
}

ImageBuffer* CaptureSuperSized(const RectInt& rect, int32_t superSize)
{
    ImageBuffer* result = new ImageBuffer(kMemScreenCapture);
    ImageBuffer tile(rect.width, rect.height, kTexFormatRGBA32, kMemScreenCapture);
    // 16 × a phone screen is several gigabytes: a request the memory cannot take is dropped.
    if (!result->TryAllocate(rect.width * superSize, rect.height * superSize, kTexFormatRGBA32) || !tile.IsValid())
    {
        delete result;
        return nullptr;
    }

    // Nothing has been changed up to here, so the early return above has nothing to restore.
    const std::vector<SavedCamera> cameras = SaveCameras();
    const std::vector<SavedTexture> textures = SharpenTextures(superSize);
    int32_t anisoMinimum = 0;
    int32_t anisoMaximum = 0;
    Texture::GetGlobalAnisoLimits(anisoMinimum, anisoMaximum);
    Texture::SetGlobalAnisoLimits(16, 16);

    bool captured = true;
    // Both loops test the flag, so the first failed read-back ends the whole capture but still
    // reaches the restoring code.
    for (int32_t row = 0; row < superSize && captured; ++row)
        for (int32_t column = 0; column < superSize && captured; ++column)
        {
            OffsetProjections(cameras, superSize, column, row);
            RenderFrameAgain();
            captured = ReadBackScreen(tile, rect);
            if (captured)
                InterleaveSuperSizeTile(tile, *result, superSize, column, row);
        }

    Texture::SetGlobalAnisoLimits(anisoMinimum, anisoMaximum);
    RestoreTextures(textures);
    for (const SavedCamera& saved : cameras)
        if (Camera* camera = dynamic_cast<Camera*>(InstanceIDToObjectMap::find(saved.instanceID)))
        {
            camera->SetNormalizedViewportRect(saved.viewport);
            RestoreProjection(*camera, saved);
        }
    // A picture with missing tiles is not handed out.
    if (!captured)
    {
        delete result;
        return nullptr;
    }
    return result;
}
} // namespace

// Both images must have four-byte pixels, and the result must be superSize times the tile in each
// direction. With a super-size of 2, column 1 and row 0, tile pixel (3, 5) lands at (7, 10).
void InterleaveSuperSizeTile(const ImageReference& tile, ImageReference& result, int32_t superSize, int32_t column,
                             int32_t row)
{
    const int32_t width = tile.GetWidth();
    for (int32_t y = 0; y < tile.GetHeight(); ++y)
    {
        const uint32_t* source = reinterpret_cast<const uint32_t*>(tile.GetRowPtr(y));
        // Rows are addressed through GetRowPtr, so the result's row stride need not equal its
        // width.
        uint32_t* destination = reinterpret_cast<uint32_t*>(result.GetRowPtr(y * superSize + row)) + column;
        for (int32_t x = 0; x < width; ++x)
            destination[size_t(x) * superSize] = source[x];
    }
}

ImageBuffer* CaptureScreenshotImage(int32_t superSize)
{
    ScreenManager& screen = GetScreenManager();
    const RectInt rect = RectfToRectInt(Rectf{0, 0, float(screen.GetWidth()), float(screen.GetHeight())});
    // Sizes below 2 need no second render: the frame already drawn is read as it is.
    if (superSize >= 2)
        return CaptureSuperSized(rect, superSize);
    // The caller takes ownership of the returned image; here that is the save job.
    ImageBuffer* image = new ImageBuffer(rect.width, rect.height, kTexFormatRGBA32, kMemScreenCapture);
    if (!image->IsValid() || !ReadBackScreen(*image, rect))
    {
        delete image;
        return nullptr;
    }
    return image;
}
