#include "Runtime/Camera/CommandBufferExecution.h"
#include <cstring>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/ClearAndBlitQuad.h"
#include "Runtime/Camera/RenderCommandLayouts.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Camera/TargetSurfaceSetup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceRenderPasses.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
enum : int32_t
{
    kBuiltinTargetCount = 20,
    kBuiltinActiveTarget = 1,
    kBuiltinCameraTarget = 2,
};

// What one run resolved from the buffer's side lists.
struct CommandBufferState
{
    RenderingCommandBuffer* buffer = nullptr;
    bool setUp = false;
    dynamic_array<TempRTPair>* temporaries = nullptr;
    dynamic_array<TempRTPair> ownTemporaries{kMemDynamicArray};
    RenderTexture* builtinTargets[kBuiltinTargetCount] = {};
    dynamic_array<RenderTexture*> targets{kMemDynamicArray};
};

template <typename T>
T ReadPayload(const uint8_t* payload)
{
    T value;
    std::memcpy(&value, payload, sizeof(T));
    return value;
}

RenderTexture* DereferenceRenderTexture(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return dynamic_cast<RenderTexture*>(InstanceIDToObject(instanceID));
}

void Prepare(CommandBufferState& state, RenderingCommandBuffer& buffer, dynamic_array<TempRTPair>* shared,
             RenderTexture* cameraTargetOverride)
{
    state.buffer = &buffer;
    const dynamic_array<int32_t>& ids = buffer.GetRenderTargetIDs();
    state.targets.reserve(ids.size());
    for (int32_t id : ids)
        state.targets.push_back(DereferenceRenderTexture(id));
    state.temporaries = shared != nullptr ? shared : &state.ownTemporaries;
    if (cameraTargetOverride != nullptr)
        state.builtinTargets[kBuiltinCameraTarget] = cameraTargetOverride;
    state.setUp = true;
}

const TempRTPair* FindTempRTPair(CommandBufferState& state, int32_t nameID)
{
    if (!state.setUp)
    {
        FastPropertyName name;
        name.index = nameID;
        ErrorString(Format("CommandBufferState %s FindTempRTPair %s called while command buffer is not setup for "
                           "execution",
                           state.buffer->GetName().c_str(), name.GetName())
                        .c_str());
        return nullptr;
    }
    for (const TempRTPair& pair : *state.temporaries)
        if (pair.nameID == nameID)
            return &pair;
    return nullptr;
}

bool GetAndCheckRT(CommandBufferState& state, RenderCommandIdentifier identifier, const char* context,
                   RenderTexture*& texture)
{
    if (!state.setUp)
    {
        ErrorString(Format("CommandBufferState %s GetAndCheckRT called while command buffer is not setup for execution",
                           state.buffer->GetName().c_str())
                        .c_str());
        return false;
    }
    const int32_t type = identifier.builtinType;
    if (type == kBuiltinActiveTarget)
    {
        texture = RenderTexture::GetActive(0);
        return true;
    }
    if (type >= kBuiltinCameraTarget && type < kBuiltinTargetCount)
    {
        texture = state.builtinTargets[type];
        if (type == kBuiltinCameraTarget || texture != nullptr)
            return true;
        PostLogRecordOnce(Format("CommandBuffer: built-in render texture type %i not found while executing %s (%s)",
                                 type, state.buffer->GetName().c_str(), context)
                              .c_str(),
                          kLogModeScriptingWarning, 0);
        return false;
    }
    if (identifier.nameID == -1)
        return true;
    if (const TempRTPair* pair = FindTempRTPair(state, identifier.nameID))
    {
        if (pair->texture != nullptr)
        {
            texture = pair->texture;
            return true;
        }
    }
    texture = nullptr;
    FastPropertyName name;
    name.index = identifier.nameID;
    PostLogRecordOnce(Format("CommandBuffer: temporary render texture %s not found while executing %s (%s)",
                             name.GetName(), state.buffer->GetName().c_str(), context)
                          .c_str(),
                      kLogModeScriptingWarning, 0);
    return false;
}

// The device state a run may change and puts back.
struct SavedExecutionState
{
    float depthBias = 0.0f;
    float slopeBias = 0.0f;
    bool scissorEnabled = false;
    GfxRectInt scissor;
    Matrix4x4f view, world, projection;
    TargetSurfaceSetup targets;
    // The device does not answer its active face; targets come back without one.
    int32_t cubeFace = -1;
    bool stencilEnabled = true;
};

void SaveState(GfxDevice& device, ShaderPassContext& context, SavedExecutionState& saved)
{
    device.GetGlobalDepthBias(saved.depthBias, saved.slopeBias);
    saved.scissorEnabled = device.IsScissorEnabled();
    saved.scissor = device.GetScissorRect();
    saved.view = device.GetViewMatrix();
    saved.world = device.GetWorldMatrix();
    saved.projection = device.GetProjectionMatrix();
    const int32_t count = device.GetActiveRenderTargetCount();
    saved.targets.colorCount = static_cast<uint32_t>(count < 0 ? 0 : count > 8 ? 8 : count);
    for (uint32_t i = 0; i < saved.targets.colorCount; ++i)
        saved.targets.color[i] = device.GetActiveRenderColorSurface(static_cast<int32_t>(i));
    saved.targets.depth = device.GetActiveRenderDepthSurface();
    saved.stencilEnabled = context.stencilEnabled;
}

