#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"

// A buffer of the recording device: plain memory that BeginBufferWrite maps.
class RecordingGfxBuffer : public GfxBuffer
{
public:
    explicit RecordingGfxBuffer(const GfxBufferDesc& desc) : GfxBuffer(desc), bytes(desc.size, 0) {}

    std::vector<uint8_t> bytes;
};

// One call that reached the device: the operation's name and its arguments as text, comma-separated
// (numbers as numbers, pointers as "null" or "ptr", records as "{}").
struct RecordedGfxCall
{
    std::string name;
    std::string arguments;
};

// A device for tests that records every operation in call order. Operations with a base body run it
// after recording (so the calls it makes are recorded too); the others keep the small state a test
// sets or reads through the public fields. Extend it here rather than writing another one.
class RecordingGfxDevice : public GfxDevice
{
public:
    explicit RecordingGfxDevice(GfxDeviceRenderer renderer = kGfxRendererMetal, MemLabelId label = kMemGfxDevice);
    ~RecordingGfxDevice() override;

#define GFX_DEVICE_RECORDING_PURE(result, name, parameters)
#define GFX_DEVICE_RECORDING_EMPTY(result, name, parameters) result name parameters override;
#define GFX_DEVICE_RECORDING_BASE(result, name, parameters) result name parameters override;
#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments)                                          \
    GFX_DEVICE_RECORDING_##body(result, name, parameters)
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION
#undef GFX_DEVICE_RECORDING_PURE
#undef GFX_DEVICE_RECORDING_EMPTY
#undef GFX_DEVICE_RECORDING_BASE

    // The operations without a base body.
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetUserBackfaceMode(bool enable) override;
    void SetForceCullMode(int32_t cullMode) override;
    void SetWireframe(bool enable) override;
    bool GetWireframe() override;
    void SetBackfaceMode(bool backface) override;
    void SetViewport(const GfxRectInt& rect) override;
    GfxRectInt GetViewport() override;
    void SetScissorRect(const GfxRectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() override;
    GfxRectInt GetScissorRect() override;
    void SetTextures(ShaderType stage, int32_t count, const GfxTextureBinding* bindings) override;
    void SetTextureParams(TextureID texture, const GfxSamplerSettings& settings) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const ShaderPropertySheet* properties) override;
    bool IsShaderActive(ShaderType stage) override;
    void DestroySubProgram(ShaderSubProgram* subProgram) override;
    GfxBuffer* CreateBuffer(const GfxBufferDesc& desc) override;
    void InitBuffer(GfxBuffer* buffer, const void* data) override;
    void UpdateBuffer(GfxBuffer* buffer, const void* data) override;
    void* BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, uint32_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int32_t index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    int32_t GetActiveRenderTargetCount() override;
    uint32_t RenderSurfaceStructSize(bool color) override;
    void CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, GraphicsFormat format) override;
    void CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) override;
    void UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, uint32_t dataSize, int32_t width,
                         int32_t height, GraphicsFormat format, int32_t mipCount, uint32_t uploadFlags) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, uint32_t dataSize, int32_t mipLevel, int32_t x,
                                int32_t y, int32_t width, int32_t height, GraphicsFormat format) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, uint32_t faceDataSize, int32_t size,
                           GraphicsFormat format, int32_t mipCount, uint32_t uploadFlags) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, uint32_t dataSize, int32_t width, int32_t height,
                         int32_t depth, GraphicsFormat format, int32_t mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    bool CanRenderThisFrame() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void FinishRendering() override;
    bool CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* destination) override;
    bool ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destinationX, int32_t destinationY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface,
                               const GfxRectInt& rect) override;
    void BeforeDrawCall() override;
    void SetRenderTargets(const GfxRenderTargetSetup& setup) override;

    // What was recorded.
    const std::vector<RecordedGfxCall>& GetCalls() const { return m_Calls; }
    // The names of the calls in order, for comparing sequences.
    std::vector<std::string> GetCallNames() const;
    size_t CountCalls(const char* name) const;
    // The nth call of that name (0 first), or null.
    const RecordedGfxCall* FindCall(const char* name, size_t nth = 0) const;
    void ClearCalls()
    {
        std::lock_guard<std::mutex> lock(m_CallsMutex);
        m_Calls.clear();
    }
    // Adds a call made through another device, with its arguments already as text.
    void RecordCall(const char* name, const std::string& arguments)
    {
        std::lock_guard<std::mutex> lock(m_CallsMutex);
        m_Calls.push_back(RecordedGfxCall{name, arguments});
    }

    // While false the operations keep their behaviour but nothing is recorded (benchmarks time the
    // callers, not the log).
    bool recordCalls = true;

    // Passes for the threaded client with that frame-state word, for code that serves only the
    // client; the calls still run here on the calling thread.
    void ActAsThreadedClient(uint32_t frameState = 0)
    {
        m_IsThreadedClient = true;
        m_ClientFrameState = frameState;
    }

    // Answers and state of the operations without a base body; tests set them directly.
    GfxRectInt viewport;
    GfxRectInt scissorRect;
    bool scissorEnabled = false;
    bool wireframe = false;
    bool sRGBWrite = false;
    bool backface = false;
    bool canRenderThisFrame = true;
    bool shaderActive[kShaderTypeCount] = {};
    RenderSurfaceBase* activeColorSurfaces[kMaxColorRenderTargets] = {};
    RenderSurfaceBase* activeDepthSurface = nullptr;
    int32_t activeColorCount = 0;
    // Records of this size (at least the common head) are what AllocRenderSurface hands out.
    uint32_t renderSurfaceStructSize = sizeof(RenderSurfaceBase);
    // BeginBufferWrite answers null while set, as a device that cannot map.
    bool refuseBufferWrites = false;
    // The platform surface creation reports failure (kSurfaceCreateFailed) while set.
    bool failSurfaceCreation = false;
    // Every setup SetRenderTargets received and every Clear colour, in call order.
    std::vector<RenderTargetsDesc> renderTargetSetups;
    std::vector<ColorRGBAf> clearColors;
    // The bytes of the last UploadTexture2D that came with data.
    std::vector<uint8_t> lastUploadData;
    // The colour surface and rectangle of every GrabIntoRenderTexture, in call order.
    std::vector<RenderSurfaceBase*> grabbedSurfaces;
    std::vector<GfxRectInt> grabRects;

