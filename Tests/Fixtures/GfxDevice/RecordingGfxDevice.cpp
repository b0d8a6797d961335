/*
 * Logs each device operation as a name and argument text, then gives a simple answer. Operations
 * with a base body are generated by macros and forward to GfxDevice; the others are written out
 * and work on public fields that tests set or read. Record makes a short-lived recorder whose call
 * operator appends the entry under the mutex. Logging comes first, so calls made inside an
 * operation follow it in the log. Fields and lists filled outside the recorder change even while
 * recordCalls is false, and ClearCalls leaves them alone.
 */
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include <cstdio>
#include <cstring>

RecordingGfxDevice::RecordingGfxDevice(GfxDeviceRenderer renderer, MemLabelId label) : GfxDevice(label)
{
    SetRenderer(renderer);
}

// Recording goes off first, so the clean-up adds nothing to the log.
RecordingGfxDevice::~RecordingGfxDevice()
{
    // The shared buffers are recording buffers; the base cannot delete them once this part is gone.
    recordCalls = false;
    DeleteSharedBuffers();
}

// Nothing is logged until the result is called: Record("SetSRGBWrite")(true) adds the name with
// the text "true". A null name makes that call a no-op. The recorder holds references to the log
// and mutex, so use it at once.
RecordingGfxDevice::CallRecorder RecordingGfxDevice::Record(const char* name)
{
    return CallRecorder(m_Calls, m_CallsMutex, recordCalls ? name : nullptr);
}

std::string RecordingGfxDevice::CallRecorder::NumberText(double value)
{
    char text[32];
    // %g keeps six significant digits and drops trailing zeros: 1.0 gives "1", 0.1f gives "0.1"
    // and 1234567 gives "1.23457e+06". Values that differ only beyond that look the same in the
    // log.
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// Like the other readers, this takes no lock, so call it when no other thread is recording.
std::vector<std::string> RecordingGfxDevice::GetCallNames() const
{
    std::vector<std::string> names;
    for (const RecordedGfxCall& call : m_Calls)
        names.push_back(call.name);
    return names;
}

size_t RecordingGfxDevice::CountCalls(const char* name) const
{
    size_t count = 0;
    for (const RecordedGfxCall& call : m_Calls)
        count += call.name == name ? 1 : 0;
    return count;
}

// The pointer goes into the log itself, so the next recorded call or ClearCalls may invalidate it.
const RecordedGfxCall* RecordingGfxDevice::FindCall(const char* name, size_t nth) const
{
    for (const RecordedGfxCall& call : m_Calls)
    {
        // nth drops only on a matching name, as && skips the decrement otherwise. For nth 1 in
        // Clear, SetViewport, Clear, the first Clear lowers it to 0 and the last one is returned.
        if (call.name == name && nth-- == 0)
            return &call;
    }
    return nullptr;
}

// Operations with a base body: record, then let the base do its work.
#define GFX_DEVICE_RECORDING_PURE(result, name, parameters, arguments)
// The arguments come with their parentheses, so the same text calls both the recorder and the
// base. The qualified GfxDevice:: call bypasses virtual dispatch, without which the override would
// call itself for ever. Returning the call also compiles for void operations.
#define GFX_DEVICE_RECORDING_FORWARD(result, name, parameters, arguments)                                              \
    result RecordingGfxDevice::name parameters                                                                         \
    {                                                                                                                  \
        Record(#name) arguments;                                                                                       \
        return GfxDevice::name arguments;                                                                              \
    }
// EMPTY and BASE operations are both forwarded; PURE expands to nothing, so those need a
// handwritten body below or the class stays abstract.
#define GFX_DEVICE_RECORDING_EMPTY GFX_DEVICE_RECORDING_FORWARD
#define GFX_DEVICE_RECORDING_BASE GFX_DEVICE_RECORDING_FORWARD
// The body tag is pasted into the macro name, so the operations list itself picks the expansion
// for each entry.
#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments)                                          \
    GFX_DEVICE_RECORDING_##body(result, name, parameters, arguments)
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION
#undef GFX_DEVICE_RECORDING_PURE
#undef GFX_DEVICE_RECORDING_FORWARD
#undef GFX_DEVICE_RECORDING_EMPTY
#undef GFX_DEVICE_RECORDING_BASE

// Operations without a base body.

void RecordingGfxDevice::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil)
{
    Record("Clear")(clearFlags, color, depth, stencil);
    // Kept apart because the log shows a colour only as "{}".
    clearColors.push_back(color);
}

DeviceBlendState* RecordingGfxDevice::CreateBlendState(const GfxBlendState& state)
{
    Record("CreateBlendState")(state);
    // There is no state object behind any of the four Create calls; a caller that passes this
    // result on shows up as "null" in the matching Set call.
    return nullptr;
}

DeviceDepthState* RecordingGfxDevice::CreateDepthState(const GfxDepthState& state)
{
    Record("CreateDepthState")(state);
    return nullptr;
}

DeviceStencilState* RecordingGfxDevice::CreateStencilState(const GfxStencilState& state)
{
    Record("CreateStencilState")(state);
    return nullptr;
}

DeviceRasterState* RecordingGfxDevice::CreateRasterState(const GfxRasterState& state)
{
    Record("CreateRasterState")(state);
    return nullptr;
}

void RecordingGfxDevice::SetBlendState(const DeviceBlendState* state)
{
    Record("SetBlendState")(state);
}

void RecordingGfxDevice::SetRasterState(const DeviceRasterState* state)
{
    Record("SetRasterState")(state);
}

void RecordingGfxDevice::SetDepthState(const DeviceDepthState* state)
{
    Record("SetDepthState")(state);
}

void RecordingGfxDevice::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    Record("SetStencilState")(state, stencilRef);
}