bool ExecuteSetRenderTarget(GfxDevice& device, CommandBufferState& state, const SetRenderTargetCommand& command)
{
    RenderTexture* texture = command.targetIndex >= 0 && static_cast<size_t>(command.targetIndex) < state.targets.size()
                                 ? state.targets[command.targetIndex]
                                 : nullptr;
    if (!GetAndCheckRT(state, command.identifier, "SetRenderTarget", texture))
        return false;
    if (texture != nullptr)
        texture = RenderTexture::GetCreated(texture);
    TargetSurfaceSetup setup;
    setup.colorCount = 1;
    setup.color[0] = texture != nullptr ? texture->GetColorSurface() : device.GetBackBufferColorSurface();
    setup.depth = texture != nullptr ? texture->GetDepthSurface() : device.GetBackBufferDepthSurface();
    if (setup.color[0] == nullptr)
        setup.colorCount = 0;
    setup.mipLevel = command.mipLevel;
    setup.cubemapFace = command.cubeFace;
    setup.depthSlice = command.depthSlice;
    // Only "don't care" requests override what the set-up asks for itself.
    if (command.colorLoad == kSurfaceLoadActionDontCare)
        setup.colorLoadAction[0] = kSurfaceLoadActionDontCare;
    if (command.colorStore == kSurfaceStoreActionDontCare)
        setup.colorStoreAction[0] = kSurfaceStoreActionDontCare;
    if (command.depthLoad == kSurfaceLoadActionDontCare)
        setup.depthLoadAction = kSurfaceLoadActionDontCare;
    if (command.depthStore == kSurfaceStoreActionDontCare)
        setup.depthStoreAction = kSurfaceStoreActionDontCare;
    ApplyMemorylessActions(setup);
    ValidateRenderTargetSetup(device, setup);
    return true;
}

void ExecuteCopyBufferCounter(GfxDevice& device, const CopyBufferCounterCommand& command)
{
    if (command.source == nullptr || command.destination == nullptr || command.source->GetBuffer() == nullptr ||
        command.destination->GetBuffer() == nullptr)
        return;
    // A misaligned offset would write the counter across two elements of the destination.
    if ((command.destinationOffset & 3) != 0)
    {
        WarningString("dstOffsetBytes must be a multiple of 4");
        return;
    }
    if (command.source->HasCounter())
        device.CopyComputeBufferCount(command.source->GetBuffer(), command.destination->GetBuffer(),
                                      command.destinationOffset);
}

bool IsAsyncComputeCommand(int32_t id)
{
    return (id >= kComputeValueParam && id <= kCopyBufferCounter) || id == kCopyTexture ||
           (id >= kPluginEvent && id <= kFenceWait);
}

struct RunFlags
{
    bool targetsChanged = false;
    bool scissorChanged = false;
};

void RunCommand(GfxDevice& device, ShaderPassContext& context, CommandBufferState& state, int32_t id,
                const uint8_t* payload, RunFlags& flags)
{
    switch (id)
    {
        case kCopyBufferCounter:
            ExecuteCopyBufferCounter(device, ReadPayload<CopyBufferCounterCommand>(payload));
            break;
        case kSetRenderTarget:
            if (ExecuteSetRenderTarget(device, state, ReadPayload<SetRenderTargetCommand>(payload)))
                flags.targetsChanged = true;
            break;
        case kClearRandomWrites:
            device.ClearRandomWriteTargets();
            break;
        case kViewport:
        {
            const RectCommand rect = ReadPayload<RectCommand>(payload);
            device.SetViewport(GfxRectInt{rect.x, rect.y, rect.width, rect.height});
            break;
        }
        case kScissorOn:
        {
            const RectCommand rect = ReadPayload<RectCommand>(payload);
            device.SetScissorRect(GfxRectInt{rect.x, rect.y, rect.width, rect.height});
            flags.scissorChanged = true;
            break;
        }
        case kScissorOff:
            device.DisableScissor();
            flags.scissorChanged = true;
            break;
        case kClearRenderTarget:
        {
            const ClearRenderTargetCommand clear = ReadPayload<ClearRenderTargetCommand>(payload);
            ClearActiveTarget(clear.flags, clear.color, clear.stencil, context, clear.depth);
            break;
        }
        case kGlobalFloat:
        {
            const GlobalFloatCommand command = ReadPayload<GlobalFloatCommand>(payload);
            FastPropertyName name;
            name.index = command.nameID;
            context.GetProperties().SetFloat(name, 0, command.value);
            break;
        }
        case kGlobalVector:
        {
            const GlobalVectorCommand command = ReadPayload<GlobalVectorCommand>(payload);
            FastPropertyName name;
            name.index = command.nameID;
            context.GetProperties().SetVector(
                name, Vector4f(command.value[0], command.value[1], command.value[2], command.value[3]), 0);
            break;
        }
        case kGlobalMatrix:
        {
            const GlobalMatrixCommand command = ReadPayload<GlobalMatrixCommand>(payload);
            FastPropertyName name;
            name.index = command.nameID;
            context.GetProperties().SetMatrix(name, command.value, 0);
            break;
        }
        case kToggleKeyword:
        {
            const ToggleKeywordCommand command = ReadPayload<ToggleKeywordCommand>(payload);
            if (command.keyword >= 0 && command.keyword < 256)
            {
                if (command.enable != 0)
                    context.keywords.Enable(command.keyword);
                else
                    context.keywords.Disable(command.keyword);
            }
            break;
        }
        case kViewProjection:
        {
            const ViewProjectionCommand command = ReadPayload<ViewProjectionCommand>(payload);
            if (command.setProjection != 0)
                device.SetProjectionMatrix(command.projection);
            if (command.setView != 0)
                device.SetViewMatrix(command.view);
            else if (command.setProjection != 0)
                device.UpdateViewProjectionMatrix();
            break;
        }
        case kDepthBias:
        {
            const DepthBiasCommand command = ReadPayload<DepthBiasCommand>(payload);
            device.SetGlobalDepthBias(command.bias, command.slopeBias);
            break;
        }
        case kInvertCulling:
            device.SetUserBackfaceMode(payload[0] != 0);
            break;
        default:
            // The fence commands are no-ops on both back ends; the other commands are not run here.
            break;
    }
}

