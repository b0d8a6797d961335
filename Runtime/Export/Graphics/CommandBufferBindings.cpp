/*
 * Lets managed code build and run native rendering command buffers, and lets GPU read-backs call
 * managed delegates. InitBuffer creates the native buffer whose address the managed object
 * carries; the other instance calls recover it, unpack their arguments and append commands or
 * change the buffer, and ExecuteCommandBuffer runs what was recorded. In the other direction, a
 * registered invoker passes a finished read-back request to its delegate.
 */
#include <cstring>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CommandBufferExecution.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Graphics/AsyncGPUReadback.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWithIntPtrField.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// The managed RenderTargetIdentifier: type, name id, instance id, 8 unread bytes, mip, face, slice.
RenderTargetIdentifier ReadManagedTargetIdentifier(const void* managed)
{
    // The fields are copied from fixed byte offsets, so a change to the managed layout must be
    // repeated here. Nothing is read between offset 12, where the instance id ends, and offset 24,
    // where the mip starts; the last field ends at 36.
    const uint8_t* bytes = static_cast<const uint8_t*>(managed);
    RenderTargetIdentifier identifier;
    std::memcpy(&identifier.builtinType, bytes + 0, 4);
    std::memcpy(&identifier.nameID, bytes + 4, 4);
    std::memcpy(&identifier.instanceID, bytes + 8, 4);
    std::memcpy(&identifier.mipLevel, bytes + 24, 4);
    std::memcpy(&identifier.cubeFace, bytes + 28, 4);
    std::memcpy(&identifier.depthSlice, bytes + 32, 4);
    return identifier;
}

// The managed AsyncGPUReadbackRequest: the node's address, then the version.
struct ManagedReadbackRequest
{
    // The delegate receives this struct's bytes as its argument, so field order and widths must
    // match the managed type.
    intptr_t node;
    int32_t version;
};

// A read-back's completion delegate gets the request by value; what it throws is logged and the
// manager's update goes on.
void InvokeReadbackDelegate(ScriptingObjectPtr callback, const AsyncGPUReadbackRequest& request)
{
    // The argument array holds the address of this local, which is valid only until the invocation
    // returns.
    ManagedReadbackRequest value{reinterpret_cast<intptr_t>(request.node), request.version};
    void* arguments[] = {&value};
    ScriptingExceptionPtr exception = nullptr;
    // The cast is unchecked, so the callback must really be a delegate taking one such request. A
    // throw comes back through the last argument instead of leaving this function.
    ManagedDelegate::Invoke(reinterpret_cast<System_MulticastDelegate*>(callback), arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0);
}

// The first function installs the invoker and the second takes it out again, so command buffer
// code does not keep calling into these bindings after cleanup.
const StaticInitRegistration s_ReadbackDelegates([](void*)
                                                 { SetCommandBufferReadbackInvoker(&InvokeReadbackDelegate); },
                                                 [](void*) { SetCommandBufferReadbackInvoker(nullptr); });
} // namespace

// The native side of the managed CommandBuffer; the internal calls below unwrap their arguments.
namespace RenderingCommandBuffer_Bindings
{
RenderingCommandBuffer* InitBuffer()
{
    // The first label is for the buffer's own allocation, the second is handed to its constructor.
    return VZ_NEW(RenderingCommandBuffer, kMemRenderer)(kMemRenderer);
}

void ReleaseBuffer(RenderingCommandBuffer& buffer)
{
    // The buffer is let go through its own Release, not deleted here.
    buffer.Release();
}

void Internal_DrawMesh(RenderingCommandBuffer& buffer, Mesh* mesh, const Matrix4x4f& matrix, Material* material,
                       int32_t subMesh, int32_t pass, const ShaderPropertySheet* properties)
{
    // Only the mesh is mandatory; a null material or property sheet is passed on to the buffer as
    // it is.
    if (mesh == nullptr)
    {
        scripting_raise_exception(CreateArgumentNullException("mesh"));
        // Keeps a null mesh from reaching the buffer should the raise return.
        return;
    }
    buffer.AddDrawMesh(matrix, mesh, material, subMesh, pass, properties);
}

void ClearRenderTarget(RenderingCommandBuffer& buffer, bool clearDepth, bool clearColor, const ColorRGBAf& color,
                       float depth)
{
    // Colour sets bit 1, depth sets bits 2 and 4 together. Clearing both gives 7, depth alone 6,
    // colour alone 1; with neither, the command is still added with flags 0.
    const uint32_t flags = (clearColor ? 1u : 0u) | (clearDepth ? 6u : 0u);
    buffer.AddClearRenderTarget(flags, color, 0, depth);
}
} // namespace RenderingCommandBuffer_Bindings

