/*
 * Carries out single commands of a buffer run: it turns the ids, list indices and identifiers in a
 * payload into live objects, then calls the compute shader, device, property sheet or read-back
 * manager. An object that cannot be found mostly means a skipped command or a null or default
 * binding, so the run can go on. Global values land in the pass context's property sheet, which
 * compute dispatches are also given, so the order of commands matters. Read-backs can finish after
 * the run, so their delegates are held until then. A shadow sampling change is recorded for its
 * caller, who has to pass the record to the restore function.
 */
#include "Runtime/Camera/CommandBufferResourceCommands.h"
#include <cstring>
#include <memory>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Camera/CommandBufferExecution.h"
#include "Runtime/Camera/CommandBufferState.h"
#include "Runtime/GfxDevice/GfxAsyncReadbackData.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/AsyncGPUReadback.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureCopy.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
// Shared by all runs and read at the moment of delivery, so a pending read-back uses the invoker
// set when it finishes, not the one set when it was requested.
CommandBufferReadbackInvoker s_ReadbackInvoker = nullptr;

// Payloads store the index of a property name, so the name is rebuilt from it without any string
// lookup.
FastPropertyName PropertyName(int32_t index)
{
    FastPropertyName name;
    name.index = index;
    return name;
}

// Null for id 0, for an object that is gone and for an object of another class. The compute
// commands below treat null as a reason to do nothing.
ComputeShader* FindComputeShader(int32_t instanceID)
{
    return instanceID != 0 ? dynamic_cast<ComputeShader*>(InstanceIDToObject(instanceID)) : nullptr;
}

bool HasRandomWrite(const Texture& texture)
{
    // The cast goes through a pointer because a failed reference cast would throw; here a texture
    // of another class just counts as having no random write.
    const RenderTexture* target = dynamic_cast<const RenderTexture*>(&texture);
    return target != nullptr && (target->GetDesc().flags & kRTCreationEnableRandomWrite) != 0;
}

// Swaps a render texture for the result of GetCreated and passes other textures, and null, through
// unchanged.
Texture* CreatedIfRenderTexture(Texture* texture)
{
    if (RenderTexture* target = dynamic_cast<RenderTexture*>(texture))
        return RenderTexture::GetCreated(target);
    return texture;
}

void InvokeReadbackCallback(ScriptingObjectPtr callback, const AsyncGPUReadbackRequest& request)
{
    if (callback != nullptr && s_ReadbackInvoker != nullptr)
        s_ReadbackInvoker(callback, request);
}

// A delegate waiting for its read-back, kept alive by a strong handle until the manager delivers it.
struct HeldReadbackCallback
{
    // The strong handle keeps the managed object from being collected while only native code
    // refers to it. Copying is disabled because two copies would release the same handle twice.
    explicit HeldReadbackCallback(ScriptingObjectPtr object) : callback(object) { handle.AcquireStrong(object); }
    ~HeldReadbackCallback() { handle.Release(); }
    HeldReadbackCallback(const HeldReadbackCallback&) = delete;
    HeldReadbackCallback& operator=(const HeldReadbackCallback&) = delete;

    ScriptingObjectPtr callback;
    ScriptingGCHandle handle;
};

// Calls the delegate at once when waiting makes no sense: the request is invalid, or it is no
// longer pending. A null delegate also takes this path, where the invoke helper drops it, so no
// handle is made for it.
void DeliverReadback(const AsyncGPUReadbackRequest& request, ScriptingObjectPtr callback)
{
    if (!request.IsValid() || callback == nullptr || request.GetStatus() != GfxAsyncReadbackData::kStatusPending)
    {
        InvokeReadbackCallback(callback, request);
        return;
    }
    // The manager keeps the function until the request finishes; the held delegate goes with it.
    std::shared_ptr<HeldReadbackCallback> held = std::make_shared<HeldReadbackCallback>(callback);
    // The closure captures a shared pointer, so copies of the function share one holder, and the
    // handle is released once, when the last copy goes.
    GetAsyncReadbackManager().SetCallback(request.node, [held](const AsyncGPUReadbackRequest& done)
                                          { InvokeReadbackCallback(held->callback, done); });
}
} // namespace

void SetCommandBufferReadbackInvoker(CommandBufferReadbackInvoker invoker)
{
    s_ReadbackInvoker = invoker;
}

// The payload is a fixed head followed directly by byteCount bytes of values. The head is copied
// out, and the values are passed as a pointer into the stream, starting sizeof(command) bytes in.
void ExecuteComputeValueParam(const uint8_t* payload)
{
    ComputeValueParamCommand command;
    std::memcpy(&command, payload, sizeof(command));
    if (ComputeShader* shader = FindComputeShader(command.shaderID))
        shader->SetValueParam(PropertyName(command.nameID), command.byteCount, payload + sizeof(command), false);
}