void RestoreState(GfxDevice& device, ShaderPassContext& context, const SavedExecutionState& saved,
                  const RunFlags& flags)
{
    if (flags.targetsChanged)
    {
        TargetSurfaceSetup setup = saved.targets;
        setup.cubemapFace = saved.cubeFace;
        setup.depthSlice = 0;
        setup.mipLevel = 0;
        ValidateRenderTargetSetup(device, setup);
    }
    context.stencilEnabled = saved.stencilEnabled;
    device.SetGlobalDepthBias(saved.depthBias, saved.slopeBias);
    if (flags.scissorChanged)
    {
        if (saved.scissorEnabled)
            device.SetScissorRect(saved.scissor);
        else
            device.DisableScissor();
    }
    device.SetProjectionMatrix(saved.projection);
    device.SetViewMatrix(saved.view);
    device.SetWorldMatrix(saved.world);
}

void Execute(RenderingCommandBuffer& buffer, ShaderPassContext& context, CommandBufferState& state,
             uint32_t keepState, int32_t queueType)
{
    const CommandStream& stream = buffer.GetStream();
    const uint32_t used = stream.GetUsedSize();
    if (used == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    SavedExecutionState saved;
    SaveState(device, context, saved);
    context.stencilEnabled = true;

    const uint8_t* data = stream.GetData();
    RunFlags flags;
    int32_t previous = kRenderCommandCount;
    uint32_t offset = 0;
    while (offset < used)
    {
        offset = (offset + 3u) & ~3u;
        if (used - offset < sizeof(int32_t))
            break;
        int32_t id;
        std::memcpy(&id, data + offset, sizeof(id));
        offset += sizeof(id);
        if (id < 0 || id >= kRenderCommandCount)
        {
            PostLogRecordOnce(Format("Unknown RenderingCommandBuffer command: %d (previous command: %d) in %s", id,
                                     previous, buffer.GetName().c_str())
                                  .c_str(),
                              kLogModeError, 0);
            break;
        }
        const RenderCommandLayout& layout = GetRenderCommandLayout(id);
        offset = (offset + layout.alignment - 1) & ~(layout.alignment - 1);
        // A stream is only ever written by the recorders, but a payload running past the end would
        // read outside the block: stop there.
        if (offset > used || used - offset < layout.size)
            break;
        const uint8_t* payload = data + offset;
        const uint32_t size = GetRenderCommandPayloadSize(id, payload);
        if (used - offset < size)
            break;
        RunCommand(device, context, state, id, payload, flags);
        offset += size;
        if (queueType != kQueueGraphics && !IsAsyncComputeCommand(id))
            PostLogRecordOnce(Format("Command buffer %s contains at least one command (command type: %d) that is not "
                                     "suitable to be executed in async compute: (previous command: %d)",
                                     buffer.GetName().c_str(), id, previous)
                                  .c_str(),
                              kLogModeError, 0);
        previous = id;
    }
    if ((keepState & 1u) == 0)
        RestoreState(device, context, saved, flags);
}
} // namespace

void ExecuteCommandBuffer(RenderingCommandBuffer& buffer, ShaderPassContext& context, uint32_t keepState,
                          dynamic_array<TempRTPair>* sharedTemporaries, int32_t queueType,
                          RenderTexture* cameraTargetOverride)
{
    CommandBufferState state;
    Prepare(state, buffer, sharedTemporaries, cameraTargetOverride);
    Execute(buffer, context, state, keepState, queueType);
    state.temporaries = nullptr;
}

void ExecuteCommandBufferImmediate(RenderingCommandBuffer& buffer, int32_t queueType)
{
    ExecuteCommandBuffer(buffer, GetDefaultPassContext(), 0, nullptr, queueType, nullptr);
}