void RecordingGfxDevice::SetSRGBWrite(bool enable)
{
    Record("SetSRGBWrite")(enable);
    sRGBWrite = enable;
}

// Queries are logged too, so a test that compares whole sequences must expect them.
bool RecordingGfxDevice::GetSRGBWrite()
{
    Record("GetSRGBWrite")();
    return sRGBWrite;
}

void RecordingGfxDevice::SetUserBackfaceMode(bool enable)
{
    Record("SetUserBackfaceMode")(enable);
    // This lives in the base's m_State, not in a public field here, and the dirty flag is raised
    // even if the value did not change.
    m_State.userBackface = enable;
    m_State.stateDirty = true;
}

void RecordingGfxDevice::SetForceCullMode(int32_t cullMode)
{
    Record("SetForceCullMode")(cullMode);
    m_State.forceCullMode = cullMode;
}

void RecordingGfxDevice::SetWireframe(bool enable)
{
    Record("SetWireframe")(enable);
    wireframe = enable;
}

bool RecordingGfxDevice::GetWireframe()
{
    Record("GetWireframe")();
    return wireframe;
}

void RecordingGfxDevice::SetBackfaceMode(bool backfaceMode)
{
    Record("SetBackfaceMode")(backfaceMode);
    // The parameter is named differently from the header's so that this name means the field.
    backface = backfaceMode;
}

void RecordingGfxDevice::SetViewport(const GfxRectInt& rect)
{
    Record("SetViewport")(rect);
    viewport = rect;
}

GfxRectInt RecordingGfxDevice::GetViewport()
{
    Record("GetViewport")();
    return viewport;
}

void RecordingGfxDevice::SetScissorRect(const GfxRectInt& rect)
{
    Record("SetScissorRect")(rect);
    scissorRect = rect;
    // Setting a rectangle also enables the scissor. DisableScissor clears only the flag, so
    // GetScissorRect still answers the last rectangle.
    scissorEnabled = true;
}

void RecordingGfxDevice::DisableScissor()
{
    Record("DisableScissor")();
    scissorEnabled = false;
}

bool RecordingGfxDevice::IsScissorEnabled()
{
    Record("IsScissorEnabled")();
    return scissorEnabled;
}

GfxRectInt RecordingGfxDevice::GetScissorRect()
{
    Record("GetScissorRect")();
    return scissorRect;
}

void RecordingGfxDevice::SetTextures(ShaderType stage, int32_t count, const GfxTextureBinding* bindings)
{
    // The bindings appear only as "ptr" or "null"; their contents are not kept.
    Record("SetTextures")(stage, count, bindings);
}

void RecordingGfxDevice::SetTextureParams(TextureID texture, const GfxSamplerSettings& settings)
{
    Record("SetTextureParams")(texture, settings);
}

void RecordingGfxDevice::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    Record("SetShaderPropertiesCopied")(properties);
}