void ExecuteComputeTextureParam(CommandBufferState& state, const ComputeTextureParamCommand& command)
{
    ComputeShader* shader = FindComputeShader(command.shaderID);
    if (shader == nullptr)
        return;
    // A live texture under the instance id wins. With id 0, a gone object or one of another class,
    // the identifier is tried instead.
    Texture* texture = command.textureID != 0 ? dynamic_cast<Texture*>(InstanceIDToObject(command.textureID)) : nullptr;
    if (texture == nullptr)
    {
        RenderTexture* target = nullptr;
        // The result is not checked because target starts as null and stays null on failure, which
        // leads to the black texture below.
        GetAndCheckRT(state, command.identifier, "SetComputeTextureParam", target);
        texture = RenderTexture::GetCreated(target);
    }
    // A missing texture is replaced by black, so the kernel's slot does not keep whatever was
    // bound before.
    if (texture == nullptr)
        texture = GetBlackTexture();
    if (texture == nullptr)
        return;
    int32_t mip = command.mipLevel;
    const int32_t mipCount = texture->GetMipmapCount();
    // Valid levels run from 0 to mipCount - 1. With 3 levels, a request for level 3 logs the error
    // and binds level 0. The check has to come before the narrowing to uint8_t below, which would
    // turn -1 into 255.
    if (mip < 0 || mip >= mipCount)
    {
        ErrorString(
            Format("Attempting to bind MIP %d of Texture ID %d as an UAV, but the texture only has %d MIP levels!", mip,
                   static_cast<int32_t>(texture->GetTextureID()), mipCount)
                .c_str());
        mip = 0;
    }
    shader->SetTextureParam(static_cast<uint32_t>(command.kernel), PropertyName(command.nameID),
                            TextureID(texture->GetTextureID()), texture->GetDimension(), static_cast<uint8_t>(mip),
                            false, !HasRandomWrite(*texture));
}

void ExecuteComputeBufferParam(const ComputeBufferParamCommand& command)
{
    if (ComputeShader* shader = FindComputeShader(command.shaderID))
        shader->SetBufferParam(static_cast<uint32_t>(command.kernel), PropertyName(command.nameID),
                               command.bufferHandle, false);
}

// A zero arguments handle selects a direct dispatch with the three recorded group counts;
// otherwise the counts come from the device buffer at argumentsOffset. Both forms receive the
// context's properties, so globals set earlier in the same context are visible to the kernel.
void ExecuteComputeDispatch(ShaderPassContext& context, const ComputeDispatchCommand& command)
{
    ComputeShader* shader = FindComputeShader(command.shaderID);
    if (shader == nullptr)
        return;
    const uint32_t kernel = static_cast<uint32_t>(command.kernel);
    if (command.argumentsHandle == 0)
        shader->Dispatch(kernel, command.threadGroups[0], command.threadGroups[1], command.threadGroups[2],
                         &context.GetProperties());
    else
        shader->DispatchIndirect(kernel, ComputeBuffer::FindDeviceBuffer(command.argumentsHandle),
                                 command.argumentsOffset, &context.GetProperties());
}

// Starts from the side-list entry, which a plain identifier leaves in place and a built-in or
// temporary one replaces. If the lookup fails, the slot is not touched.
void ExecuteRandomWriteTexture(GfxDevice& device, CommandBufferState& state, const RandomWriteTextureCommand& command)
{
    RenderTexture* texture = state.TargetAt(command.targetIndex);
    if (!GetAndCheckRT(state, command.identifier, "SetRWTexture target", texture))
        return;
    TextureID id;
    // A texture without random write is reported, but the device call is still made, with the
    // default id. The same id is used when there is no texture or when GetCreated gives null.
    if (texture != nullptr && !HasRandomWrite(*texture))
        PostLogRecordOnce(
            Format("CommandBuffer: RenderTexture '%s' cannot be used with SetRandomWriteTarget because it "
                   "does not have random write enabled",
                   texture->GetName())
                .c_str(),
            kLogModeError, 0);
    else if (RenderTexture* created = RenderTexture::GetCreated(texture))
        id = TextureID(created->GetTextureID());
    device.SetRandomWriteTargetTexture(command.slot, id);
}

void ExecuteRandomWriteBuffer(GfxDevice& device, const RandomWriteBufferCommand& command)
{
    ComputeBuffer* buffer = command.buffer;
    // The counter is reset before the buffer is bound, unless the command asks to keep it. A null
    // buffer skips the reset and passes null to the device for that slot.
    if (buffer != nullptr && command.keepCounter == 0)
        buffer->SetCounterValue(0);
    device.SetRandomWriteTargetBuffer(command.slot, buffer != nullptr ? buffer->GetBuffer() : nullptr);
}

