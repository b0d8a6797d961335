#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/BaseClasses/ScriptingRuntimeHooks.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"

// Ids of the commands a RenderingCommandBuffer stream holds.
enum RenderCommandType : int32_t
{
#define RENDER_COMMAND(id, name, size, alignment, elementSize, countOffset) k##name = id,
#include "Runtime/Camera/RenderCommandLayouts.inc"
#undef RENDER_COMMAND
    kRenderCommandCount = 50,
};

struct RenderCommandLayout
{
    const char* name;
    uint32_t size;
    uint32_t alignment;
    uint32_t elementSize;
    int32_t countOffset;
};

// The layout of a valid id (0 .. kRenderCommandCount - 1).
const RenderCommandLayout& GetRenderCommandLayout(int32_t id);
// The payload size of the command whose payload starts at `payload`; variable payloads read their
// count, a negative count counting as 0.
uint32_t GetRenderCommandPayloadSize(int32_t id, const uint8_t* payload);

// {built-in type, property-name id}: resolved to a render texture at execution.
struct RenderCommandIdentifier
{
    int32_t builtinType;
    int32_t nameID;
};

// The payloads that are recorded or read as a whole; the rest are read field by field.
struct DrawMeshCommand
{
    Matrix4x4f matrix;
    int32_t materialIndex;
    int16_t subMesh;
    int16_t pass;
    int32_t sheetIndex;
    int32_t requestIndex;
};

struct DrawRendererCommand
{
    int32_t materialIndex;
    int16_t subMesh;
    int16_t pass;
    int32_t requestIndex;
};

struct DrawProceduralCommand
{
    Matrix4x4f matrix;
    int32_t materialIndex;
    int32_t pass;
    int32_t topology;
    // Indirect draws: the argument-buffer handle and the argument offset.
    int32_t vertexCount;
    int32_t instanceCount;
    int32_t sheetIndex;
};

// The indirect procedural draw (id 3) reads vertexCount as the argument-buffer handle and
// instanceCount as the argument offset in bytes.

struct DrawMeshInstancedCommand
{
    int32_t materialIndex;
    int16_t subMesh;
    int16_t pass;
    // The per-instance data; required.
    int32_t sheetIndex;
    int32_t requestIndex;
};

struct DrawMeshInstancedIndirectCommand
{
    int32_t materialIndex;
    int16_t subMesh;
    int16_t pass;
    uint32_t argumentsHandle;
    uint32_t argumentsOffset;
    int32_t sheetIndex;
    int32_t requestIndex;
};

struct BlitCommand
{
    int32_t sourceIndex;
    RenderCommandIdentifier source;
    int32_t destinationIndex;
    RenderCommandIdentifier destination;
    int32_t materialIndex;
    int16_t pass;
    int16_t unused;
    float scale[2];
    float offset[2];
};

// The temporary's description is the pool's 44-byte key (RenderTextureDesc).
struct AcquireTempRTCommand
{
    int32_t nameID;
    int32_t desc[11];
    int32_t filterMode;
    uint8_t stereoUsage;
    uint8_t unused[3];
};

struct SetRenderTargetCommand
{
    int32_t targetIndex;
    RenderCommandIdentifier identifier;
    int32_t mipLevel;
    int32_t cubeFace;
    int32_t depthSlice;
    uint8_t colorLoad;
    uint8_t colorStore;
    uint8_t depthLoad;
    uint8_t depthStore;
};

struct ClearRenderTargetCommand
{
    ColorRGBAf color;
    uint32_t flags;
    float depth;
    int32_t stencil;
};

struct RectCommand
{
    int32_t x, y, width, height;
};

struct DepthBiasCommand
{
    float bias;
    float slopeBias;
};

struct GlobalFloatCommand
{
    int32_t nameID;
    float value;
};

struct GlobalVectorCommand
{
    int32_t nameID;
    float value[4];
};

struct GlobalMatrixCommand
{
    int32_t nameID;
    Matrix4x4f value;
};

struct ToggleKeywordCommand
{
    int32_t keyword;
    uint8_t enable;
    uint8_t unused[3];
};

struct ViewProjectionCommand
{
    Matrix4x4f projection;
    Matrix4x4f view;
    uint8_t setProjection;
    uint8_t setView;
    uint8_t unused[2];
};

class ComputeBuffer;
struct RenderSurfaceBase;
struct CopyBufferCounterCommand
{
    ComputeBuffer* source;
    ComputeBuffer* destination;
    uint32_t destinationOffset;
    uint32_t unused;
};

struct GPUFenceRecord;
struct FenceCommand
{
    GPUFenceRecord* fence;
    int32_t stage;
    int32_t unused;
};

// Compute commands name the shader by instance id and buffers by their ComputeBufferID. The value
// parameter's bytes follow its head in the stream.
struct ComputeValueParamCommand
{
    int32_t shaderID;
    int32_t nameID;
    int32_t byteCount;
};