void RecordingGfxDevice::SetShadersMainThread(GpuProgram* const* programs,
                                              const GpuProgramParameters* const* parameters,
                                              const ShaderPropertySheet* properties)
{
    Record("SetShadersMainThread")(programs, parameters, properties);
}

bool RecordingGfxDevice::IsShaderActive(ShaderType stage)
{
    Record("IsShaderActive")(stage);
    // The range is checked before indexing, so a stage outside the array answers false.
    return stage >= 0 && stage < kShaderTypeCount && shaderActive[stage];
}

void RecordingGfxDevice::DestroySubProgram(ShaderSubProgram* subProgram)
{
    Record("DestroySubProgram")(subProgram);
}

GfxBuffer* RecordingGfxDevice::CreateBuffer(const GfxBufferDesc& desc)
{
    // The fields are passed one by one, since the whole description would be logged as "{}".
    Record("CreateBuffer")(desc.size, desc.stride, desc.target, desc.usage);
    // The caller holds the buffer until it passes it to DeleteBuffer.
    return new RecordingGfxBuffer(desc);
}

void RecordingGfxDevice::InitBuffer(GfxBuffer* buffer, const void* data)
{
    Record("InitBuffer")(buffer, data);
    // With null data the old bytes stay, which are zeros in a new buffer.
    if (buffer != nullptr && data != nullptr)
    {
        std::vector<uint8_t>& bytes = static_cast<RecordingGfxBuffer*>(buffer)->bytes;
        // The length is the buffer's own size, so data must point to at least that many bytes.
        std::memcpy(bytes.data(), data, bytes.size());
    }
}

void RecordingGfxDevice::UpdateBuffer(GfxBuffer* buffer, const void* data)
{
    Record("UpdateBuffer")(buffer, data);
    // This goes through the recorded operation, so one update logs UpdateBuffer and then
    // InitBuffer; counts of InitBuffer include updates.
    InitBuffer(buffer, data);
}

void* RecordingGfxDevice::BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size)
{
    Record("BeginBufferWrite")(buffer, offset, size);
    if (buffer == nullptr || refuseBufferWrites)
        return nullptr;
    // The cast relies on the buffer having come from CreateBuffer of this class.
    std::vector<uint8_t>& bytes = static_cast<RecordingGfxBuffer*>(buffer)->bytes;
    // Comparing with the remainder avoids the overflow that offset + size could have, and the
    // first test keeps the subtraction from wrapping. With 16 bytes, offset 12 and size 8 fail
    // because 8 > 4, while offset 16 and size 0 pass.
    if (offset > bytes.size() || size > bytes.size() - offset)
        return nullptr;
    return bytes.data() + offset;
}

void RecordingGfxDevice::EndBufferWrite(GfxBuffer* buffer, uint32_t bytesWritten)
{
    // Nothing to copy back: the writer worked directly on the buffer's bytes. The written count is
    // only logged.
    Record("EndBufferWrite")(buffer, bytesWritten);
}

void RecordingGfxDevice::DeleteBuffer(GfxBuffer* buffer)
{
    Record("DeleteBuffer")(buffer);
    // A null buffer is logged and the delete does nothing.
    delete buffer;
}

void RecordingGfxDevice::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    Record("ResolveColorSurface")(source, destination);
}

void RecordingGfxDevice::DiscardContents(RenderSurfaceBase* surface)
{
    Record("DiscardContents")(surface);
}

RenderSurfaceBase* RecordingGfxDevice::GetActiveRenderColorSurface(int32_t index)
{
    Record("GetActiveRenderColorSurface")(index);
    // activeColorCount plays no part here: a slot inside the array answers what the test put
    // there, null by default.
    return index >= 0 && index < kMaxColorRenderTargets ? activeColorSurfaces[index] : nullptr;
}

RenderSurfaceBase* RecordingGfxDevice::GetActiveRenderDepthSurface()
{
    Record("GetActiveRenderDepthSurface")();
    return activeDepthSurface;
}

int32_t RecordingGfxDevice::GetActiveRenderTargetCount()
{
    Record("GetActiveRenderTargetCount")();
    return activeColorCount;
}

uint32_t RecordingGfxDevice::RenderSurfaceStructSize(bool color)
{
    Record("RenderSurfaceStructSize")(color);
    // Colour and depth surfaces get the same size; the flag matters only to the log.
    return renderSurfaceStructSize;
}