intptr_t InternalCalls::Rendering_CommandBuffer_InitBuffer()
{
    return reinterpret_cast<intptr_t>(RenderingCommandBuffer_Bindings::InitBuffer());
}

void InternalCalls::Rendering_CommandBuffer_ReleaseBuffer(ScriptingObjectPtr self)
{
    RenderingCommandBuffer_Bindings::ReleaseBuffer(GetRequiredNativePointer<RenderingCommandBuffer>(self));
}

void InternalCalls::Rendering_CommandBuffer_set_name(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    RenderingCommandBuffer& buffer = GetRequiredNativePointer<RenderingCommandBuffer>(self);
    // A null name becomes an empty one, so scripts can clear the name either way.
    buffer.SetName(name != nullptr ? ScriptingStringToCppString(name) : core::string());
}

void InternalCalls::Rendering_CommandBuffer_Clear(ScriptingObjectPtr self)
{
    GetRequiredNativePointer<RenderingCommandBuffer>(self).ClearCommands();
}

void InternalCalls::Rendering_CommandBuffer_Internal_DrawMesh_Injected(ScriptingObjectPtr self, ScriptingObjectPtr mesh,
                                                                       void* matrix, ScriptingObjectPtr material,
                                                                       int32_t subMesh, int32_t pass,
                                                                       ScriptingObjectPtr properties)
{
    RenderingCommandBuffer& buffer = GetRequiredNativePointer<RenderingCommandBuffer>(self);
    Matrix4x4f transform;
    // The matrix is copied to a local, so the draw does not depend on the alignment or lifetime of
    // the caller's storage.
    std::memcpy(&transform, matrix, sizeof(transform));
    // Resolved as optional so that a missing mesh reaches the helper, which raises the exception
    // naming the argument.
    Mesh* nativeMesh = GetOptionalEngineObject<Mesh>(mesh);
    // A missing mesh is reported before the property block is looked at.
    const ShaderPropertySheet* sheet = nativeMesh != nullptr && properties != nullptr
                                           ? &GetRequiredNativePointer<ShaderPropertySheet>(properties)
                                           : nullptr;
    RenderingCommandBuffer_Bindings::Internal_DrawMesh(
        buffer, nativeMesh, transform, GetOptionalEngineObject<Material>(material), subMesh, pass, sheet);
}

void InternalCalls::Rendering_CommandBuffer_ClearRenderTarget_Injected(ScriptingObjectPtr self, ScriptingBool clearDepth,
                                                                       ScriptingBool clearColor, void* color,
                                                                       float depth)
{
    RenderingCommandBuffer& buffer = GetRequiredNativePointer<RenderingCommandBuffer>(self);
    ColorRGBAf value;
    std::memcpy(&value, color, sizeof(value));
    // Depth comes before colour in both signatures. The two flags convert silently, so swapping
    // them would still compile and clear the wrong target.
    RenderingCommandBuffer_Bindings::ClearRenderTarget(buffer, clearDepth, clearColor, value, depth);
}

void InternalCalls::Rendering_CommandBuffer_SetRenderTargetSingle_Internal_Injected(ScriptingObjectPtr self, void* target,
                                                                                    int32_t colorLoad, int32_t colorStore,
                                                                                    int32_t depthLoad, int32_t depthStore)
{
    RenderingCommandBuffer& buffer = GetRequiredNativePointer<RenderingCommandBuffer>(self);
    // Each action is narrowed to 8 bits, so only 0 to 255 arrive unchanged; 256 would be recorded
    // as 0.
    buffer.AddSetRenderTarget(ReadManagedTargetIdentifier(target), static_cast<uint8_t>(colorLoad),
                              static_cast<uint8_t>(colorStore), static_cast<uint8_t>(depthLoad),
                              static_cast<uint8_t>(depthStore));
}

void InternalCalls::Graphics_ExecuteCommandBuffer(ScriptingObjectPtr buffer)
{
    // A disposed buffer is reported as the argument, not as a receiver.
    void* native = buffer != nullptr ? ScriptingObjectWithIntPtrField::GetPtr(buffer) : nullptr;
    // Catches both a null managed object and one whose native pointer is already zero.
    if (native == nullptr)
    {
        scripting_raise_exception(CreateArgumentNullException("buffer"));
        return;
    }
    // The pointer is cast from void without a type check. The recorded commands are not cleared
    // here; that takes a separate Clear call.
    static_cast<RenderingCommandBuffer*>(native)->ExecuteImmediate(kQueueGraphics);
}