// Looks up both ends, then picks the copy call by mode: whole texture, one element, one mip of an
// element, or a rectangle of a mip. An unknown mode copies nothing.
void ExecuteCopyTexture(CommandBufferState& state, const CopyTextureCommand& command)
{
    Texture* source = state.TextureAt(command.sourceIndex);
    // A side-list texture takes precedence, and the identifier is only consulted when that entry
    // is null. Both ends are looked up before the test below, so a command missing both warns
    // about both.
    const bool sourceFound = source != nullptr || GetAndCheckTexture(state, command.source, "Copy source", source);
    Texture* destination = state.TextureAt(command.destinationIndex);
    const bool destinationFound =
        destination != nullptr || GetAndCheckTexture(state, command.destination, "Copy destination", destination);
    if (!sourceFound || !destinationFound)
        return;
    // Only the destination goes through GetCreated; the source is passed on as it was found.
    destination = CreatedIfRenderTexture(destination);
    switch (command.mode)
    {
    case kCopyTextureWhole:
        CopyTexture(source, destination);
        break;
    case kCopyTextureElement:
        CopyTextureElement(source, command.sourceElement, destination, command.destinationElement);
        break;
    case kCopyTextureElementMip:
        CopyTextureElementMip(source, command.sourceElement, command.sourceMip, destination, command.destinationElement,
                              command.destinationMip);
        break;
    case kCopyTextureRegion:
        CopyTextureRegion(source, command.sourceElement, command.sourceMip, command.sourceX, command.sourceY,
                          command.width, command.height, destination, command.destinationElement,
                          command.destinationMip, command.destinationX, command.destinationY);
        break;
    default:
        break;
    }
}

// Works on side-list entries alone: there is no identifier to fall back on, so an index outside
// the list passes null.
void ExecuteConvertTexture(CommandBufferState& state, const ConvertTextureCommand& command)
{
    ConvertTexture(state.TextureAt(command.sourceIndex), command.sourceElement,
                   state.TextureAt(command.destinationIndex), command.destinationElement);
}

void ExecuteGlobalTexture(ShaderPassContext& context, CommandBufferState& state, const GlobalTextureCommand& command)
{
    Texture* texture = state.TextureAt(command.textureIndex);
    // With built-in type -1 the side-list entry is used as it is, even when null, and the
    // identifier's name is not looked at. For other types a failed lookup returns early, so the
    // property keeps its earlier value.
    if (command.identifier.builtinType != -1 &&
        !GetAndCheckTexture(state, command.identifier, "SetGlobalTexture", texture))
        return;
    TexturePropertyNames names(PropertyName(command.nameID));
    context.GetProperties().SetTexture(names, texture);
}

void ExecuteGlobalBuffer(ShaderPassContext& context, const GlobalBufferCommand& command)
{
    context.GetProperties().SetBuffer(PropertyName(command.nameID), command.bufferHandle, 0);
}

// The kind is cast straight to the sheet's enum, so the recorded numbers must match its values.
// The array data follows the head, as in the compute value command.
void ExecuteGlobalArray(ShaderPassContext& context, int32_t kind, const uint8_t* payload)
{
    GlobalArrayCommand command;
    std::memcpy(&command, payload, sizeof(command));
    context.GetProperties().SetArrayProperty(PropertyName(command.nameID), static_cast<ShaderSheetPropertyKind>(kind),
                                             payload + sizeof(command), command.count);
}

// The restore record is filled only when the mode really changes. On an early return it is left as
// it was, so a fresh record makes the later restore do nothing.
void ExecuteShadowSampling(CommandBufferState& state, const ShadowSamplingCommand& command,
                           ShadowSamplingRestore& restore)
{
    RenderTexture* texture = state.TargetAt(command.targetIndex);
    // The null test is needed besides the result: a null camera target or a plain identifier with
    // an empty list entry counts as usable.
    if (!GetAndCheckRT(state, command.identifier, "Shadowmap", texture) || texture == nullptr)
        return;
    const RenderTextureDesc& desc = texture->GetDesc();
    const bool sRGB = (desc.flags & kRTCreationSRGB) != 0 && GetActiveColorSpace() == 1;
    // Only textures with a depth format are switched; a colour texture returns here before
    // anything is modified.
    if (!IsDepthGraphicsFormat(
            GetGraphicsFormatFromRenderTextureFormat(static_cast<RenderTextureFormat>(desc.colorFormat), sRGB)))
        return;
    texture->SetShadowSamplingMode(command.mode);
    restore.texture = texture;
    // The filter mode must be saved before mode 1 overwrites it below, or the restore would put
    // back 0.
    restore.filterMode = texture->GetSettings().m_FilterMode;
    // Raw depth reads must not blend neighbouring depths.
    if (command.mode == 1)
        texture->SetFilterMode(0);
}