void RecordingGfxDevice::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, GraphicsFormat format)
{
    // Logged before the failure check, so a refused creation still counts as a call. The failure
    // flag is added to those already set on the surface.
    Record("CreateColorRenderSurfacePlatform")(surface, format);
    if (failSurfaceCreation)
        surface->flags |= kSurfaceCreateFailed;
}

void RecordingGfxDevice::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat)
{
    Record("CreateDepthRenderSurfacePlatform")(surface, depthFormat);
    if (failSurfaceCreation)
        surface->flags |= kSurfaceCreateFailed;
}

void RecordingGfxDevice::DestroyRenderSurfacePlatform(RenderSurfaceBase* surface)
{
    Record("DestroyRenderSurfacePlatform")(surface);
}

void RecordingGfxDevice::UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, uint32_t dataSize,
                                         int32_t width, int32_t height, GraphicsFormat format, int32_t mipCount,
                                         uint32_t uploadFlags)
{
    Record("UploadTexture2D")(texture, dimension, data, dataSize, width, height, format, mipCount, uploadFlags);
    // The log shows only "ptr", so the bytes are copied while the caller's memory is valid. An
    // upload with null data leaves the previous copy in place.
    if (data != nullptr)
        lastUploadData.assign(data, data + dataSize);
}

void RecordingGfxDevice::UploadTextureSubData2D(TextureID texture, const uint8_t* data, uint32_t dataSize,
                                                int32_t mipLevel, int32_t x, int32_t y, int32_t width, int32_t height,
                                                GraphicsFormat format)
{
    // The sub-data, cube and 3D uploads are only logged; lastUploadData does not change.
    Record("UploadTextureSubData2D")(texture, data, dataSize, mipLevel, x, y, width, height, format);
}

void RecordingGfxDevice::UploadTextureCube(TextureID texture, const uint8_t* data, uint32_t faceDataSize, int32_t size,
                                           GraphicsFormat format, int32_t mipCount, uint32_t uploadFlags)
{
    Record("UploadTextureCube")(texture, data, faceDataSize, size, format, mipCount, uploadFlags);
}

void RecordingGfxDevice::UploadTexture3D(TextureID texture, const uint8_t* data, uint32_t dataSize, int32_t width,
                                         int32_t height, int32_t depth, GraphicsFormat format, int32_t mipCount,
                                         uint32_t uploadFlags)
{
    Record("UploadTexture3D")(texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags);
}

void RecordingGfxDevice::DeleteTexture(TextureID texture)
{
    Record("DeleteTexture")(texture);
}

bool RecordingGfxDevice::CanRenderThisFrame()
{
    Record("CanRenderThisFrame")();
    return canRenderThisFrame;
}

void RecordingGfxDevice::BeginFrame()
{
    Record("BeginFrame")();
    // EndFrame resets this, so tests call the two in pairs.
    SetInsideFrame(true);
}

void RecordingGfxDevice::EndFrame()
{
    Record("EndFrame")();
    SetInsideFrame(false);
}

void RecordingGfxDevice::PresentFrame()
{
    Record("PresentFrame")();
}

void RecordingGfxDevice::FinishRendering()
{
    Record("FinishRendering")();
}

bool RecordingGfxDevice::CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height,
                                           uint8_t* destination)
{
    Record("CaptureScreenshot")(left, bottom, width, height, destination);
    // Reports failure and leaves the destination untouched, as ReadbackImage does with its image.
    return false;
}

bool RecordingGfxDevice::ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width,
                                       int32_t height, int32_t destinationX, int32_t destinationY)
{
    Record("ReadbackImage")(image, left, bottom, width, height, destinationX, destinationY);
    return false;
}

void RecordingGfxDevice::GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface,
                                               const GfxRectInt& rect)
{
    Record("GrabIntoRenderTexture")(colorSurface, depthSurface, rect);
    // Both lists grow together, so the same index in each belongs to one grab. The depth surface
    // is not kept.
    grabbedSurfaces.push_back(colorSurface);
    grabRects.push_back(rect);
}

void RecordingGfxDevice::BeforeDrawCall()
{
    Record("BeforeDrawCall")();
}

void RecordingGfxDevice::SetRenderTargets(const GfxRenderTargetSetup& setup)
{
    Record("SetRenderTargets")(setup);
    // Only collected: the active surfaces and their count stay as the test set them.
    renderTargetSetups.push_back(setup);
}