struct ComputeTextureParamCommand
{
    int32_t shaderID;
    int32_t kernel;
    int32_t nameID;
    // 0: use the identifier.
    int32_t textureID;
    RenderCommandIdentifier identifier;
    int32_t mipLevel;
};

struct ComputeBufferParamCommand
{
    int32_t shaderID;
    int32_t kernel;
    int32_t nameID;
    uint32_t bufferHandle;
};

struct ComputeDispatchCommand
{
    int32_t shaderID;
    int32_t kernel;
    int32_t threadGroups[3];
    // 0: a direct dispatch.
    uint32_t argumentsHandle;
    uint32_t argumentsOffset;
};

struct SetRenderTargetsCommand
{
    enum
    {
        kMaxColors = 8
    };
    int32_t colorCount;
    int32_t colorIndices[kMaxColors];
    int32_t colorTypes[kMaxColors];
    int32_t colorNames[kMaxColors];
    int32_t depthIndex;
    RenderCommandIdentifier depth;
    int32_t mipLevel;
    int32_t cubeFace;
    int32_t depthSlice;
    uint8_t colorLoad[kMaxColors];
    uint8_t colorStore[kMaxColors];
    uint8_t depthLoad;
    uint8_t depthStore;
    uint8_t unused[2];
};

struct RandomWriteTextureCommand
{
    int32_t slot;
    int32_t targetIndex;
    RenderCommandIdentifier identifier;
};

struct RandomWriteBufferCommand
{
    int32_t slot;
    uint8_t keepCounter;
    uint8_t unused[3];
    ComputeBuffer* buffer;
};

enum CopyTextureMode : int32_t
{
    kCopyTextureWhole = 1,
    kCopyTextureElement = 2,
    kCopyTextureElementMip = 3,
    kCopyTextureRegion = 4,
};

struct CopyTextureCommand
{
    int32_t sourceIndex;
    RenderCommandIdentifier source;
    int32_t sourceElement;
    int32_t sourceMip;
    int32_t sourceX;
    int32_t sourceY;
    int32_t width;
    int32_t height;
    int32_t destinationIndex;
    RenderCommandIdentifier destination;
    int32_t destinationElement;
    int32_t destinationMip;
    int32_t destinationX;
    int32_t destinationY;
    int32_t mode;
};

struct ConvertTextureCommand
{
    int32_t sourceIndex;
    int32_t sourceElement;
    int32_t destinationIndex;
    int32_t destinationElement;
};

struct GlobalTextureCommand
{
    int32_t nameID;
    int32_t textureIndex;
    // Built-in type -1: the texture of the index as it is.
    RenderCommandIdentifier identifier;
};

struct GlobalBufferCommand
{
    int32_t nameID;
    uint32_t bufferHandle;
};

// The head of the three array commands; count floats, vectors or matrices follow.
struct GlobalArrayCommand
{
    int32_t nameID;
    int32_t count;
};

struct ShadowSamplingCommand
{
    int32_t targetIndex;
    RenderCommandIdentifier identifier;
    int32_t mode;
};

struct PluginEventCommand
{
    GfxPluginEventFunction callback;
    int32_t eventID;
    int32_t unused;
};

struct PluginEventDataCommand
{
    GfxPluginEventAndDataFunction callback;
    int32_t eventID;
    int32_t unused;
    void* data;
};

// A target of a plug-in blit: an object (instance id non-zero) or an identifier.
struct PluginBlitTarget
{
    int32_t builtinType;
    int32_t nameID;
    int32_t instanceID;
};

struct PluginBlitCommand
{
    GfxPluginEventAndDataFunction callback;
    uint32_t command;
    PluginBlitTarget source;
    PluginBlitTarget destination;
    uint32_t second;
    uint32_t third;
    uint32_t unused;
};

// What a plug-in's custom blit receives as its data.
struct PluginCustomBlitParameters
{
    uint32_t sourceTexture;
    uint32_t unused;
    RenderSurfaceBase* destination;
    uint32_t command;
    uint32_t second;
    uint32_t third;
};

struct PluginTextureUpdateCommand
{
    GfxPluginTextureUpdateFunction callback;
    uint32_t first;
    uint32_t second;
    // 0: the first update layout, else the second.
    uint8_t layout;
    uint8_t unused[7];
};

struct ResolveAACommand
{
    int32_t source;
    // 0: the source's own resolved surface.
    int32_t destination;
};

// The callbacks of read-backs are managed delegates.
struct ReadbackBufferCommand
{
    ComputeBuffer* buffer;
    uint32_t size;
    uint32_t offset;
    ScriptingObjectPtr callback;
};

class Texture;
struct ReadbackTextureCommand
{
    Texture* texture;
    int32_t mipIndex;
    int32_t x, y, z;
    int32_t width, height, depth;
    // The TextureFormat the pixels arrive in.
    int32_t format;
    ScriptingObjectPtr callback;
};