private:
    class CallRecorder;
    CallRecorder Record(const char* name);

    std::vector<RecordedGfxCall> m_Calls;
    // A threaded client calls some operations from its own thread while the render thread drives
    // the device; the log stays whole. Readers look at it once the threads have met.
    std::mutex m_CallsMutex;
};

// Writes one call's arguments as text.
class RecordingGfxDevice::CallRecorder
{
public:
    CallRecorder(std::vector<RecordedGfxCall>& calls, std::mutex& mutex, const char* name)
        : m_Calls(calls), m_Mutex(mutex), m_Name(name)
    {
    }

    template <typename... Args> void operator()(const Args&... arguments)
    {
        if (m_Name == nullptr)
            return;
        RecordedGfxCall call;
        call.name = m_Name;
        const char* separator = "";
        using Expand = int[];
        (void)Expand{0, (AppendArgument(call.arguments, separator, arguments), 0)...};
        (void)separator;
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Calls.push_back(call);
    }

private:
    static void Append(std::string& text, const char*& separator, const std::string& value)
    {
        text += separator;
        text += value;
        separator = ",";
    }
    static std::string NumberText(double value);

    template <typename T> static void AppendArgument(std::string& text, const char*& separator, const T& value)
    {
        if constexpr (std::is_same<T, const char*>::value || std::is_same<T, char*>::value)
            Append(text, separator, value != nullptr ? std::string("\"") + value + "\"" : std::string("null"));
        else if constexpr (std::is_pointer<T>::value || std::is_null_pointer<T>::value)
            Append(text, separator, value != nullptr ? "ptr" : "null");
        else if constexpr (std::is_same<T, bool>::value)
            Append(text, separator, value ? "true" : "false");
        else if constexpr (std::is_integral<T>::value)
            Append(text, separator, std::to_string(value));
        else if constexpr (std::is_floating_point<T>::value)
            Append(text, separator, NumberText(value));
        else if constexpr (std::is_enum<T>::value)
            Append(text, separator, std::to_string(static_cast<long long>(value)));
        else if constexpr (std::is_same<T, TextureID>::value)
            Append(text, separator, std::to_string(value.m_ID));
        else if constexpr (std::is_same<T, GfxRectInt>::value)
            Append(text, separator,
                   std::to_string(value.x) + " " + std::to_string(value.y) + " " + std::to_string(value.width) + " " +
                       std::to_string(value.height));
        else
            Append(text, separator, "{}");
    }

    std::vector<RecordedGfxCall>& m_Calls;
    std::mutex& m_Mutex;
    const char* m_Name;
};