void RestoreShadowSampling(const ShadowSamplingRestore& restore)
{
    if (restore.texture == nullptr)
        return;
    // Goes back to mode 0, not to a saved mode; only the filter mode comes from the record.
    restore.texture->SetShadowSamplingMode(0);
    restore.texture->SetFilterMode(restore.filterMode);
}

// The event is issued even when an end cannot be resolved: the plug-in then gets texture id 0 or a
// null destination surface. A destination that is not a render texture also ends up null.
void ExecutePluginBlit(GfxDevice& device, CommandBufferState& state, const PluginBlitCommand& command)
{
    const Texture* source = ResolveTarget(state, command.source, "Plugin Custom Blit Source");
    const RenderTexture* destination =
        dynamic_cast<RenderTexture*>(ResolveTarget(state, command.destination, "Plugin Custom Blit Destination"));
    PluginCustomBlitParameters parameters = {};
    parameters.sourceTexture = source != nullptr ? source->GetTextureID() : 0u;
    parameters.destination = destination != nullptr ? destination->GetColorSurface() : nullptr;
    parameters.command = command.command;
    parameters.second = command.second;
    parameters.third = command.third;
    // The parameter block lives on this function's stack, so the pointer is valid only until the
    // function returns.
    device.IssuePluginCommandBufferEvent(command.callback, &parameters);
}

// Both layouts leave bytes 8 to 15 zero and put their values from byte 16 on. The offsets are a
// binary contract with native plug-ins and must not move.
void ExecutePluginTextureUpdate(GfxDevice& device, const PluginTextureUpdateCommand& command)
{
    // Byte 0 selects the layout; the plug-in's record starts at byte 8 (its data pointer).
    alignas(8) uint8_t parameters[48] = {};
    parameters[0] = command.layout;
    if (command.layout == 0)
    {
        // In this layout the second value comes before the first: offset 16 holds second and
        // offset 20 holds first.
        std::memcpy(parameters + 16, &command.second, sizeof(command.second));
        std::memcpy(parameters + 20, &command.first, sizeof(command.first));
    }
    else
    {
        // Widened to 64 bits, so it fills bytes 16 to 23 and the second value follows at 24.
        const uint64_t texture = command.first;
        std::memcpy(parameters + 16, &texture, sizeof(texture));
        std::memcpy(parameters + 24, &command.second, sizeof(command.second));
    }
    device.IssuePluginCustomTextureUpdate(command.callback, parameters);
}

void ExecuteGenerateMips(int32_t renderTextureID)
{
    if (RenderTexture* texture = DereferenceRenderTexture(renderTextureID))
        texture->GenerateMips();
}

// Without a source nothing happens. Without a destination, be it id 0 or a gone object, the source
// resolves its own surface; otherwise colour is resolved between the two, provided both have a
// colour surface.
void ExecuteResolveAA(GfxDevice& device, const ResolveAACommand& command)
{
    RenderTexture* source = DereferenceRenderTexture(command.source);
    if (source == nullptr)
        return;
    RenderTexture* destination = DereferenceRenderTexture(command.destination);
    if (destination == nullptr)
        source->ResolveAntiAliasedSurface();
    else if (destination->GetColorSurface() != nullptr && source->GetColorSurface() != nullptr)
        device.ResolveColorSurface(source->GetColorSurface(), destination->GetColorSurface());
}

// A null buffer still makes a request, with zero count and stride, so that the delegate has a
// request to be called with.
void ExecuteReadbackBuffer(const ReadbackBufferCommand& command)
{
    const ComputeBuffer* buffer = command.buffer;
    const AsyncGPUReadbackRequest request = GetAsyncReadbackManager().RequestBuffer(
        buffer != nullptr ? buffer->GetBuffer() : nullptr,
        buffer != nullptr ? static_cast<uint32_t>(buffer->GetCount()) : 0,
        buffer != nullptr ? static_cast<uint32_t>(buffer->GetStride()) : 0, command.size, command.offset);
    DeliverReadback(request, command.callback);
}

// The recorded arguments go to the manager unchecked; DeliverReadback then either calls the
// delegate at once or leaves it waiting.
void ExecuteReadbackTexture(const ReadbackTextureCommand& command)
{
    const AsyncGPUReadbackRequest request = GetAsyncReadbackManager().RequestTexture(
        command.texture, command.mipIndex, command.x, command.width, command.y, command.height, command.z,
        command.depth, static_cast<TextureFormat>(command.format));
    DeliverReadback(request, command.callback);
}
