/*
 * Gives the calling thread a device whose operations are written as commands to a stream,
 * forwarded to the real device, or answered from state kept here. Commands go to m_CurrentStream:
 * the live stream that the worker reads or, between BeginRecording and EndRecording, a growable
 * one whose bytes become a display list. m_Serialize says that calls are written now; m_Threaded
 * says that a live stream exists, and it stays set while thread ownership has switched m_Serialize
 * off. Regular operations get generated bodies, and the others write their fields by hand in the
 * order the reader expects. Surfaces, read-back records and compute programs are client records
 * that stand in front of real objects.
 */
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceRenderPasses.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GpuProgramParametersPrepare.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderBufferScaleManager.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/GfxDevice/ShaderSheetTransport.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/GfxDevice/Threaded/ClientRenderSurface.h"
#include "Runtime/GfxDevice/Threaded/ComputeConstantBufferHandle.h"
#include "Runtime/GfxDevice/Threaded/DisplayListPatches.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandArguments.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandLayouts.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/GfxMirrorTranslation.h"
#include "Runtime/GfxDevice/Threaded/GpuProgramCreateRequest.h"
#include "Runtime/GfxDevice/Threaded/ThreadedAsyncReadbackData.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDynamicVBO.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadedStreamBuffer.h"

// ---------------------------------------------------------------------------------------------
// The generated operations. Each operation of GfxDeviceOperations.inc takes the path its row names;
// a regular command of the same name carries it. The operations listed here are irregular and
// written out further down.
#define GFX_CLIENT_PROBE ~, 1
// Picks the second of its arguments. A marked operation expands to `~, 1`, so the second argument
// is 1; an unmarked one stays a single token, and the 0 that the check appends moves into second
// place.
#define GFX_CLIENT_SECOND(a, b, ...) b
// The extra step through this macro lets the marker expand to its two arguments before they are
// counted. The trailing comma leaves the variadic part of the selector an argument, though an
// empty one.
#define GFX_CLIENT_CHECK(...) GFX_CLIENT_SECOND(__VA_ARGS__, 0, )
// Joining takes two steps so that the arguments are expanded first. Pasting at once would glue on
// the text of the test macro instead of its result, 0 or 1.
#define GFX_CLIENT_CAT(a, b) GFX_CLIENT_CAT_I(a, b)
#define GFX_CLIENT_CAT_I(a, b) a##b
#define GFX_CLIENT_IS_HAND_WRITTEN(name) GFX_CLIENT_CHECK(GFX_CLIENT_HAND_WRITTEN_##name)

// One marker per operation whose body is written out below. A marker without a body leaves the
// method undefined at link time, and a body without a marker collides with the generated one, so
// the two have to be added or removed together.
#define GFX_CLIENT_HAND_WRITTEN_InvalidateState GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_BeforePluginRender GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_AfterPluginRender GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_GetDeviceFeatureFlag GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetMaxBufferedFrames GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetInvertProjectionMatrix GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CreateBlendState GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CreateDepthState GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CreateStencilState GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CreateRasterState GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetGlobalStencilRefBits GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetSRGBWrite GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_GetSRGBWrite GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetUserBackfaceMode GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetForceCullMode GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetWireframe GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_GetWireframe GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetWorldMatrix GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetViewMatrix GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetProjectionMatrix GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_UpdateViewProjectionMatrix GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_UpdateStereoViewProjectionMatrix GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetStereoMatrix GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetStereoViewport GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetStereoScissorRects GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetStereoConstantBuffers GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetStereoActiveEye GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SaveStereoMatrices GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_RestoreStereoMatrices GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetViewport GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_GetViewport GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetScissorRect GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_DisableScissor GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_IsScissorEnabled GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_GetScissorRect GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetTextures GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetConstantBufferBindings GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetShaderPropertiesCopied GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetShaderPropertiesShared GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CreateGpuProgram GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetShadersMainThread GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_IsShaderActive GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_DestroyGpuProgram GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_UpdateConstantBuffer GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetInstanceConstantBuffers GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_AllocateInstanceBufferData GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_UploadInstanceBufferData GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CreateBuffer GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_InitBuffer GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_UpdateBuffer GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_UpdateBufferRanges GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_BeginBufferWrite GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_EndBufferWrite GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_DeleteBuffer GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_DrawBuffers GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_DrawBuffersIndirect GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_ReserveTransientGeometry GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_DrawGeometryJobBuffers GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_ScheduleDynamicVBOGeometryJobs GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_ScheduleGeometryJobs GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_EndGeometryJob GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_BeginDynamicBatching GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_DynamicBatchMesh GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_EndDynamicBatching GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SkinOnGPU GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_DiscardContents GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_ResetActiveSurfaceMarks GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_ResetSurfaceMark GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_GetActiveRenderColorSurface GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_GetActiveRenderDepthSurface GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_GetActiveRenderTargetCount GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_GetActiveRenderSurfaceWidth GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_GetActiveRenderSurfaceHeight GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetBackBufferColorDepthSurface GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_RenderSurfaceStructSize GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_AllocRenderSurface GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_DeallocRenderSurface GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CreateColorRenderSurfacePlatform GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CreateDepthRenderSurfacePlatform GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CopyRenderSurface GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetRenderSurfaceTextureID GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_UploadTexture2D GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_UploadTextureSubData2D GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_UploadTextureCube GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_UploadTexture3D GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_UploadTexture2DArray GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_UploadTextureCubeArray GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CopyTextureElement GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CopyTextureRegion GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CreateSparseTexture GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_UploadSparseTextureTile GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CanRenderThisFrame GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_BeginFrame GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_EndFrame GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_InvokeRenderThreadCallback GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_PresentFrame GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_PresentFrameWithArg GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_IsValidState GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_HandleInvalidState GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_InsertCPUFence GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_HasCPUFencePassed GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_WaitOnCPUFence GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_AcquireThreadOwnership GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_ReleaseThreadOwnership GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CaptureScreenshot GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_ReadbackImage GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_BeforeDrawCall GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_ResetBackBufferState GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_ResetFrameStats GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_BeginFrameStats GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_EndFrameStats GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SaveFrameStats GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_RestoreFrameStats GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SynchronizeFrameStats GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetGlobalDepthBias GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetTextureName GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetRenderSurfaceName GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetBufferName GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetGpuProgramName GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_GetNativeBufferPointer GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_IssuePluginEventAndData GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_IssuePluginCommandBufferEvent GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_IssuePluginCustomTextureUpdate GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetComputeBufferData GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_GetComputeBufferData GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CreateAsyncReadbackData GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_DeleteAsyncReadbackData GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SubmitAsyncReadback GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_WaitAsyncReadback GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetRandomWriteTargetTexture GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetRandomWriteTargetBuffer GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_HasRandomWriteTargets GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CreateComputeProgram GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_DestroyComputeProgram GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_ResolveComputeProgramResources GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CreateComputeConstantBuffers GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_DestroyComputeConstantBuffers GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_UpdateComputeConstantBuffers GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_UpdateComputeResources GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_PrepareComputeDispatch GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_DispatchComputeProgram GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_DispatchComputeProgramIndirect GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SyncFramebufferState GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetSinglePassStereo GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_PassToVRDevice GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_GetFrameValue GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetRenderDisplay GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_ScheduleAsyncUploadWork GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_ExecuteAsyncUpload GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_RestoreDeviceState GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CopyDeviceStateFrom GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_CreateDeviceRecord GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_InitDeviceRecord GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_DestroyDeviceRecord GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_BeginCommandBufferSection GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_EndCommandBufferSection GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_RunFrameCallbacks GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_SetRenderTargets GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_BeginRenderPassImpl GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_NextSubPassImpl GFX_CLIENT_PROBE
#define GFX_CLIENT_HAND_WRITTEN_EndRenderPassImpl GFX_CLIENT_PROBE

namespace
{
// Command ids by name, to find the command of an operation.
struct GfxCommandIdsByName
{
// Turns each command name into a member constant. The lookup functions further down ask whether
// such a member exists, which an enumerator of the global enum could not answer without a compile
// error.
#define GFX_COMMAND(id, name, layout, flags, handling) static constexpr uint32_t name = id;
#include "Runtime/GfxDevice/Threaded/GfxCommandList.inc"
#undef GFX_COMMAND
};

// How an operation travels. SERIALIZE and BLOCKING are written while m_Serialize is set, the
// THREADED pair while m_Threaded is set, EITHER when one of the two is. FORWARD calls the real
// device, CLIENT runs the base body here, and OWNED forwards inside an acquire and release of
// thread ownership. The suffixes are pasted from the path column of the operation list, so they
// have to match it exactly.
enum GfxClientPathKind
{
    kGfxClientPath_SERIALIZE,
    kGfxClientPath_THREADED,
    kGfxClientPath_THREADED_BLOCKING,
    kGfxClientPath_EITHER,
    kGfxClientPath_BLOCKING,
    kGfxClientPath_FORWARD,
    kGfxClientPath_CLIENT,
    kGfxClientPath_OWNED,
};

// Commands whose effect a display list cannot replay; recording one spoils the list. Besides the
// destroys and copies, the commands that hand over a reference or free a record: every replay would
// drop or free it again.
constexpr bool InvalidatesRecording(uint32_t id)
{
    // The generated path and RecordCommand consult this list. A body that writes its own fields,
    // such as CopyTextureElement, bypasses both and has to call MarkInvalidating itself.
    return id == kGfxCmd_DestroyGpuProgram || id == kGfxCmd_DestroySubProgram || id == kGfxCmd_CopyTexture ||
           id == kGfxCmd_CopyTextureElement || id == kGfxCmd_CopyTextureRegion || id == kGfxCmd_ReleaseSharedMeshData ||
           id == kGfxCmd_ReleaseSharedTextureData || id == kGfxCmd_ReleaseAsyncCommandHeader ||
           id == kGfxCmd_DeleteSkinPoseBuffer || id == kGfxCmd_UpdateSkinPoseBuffer ||
           id == kGfxCmd_UploadSkinBoneMatrices;
}

// The answer when there is no real device to ask or the call was merely written: a
// value-initialised R, so false, 0 or null for simple types. The void specialisation lets one
// return statement serve operations with and without a result.
template <typename R> R DefaultResult()
{
    return R();
}
template <> void DefaultResult<void>() {}
} // namespace

// Finds an operation's command id at compile time. The first overload takes part only if T has a
// member of that name; the variadic one catches the rest and gives 0. A null pointer argument
// prefers the first where both fit. T has to remain a template parameter: with a fixed type a
// missing name would be an error instead of dropping the overload.
#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments)                                          \
    template <typename T> constexpr uint32_t GfxClientCommandOf_##name(decltype(T::name)*)                             \
    {                                                                                                                  \
        return T::name;                                                                                                \
    }                                                                                                                  \
    template <typename T> constexpr uint32_t GfxClientCommandOf_##name(...)                                            \
    {                                                                                                                  \
        return 0;                                                                                                      \
    }
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION

// The generated body of an operation: forward, write or run the base, as the path says.
template <int Path, uint32_t Id> struct GfxClientPath
{
    // The callables take a dummy argument that makes them generic lambdas, so a body is
    // instantiated only in the branch that calls it. An operation without a command therefore
    // never instantiates WriteGfxCommand with id 0, and a FORWARD operation needs no layout at
    // all.
    template <typename R, typename Forward, typename Write, typename Base>
    static R Run(GfxDeviceClient& client, Forward&& forward, Write&& write, Base&& base)
    {
        if constexpr (Path == kGfxClientPath_FORWARD)
        {
            // Until AttachRealDevice has run there is no device, and the caller gets the default
            // answer.
            if (client.m_RealDevice == nullptr)
                return DefaultResult<R>();
            return forward(0);
        }
        else if constexpr (Path == kGfxClientPath_CLIENT)
            return base(0);
        else if constexpr (Path == kGfxClientPath_OWNED)
        {
            if (client.m_RealDevice == nullptr)
                return DefaultResult<R>();
            // With ownership the worker has let go of the device, so it can be asked from this
            // thread. The answer is taken before the release hands the device back. As it is held
            // in a variable, an operation on this path has to return something.
            client.AcquireThreadOwnership();
            R answer = forward(0);
            client.ReleaseThreadOwnership();
            return answer;
        }
        else if constexpr (Id == 0)
            return base(0); // no command carries it: the base body runs on the client
        else
        {
            static_assert((GfxCommandRow<Id>::kFlags & kGfxCommandFlagConditional) == 0,
                          "a command submitted only in some cases needs a hand-written operation");
            static_assert(std::is_void<R>::value || Path == kGfxClientPath_BLOCKING,
                          "a recorded operation with an answer needs a hand-written operation");
            // SERIALIZE and BLOCKING keep this default. While this thread owns the device,
            // m_Serialize is false and m_Threaded true: a SERIALIZE operation then goes straight
            // to the real device, and a THREADED or EITHER one is still written.
            bool record = client.m_Serialize;
            if (Path == kGfxClientPath_THREADED || Path == kGfxClientPath_THREADED_BLOCKING)
                record = client.m_Threaded;
            else if (Path == kGfxClientPath_EITHER)
                record = client.m_Serialize || client.m_Threaded;
            if (!record)
            {
                if (client.m_RealDevice == nullptr)
                    return DefaultResult<R>();
                return forward(0);
            }
            if (InvalidatesRecording(Id))
                client.MarkInvalidating();
            write(*client.m_CurrentStream);
            // Block is tested first because SubmitAndWait publishes as well; a command with both
            // flags needs no separate submit. The flags are constants of the command's row, so the
            // test costs nothing at run time.
            if ((GfxCommandRow<Id>::kFlags & kGfxCommandFlagBlock) != 0)
                client.SubmitAndWait();
            else if ((GfxCommandRow<Id>::kFlags & kGfxCommandFlagSubmit) != 0)
                client.Submit();
            return DefaultResult<R>();
        }
    }
};

// A marked operation expands to nothing here, which leaves its hand-written body as the one
// definition.
#define GFX_CLIENT_GENERATED_1(body, path, result, name, parameters, arguments)
// Defines the method from its row. The arguments come as a parenthesised list, so placing them
// after std::forward_as_tuple forms a call. The tuple holds references to the parameters, which is
// enough because it is used up before the method returns. The forwarding lambda goes through
// CallWithRealObjects, since a caller's surface is a client record that the real device does not
// know.
#define GFX_CLIENT_GENERATED_0(body, path, result, name, parameters, arguments)                                        \
    result GfxDeviceClient::name parameters                                                                            \
    {                                                                                                                  \
        constexpr uint32_t id = GfxClientCommandOf_##name<GfxCommandIdsByName>(nullptr);                               \
        return GfxClientPath<kGfxClientPath_##path, id>::template Run<result>(                                  \
            *this,                                                                                                     \
            [&](auto) -> result {                                                                                      \
                return std::apply([&](auto&&... a) -> result                                                           \
                                  { return CallWithRealObjects(*m_RealDevice, &GfxDevice::name, a...); },              \
                                  std::forward_as_tuple arguments);                                                    \
            },                                                                                                         \
            [&](auto& stream)                                                                                          \
            {                                                                                                          \
                std::apply([&](auto&&... a) { WriteGfxCommand<id>(stream, &GfxDevice::name, a...); },                 \
                           std::forward_as_tuple arguments);                                                           \
            },                                                                                                         \
            [&](auto) -> result { return GfxDevice::name arguments; });                                                \
    }
// The test result becomes the suffix of the macro to use: SetViewport is marked and selects the
// empty form ending in 1, an unmarked operation the defining form ending in 0.
#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments)                                          \
    GFX_CLIENT_CAT(GFX_CLIENT_GENERATED_, GFX_CLIENT_IS_HAND_WRITTEN(name))(body, path, result, name, parameters,      \
                                                                             arguments)
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION

// ---------------------------------------------------------------------------------------------
// Construction, streams and the writing primitives.

namespace
{
// CreateThreadedClientGfxDevice allocates the client with this label and frees it with the same
// one if no real device can be made. Both have to name the same label.
const MemLabelId kClientLabel = kMemGfxDevice;

// Registers the factory while static objects are constructed. The order of that across source
// files is not fixed, so the registration must not depend on another file's static object being
// ready.
struct ClientFactoryRegistration
{
    ClientFactoryRegistration() { RegisterThreadedClientGfxDevice(); }
};
ClientFactoryRegistration s_ClientFactoryRegistration;

// The back-end value of a GLSL program, which holds the vertex and the fragment stage.
const int32_t kGpuProgramGLSL = 6;

// Pointers travel as 64 bits whatever the pointer size of the build. Fixed offsets, such as a
// count placed 8 bytes after a pointer, depend on that.
template <typename T> uint64_t PointerBits(T* pointer)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}
} // namespace

// Sets up streams, worker, back-buffer mirrors and the dynamic vertex buffer before a real device
// exists; AttachRealDevice has to follow before calls can reach one. Bit 0 of the flags says that
// the worker belongs to someone else: it then gets no wait hook from here, no quit command and no
// delete.
GfxDeviceClient::GfxDeviceClient(MemLabelId label, uint32_t flags, int32_t streamSize, GfxDeviceWorker* worker)
    : GfxDevice(label), m_Worker(nullptr), m_RealDevice(nullptr), m_Threaded(false), m_Serialize(false),
      m_WorkerNotOwned((flags & 1) != 0), m_RecordingDepth(0), m_CurrentStream(nullptr), m_CurrentContext(&m_Contexts[0]),
      m_ScissorEnabled(-1), m_ActiveColorSurfaces(), m_ActiveDepthSurface(nullptr), m_ActiveColorCount(1),
      m_ActiveRandomWriteTarget(false), m_ThreadOwnershipCount(0), m_LastCPUFence(0), m_FrameValue(0), m_PresentCount(0),
      m_PresentPending(false), m_Wireframe(false), m_SRGBWrite(false)
{
    m_IsThreadedClient = true;
    const int32_t mode = GetCurrentGfxThreadingMode();
    // Both flags start equal. From here on m_Threaded stays as it is, while ownership and
    // recording switch m_Serialize.
    m_Threaded = m_Serialize = mode != kGfxThreadingModeNonThreadedClient;
    UpdateFrameState();
    m_State.stateDirty = true;
    // Context 0 holds the live stream, and only a threaded client has one. In the other mode
    // m_CurrentStream stays null until BeginRecording selects a stream, so nothing may be written
    // outside a recording.
    if (m_Threaded)
        m_Contexts[0].stream = VZ_NEW_ALIGNED(ThreadedStreamBuffer, kMemGfxThread, 64)(
            ThreadedStreamBuffer::kModeThreaded, streamSize, kMemGfxThread);
    // Context 1 records display lists and exists in both modes. It is growable because a recording
    // is not consumed while it is written, so a fixed ring would have no reader to make room.
    m_Contexts[1].stream =
        VZ_NEW_ALIGNED(ThreadedStreamBuffer, kMemGfxThread, 64)(ThreadedStreamBuffer::kModeGrowable, 0, kMemGfxThread);
    m_CurrentStream = m_Contexts[0].stream;
    if (!m_WorkerNotOwned && m_Contexts[0].stream != nullptr)
        m_Contexts[0].stream->SetWriterWaitHook(&GfxDeviceWorker::CommandWriterWaitTime);
    // A worker passed in is used as it is, otherwise one is made on the live stream. Who deletes
    // it follows from the flag bit and not from this choice: a worker passed without bit 0 is
    // deleted by the destructor.
    m_Worker = worker != nullptr ? worker : VZ_NEW(GfxDeviceWorker, kMemGfxDevice)(m_Contexts[0].stream);
    // The mirrors exist before the real back buffers do, so callers can hold them from the start.
    // AttachRealDevice fills in what they point at.
    m_BackBufferColor = CreateClientRenderSurface(true, kMemGfxDevice);
    m_BackBufferDepth = CreateClientRenderSurface(false, kMemGfxDevice);
    // The release store makes the finished object visible to a thread that loads the pointer with
    // acquire order.
    m_DynamicVBO.store(VZ_NEW(ThreadedDynamicVBO, m_MemoryLabel)(*this), std::memory_order_release);
}

// The order matters: the worker is told to quit and waited for while its stream still exists, then
// it is deleted, and only then are the streams freed. Freeing a stream earlier would take it from
// under a running reader.
GfxDeviceClient::~GfxDeviceClient()
{
    // Quit is sent only if a thread is there to read it and belongs to this client. A borrowed
    // worker goes on serving its owner.
    if (m_Threaded && !m_WorkerNotOwned && m_RealDevice != nullptr && m_Worker->HasThread())
    {
        // Quit has to reach the worker even if a recording was left open and its stream is still
        // the current one.
        m_CurrentStream = m_Contexts[0].stream;
        WriteWord(kGfxCmd_Quit);
        SubmitAndWait();
    }
    if (!m_WorkerNotOwned)
    {
        VZ_DELETE(m_Worker, kMemGfxDevice);
        m_Worker = nullptr;
    }
    m_RealDevice = nullptr;
    for (DisplayListRecordingContext& context : m_Contexts)
    {
        VZ_DELETE(context.stream, kMemGfxThread);
        context.stream = nullptr;
        // A recording that never ended.
        for (ThreadSharedObject* held : context.heldReferences)
            held->Release();
        context.heldReferences.clear();
    }
    m_CurrentStream = nullptr;
    // Frees what is left of mapped writes that were begun and not ended, along with the records of
    // buffers that were not deleted through this client.
    for (auto& entry : m_Staging)
    {
        if (entry.second->memory != nullptr)
            FreeWithLabel(entry.second->memory, kMemGfxThread);
        VZ_DELETE(entry.second, kMemGfxThread);
    }
    m_Staging.clear();
    // Buffers the caller never destroyed; their real buffers went with the real device.
    for (ComputeConstantBufferHandle* handle : m_ComputeConstantBuffers)
        if (handle != nullptr)
            VZ_DELETE(handle, kMemGfxThread);
    m_ComputeConstantBuffers.clear();
}

// Links the client to its real device and copies what the client answers by itself: renderer,
// buffered frames, jobs sync point and frame value. Null detaches the device; the copied values
// then stay as they were.
void GfxDeviceClient::AttachRealDevice(GfxDevice* device)
{
    m_RealDevice = device;
    m_Worker->SetRealDevice(device);
    if (device == nullptr)
        return;
    SetRenderer(device->GetRenderer());
    m_MaxBufferedFrames = device->GetMaxBufferedFrames();
    m_GfxJobsSyncPoint = device->GetGfxJobsSyncPoint();
    m_FrameValue = device->GetFrameValue();
    // The mirrors remain the same objects and only the link behind them changes, so back-buffer
    // pointers that callers took earlier stay usable.
    static_cast<ClientRenderSurface*>(m_BackBufferColor)->realSurface = device->GetBackBufferColorSurface();
    static_cast<ClientRenderSurface*>(m_BackBufferDepth)->realSurface = device->GetBackBufferDepthSurface();
    m_BackBufferColor->backBuffer = true;
    m_BackBufferDepth->backBuffer = true;
}

// Publishes what has been written to the stream that is current, without waiting. While a list is
// recorded that is the list's stream, so the worker receives nothing from it.
void GfxDeviceClient::Submit()
{
    m_CurrentStream->WriteSubmitData();
}

// Publishes and, on the live stream, sleeps until the worker signals. Commands may therefore carry
// addresses of the caller's locals for the worker to fill. The wait takes one signal, so the
// reader has to give exactly one for a command sent this way; a missing one would leave this
// thread asleep, and a surplus one would end a later wait too early.
void GfxDeviceClient::SubmitAndWait()
{
    m_CurrentStream->WriteSubmitData();
    // A recording is replayed later: nobody answers it now.
    if (m_CurrentStream == m_Contexts[0].stream && m_Worker->HasThread())
        m_Worker->WaitForSignal();
}

// Writes a regular command by its id, marks a recording that cannot keep it, and then submits or
// waits as the command's row says. Rows with the conditional flag are neither submitted nor waited
// for here; that decision is left to the caller.
template <uint32_t Id, typename M, typename... A> void GfxDeviceClient::RecordCommand(M member, const A&... arguments)
{
    if (InvalidatesRecording(Id))
        MarkInvalidating();
    WriteGfxCommand<Id>(*m_CurrentStream, member, arguments...);
    if ((GfxCommandRow<Id>::kFlags & kGfxCommandFlagBlock) != 0 && (GfxCommandRow<Id>::kFlags & kGfxCommandFlagConditional) == 0)
        SubmitAndWait();
    else if ((GfxCommandRow<Id>::kFlags & kGfxCommandFlagSubmit) != 0 &&
             (GfxCommandRow<Id>::kFlags & kGfxCommandFlagConditional) == 0)
        Submit();
}

// Reserves the value as one item at the alignment of T, so padding may come before it. The reader
// has to take the same type: two separate words in place of an 8-aligned block can start at a
// different position.
template <typename T> void GfxDeviceClient::WriteValue(const T& value)
{
    m_CurrentStream->WriteValueType(value);
}

// Takes a whole 4-byte slot and sets its first byte. The other three keep whatever was there, so
// the slot must be read back as a byte, as GfxCommandReader::FlagByte does, and not as a word.
void GfxDeviceClient::WriteFlagByte(bool flag)
{
    if (uint8_t* slot = static_cast<uint8_t*>(m_CurrentStream->GetWriteDataPointer(1)))
        *slot = flag ? 1 : 0;
}

// Copies raw bytes at 4-byte alignment, padded to 4: 6 bytes take 8. For a size of 0 or less no
// slot is taken at all, so the reader must also skip the read when its count is 0.
void GfxDeviceClient::WriteBytes(const void* data, int32_t size)
{
    if (size <= 0)
        return;
    if (void* destination = m_CurrentStream->GetWriteDataPointer(size))
        std::memcpy(destination, data, static_cast<size_t>(size));
}

// The length includes the terminator. For "abc" it is 4: three characters are copied and the zero
// goes to index 3. A null text with length 1 becomes an empty string.
void GfxDeviceClient::WriteText(const char* text, uint32_t length)
{
    // The terminator travels too, so that an empty name still takes its 4-byte slot.
    if (char* destination = static_cast<char*>(m_CurrentStream->GetWriteDataPointer(static_cast<int32_t>(length))))
    {
        if (length > 1 && text != nullptr)
            std::memcpy(destination, text, length - 1);
        if (length > 0)
            destination[length - 1] = '\0';
    }
}

// Sends a block of data in one of three ways: its address alone, a streamed transfer for data
// above the largest block, or a copy inside the stream. The reader has to take the same way, so
// the header written before must let it work out the size and the choice.
void GfxDeviceClient::WriteBufferData(const void* data, int32_t size, bool byPointer)
{
    ThreadedStreamBuffer& stream = *m_CurrentStream;
    // Only the address travels here, so the caller has to keep the data alive and unchanged until
    // the worker has read it.
    if (byPointer)
    {
        WritePointer(data);
        Submit();
        return;
    }
    // One reservation cannot exceed the stream's largest block, so bigger data cannot be placed in
    // the stream as a single piece.
    if (size > stream.GetMaxBlockSize())
    {
        stream.WriteStreamingData(data, size, true, 4, 4096);
        return;
    }
    // What precedes a large block can start on the worker while the block is copied.
    Submit();
    // A size of 0 writes nothing here, and the submits around it still publish the header.
    WriteBytes(data, size);
    Submit();
}

// Null for a buffer that this client's CreateBuffer did not make or that has been deleted since.
BufferWriteStaging* GfxDeviceClient::FindStaging(GfxBuffer* buffer)
{
    const auto found = m_Staging.find(buffer);
    return found != m_Staging.end() ? found->second : nullptr;
}

// ---------------------------------------------------------------------------------------------
// State kept on the client.

void GfxDeviceClient::InvalidateState()
{
    // The base body may call setters that land on this object again. Those that test
    // m_BaseCallDepth stop after updating the client, so the whole reset travels as one command.
    RunBaseOnClient([&] { GfxDevice::InvalidateState(); });
    // The matrices go back to identity in the same call, so that the client's getters match the
    // reset state before the worker has reached the command.
    m_State.builtins.matrices[0].SetIdentity();
    m_State.world.SetIdentity();
    m_State.projection.SetIdentity();
    m_State.worldView.SetIdentity();
    for (int i = 1; i < 4; ++i)
        m_State.builtins.matrices[i].SetIdentity();
    if (m_Serialize)
        RecordCommand<kGfxCmd_InvalidateState>(&GfxDevice::InvalidateState);
    else if (m_RealDevice != nullptr)
        m_RealDevice->InvalidateState();
}

// Both plug-in brackets are empty on the client: nothing is written and the real device is not
// called.
void GfxDeviceClient::BeforePluginRender() {}
void GfxDeviceClient::AfterPluginRender() {}

// Asks the real device without a trip through the stream, and answers false while none is
// attached.
bool GfxDeviceClient::GetDeviceFeatureFlag()
{
    return m_RealDevice != nullptr && m_RealDevice->GetDeviceFeatureFlag();
}

// The client's copy changes at once and the real device's when the command is reached, after the
// work written before it.
void GfxDeviceClient::SetMaxBufferedFrames(int32_t frameCount)
{
    m_MaxBufferedFrames = frameCount;
    if (m_Serialize)
        RecordCommand<kGfxCmd_SetMaxBufferedFrames>(&GfxDevice::SetMaxBufferedFrames, frameCount);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetMaxBufferedFrames(frameCount);
}

void GfxDeviceClient::SetInvertProjectionMatrix(bool enable)
{
    // An unchanged value costs no command. The test relies on the client's copy, which is why the
    // base body updates that copy even when the call goes no further.
    if (m_State.invertProjection == enable)
        return;
    RunBaseOnClient([&] { GfxDevice::SetInvertProjectionMatrix(enable); });
    // Reached from inside a base body. The outer call is the one that travels, and running it on
    // the real device repeats this change there; sending it as well would apply it twice.
    if (m_BaseCallDepth > 0)
        return;
    if (m_Serialize)
        RecordCommand<kGfxCmd_SetInvertProjectionMatrix>(&GfxDevice::SetInvertProjectionMatrix, enable);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetInvertProjectionMatrix(enable);
}

// The four state-object kinds share one shape.
namespace
{
// Finds the record of a descriptor by its raw bytes, padding included, or adds one. Callers and
// written commands keep the address returned, so the map must be of a kind whose elements stay in
// place when others are added, as std::map and std::unordered_map do.
template <typename Record, typename Map, typename Descriptor>
Record* FindOrInsertState(Map& map, const Descriptor& descriptor, bool& inserted)
{
    typename Map::key_type key;
    std::memcpy(key.bytes, &descriptor, sizeof(key.bytes));
    auto found = map.find(key);
    inserted = found == map.end();
    if (inserted)
    {
        // Zeroing first leaves the link to the real state null until that state has been created,
        // and clears what the descriptor does not cover.
        Record record;
        std::memset(&record, 0, sizeof(record));
        std::memcpy(record.descriptor, &descriptor, sizeof(record.descriptor));
        found = map.emplace(key, record).first;
    }
    return &found->second;
}
} // namespace

// The first use of a descriptor creates the real state, and later uses return the same record.
// When written, only the record's address travels, because the record holds a copy of the
// descriptor. What the caller receives is the client record under the device type's name, so it
// must not be handed to the real device untranslated.
#define GFX_CLIENT_CREATE_STATE(Kind, Map, Record)                                                                     \
    Device##Kind##State* GfxDeviceClient::Create##Kind##State(const Gfx##Kind##State& state)                            \
    {                                                                                                                  \
        bool inserted = false;                                                                                         \
        Record* record = FindOrInsertState<Record>(Map, state, inserted);                                              \
        if (inserted)                                                                                                  \
        {                                                                                                              \
            if (m_Serialize)                                                                                           \
            {                                                                                                          \
                WriteWord(kGfxCmd_Create##Kind##State);                                                                \
                WritePointer(record);                                                                                  \
                Submit();                                                                                              \
            }                                                                                                          \
            else if (m_RealDevice != nullptr)                                                                          \
                record->realState = m_RealDevice->Create##Kind##State(state);                                          \
        }                                                                                                              \
        return reinterpret_cast<Device##Kind##State*>(record);                                                         \
    }
GFX_CLIENT_CREATE_STATE(Blend, m_BlendStates, ClientBlendState)
GFX_CLIENT_CREATE_STATE(Depth, m_DepthStates, ClientDepthState)
GFX_CLIENT_CREATE_STATE(Stencil, m_StencilStates, ClientStencilState)
GFX_CLIENT_CREATE_STATE(Raster, m_RasterStates, ClientRasterState)
#undef GFX_CLIENT_CREATE_STATE

void GfxDeviceClient::SetGlobalStencilRefBits(int32_t bits)
{
    // No command is written. The bits are kept in the client state and in the current context,
    // which EndRecording passes to the list it builds.
    m_State.globalStencilRefBits = bits;
    // Held per context: a recording starts from 0, set in BeginRecording, and the live context
    // keeps its own value meanwhile.
    m_CurrentContext->stencilRefBits = bits;
}

// The copy lets GetSRGBWrite answer at once. Asking the real device would mean waiting for the
// worker to catch up with the stream.
void GfxDeviceClient::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
    if (m_Serialize)
        RecordCommand<kGfxCmd_SetSRGBWrite>(&GfxDevice::SetSRGBWrite, enable);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetSRGBWrite(enable);
}

bool GfxDeviceClient::GetSRGBWrite()
{
    return m_SRGBWrite;
}

// Marks the client's state dirty as well as sending the call, because the mode is part of the
// state kept on this side.
void GfxDeviceClient::SetUserBackfaceMode(bool enable)
{
    m_State.userBackface = enable;
    m_State.stateDirty = true;
    if (m_Serialize)
        RecordCommand<kGfxCmd_SetUserBackfaceMode>(&GfxDevice::SetUserBackfaceMode, enable);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetUserBackfaceMode(enable);
}

void GfxDeviceClient::SetForceCullMode(int32_t cullMode)
{
    m_State.forceCullMode = cullMode;
    m_State.stateDirty = true;
    if (m_Serialize)
        RecordCommand<kGfxCmd_SetForceCullMode>(&GfxDevice::SetForceCullMode, cullMode);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetForceCullMode(cullMode);
}

// As with sRGB writes, the getter is served from the copy. An equal value is not filtered out, so
// repeated calls write repeated commands.
void GfxDeviceClient::SetWireframe(bool enable)
{
    m_Wireframe = enable;
    if (m_Serialize)
        RecordCommand<kGfxCmd_SetWireframe>(&GfxDevice::SetWireframe, enable);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetWireframe(enable);
}

bool GfxDeviceClient::GetWireframe()
{
    return m_Wireframe;
}

// Matrices and stereo: the base keeps the client's getters current, then the call travels.
#define GFX_CLIENT_BASE_THEN_SEND(name, parameters, arguments)                                                        \
    void GfxDeviceClient::name parameters                                                                              \
    {                                                                                                                  \
        RunBaseOnClient([&] { GfxDevice::name arguments; });                                                           \
        if (m_BaseCallDepth > 0)                                                                                       \
            return;                                                                                                    \
        if (m_Serialize)                                                                                               \
            std::apply([&](auto&&... a) { RecordCommand<kGfxCmd_##name>(&GfxDevice::name, a...); },                   \
                       std::forward_as_tuple arguments);                                                               \
        else if (m_RealDevice != nullptr)                                                                              \
            m_RealDevice->name arguments;                                                                              \
    }
// For these operations one call gives at most one command: the base part runs first, and a nested
// call made by another base body ends before it sends anything.
GFX_CLIENT_BASE_THEN_SEND(SetWorldMatrix, (const Matrix4x4f& matrix), (matrix))
GFX_CLIENT_BASE_THEN_SEND(SetViewMatrix, (const Matrix4x4f& matrix), (matrix))
GFX_CLIENT_BASE_THEN_SEND(SetProjectionMatrix, (const Matrix4x4f& matrix), (matrix))
GFX_CLIENT_BASE_THEN_SEND(UpdateViewProjectionMatrix, (), ())
GFX_CLIENT_BASE_THEN_SEND(UpdateStereoViewProjectionMatrix, (int32_t eye), (eye))
GFX_CLIENT_BASE_THEN_SEND(SetStereoMatrix, (int32_t eye, int32_t matrixKind, const Matrix4x4f& matrix),
                          (eye, matrixKind, matrix))
GFX_CLIENT_BASE_THEN_SEND(SetStereoScissorRects, (const GfxRectInt& leftEye, const GfxRectInt& rightEye),
                          (leftEye, rightEye))
GFX_CLIENT_BASE_THEN_SEND(SaveStereoMatrices, (), ())
GFX_CLIENT_BASE_THEN_SEND(RestoreStereoMatrices, (), ())
#undef GFX_CLIENT_BASE_THEN_SEND

void GfxDeviceClient::SetStereoViewport(int32_t eye, const GfxRectInt& rect, bool flag)
{
    // The base body records the viewport on the client on both paths. When written, the eye index
    // and the rectangle follow the id as separate items.
    GfxDevice::SetStereoViewport(eye, rect, flag);
    if (m_Serialize)
    {
        WriteWord(kGfxCmd_SetStereoViewport);
        WriteWord(static_cast<uint32_t>(eye));
        WriteValue(rect);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetStereoViewport(eye, rect, flag);
}

void GfxDeviceClient::SetStereoConstantBuffers(const char* leftName, const char* rightName, const char* combinedName,
                                               int32_t bufferSize)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetStereoConstantBuffers(leftName, rightName, combinedName, bufferSize);
        return;
    }
    // The names are linked on this side; the command keeps its place in the stream order.
    GfxCommandBlock<24, 8> block;
    // Bytes 0 to 15 stay zero, and the size goes to offset 16, widened to 64 bits, which completes
    // the 24-byte record. A sign-extended size means that a negative value would arrive as a very
    // large one, so the caller passes none.
    std::memset(block.bytes, 0, sizeof(block.bytes));
    const uint64_t size = static_cast<uint64_t>(bufferSize);
    std::memcpy(block.bytes + 16, &size, sizeof(size));
    WriteWord(kGfxCmd_SetStereoConstantBuffers);
    WriteValue(block);
}

void GfxDeviceClient::SetStereoActiveEye(int32_t eyeMask)
{
    // The same eye mask again sends nothing. The comparison uses the client's own copy, which the
    // base call below updates.
    if (GetStereoActiveEye() == eyeMask)
        return;
    GfxDevice::SetStereoActiveEye(eyeMask);
    if (m_Serialize)
        RecordCommand<kGfxCmd_SetStereoActiveEye>(&GfxDevice::SetStereoActiveEye, eyeMask);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetStereoActiveEye(eyeMask);
}

// The rectangle is kept for GetViewport. Equal rectangles are sent again, so the stream holds one
// command per call.
void GfxDeviceClient::SetViewport(const GfxRectInt& rect)
{
    m_Viewport = rect;
    if (m_Serialize)
        RecordCommand<kGfxCmd_SetViewport>(&GfxDevice::SetViewport, rect);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetViewport(rect);
}

GfxRectInt GfxDeviceClient::GetViewport()
{
    return m_Viewport;
}

// The rectangle and the enabled state change together: setting a rectangle switches the scissor
// on, and DisableScissor leaves the stored rectangle as it was, so GetScissorRect still returns
// the last one set.
void GfxDeviceClient::SetScissorRect(const GfxRectInt& rect)
{
    m_ScissorRect = rect;
    m_ScissorEnabled = 1;
    if (m_Serialize)
        RecordCommand<kGfxCmd_SetScissorRect>(&GfxDevice::SetScissorRect, rect);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetScissorRect(rect);
}

void GfxDeviceClient::DisableScissor()
{
    m_ScissorEnabled = 0;
    if (m_Serialize)
        RecordCommand<kGfxCmd_DisableScissor>(&GfxDevice::DisableScissor);
    else if (m_RealDevice != nullptr)
        m_RealDevice->DisableScissor();
}

bool GfxDeviceClient::IsScissorEnabled()
{
    // The field starts at -1, meaning neither set nor disabled so far, and that counts as off
    // here.
    return m_ScissorEnabled == 1;
}

GfxRectInt GfxDeviceClient::GetScissorRect()
{
    return m_ScissorRect;
}

void GfxDeviceClient::SetGlobalDepthBias(float bias, float slopeBias)
{
    m_State.depthBias = bias;
    m_State.slopeDepthBias = slopeBias;
    m_State.stateDirty = true;
    if (m_Serialize)
        RecordCommand<kGfxCmd_SetGlobalDepthBias>(&GfxDevice::SetGlobalDepthBias, bias, slopeBias);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetGlobalDepthBias(bias, slopeBias);
}

void GfxDeviceClient::SetSinglePassStereo(int32_t mode)
{
    // An unchanged mode leaves the state clean and sends nothing; a change marks the client's
    // state dirty.
    if (GetSinglePassStereo() == mode)
        return;
    GfxDevice::SetSinglePassStereo(mode);
    m_State.stateDirty = true;
    if (m_Serialize)
        RecordCommand<kGfxCmd_SetSinglePassStereo>(&GfxDevice::SetSinglePassStereo, mode);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetSinglePassStereo(mode);
}

// The restore command of the stream has no writer here: a saved state is restored on the client,
// whose later calls carry it to the real device.
void GfxDeviceClient::RestoreDeviceState(const GfxDeviceState& state)
{
    // Runs without RunBaseOnClient on purpose of the rule above: outside another base body, the
    // setters it calls on this object go on to send their own commands.
    GfxDevice::RestoreDeviceState(state);
}

// Takes over another device's state. The active surfaces are dropped, since they describe what
// this client had bound, and sub-pass -1 says that no native pass is open here.
void GfxDeviceClient::CopyDeviceStateFrom(GfxDevice& other)
{
    GfxDevice::CopyDeviceStateFrom(other);
    for (ClientRenderSurface*& surface : m_ActiveColorSurfaces)
        surface = nullptr;
    m_ActiveDepthSurface = nullptr;
    m_CurrentSubPass = -1;
    m_SRGBWrite = other.GetSRGBWrite();
}

// ---------------------------------------------------------------------------------------------
// Textures, shaders and constant buffers.

void GfxDeviceClient::SetTextures(ShaderType stage, int32_t count, const GfxTextureBinding* bindings)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetTextures(stage, count, bindings);
        return;
    }
    // Stage and count, then 16 bytes for each binding: three bindings make 8 + 48 bytes after the
    // id. Zero bindings leave the header alone.
    const int32_t header[2] = {static_cast<int32_t>(stage), count};
    WriteWord(kGfxCmd_SetTextures);
    WriteBytes(header, sizeof(header));
    // No submit follows. The bindings reach the worker with the next command that publishes the
    // stream, which saves a wake-up for each small state change.
    WriteBytes(bindings, count > 0 ? count * 16 : 0);
}

void GfxDeviceClient::SetConstantBufferBindings(uint32_t programKey, int32_t count, const GfxConstantBufferBinding* bindings)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetConstantBufferBindings(programKey, count, bindings);
        return;
    }
    // The same shape with 8 bytes for each binding, so three take 8 + 24 bytes after the id. Again
    // a later submit publishes them.
    const uint32_t header[2] = {programKey, static_cast<uint32_t>(count)};
    WriteWord(kGfxCmd_SetConstantBufferBindings);
    WriteBytes(header, sizeof(header));
    WriteBytes(bindings, count > 0 ? count * 8 : 0);
}

// Sends the sheet by value: it is flattened into the stream, so the caller may change or destroy
// it as soon as this returns. SetShaderPropertiesShared is the form that sends a pointer instead.
void GfxDeviceClient::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    // The shader layer flattens the sheet; without its transport a recorded sheet cannot travel.
    ShaderSheetTransport* transport = GetShaderSheetTransport();
    // An empty sheet would change nothing, so no command is written. This can be told only when
    // the transport exists to count the properties.
    if (transport != nullptr && transport->GetPropertyCount(properties) == 0)
        return;
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetShaderPropertiesCopied(properties);
        return;
    }
    if (transport == nullptr)
        return;
    const size_t size = transport->GetFlattenedSize(properties);
    // Reservations are rounded up to 4, which can add 3 bytes. INT32_MAX - 3 is the largest size
    // that still fits a signed 32-bit count after that.
    if (size > static_cast<size_t>(INT32_MAX - 3))
        return;
    WriteWord(kGfxCmd_SetShaderPropertiesCopied);
    WriteValue(static_cast<uint64_t>(size));
    // The sheet is flattened straight into the reservation, which saves a temporary copy. The
    // transport must not write more than the flattened size it reported.
    if (void* destination = m_CurrentStream->GetWriteDataPointer(static_cast<int32_t>(size)))
        transport->Flatten(properties, destination);
}

// Sends the address of the sheet, and a counted reference keeps the object behind it alive until
// the command has been read.
void GfxDeviceClient::SetShaderPropertiesShared(const ShaderPropertySheet& properties)
{
    ShaderSheetTransport* transport = GetShaderSheetTransport();
    if (transport != nullptr && transport->GetPropertyCount(properties) == 0)
        return;
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetShaderPropertiesShared(properties);
        return;
    }
    // The block travels by pointer: without a reference to keep it alive it cannot be sent.
    ThreadSharedObject* shared = transport != nullptr ? transport->GetSharedObject(properties) : nullptr;
    if (shared == nullptr)
        return;
    // Taken before the command is written. Once this returns the caller may drop its own
    // reference, and the worker may not have read the sheet by then.
    shared->AddRef();
    HoldCommandReference(shared);
    WriteWord(kGfxCmd_SetShaderPropertiesShared);
    WritePointer(&properties);
}

// Creates a program on the render thread and waits for it. The request carries a copy of the
// source and the places for the answers, and its own semaphore says when it is done, so the
// worker's call semaphore is not involved.
GpuProgram* GfxDeviceClient::CreateGpuProgram(int32_t programType, const char* source, GpuProgramParameters* outParameters)
{
    // A thread that is allowed to use the real device calls it directly. The render thread itself
    // must not queue a request and wait, since it is the one that would have to answer.
    if (!m_Threaded || IsRealGfxDeviceThread())
        return m_RealDevice != nullptr ? m_RealDevice->CreateGpuProgram(programType, source, outParameters) : nullptr;
    GpuProgram* program = nullptr;
    GpuProgramCreateRequest* request = VZ_NEW_ALIGNED(GpuProgramCreateRequest, kMemTempJobAlloc, 8)();
    request->programType = programType;
    const size_t length = source != nullptr ? std::strlen(source) : 0;
    // One more than the text for the terminator. A null source becomes an empty string.
    request->source.resize_uninitialized(length + 1);
    if (length != 0)
        std::memcpy(request->source.data(), source, length);
    request->source[length] = '\0';
    request->outParameters = outParameters;
    // Points at a local variable, which stays valid because this method does not return before the
    // semaphore is signalled.
    request->result = &program;
    // Queued before the command is written, so that the worker finds the request when it reads the
    // command.
    m_Worker->QueueGpuProgramRequest(request);
    // Always on the live stream, even while a list is recorded: the answer is needed now.
    ThreadedStreamBuffer* current = m_CurrentStream;
    m_CurrentStream = m_Contexts[0].stream;
    WriteWord(kGfxCmd_CreateGpuProgram);
    Submit();
    m_CurrentStream = current;
    request->done.WaitForSignal();
    // Freed on this side after the wait. The worker must not touch the request once it has
    // signalled.
    VZ_DELETE(request, kMemTempJobAlloc);
    return program;
}

// Binds one program per stage, null for none, together with their parameter values. A direct call
// hands prepared values or the sheet to the real device. A written call sends a table of pointers
// and then a value block for each stage in use, so that the worker needs no access to the sheets,
// which this thread goes on changing.
void GfxDeviceClient::SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                           const ShaderPropertySheet* properties)
{
    // Kept on the client for IsShaderActive and for the context of a list being recorded.
    for (int i = 0; i < kShaderTypeCount; ++i)
        m_CurrentContext->stageActive[i] = programs[i] != nullptr;
    for (int i = 0; i < kShaderTypeCount; ++i)
    {
        // A GLSL program carries the vertex and the fragment stage in one.
        if (programs[i] != nullptr && programs[i]->m_BackendValue == kGpuProgramGLSL)
            m_CurrentContext->stageActive[kShaderVertex] = m_CurrentContext->stageActive[kShaderFragment] = true;
    }
    m_CurrentContext->shadersChanged = true;
    // The caller's sheet is the changing one: values taken from it are patched in recorded lists.
    const ShaderPropertySheet* localSheet = nullptr;
    const ShaderPropertySheet* globalSheet = properties;
    if (!m_Serialize)
    {
        if (m_RealDevice == nullptr)
            return;
        // A threadable device takes values that have been prepared already. Another one gets the
        // sheet and collects the values itself.
        if (GfxThreadableDevice* threadable = dynamic_cast<GfxThreadableDevice*>(m_RealDevice))
        {
            // This array backs what the data pointers refer to, so it has to outlive the
            // SetShadersThreadable call.
            dynamic_array<uint8_t> block(kMemTempAlloc);
            GpuProgram* stagePrograms[kShaderTypeCount];
            const GpuProgramParameters* stageParameters[kShaderTypeCount];
            const uint8_t* data[kShaderTypeCount];
            PrepareShadersThreadableData(block, stagePrograms, stageParameters, data, programs, parameters, localSheet,
                                         globalSheet);
            threadable->SetShadersThreadable(stagePrograms, stageParameters, data);
        }
        else
            m_RealDevice->SetShadersMainThread(programs, parameters, properties);
        m_RealDevice->GetBuiltinValuesForUpdate().dirty = false;
        return;
    }
    // Program pointers fill bytes 0 to 47 and parameter pointers bytes 48 to 95, so stage 2 sits
    // at 16 and 64. The block is not cleared first: the loop has to fill all of it, which needs
    // exactly six stages.
    GfxCommandBlock<96, 8> block;
    for (int i = 0; i < kShaderTypeCount; ++i)
    {
        const uint64_t program = PointerBits(programs[i]);
        const uint64_t parameter = PointerBits(parameters != nullptr ? parameters[i] : nullptr);
        std::memcpy(block.bytes + i * 8, &program, 8);
        std::memcpy(block.bytes + 48 + i * 8, &parameter, 8);
    }
    WriteWord(kGfxCmd_SetShadersMainThread);
    WriteValue(block);
    const bool recording = m_RecordingDepth > 0;
    bool cannotPatch = false;
    for (int i = 0; i < kShaderTypeCount; ++i)
    {
        // An absent stage writes nothing, not even a size. The reader learns from the null pointer
        // in the table that it must not expect one.
        if (programs[i] == nullptr)
            continue;
        const GpuProgramParameters* stage = parameters != nullptr ? parameters[i] : nullptr;
        const uint32_t size = stage != nullptr ? stage->GetBlockSize() : 0u;
        WriteWord(size);
        // A stage without values leaves a size word of 0 and no bytes after it.
        if (size == 0)
            continue;
        // The address holds only until the next write, since a growable stream may move its
        // buffer. That is why patches keep an offset from the start of the recording and not a
        // pointer.
        uint8_t* reserved = static_cast<uint8_t*>(m_CurrentStream->GetWriteDataPointer(static_cast<int32_t>(size)));
        if (reserved == nullptr)
            continue;
        // The values are written where the stream reserved them; a recording's patches count from
        // the start of the recorded bytes.
        const uint64_t position =
            recording ? static_cast<uint64_t>(reserved - static_cast<uint8_t*>(m_CurrentStream->GetBuffer())) : 0u;
        dynamic_array<uint8_t> view(kMemTempAlloc);
        // Wraps the reserved bytes as the array's storage and then empties it, so that what
        // PrepareValues appends lands in the stream directly.
        view.assign_external(reserved, reserved + size);
        view.resize_uninitialized(0);
        stage->PrepareValues(localSheet, globalSheet, view, position, recording ? &m_CurrentContext->patches : nullptr,
                             &cannotPatch);
        // The block size bounds what is written, so the view never moves; if it did, the bytes come back.
        if (view.data() != reserved)
            std::memcpy(reserved, view.data(), std::min<size_t>(view.size(), size));
        // The reader gets the full block size, so the part that was not written is cleared instead
        // of showing old stream contents. With a size of 64 and 48 bytes written, the last 16
        // become zero.
        if (view.size() < size)
            std::memset(reserved + view.size(), 0, size - view.size());
        view.clear_dealloc();
    }
    // A value that has no patch would keep its recorded state in later replays, so the list is not
    // kept.
    if (recording && cannotPatch)
        MarkInvalidating();
    Submit();
}

// Answers from the current context. While a list is recorded that means the shaders set in the
// recording, which started with the flags of the context before it. A stage outside the range
// counts as inactive.
bool GfxDeviceClient::IsShaderActive(ShaderType stage)
{
    return stage >= 0 && stage < kShaderTypeCount && m_CurrentContext->stageActive[stage];
}

// When threaded, the destroy goes through the stream, so the commands already written that use the
// program are read first. A thread that may use the real device calls it at once.
void GfxDeviceClient::DestroyGpuProgram(GpuProgram* program)
{
    if (!m_Threaded || IsRealGfxDeviceThread())
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->DestroyGpuProgram(program);
        return;
    }
    RecordCommand<kGfxCmd_DestroyGpuProgram>(&GfxDevice::DestroyGpuProgram, program);
}

void GfxDeviceClient::UpdateConstantBuffer(int32_t bufferID, const void* data, uint32_t size)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateConstantBuffer(bufferID, data, size);
        return;
    }
    // The id is sign-extended, so -1 stays -1 when read as 64 bits. Without data the size is sent
    // as 0, whatever the caller passed, because the reader goes by it to find out how many bytes
    // follow.
    const uint64_t header[2] = {static_cast<uint64_t>(static_cast<int64_t>(bufferID)), data != nullptr ? size : 0u};
    GfxCommandBlock<16, 8> block;
    std::memcpy(block.bytes, header, sizeof(header));
    WriteWord(kGfxCmd_UpdateConstantBuffer);
    WriteValue(block);
    WriteBufferData(data, data != nullptr ? static_cast<int32_t>(size) : 0, false);
    Submit();
}

void GfxDeviceClient::SetInstanceConstantBuffers(const int32_t* bufferIDs, const GfxConstantBufferSize* boundSizes,
                                                 int32_t count, int32_t instanceCount)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetInstanceConstantBuffers(bufferIDs, boundSizes, count, instanceCount);
        return;
    }
    // The layout is the count, the ids, then an id and a size for each bound size, all as 64-bit
    // values, and last the instance count as a word. Two buffers make 1 + 2 + 4 = 7 quads and one
    // word. A negative count is sent as 0, and the loops then write nothing.
    WriteWord(kGfxCmd_SetInstanceConstantBuffers);
    WriteQuad(static_cast<uint64_t>(count > 0 ? count : 0));
    for (int32_t i = 0; i < count; ++i)
        WriteQuad(static_cast<uint64_t>(static_cast<int64_t>(bufferIDs[i])));
    for (int32_t i = 0; i < count; ++i)
    {
        WriteQuad(static_cast<uint64_t>(static_cast<int64_t>(boundSizes[i].bufferID)));
        WriteQuad(static_cast<uint64_t>(static_cast<int64_t>(boundSizes[i].size)));
    }
    WriteWord(static_cast<uint32_t>(instanceCount));
}

// While calls are written, the blocks are plain job memory from this side, so they can be filled
// without touching the device. They have to go on to UploadInstanceBufferData, which passes them
// to the worker.
void GfxDeviceClient::AllocateInstanceBufferData(void** outBlocks, const int32_t* bufferIDs, const uint32_t* sizes,
                                                 int32_t count)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->AllocateInstanceBufferData(outBlocks, bufferIDs, sizes, count);
        return;
    }
    // The worker frees them once they are uploaded.
    for (int32_t i = 0; i < count; ++i)
        outBlocks[i] = MallocWithLabel(sizes[i], kMemTempJobAlloc, 16, __FILE__, __LINE__);
}

void GfxDeviceClient::UploadInstanceBufferData(JobFence& fence, void* const* blocks, const int32_t* bufferIDs,
                                               const uint32_t* sizes, int32_t count)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadInstanceBufferData(fence, blocks, bufferIDs, sizes, count);
        return;
    }
    GfxCommandBlock<24, 8> block;
    std::memset(block.bytes, 0, sizeof(block.bytes));
    // The fence moves into the command as bytes, in the first 16 of the block, so that the worker
    // can wait for the jobs that fill the blocks.
    std::memcpy(block.bytes, &fence, sizeof(JobFence) <= 16 ? sizeof(JobFence) : 16);
    const uint64_t n = static_cast<uint64_t>(count > 0 ? count : 0);
    std::memcpy(block.bytes + 16, &n, sizeof(n));
    // The command owns the wait now. A fence left set would have two owners waiting for and
    // finishing the same jobs.
    fence.Clear();
    WriteWord(kGfxCmd_UploadInstanceBufferData);
    WriteValue(block);
    // Three arrays one after the other, of block addresses, ids and sizes, with 8 bytes per
    // element. For two blocks that is 6 quads after the 24-byte header.
    for (int32_t i = 0; i < count; ++i)
        WritePointer(blocks[i]);
    for (int32_t i = 0; i < count; ++i)
        WriteQuad(static_cast<uint64_t>(static_cast<int64_t>(bufferIDs[i])));
    for (int32_t i = 0; i < count; ++i)
        WriteQuad(sizes[i]);
}

// ---------------------------------------------------------------------------------------------
// Buffers and drawing.

GfxBuffer* GfxDeviceClient::CreateBuffer(const GfxBufferDesc& desc)
{
    // Made on the real device from the calling thread, without a command, so the caller gets the
    // real object at once. The real device must allow that from a thread other than the render
    // thread. The buffer's contents follow later through the stream.
    if (m_RealDevice == nullptr)
        return nullptr;
    GfxBuffer* buffer = m_RealDevice->CreateBuffer(desc);
    // An empty staging record is made up front. Its presence is how BeginBufferWrite recognises a
    // buffer of this client.
    if (buffer != nullptr)
        m_Staging[buffer] = VZ_NEW(BufferWriteStaging, kMemGfxThread)();
    return buffer;
}

namespace
{
// 10124 and 10126 send the buffer's whole contents.
int32_t BufferBytes(const GfxBuffer* buffer)
{
    return buffer != nullptr ? static_cast<int32_t>(buffer->GetDesc().size) : 0;
}
} // namespace

void GfxDeviceClient::InitBuffer(GfxBuffer* buffer, const void* data)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->InitBuffer(buffer, data);
        return;
    }
    const uint32_t flags = 0;
    WriteWord(kGfxCmd_InitBuffer);
    WritePointer(buffer);
    // Tells the reader whether contents follow. Their size is not in the command, since both sides
    // can take it from the buffer's description.
    WriteFlagByte(data != nullptr);
    WriteWord(flags);
    // Sending the data publishes the header too; without data the header needs its own submit.
    if (data != nullptr)
        WriteBufferData(data, BufferBytes(buffer), false);
    else
        Submit();
}

void GfxDeviceClient::UpdateBuffer(GfxBuffer* buffer, const void* data)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateBuffer(buffer, data);
        return;
    }
    GfxCommandBlock<16, 8> block;
    // The pointer fills bytes 0 to 7 and the data flag bytes 12 to 15; the word between them stays
    // 0. Here the flag is a full word inside the block, unlike the flag byte of InitBuffer.
    std::memset(block.bytes, 0, sizeof(block.bytes));
    const uint64_t pointer = PointerBits(buffer);
    const uint32_t hasData = data != nullptr ? 1 : 0;
    std::memcpy(block.bytes, &pointer, 8);
    std::memcpy(block.bytes + 12, &hasData, 4);
    WriteWord(kGfxCmd_UpdateBuffer);
    WriteValue(block);
    if (data != nullptr)
        WriteBufferData(data, BufferBytes(buffer), false);
    else
        Submit();
}

// Sends selected ranges of a buffer in one block, so that a few small changes do not cost a
// transfer of the whole buffer.
void GfxDeviceClient::UpdateBufferRanges(GfxBuffer* buffer, const void* data, const GfxBufferRange* ranges,
                                         int32_t rangeCount, uint32_t first, uint32_t last)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateBufferRanges(buffer, data, ranges, rangeCount, first, last);
        return;
    }
    const int32_t count = rangeCount > 0 ? rangeCount : 0;
    GfxCommandBlock<32, 8> block;
    // The pointer is at 0, the count at 12, and the first and last values, widened to 64 bits, at
    // 16 and 24. Bytes 8 to 11 stay 0.
    std::memset(block.bytes, 0, sizeof(block.bytes));
    const uint64_t pointer = PointerBits(buffer);
    const uint64_t firstValue = first, lastValue = last;
    std::memcpy(block.bytes, &pointer, 8);
    std::memcpy(block.bytes + 12, &count, 4);
    std::memcpy(block.bytes + 16, &firstValue, 8);
    std::memcpy(block.bytes + 24, &lastValue, 8);
    WriteWord(kGfxCmd_UpdateBufferRanges);
    WriteValue(block);
    // With no ranges the command ends after the block: neither a total nor data follows, and the
    // reader has to stop there as well.
    if (count == 0)
    {
        Submit();
        return;
    }
    // Offsets and sizes, then the ranges' bytes back to back, gathered into one block.
    uint64_t total = static_cast<uint64_t>(count) * 8;
    // Two ranges of 16 and 32 bytes give 2 * 8 + 48 = 64. The sum is kept in 64 bits, so adding up
    // many ranges does not wrap.
    for (int32_t i = 0; i < count; ++i)
        total += ranges[i].size;
    std::vector<uint8_t> gathered(static_cast<size_t>(total));
    uint8_t* out = gathered.data();
    for (int32_t i = 0; i < count; ++i)
    {
        std::memcpy(out, &ranges[i].offset, 4);
        std::memcpy(out + 4, &ranges[i].size, 4);
        out += 8;
    }
    // Each range is read at its own offset, so the data pointer stands for the start of the buffer
    // and not for the first range. With null data the bytes stay zero, as the vector was created.
    for (int32_t i = 0; i < count; ++i)
    {
        if (data != nullptr && ranges[i].size != 0)
            std::memcpy(out, static_cast<const uint8_t*>(data) + ranges[i].offset, ranges[i].size);
        out += ranges[i].size;
    }
    // The total goes ahead of the data so that the reader knows how much to take before it looks
    // at the pairs inside.
    WriteQuad(total);
    WriteBufferData(gathered.data(), static_cast<int32_t>(total), false);
}

// While calls are written, the caller gets client memory instead of mapped device memory. The
// buffer changes only after EndBufferWrite, in stream order, so draws written earlier still see
// the old contents.
void* GfxDeviceClient::BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size)
{
    if (!m_Serialize)
        return m_RealDevice != nullptr ? m_RealDevice->BeginBufferWrite(buffer, offset, size) : nullptr;
    BufferWriteStaging* staging = FindStaging(buffer);
    if (staging == nullptr)
        return nullptr;
    // Offset 0 with size 0 stands for the whole buffer.
    if (offset == 0 && size == 0)
        size = static_cast<uint32_t>(BufferBytes(buffer));
    // A second begin without an end discards the earlier block, and with it pointers the caller
    // still has into it.
    if (staging->memory != nullptr)
        FreeWithLabel(staging->memory, kMemGfxThread);
    // A request for 0 bytes still allocates 1, so that an empty range gets a block like the
    // others.
    staging->memory = MallocWithLabel(size != 0 ? size : 1, kMemGfxThread, 32, __FILE__, __LINE__);
    staging->offset = offset;
    staging->size = size;
    return staging->memory;
}

// Sends as many bytes as the caller says it wrote, which may be fewer than were asked for but must
// not be more. The staging block is freed in either case.
void GfxDeviceClient::EndBufferWrite(GfxBuffer* buffer, uint32_t bytesWritten)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->EndBufferWrite(buffer, bytesWritten);
        return;
    }
    BufferWriteStaging* staging = FindStaging(buffer);
    if (staging == nullptr)
        return;
    // With 0 bytes written no command is sent, and the mapping is simply given up.
    if (bytesWritten > 0 && staging->memory != nullptr)
    {
        GfxCommandBlock<24, 8> block;
        const uint64_t fields[3] = {PointerBits(buffer), staging->offset, bytesWritten};
        std::memcpy(block.bytes, fields, sizeof(fields));
        WriteWord(kGfxCmd_EndBufferWrite);
        WriteValue(block);
        WriteBufferData(staging->memory, static_cast<int32_t>(bytesWritten), false);
    }
    // The data was sent as a copy and not by address, so the block can go now. Resetting the
    // record makes a second end a no-op.
    if (staging->memory != nullptr)
        FreeWithLabel(staging->memory, kMemGfxThread);
    *staging = BufferWriteStaging();
}

// The staging record is removed first. A buffer created later may get the same address, and must
// not inherit the old entry.
void GfxDeviceClient::DeleteBuffer(GfxBuffer* buffer)
{
    const auto found = m_Staging.find(buffer);
    if (found != m_Staging.end())
    {
        if (found->second->memory != nullptr)
            FreeWithLabel(found->second->memory, kMemGfxThread);
        VZ_DELETE(found->second, kMemGfxThread);
        m_Staging.erase(found);
    }
    if (m_Serialize)
        RecordCommand<kGfxCmd_DeleteBuffer>(&GfxDevice::DeleteBuffer, buffer);
    else if (m_RealDevice != nullptr)
        m_RealDevice->DeleteBuffer(buffer);
}

// Each source travels as one 8-aligned record of 16 bytes. The count is in the header that the
// caller writes first.
void GfxDeviceClient::WriteVertexStreams(const VertexStreamSource* streams, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        GfxCommandBlock<16, 8> record;
        std::memcpy(record.bytes, &streams[i], 16);
        WriteValue(record);
    }
}

// Sends a draw as a fixed header followed by its streams and ranges, all by value, so the caller's
// arrays may be temporaries.
void GfxDeviceClient::DrawBuffers(GfxBuffer* indexBuffer, GfxPrimitiveType topology, const VertexStreamSource* streams,
                                  int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount,
                                  VertexDeclaration* declaration)
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->DrawBuffers(indexBuffer, topology, streams, streamCount, ranges, rangeCount, declaration);
        return;
    }
    static_assert(sizeof(VertexStreamSource) == 16 && sizeof(DrawBuffersRange) <= 32, "stream records");
    GfxCommandBlock<32, 8> block;
    // Offsets: index buffer 0, topology 8, stream count 12, range count 16, declaration 24. Both
    // counts come ahead of the arrays that they measure. Two streams and three ranges then add 32
    // + 96 bytes to the 32 of the header.
    std::memset(block.bytes, 0, sizeof(block.bytes));
    const uint64_t index = PointerBits(indexBuffer), decl = PointerBits(declaration);
    std::memcpy(block.bytes, &index, 8);
    std::memcpy(block.bytes + 8, &topology, 4);
    std::memcpy(block.bytes + 12, &streamCount, 4);
    std::memcpy(block.bytes + 16, &rangeCount, 4);
    std::memcpy(block.bytes + 24, &decl, 8);
    WriteWord(kGfxCmd_DrawBuffers);
    WriteValue(block);
    WriteVertexStreams(streams, streamCount);
    for (int32_t i = 0; i < rangeCount; ++i)
    {
        // Each range is padded with zeros to 32 bytes, which keeps the record size fixed even if
        // the range structure is smaller.
        uint8_t record[32] = {};
        std::memcpy(record, &ranges[i], sizeof(DrawBuffersRange));
        WriteBytes(record, 32);
    }
    // A draw is worth starting at once, and this also publishes the state changes written before
    // it without a submit of their own.
    Submit();
}

void GfxDeviceClient::DrawBuffersIndirect(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                                          VertexDeclaration* declaration, GfxPrimitiveType topology,
                                          GfxBuffer* argumentsBuffer, uint32_t argumentsOffset)
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->DrawBuffersIndirect(indexBuffer, streams, streamCount, declaration, topology, argumentsBuffer,
                                              argumentsOffset);
        return;
    }
    GfxCommandBlock<40, 8> block;
    // Offsets: index buffer 0, stream count 8, declaration 16, topology 24, arguments offset 28,
    // arguments buffer 32. The streams follow as in DrawBuffers, and no ranges, since the draw's
    // counts come from the arguments buffer.
    std::memset(block.bytes, 0, sizeof(block.bytes));
    const uint64_t index = PointerBits(indexBuffer), decl = PointerBits(declaration), args = PointerBits(argumentsBuffer);
    std::memcpy(block.bytes, &index, 8);
    std::memcpy(block.bytes + 8, &streamCount, 4);
    std::memcpy(block.bytes + 16, &decl, 8);
    std::memcpy(block.bytes + 24, &topology, 4);
    std::memcpy(block.bytes + 28, &argumentsOffset, 4);
    std::memcpy(block.bytes + 32, &args, 8);
    WriteWord(kGfxCmd_DrawBuffersIndirect);
    WriteValue(block);
    WriteVertexStreams(streams, streamCount);
    Submit();
}

// The transient geometry that jobs scheduled without buffers write belongs to the thread that schedules
// them (see ScheduleGeometryJobs below): it is reserved there, and its draws are copied out there into
// chunks of this client's dynamic vertex buffer, which take them to the render thread.
void GfxDeviceClient::ReserveTransientGeometry(int32_t kind, uint32_t count, uint32_t stride)
{
    if (m_RealDevice != nullptr)
        m_RealDevice->ReserveTransientGeometry(kind, count, stride);
}

void GfxDeviceClient::DrawGeometryJobBuffers(GeometryJobFence& fence, const GeometryJobDraw& draw)
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->DrawGeometryJobBuffers(fence, draw);
        return;
    }
    // The geometry of such a job was written on this side, so it is drawn through this client's
    // own calls. No command of this kind is written for it.
    if (IsTransientGeometryJob(fence))
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->GetTransientGeometry().Draw(*this, fence, draw);
        return;
    }
    static_assert(sizeof(GeometryJobDraw) <= 48, "the draw record travels in the block");
    GfxCommandBlock<104, 8> block;
    // The fence is at 0, the draw record at 40 and the range count at 88, right after the 48 bytes
    // set aside for the record. The total is 88 + 8 + 8 spare bytes = 104.
    std::memset(block.bytes, 0, sizeof(block.bytes));
    std::memcpy(block.bytes, &fence, sizeof(fence));
    // The copied record still contains the caller's pointer to its ranges, which may be gone when
    // the command is read. The reader has to use the ranges that follow in the stream.
    std::memcpy(block.bytes + 40, &draw, sizeof(GeometryJobDraw));
    const uint64_t rangeCount = static_cast<uint64_t>(draw.rangeCount > 0 ? draw.rangeCount : 0);
    std::memcpy(block.bytes + 88, &rangeCount, 8);
    WriteWord(kGfxCmd_DrawGeometryJobBuffers);
    WriteValue(block);
    for (uint64_t i = 0; i < rangeCount; ++i)
    {
        uint8_t record[32] = {};
        std::memcpy(record, &draw.ranges[i], sizeof(DrawBuffersRange));
        WriteBytes(record, 32);
    }
    Submit();
}

void GfxDeviceClient::ScheduleDynamicVBOGeometryJobs(GeometryJobFunction jobFunction, GeometryJobRequest* requests,
                                                     int32_t count)
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->ScheduleDynamicVBOGeometryJobs(jobFunction, requests, count);
        return;
    }
    // Nothing to start. Returning here also keeps an empty request from spoiling a recording
    // below.
    if (jobFunction == nullptr || requests == nullptr || count <= 0)
        return;
    // A replay would start the jobs again on requests whose data is long gone.
    MarkInvalidating();
    GfxCommandBlock<16, 8> block;
    std::memset(block.bytes, 0, sizeof(block.bytes));
    const uint64_t function = PointerBits(reinterpret_cast<void*>(jobFunction));
    std::memcpy(block.bytes, &function, 8);
    std::memcpy(block.bytes + 8, &count, 4);
    WriteWord(kGfxCmd_ScheduleDynamicVBOGeometryJobs);
    WriteValue(block);
    // The requests are copied: the render thread maps the buffers and fills in the outputs there.
    GfxCommandWriter writer(*m_CurrentStream);
    // The same visit function serves the writer and the reader, so a field added there changes
    // both sides together. Writing the fields out here would lose that.
    for (int32_t i = 0; i < count; ++i)
        VisitGeometryJobRecord(writer, requests[i]);
    Submit();
}

void GfxDeviceClient::ScheduleGeometryJobs(GeometryJobFence& fence, GeometryJobFunction jobFunction,
                                           GeometryJobFunction combineFunction, GeometryJobFenceCallback fenceCallback,
                                           GeometryJobRequest* requests, int32_t count, GfxBuffer* vertexBuffer,
                                           GfxBuffer* indexBuffer)
{
    // Only jobs that write into device buffers need the render thread, which maps them; the others
    // write the real device's transient geometry and are scheduled from here.
    if (!m_Threaded || (vertexBuffer == nullptr && indexBuffer == nullptr))
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->ScheduleGeometryJobs(fence, jobFunction, combineFunction, fenceCallback, requests, count,
                                               vertexBuffer, indexBuffer);
        return;
    }
    ScheduleGeometryJobsArgs args;
    args.fenceCallback = fenceCallback;
    args.fence = &fence;
    args.jobFunction = jobFunction;
    args.combineFunction = combineFunction;
    args.requests = requests;
    args.count = count;
    args.targets[0] = vertexBuffer;
    args.targets[1] = indexBuffer;
    // The caller reads its fence as soon as this returns, so the worker answers it now: always on
    // the live stream, and a list being recorded cannot replay it.
    MarkInvalidating();
    // The stream is exchanged for this command alone and put back afterwards, so a recording goes
    // on where it stopped.
    ThreadedStreamBuffer* current = m_CurrentStream;
    m_CurrentStream = m_Contexts[0].stream;
    WriteWord(kGfxCmd_ScheduleGeometryJobs);
    GfxCommandWriter writer(*m_CurrentStream);
    VisitScheduleGeometryJobs(writer, args);
    // The arguments hold the caller's fence address, and the wait keeps that valid until the
    // worker has filled it in.
    SubmitAndWait();
    m_CurrentStream = current;
}

void GfxDeviceClient::EndGeometryJob(GeometryJobFence& fence)
{
    // An empty fence stands for no job, so nothing is sent and nothing has to be ended.
    if (fence == kGeometryJobNone)
        return;
    // A transient job was scheduled from this thread and is ended from it too. The others were
    // started by the render thread and are ended there, after the draws already written.
    if (!m_Threaded || IsTransientGeometryJob(fence))
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->EndGeometryJob(fence);
        return;
    }
    WriteWord(kGfxCmd_EndGeometryJob);
    WriteWord(static_cast<uint32_t>(fence));
    // The command carries the number, so clearing the caller's copy is fine now and makes a second
    // end a no-op.
    fence = kGeometryJobNone;
}

void GfxDeviceClient::BeginDynamicBatching(uint32_t channelMask, uint32_t stride, uint32_t maxVertices,
                                           uint32_t maxIndices, GfxPrimitiveType topology)
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->BeginDynamicBatching(channelMask, stride, maxVertices, maxIndices, topology);
        return;
    }
    GfxCommandBlock<48, 8> block;
    // Offsets: channel mask 0, stride 4, vertex limit 8, index limit as 64 bits at 16, topology
    // 40. Bytes 12 to 15, 24 to 39 and 44 to 47 stay 0. No submit is needed yet, since the meshes
    // that follow publish the stream.
    std::memset(block.bytes, 0, sizeof(block.bytes));
    const uint64_t indices = maxIndices;
    std::memcpy(block.bytes, &channelMask, 4);
    std::memcpy(block.bytes + 4, &stride, 4);
    std::memcpy(block.bytes + 8, &maxVertices, 4);
    std::memcpy(block.bytes + 16, &indices, 8);
    std::memcpy(block.bytes + 40, &topology, 4);
    WriteWord(kGfxCmd_BeginDynamicBatching);
    WriteValue(block);
}

void GfxDeviceClient::DynamicBatchMesh(const DynamicBatchMeshData& mesh, const Matrix4x4f& transform,
                                       uint32_t firstVertex, uint32_t vertexCount, uint32_t firstIndex,
                                       uint32_t indexCount)
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->DynamicBatchMesh(mesh, transform, firstVertex, vertexCount, firstIndex, indexCount);
        return;
    }
    DynamicBatchMeshArgs args;
    // A mesh that cannot be turned into arguments is dropped before a single word has been
    // written.
    if (!MakeDynamicBatchMeshArgs(mesh, transform, firstVertex, vertexCount, firstIndex, indexCount, args))
        return;
    // The render thread views the tail in place, so it must fit one block of the stream.
    if (DynamicBatchMeshTailBytes(args) > uint64_t(m_CurrentStream->GetMaxBlockSize()))
    {
        ErrorString("DynamicBatchMesh: the mesh is too large to pass to the render thread");
        return;
    }
    // From here on the command has to be completed. The checks stand above this line because an id
    // without its fields would put the reader out of step with everything behind it.
    WriteWord(kGfxCmd_DynamicBatchMesh);
    GfxCommandWriter writer(*m_CurrentStream);
    VisitDynamicBatchMesh(writer, args);
    Submit();
}

void GfxDeviceClient::EndDynamicBatching()
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->EndDynamicBatching();
        return;
    }
    WriteWord(kGfxCmd_EndDynamicBatching);
    // The command has one word after its id, written as 0. It cannot be left out, or the reader
    // would take the next command's id for it.
    WriteWord(0);
    Submit();
}

void GfxDeviceClient::SkinOnGPU(const GPUSkinningInfo& skinning)
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SkinOnGPU(skinning);
        return;
    }
    // The visit function takes a changeable reference because it also serves the reader, which
    // fills it. The caller's record is const, so a copy is passed.
    GPUSkinningInfo copy = skinning;
    WriteWord(kGfxCmd_SkinOnGPU);
    GfxCommandWriter writer(*m_CurrentStream);
    VisitSkinOnGPU(writer, copy);
    Submit();
}

// ---------------------------------------------------------------------------------------------
// Render surfaces and targets.

void GfxDeviceClient::DiscardContents(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    ClientRenderSurface* record = static_cast<ClientRenderSurface*>(surface);
    // The client record changes at once, so that decisions made on this thread see the discard
    // before the worker gets to it.
    record->mark = 0;
    record->loadAction = kSurfaceLoadDontCare;
    // The command names the client record, while a direct call has to pass the real surface behind
    // it.
    if (m_Serialize)
        RecordCommand<kGfxCmd_DiscardContents>(&GfxDevice::DiscardContents, surface);
    else if (m_RealDevice != nullptr)
        m_RealDevice->DiscardContents(record->realSurface);
}

// Clears the marks of the bound surfaces on the client alone: no command is written and the real
// surfaces are left as they are.
void GfxDeviceClient::ResetActiveSurfaceMarks()
{
    for (ClientRenderSurface* surface : m_ActiveColorSurfaces)
        if (surface != nullptr)
            surface->mark = 0;
    if (m_ActiveDepthSurface != nullptr)
        m_ActiveDepthSurface->mark = 0;
}

void GfxDeviceClient::ResetSurfaceMark(RenderSurfaceBase* surface)
{
    if (surface != nullptr)
        static_cast<ClientRenderSurface*>(surface)->mark = 0;
}

// Inside a native render pass the bound colours follow from the pass layout, and outside one from
// the last SetRenderTargets.
RenderSurfaceBase* GfxDeviceClient::GetActiveRenderColorSurface(int32_t index)
{
    if (m_CurrentSubPass >= 0 && static_cast<size_t>(m_CurrentSubPass) < m_RenderPassLayout.subpasses.size())
    {
        const SubPassLayout& subpass = m_RenderPassLayout.subpasses[m_CurrentSubPass];
        if (index < 0 || static_cast<size_t>(index) >= subpass.colors.size())
            return nullptr;
        // A sub-pass lists attachment numbers. If its colours are {2, 0}, colour 0 is attachment
        // 2. A number outside the attachments, such as -1, gives null.
        const int32_t attachment = subpass.colors[index];
        return attachment >= 0 && static_cast<size_t>(attachment) < m_RenderPassLayout.attachments.size()
                   ? m_RenderPassLayout.attachments[attachment].surface
                   : nullptr;
    }
    return index >= 0 && index < kMaxColorRenderTargets ? m_ActiveColorSurfaces[index] : nullptr;
}

RenderSurfaceBase* GfxDeviceClient::GetActiveRenderDepthSurface()
{
    if (m_CurrentSubPass >= 0)
    {
        // The depth attachment belongs to the pass as a whole, so the number of the current
        // sub-pass does not matter here.
        const int32_t depth = m_RenderPassLayout.depthAttachment;
        return depth >= 0 && static_cast<size_t>(depth) < m_RenderPassLayout.attachments.size()
                   ? m_RenderPassLayout.attachments[depth].surface
                   : nullptr;
    }
    return m_ActiveDepthSurface;
}

int32_t GfxDeviceClient::GetActiveRenderTargetCount()
{
    if (m_CurrentSubPass >= 0 && static_cast<size_t>(m_CurrentSubPass) < m_RenderPassLayout.subpasses.size())
        return static_cast<int32_t>(m_RenderPassLayout.subpasses[m_CurrentSubPass].colors.size());
    // Starts at 1 in the constructor, so a client that has set no targets yet still reports one
    // colour target.
    return m_ActiveColorCount;
}

namespace
{
// The size a surface has while it is rendered to. A null surface counts as 0, and dynamic scaling
// applies only to surfaces flagged for it.
int32_t ScaledSurfaceSize(const RenderSurfaceBase* surface, bool width)
{
    if (surface == nullptr)
        return 0;
    int32_t size = width ? surface->width : surface->height;
    const RenderSurfaceBase* real = GetRealSurface(surface);
    // A client record may have no size of its own; then the real surface's size stands in for it.
    if (size == 0 && real != nullptr)
        size = width ? real->width : real->height;
    if ((surface->flags & kSurfaceDynamicallyScalable) != 0)
    {
        const RenderBufferScaleManager& scale = GetRenderBufferScaleManager();
        // Rounded up, so a fraction never loses the last pixel: 1001 at a scale of 0.5 gives 501.
        size = static_cast<int32_t>(std::ceil(static_cast<float>(size) * (width ? scale.GetWidthScale() : scale.GetHeightScale())));
    }
    return size;
}
} // namespace

int32_t GfxDeviceClient::GetActiveRenderSurfaceWidth()
{
    return ScaledSurfaceSize(GetActiveRenderColorSurface(0), true);
}

int32_t GfxDeviceClient::GetActiveRenderSurfaceHeight()
{
    return ScaledSurfaceSize(GetActiveRenderColorSurface(0), false);
}

// Makes the given surfaces the back buffer. The mirrors keep their identity and their links to
// real surfaces and take over the description of what was given, on both the written and the
// direct path.
void GfxDeviceClient::SetBackBufferColorDepthSurface(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface)
{
    if (m_Serialize)
    {
        // Four addresses travel, those of the given surfaces and of the two mirrors, so that the
        // worker can do the same linking on the real surfaces.
        WriteWord(kGfxCmd_SetBackBufferColorDepthSurface);
        WritePointer(colorSurface);
        WritePointer(depthSurface);
        WritePointer(m_BackBufferColor);
        WritePointer(m_BackBufferDepth);
        Submit();
    }
    else if (m_RealDevice != nullptr)
    {
        m_RealDevice->SetBackBufferColorDepthSurface(GetRealSurface(colorSurface), GetRealSurface(depthSurface));
        ClientRenderSurface* mirrors[2] = {static_cast<ClientRenderSurface*>(m_BackBufferColor),
                                           static_cast<ClientRenderSurface*>(m_BackBufferDepth)};
        RenderSurfaceBase* given[2] = {GetRealSurface(colorSurface), GetRealSurface(depthSurface)};
        for (int i = 0; i < 2; ++i)
        {
            // Either of the two may be missing, and that half is then left as it was.
            if (given[i] != nullptr && mirrors[i]->realSurface != nullptr)
            {
                m_RealDevice->CopyRenderSurface(mirrors[i]->realSurface, given[i]);
                mirrors[i]->realSurface->backBuffer = true;
            }
        }
    }
    RenderSurfaceBase* given[2] = {colorSurface, depthSurface};
    RenderSurfaceBase* mirrors[2] = {m_BackBufferColor, m_BackBufferDepth};
    for (int i = 0; i < 2; ++i)
    {
        if (given[i] == nullptr)
            continue;
        ClientRenderSurface* mirror = static_cast<ClientRenderSurface*>(mirrors[i]);
        // The assignment below overwrites the whole record, so the mirror's own link is saved
        // before and put back after it. Without that, the mirror would point at the given
        // surface's real object.
        RenderSurfaceBase* real = mirror->realSurface;
        *mirror = *static_cast<ClientRenderSurface*>(given[i]);
        mirror->realSurface = real;
        // The copy brought the given surface's flag along, so the mirror has to be marked as a
        // back buffer again.
        mirror->backBuffer = true;
    }
}

// The size of the client record, since that is what callers of this device hold and not the real
// device's structure.
uint32_t GfxDeviceClient::RenderSurfaceStructSize(bool)
{
    return sizeof(ClientRenderSurface);
}

// Returns a client record at once. When the call is written, its link to a real surface is still
// empty on return, so the record can be passed to device calls but its real surface must not be
// used from here.
RenderSurfaceBase* GfxDeviceClient::AllocRenderSurface(bool color)
{
    ClientRenderSurface* surface = CreateClientRenderSurface(color, kMemGfxThread);
    if (surface == nullptr)
        return nullptr;
    if (m_Serialize)
    {
        WriteWord(kGfxCmd_AllocRenderSurface);
        WritePointer(surface);
        WriteFlagByte(color);
        Submit();
    }
    else if (m_RealDevice != nullptr)
        surface->realSurface = m_RealDevice->AllocRenderSurface(color);
    return surface;
}

void GfxDeviceClient::DeallocRenderSurface(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    if (m_Serialize)
    {
        // The record is not freed here. Commands written earlier may still name it, so it has to
        // last until the worker arrives at this one.
        WriteWord(kGfxCmd_DeallocRenderSurface);
        WritePointer(surface);
        Submit();
        return;
    }
    ClientRenderSurface* record = static_cast<ClientRenderSurface*>(surface);
    if (m_RealDevice != nullptr && record->realSurface != nullptr)
        m_RealDevice->DeallocRenderSurface(record->realSurface);
    // Has to use the label under which AllocRenderSurface allocated the record.
    FreeWithLabel(record, kMemGfxThread);
}

// Shared by colour and depth surfaces, which differ in the command id, the format's type and the
// real device's method. The id is a template argument and the method is passed as a member
// pointer.
template <uint32_t Id, typename Format>
void GfxDeviceClient::CreateRenderSurfacePlatformAs(RenderSurfaceBase* surface, Format format,
                                                    void (GfxDevice::*create)(RenderSurfaceBase*, Format))
{
    static_assert(sizeof(Format) == 4, "the format travels as the block's first word");
    ClientRenderSurface* record = static_cast<ClientRenderSurface*>(surface);
    // Runs on the client record from this thread on both paths, so what it sets can be read as
    // soon as the call returns.
    if (m_RealDevice != nullptr)
        m_RealDevice->SetupRenderSurfacePlatform(surface);
    if (m_Serialize)
    {
        GfxCommandBlock<16, 8> block;
        std::memset(block.bytes, 0, sizeof(block.bytes));
        const uint64_t pointer = PointerBits(surface);
        // The format goes to offset 0 and the record's address to offset 8. The 4 bytes between
        // them stay 0.
        std::memcpy(block.bytes, &format, 4);
        std::memcpy(block.bytes + 8, &pointer, 8);
        WriteWord(Id);
        WriteValue(block);
        Submit();
    }
    else if (m_RealDevice != nullptr && record->realSurface != nullptr)
    {
        // The real surface needs the client's description before it is created, because the
        // creating call reads its size and flags from the surface it is given.
        CopyClientSurfaceHead(*record->realSurface, *record);
        (m_RealDevice->*create)(record->realSurface, format);
        // Only the failure flag comes back, so the client can tell that creation failed without
        // taking over other flags of the real device.
        record->flags |= record->realSurface->flags & kSurfaceCreateFailed;
    }
}

void GfxDeviceClient::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, GraphicsFormat format)
{
    CreateRenderSurfacePlatformAs<kGfxCmd_CreateColorRenderSurfacePlatform>(
        surface, format, &GfxDevice::CreateColorRenderSurfacePlatform);
}

void GfxDeviceClient::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat)
{
    CreateRenderSurfacePlatformAs<kGfxCmd_CreateDepthRenderSurfacePlatform>(
        surface, depthFormat, &GfxDevice::CreateDepthRenderSurfacePlatform);
}

void GfxDeviceClient::CopyRenderSurface(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    // A null on either side or a copy onto itself does nothing.
    if (destination == nullptr || source == nullptr || destination == source)
        return;
    ClientRenderSurface* to = static_cast<ClientRenderSurface*>(destination);
    const ClientRenderSurface* from = static_cast<const ClientRenderSurface*>(source);
    RenderSurfaceBase* const link = to->resolveSurface;
    // Assigns just the base part. The client's own fields, above all the destination's link to its
    // real surface, must not be replaced by the source's, or both records would share one real
    // object. The resolve link is in the base part and is saved around the assignment for that
    // reason.
    static_cast<RenderSurfaceBase&>(*to) = *from;
    to->resolveSurface = link;
    to->proxy = true;
    to->recordValue = from->recordValue;
    to->mark = from->mark;
    if (m_Serialize)
        RecordCommand<kGfxCmd_CopyRenderSurface>(&GfxDevice::CopyRenderSurface, destination, source);
    else if (m_RealDevice != nullptr)
        m_RealDevice->CopyRenderSurface(to->realSurface, from->realSurface);
}

void GfxDeviceClient::SetRenderSurfaceTextureID(RenderSurfaceBase* surface, TextureID previousID)
{
    // When written, the record's address and the former id travel, and the current description is
    // read from the record later. The next submit publishes the command.
    if (m_Serialize)
    {
        WriteWord(kGfxCmd_SetRenderSurfaceTextureID);
        WritePointer(surface);
        WriteValue(previousID);
        return;
    }
    ClientRenderSurface* record = static_cast<ClientRenderSurface*>(surface);
    if (m_RealDevice == nullptr || record == nullptr || record->realSurface == nullptr)
        return;
    // Brings the real surface up to date with the client record before the device is told which id
    // it had before.
    CopyClientSurfaceHead(*record->realSurface, *record);
    m_RealDevice->SetRenderSurfaceTextureID(record->realSurface, previousID);
}

// Remembers the targets for the getters, then sends the setup or applies it. The client keeps
// client surfaces throughout, and only the copy made for a direct call is translated to real ones.
void GfxDeviceClient::SetRenderTargets(const GfxRenderTargetSetup& setup)
{
    const uint32_t count = setup.colorCount;
    // Slots past the count become null, so a surface of an earlier setup with more targets is not
    // reported as still bound.
    for (uint32_t i = 0; i < static_cast<uint32_t>(kMaxColorRenderTargets); ++i)
        m_ActiveColorSurfaces[i] = count >= 1 && i < count ? static_cast<ClientRenderSurface*>(setup.color[i]) : nullptr;
    m_ActiveDepthSurface = static_cast<ClientRenderSurface*>(setup.depth);
    m_ActiveColorCount = static_cast<int32_t>(count);
    const RenderSurfaceBase* color = setup.color[0];
    // A mismatch is reported and the call continues. A back-buffer colour surface is left out of
    // the comparison.
    if (color != nullptr && !color->backBuffer && setup.depth != nullptr &&
        (color->width != setup.depth->width || color->height != setup.depth->height))
        ErrorString("Dimensions of color surface does not match dimensions of depth surface");
    if (m_Serialize)
    {
        static_assert(sizeof(RenderTargetsDesc) == 112, "the setup travels as one 112-byte record");
        GfxCommandBlock<112, 8> block;
        // The setup is copied as bytes, client surface pointers included. The reader has to
        // translate them before the real device can use them.
        std::memcpy(block.bytes, &setup, sizeof(RenderTargetsDesc));
        WriteWord(kGfxCmd_SetRenderTargets);
        WriteValue(block);
        Submit();
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    // Translated in a copy, since the caller's setup is const and has to keep its client surfaces.
    RenderTargetsDesc real = setup;
    TranslateRenderTargets(real, *m_RealDevice);
    ValidateRenderTargetSetup(*m_RealDevice, real);
}

void GfxDeviceClient::BeginRenderPassImpl(const RenderPassSetup& setup)
{
    // Without native passes the base version runs on the client, and the calls it makes on this
    // object travel like a caller's own. NextSubPassImpl and EndRenderPassImpl make the same test,
    // so one pass stays on one path.
    if (!GetGraphicsCaps().hasNativeRenderPass)
    {
        GfxDevice::BeginRenderPassImpl(setup);
        return;
    }
    // The layout is kept because the surface getters look up the current sub-pass in it, starting
    // with sub-pass 0.
    m_RenderPassLayout = setup;
    m_CurrentSubPass = 0;
    if (m_Serialize)
    {
        // A changeable copy for the visit function, which has one signature for the writer and the
        // reader.
        RenderPassLayout copy = setup;
        WriteWord(kGfxCmd_BeginRenderPass);
        GfxCommandWriter writer(*m_CurrentStream);
        VisitBeginRenderPass(writer, copy);
        Submit();
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    RenderPassLayout real = setup;
    for (RenderPassAttachment& attachment : real.attachments)
        attachment.surface = TranslateSurfaceWithLink(attachment.surface);
    ::BeginRenderPass(*m_RealDevice, real);
}

void GfxDeviceClient::NextSubPassImpl()
{
    if (!GetGraphicsCaps().hasNativeRenderPass)
    {
        GfxDevice::NextSubPassImpl();
        return;
    }
    // NextSubPass has counted the step already.
    if (m_Serialize)
    {
        WriteWord(kGfxCmd_NextSubPass);
        Submit();
    }
    else if (m_RealDevice != nullptr)
        ::NextSubPass(*m_RealDevice);
}

void GfxDeviceClient::EndRenderPassImpl()
{
    if (!GetGraphicsCaps().hasNativeRenderPass)
    {
        GfxDevice::EndRenderPassImpl();
        return;
    }
    // No sub-pass is current from here on, so the getters return to the surfaces of the last
    // SetRenderTargets.
    m_CurrentSubPass = -1;
    if (m_Serialize)
    {
        WriteWord(kGfxCmd_EndRenderPass);
        Submit();
    }
    else if (m_RealDevice != nullptr)
        ::EndRenderPass(*m_RealDevice);
}

// The opaque record that callers hold is a client surface. InitDeviceRecord turns it into a
// wrapper for an existing real surface.
void* GfxDeviceClient::CreateDeviceRecord()
{
    return CreateClientRenderSurface(true, kMemGfxDevice);
}

void GfxDeviceClient::InitDeviceRecord(void** outRecord, void* source, int32_t value)
{
    if (outRecord == nullptr || *outRecord == nullptr || source == nullptr)
        return;
    ClientRenderSurface* record = static_cast<ClientRenderSurface*>(*outRecord);
    // The source is a real surface and not a client record: the description is copied from it and
    // the link points straight at it. The wrapper must not be used after that surface has gone.
    CopyClientSurfaceHead(*record, *static_cast<const RenderSurfaceBase*>(source));
    record->proxy = true;
    record->realSurface = static_cast<RenderSurfaceBase*>(source);
    record->recordValue = value;
    record->mark = 0;
}

// Frees the wrapper under the label that CreateDeviceRecord used and clears the caller's pointer.
// The real surface behind it is left alone.
void GfxDeviceClient::DestroyDeviceRecord(void** record)
{
    if (record == nullptr)
        return;
    FreeWithLabel(*record, kMemGfxDevice);
    *record = nullptr;
}

namespace
{
// Points the back-buffer mirrors at the real device's current back buffers.
void RefreshBackBufferMirrors(GfxDevice& device, RenderSurfaceBase* colorMirror, RenderSurfaceBase* depthMirror)
{
    static_cast<ClientRenderSurface*>(colorMirror)->realSurface = device.GetBackBufferColorSurface();
    static_cast<ClientRenderSurface*>(depthMirror)->realSurface = device.GetBackBufferDepthSurface();
}
} // namespace

void GfxDeviceClient::ResetBackBufferState(int32_t argument, RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface)
{
    if (m_Serialize)
    {
        WriteWord(kGfxCmd_ResetBackBufferState);
        WriteQuad(static_cast<uint64_t>(static_cast<int64_t>(argument)));
        WritePointer(m_BackBufferColor);
        WritePointer(m_BackBufferDepth);
        // The mirrors' addresses travel because their links have to follow the reset, as the
        // refresh below does on the direct path. Waiting keeps this thread from using them while
        // the real back buffers are being changed.
        SubmitAndWait();
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    m_RealDevice->ResetBackBufferState(argument, GetRealSurface(colorSurface), GetRealSurface(depthSurface));
    RefreshBackBufferMirrors(*m_RealDevice, m_BackBufferColor, m_BackBufferDepth);
}

// Answers 1 on all paths. When written it does not wait, so the answer says nothing about whether
// the display has been switched yet.
int32_t GfxDeviceClient::SetRenderDisplay(int32_t displayIndex)
{
    if (m_Serialize)
    {
        WriteWord(kGfxCmd_SetRenderDisplay);
        WriteWord(static_cast<uint32_t>(displayIndex));
        WritePointer(m_BackBufferColor);
        WritePointer(m_BackBufferDepth);
        Submit();
        return 1;
    }
    if (m_RealDevice == nullptr)
        return 1;
    m_RealDevice->SetRenderDisplay(displayIndex);
    RefreshBackBufferMirrors(*m_RealDevice, m_BackBufferColor, m_BackBufferDepth);
    return 1;
}

void GfxDeviceClient::BeforeDrawCall() {}

// ---------------------------------------------------------------------------------------------
// Texture uploads: the header block of 32-bit values, then the pixel data.

namespace
{
// Builds an upload header by packing fields back to back. It adds no alignment of its own, so the
// caller puts a Skip where the record has a gap, and the fields together must fit into N bytes.
template <size_t N, size_t A> struct UploadHeader
{
    GfxCommandBlock<N, A> block;
    size_t offset = 0;
    // Cleared at the start, so skipped bytes and an unused tail travel as zeros.
    UploadHeader() { std::memset(block.bytes, 0, N); }
    template <typename T> UploadHeader& Put(const T& value)
    {
        std::memcpy(block.bytes + offset, &value, sizeof(T));
        offset += sizeof(T);
        return *this;
    }
    UploadHeader& Skip(size_t bytes)
    {
        offset += bytes;
        return *this;
    }
};
} // namespace

// The common end of the texture uploads. An upload spoils a recording: EndRecording still runs the
// list once and then does not keep it. The size sent must fit a signed 32-bit count.
template <typename Block>
void GfxDeviceClient::WriteUpload(uint32_t id, const Block& header, const void* data, uint64_t size, bool byPointer)
{
    MarkInvalidating();
    WriteWord(id);
    WriteValue(header);
    WriteBufferData(data, static_cast<int32_t>(size), byPointer);
}

void GfxDeviceClient::UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, uint32_t dataSize,
                                      int32_t width, int32_t height, GraphicsFormat format, int32_t mipCount,
                                      uint32_t uploadFlags)
{
    // Uploads are written if either flag is set. A client that owns the device therefore still
    // sends its pixels through the stream, in order with what was written before.
    if (!m_Serialize && !m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount, uploadFlags);
        return;
    }
    // Eight fields of 4 bytes fill 32 of the 36, and the last word stays 0.
    UploadHeader<36, 4> header;
    header.Put(texture).Put(dimension).Put(dataSize).Put(width).Put(height).Put(format).Put(mipCount).Put(uploadFlags);
    // Bit 0 of the upload flags sends the address of the pixels instead of a copy. The caller then
    // has to keep them alive until the worker has read them.
    WriteUpload(kGfxCmd_UploadTexture2D, header.block, data, dataSize, (uploadFlags & 1) != 0);
}

void GfxDeviceClient::UploadTextureSubData2D(TextureID texture, const uint8_t* data, uint32_t dataSize, int32_t mipLevel,
                                             int32_t x, int32_t y, int32_t width, int32_t height, GraphicsFormat format)
{
    if (!m_Serialize && !m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTextureSubData2D(texture, data, dataSize, mipLevel, x, y, width, height, format);
        return;
    }
    UploadHeader<36, 4> header;
    // Nine words fill the 36 bytes, and the last is a constant 0. There is no flag to send the
    // data by address, so these pixels are copied.
    header.Put(texture).Put(dataSize).Put(mipLevel).Put(x).Put(y).Put(width).Put(height).Put(format).Put(uint32_t(0));
    WriteUpload(kGfxCmd_UploadTextureSubData2D, header.block, data, dataSize, false);
}

void GfxDeviceClient::UploadTextureCube(TextureID texture, const uint8_t* data, uint32_t faceDataSize, int32_t size,
                                        GraphicsFormat format, int32_t mipCount, uint32_t uploadFlags)
{
    if (!m_Serialize && !m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTextureCube(texture, data, faceDataSize, size, format, mipCount, uploadFlags);
        return;
    }
    UploadHeader<28, 4> header;
    // Seven words fill the 28 bytes. The sixth is a constant 0, so the flags come last, at offset
    // 24.
    header.Put(texture).Put(faceDataSize).Put(size).Put(format).Put(mipCount).Put(uint32_t(0)).Put(uploadFlags);
    WriteUpload(kGfxCmd_UploadTextureCube, header.block, data, faceDataSize, (uploadFlags & 1) != 0);
}

void GfxDeviceClient::UploadTexture3D(TextureID texture, const uint8_t* data, uint32_t dataSize, int32_t width,
                                      int32_t height, int32_t depth, GraphicsFormat format, int32_t mipCount,
                                      uint32_t uploadFlags)
{
    if (!m_Serialize && !m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTexture3D(texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags);
        return;
    }
    UploadHeader<32, 4> header;
    // Eight words fill the 32 bytes exactly, with the depth between the height and the format.
    header.Put(texture).Put(dataSize).Put(width).Put(height).Put(depth).Put(format).Put(mipCount).Put(uploadFlags);
    WriteUpload(kGfxCmd_UploadTexture3D, header.block, data, dataSize, (uploadFlags & 1) != 0);
}

void GfxDeviceClient::UploadTexture2DArray(TextureID texture, const uint8_t* data, uint32_t sliceDataSize, int32_t width,
                                           int32_t height, int32_t sliceCount, GraphicsFormat format, int32_t mipCount,
                                           uint32_t uploadFlags)
{
    if (!m_Serialize && !m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTexture2DArray(texture, data, sliceDataSize, width, height, sliceCount, format, mipCount,
                                               uploadFlags);
        return;
    }
    UploadHeader<40, 8> header;
    // The texture id takes 4 bytes, and the skip moves the 64-bit slice size to offset 8, where it
    // is aligned. Six words from 16 to 39 complete the 40 bytes.
    header.Put(texture).Skip(4).Put(static_cast<uint64_t>(sliceDataSize)).Put(width).Put(height).Put(sliceCount).Put(format).Put(mipCount).Put(uploadFlags);
    // The header holds the size of one slice, while the data covers all of them: 1000 bytes and 6
    // slices give 6000. A negative slice count is taken as 0.
    const uint64_t total = static_cast<uint64_t>(sliceDataSize) * static_cast<uint32_t>(sliceCount > 0 ? sliceCount : 0);
    WriteUpload(kGfxCmd_UploadTexture2DArray, header.block, data, total, (uploadFlags & 1) != 0);
}

void GfxDeviceClient::UploadTextureCubeArray(TextureID texture, const uint8_t* data, uint32_t cubeDataSize, int32_t size,
                                             int32_t cubeCount, GraphicsFormat format, int32_t mipCount,
                                             uint32_t uploadFlags)
{
    if (!m_Serialize && !m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTextureCubeArray(texture, data, cubeDataSize, size, cubeCount, format, mipCount,
                                                 uploadFlags);
        return;
    }
    UploadHeader<40, 8> header;
    header.Put(texture).Skip(4).Put(static_cast<uint64_t>(cubeDataSize)).Put(size).Put(cubeCount).Put(format).Put(mipCount).Put(uploadFlags);
    // The size is multiplied by the cube count and by 6, so it stands for one face: 100 bytes and
    // 2 cubes make 1200.
    const uint64_t total = static_cast<uint64_t>(cubeDataSize) * static_cast<uint32_t>(cubeCount > 0 ? cubeCount : 0) * 6;
    WriteUpload(kGfxCmd_UploadTextureCubeArray, header.block, data, total, (uploadFlags & 1) != 0);
}

void GfxDeviceClient::CopyTextureElement(TextureID source, int32_t sourceElement, int32_t sourceMip,
                                         TextureID destination, int32_t destinationElement, int32_t destinationMip)
{
    if (!m_Serialize && !m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->CopyTextureElement(source, sourceElement, sourceMip, destination, destinationElement,
                                             destinationMip);
        return;
    }
    // The id is on the list of commands that spoil a recording, but that list is consulted by
    // RecordCommand, which is not used here.
    MarkInvalidating();
    UploadHeader<32, 4> header;
    // Six words take 24 of the 32 bytes, and the rest stays 0. The source's texture, element and
    // mip come first, then the destination's.
    header.Put(source).Put(sourceElement).Put(sourceMip).Put(destination).Put(destinationElement).Put(destinationMip);
    WriteWord(kGfxCmd_CopyTextureElement);
    WriteValue(header.block);
    Submit();
}

void GfxDeviceClient::CopyTextureRegion(TextureID source, int32_t sourceElement, int32_t sourceMip,
                                        const GfxRectInt& sourceRect, TextureID destination, int32_t destinationElement,
                                        int32_t destinationMip, int32_t destinationX, int32_t destinationY)
{
    if (!m_Serialize && !m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->CopyTextureRegion(source, sourceElement, sourceMip, sourceRect, destination, destinationElement,
                                            destinationMip, destinationX, destinationY);
        return;
    }
    MarkInvalidating();
    UploadHeader<68, 4> header;
    header.Put(source).Put(sourceElement).Put(sourceMip).Put(sourceRect).Put(destination).Put(destinationElement);
    header.Put(destinationMip).Put(destinationX).Put(destinationY);
    WriteWord(kGfxCmd_CopyTextureRegion);
    WriteValue(header.block);
    Submit();
}

GfxSparseTileSize GfxDeviceClient::CreateSparseTexture(TextureID texture, int32_t width, int32_t height,
                                                       GraphicsFormat format, int32_t mipCount)
{
    GfxSparseTileSize tile;
    if (!m_Serialize)
        return m_RealDevice != nullptr ? m_RealDevice->CreateSparseTexture(texture, width, height, format, mipCount) : tile;
    MarkInvalidating();
    UploadHeader<32, 8> header;
    // Five words reach offset 20, and the skip brings the 64-bit address of the result to 24,
    // where it fills the record's last 8 bytes.
    header.Put(texture).Put(width).Put(height).Put(format).Put(mipCount).Skip(4).Put(PointerBits(&tile));
    WriteWord(kGfxCmd_CreateSparseTexture);
    WriteValue(header.block);
    // The worker writes the tile size into the local variable above, so this thread must not
    // return before the signal.
    SubmitAndWait();
    return tile;
}

void GfxDeviceClient::UploadSparseTextureTile(TextureID texture, int32_t tileX, int32_t tileY, int32_t mip,
                                              const uint8_t* data, uint32_t dataSize, int32_t rowPitch)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadSparseTextureTile(texture, tileX, tileY, mip, data, dataSize, rowPitch);
        return;
    }
    MarkInvalidating();
    UploadHeader<24, 4> header;
    // Six words fill the 24 bytes. The data size among them tells the reader how many bytes
    // follow, and for 0 it must not look for more.
    header.Put(texture).Put(tileX).Put(tileY).Put(mip).Put(dataSize).Put(rowPitch);
    WriteWord(kGfxCmd_UploadSparseTextureTile);
    WriteValue(header.block);
    if (dataSize == 0)
        Submit();
    else
        WriteBytes(data, static_cast<int32_t>(dataSize));
}

// ---------------------------------------------------------------------------------------------
// Frames, fences and thread ownership.

bool GfxDeviceClient::CanRenderThisFrame()
{
    // A threaded client answers without asking the worker. SyncFrameStart does the waiting at the
    // start of the frame instead.
    if (m_Threaded)
        return true;
    return m_RealDevice != nullptr && m_RealDevice->CanRenderThisFrame();
}

// Ends the graphics jobs of the last frame and then waits for its present, if one was written.
// That keeps this thread from running ahead of the worker by more than a frame.
void GfxDeviceClient::SyncFrameStart()
{
    EndGraphicsJobsFrame(kGfxJobsSyncWaitForPresent);
    if (m_PresentPending)
    {
        m_Worker->WaitForPresent();
        // The wait has used up the one signal that was expected. Without the reset the next frame
        // would wait for a signal that nobody gives.
        m_PresentPending = false;
    }
}

void GfxDeviceClient::BeginFrame()
{
    m_State.insideFrame = true;
    m_State.stateDirty = true;
    if (m_Serialize)
    {
        // Only the live stream is synchronised. The start of a frame inside a recording is just
        // written down, since nothing is executed at that moment.
        if (m_Threaded && m_CurrentStream == m_Contexts[0].stream)
            SyncFrameStart();
        WriteWord(kGfxCmd_BeginFrame);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->BeginFrame();
    // Fetched once per frame so that GetFrameValue can answer from the copy.
    if (m_RealDevice != nullptr)
        m_FrameValue = m_RealDevice->GetFrameValue();
}

void GfxDeviceClient::EndFrame()
{
    // An end without a begin is ignored, so a frame is closed once at most. HandleInvalidState
    // closes the frame itself, and a later EndFrame by the caller then does no harm.
    if (!m_State.insideFrame)
        return;
    m_State.insideFrame = false;
    m_State.stateDirty = true;
    if (m_Serialize)
        WriteWord(kGfxCmd_EndFrame);
    else if (m_RealDevice != nullptr)
        m_RealDevice->EndFrame();
}

// When calls are written, the callback runs here with 0 and its address is then sent for the
// render thread. On the direct path it runs once with 1. A callback therefore has to tell the two
// apart by its second argument.
void GfxDeviceClient::InvokeRenderThreadCallback(GfxRenderThreadCallback callback)
{
    if (callback == nullptr)
        return;
    if (!m_Serialize)
    {
        callback(*this, 1);
        return;
    }
    // Runs before the command is written, so commands that the callback issues come ahead of its
    // turn on the render thread.
    callback(*this, 0);
    WriteWord(kGfxCmd_InvokeRenderThreadCallback);
    WriteQuad(reinterpret_cast<uintptr_t>(callback));
    Submit();
}

// The argument -1 stands for a present without one. Going through the general form keeps the
// handling of pending presents in one place.
void GfxDeviceClient::PresentFrame()
{
    PresentFrameWithArg(-1);
}

void GfxDeviceClient::PresentFrameWithArg(int32_t argument)
{
    static_cast<ClientRenderSurface*>(m_BackBufferColor)->mark = 0;
    static_cast<ClientRenderSurface*>(m_BackBufferDepth)->mark = 0;
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
        {
            if (argument == -1)
                m_RealDevice->PresentFrame();
            else
                m_RealDevice->PresentFrameWithArg(argument);
        }
        return;
    }
    // The flag byte below asks for a signal, and just the first present after a synchronisation
    // carries a 1. SyncFrameStart waits once, so two presents in one frame must give one signal
    // and not two.
    const bool wasPending = m_PresentPending;
    // Only the live stream's presents are waited for; a recording never signals.
    if (m_CurrentStream == m_Contexts[0].stream)
        m_PresentPending = true;
    ++m_PresentCount;
    UploadHeader<12, 4> header;
    // One flag byte and a skip of 3 put the argument at 4 and the running number at 8, which makes
    // 12 bytes.
    header.Put(static_cast<uint8_t>(wasPending || m_CurrentStream != m_Contexts[0].stream ? 0 : 1)).Skip(3);
    header.Put(argument).Put(m_PresentCount);
    WriteWord(kGfxCmd_PresentFrameWithArg);
    WriteValue(header.block);
    Submit();
}

bool GfxDeviceClient::IsValidState()
{
    // A client without a device counts as valid. HandleInvalidState relies on that: past its first
    // test the real device is not null.
    return m_RealDevice == nullptr || m_RealDevice->IsValidState();
}

bool GfxDeviceClient::HandleInvalidState()
{
    if (IsValidState())
        return true;
    // Jobs and the open frame are finished first, so that the recovery finds no work in progress.
    // It then runs on this thread while the worker has given up the device.
    EndGraphicsJobsNow();
    const bool wasInsideFrame = m_State.insideFrame;
    if (wasInsideFrame)
        EndFrame();
    AcquireThreadOwnership();
    const bool recovered = m_RealDevice->HandleInvalidState();
    ReleaseThreadOwnership();
    // The frame is reopened only if the device came back. After a failed recovery it stays closed,
    // and the caller gets false.
    if (recovered && wasInsideFrame)
    {
        BeginFrame();
        return true;
    }
    return recovered;
}

// Returns a number that can be waited for later. Without a thread the answer is 0, and the two
// functions below treat it as passed.
GfxCPUFence GfxDeviceClient::InsertCPUFence()
{
    if (!m_Threaded)
        return 0;
    WriteWord(kGfxCmd_InsertCPUFence);
    Submit();
    // The command carries no number, so the worker has to arrive at the same one by counting.
    // Client and worker must step through the numbers alike, one for each command.
    m_LastCPUFence = NextGfxCPUFence(m_LastCPUFence);
    return m_LastCPUFence;
}

bool GfxDeviceClient::HasCPUFencePassed(GfxCPUFence fence)
{
    return !m_Threaded || m_Worker->HasCPUFencePassed(fence);
}

void GfxDeviceClient::WaitOnCPUFence(GfxCPUFence fence)
{
    if (!m_Threaded)
        return;
    // The signed difference survives a wrap of the counter: fence 0xFFFFFFFE with the last at 2
    // gives -4, so it is older and can be waited for. Fence 5 gives 3: it was not inserted, and
    // waiting for it would have no end, so an error is logged.
    if (static_cast<int32_t>(fence - m_LastCPUFence) <= 0)
        m_Worker->WaitForCPUFence(fence);
    else
        ErrorString("CPU fence is invalid or very old!");
}

// Takes the real device over from the worker for direct use by this thread. Calls nest and have to
// be paired with ReleaseThreadOwnership; only the outermost pair does the work.
void GfxDeviceClient::AcquireThreadOwnership()
{
    if (!m_Threaded)
        return;
    if (m_ThreadOwnershipCount++ >= 1)
        return;
    // Ownership concerns the worker now, so the command goes to the live stream even in the middle
    // of a recording.
    ThreadedStreamBuffer* current = m_CurrentStream;
    m_CurrentStream = m_Contexts[0].stream;
    WriteWord(kGfxCmd_AcquireThreadOwnership);
    // The worker has to give the device up before it is claimed here. Without the wait, two
    // threads could use it at once.
    SubmitAndWait();
    m_CurrentStream = current;
    if (m_RealDevice != nullptr)
        m_RealDevice->AcquireThreadOwnership();
    SetRealGfxDeviceThreadOwnership(CurrentThread::GetID());
    // Calls that follow m_Serialize now go straight to the real device until the release.
    m_Serialize = false;
    UpdateFrameState();
}

void GfxDeviceClient::ReleaseThreadOwnership()
{
    if (!m_Threaded)
        return;
    // An inner release only lowers the count. The count falls from 1 to 0 at the outermost one,
    // and the device goes back then.
    if (m_ThreadOwnershipCount-- > 1)
        return;
    // The reverse order of the acquire: this thread lets the device go before the worker is told
    // to take it.
    if (m_RealDevice != nullptr)
        m_RealDevice->ReleaseThreadOwnership();
    m_Serialize = true;
    UpdateFrameState();
    ThreadedStreamBuffer* current = m_CurrentStream;
    m_CurrentStream = m_Contexts[0].stream;
    WriteWord(kGfxCmd_ReleaseThreadOwnership);
    // Returns after the worker has taken the device again, so commands written next find it in the
    // right hands.
    SubmitAndWait();
    m_CurrentStream = current;
}

// ---------------------------------------------------------------------------------------------
// Read-back and statistics.

bool GfxDeviceClient::CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* destination)
{
    if (!m_Serialize)
        return m_RealDevice != nullptr && m_RealDevice->CaptureScreenshot(left, bottom, width, height, destination);
    bool result = false;
    UploadHeader<32, 8> header;
    // Four words fill 16 bytes, and the addresses of the destination and of the local result take
    // 16 to 31. Both stay valid because the call waits.
    header.Put(left).Put(bottom).Put(width).Put(height).Put(PointerBits(destination)).Put(PointerBits(&result));
    WriteWord(kGfxCmd_CaptureScreenshot);
    WriteValue(header.block);
    SubmitAndWait();
    return result;
}

bool GfxDeviceClient::ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                                    int32_t destinationX, int32_t destinationY)
{
    if (!m_Serialize)
        return m_RealDevice != nullptr &&
               m_RealDevice->ReadbackImage(image, left, bottom, width, height, destinationX, destinationY);
    bool result = false;
    UploadHeader<40, 8> header;
    // The image address, then six words up to offset 32, where the address of the result follows
    // and completes the 40 bytes.
    header.Put(PointerBits(&image)).Put(left).Put(bottom).Put(width).Put(height).Put(destinationX).Put(destinationY);
    header.Put(PointerBits(&result));
    WriteWord(kGfxCmd_ReadbackImage);
    WriteValue(header.block);
    SubmitAndWait();
    return result;
}

// The client and the real device keep statistics of their own, so each of these calls runs the
// base on the client and then reaches the real device, by command or directly.
void GfxDeviceClient::ResetFrameStats()
{
    GfxDevice::ResetFrameStats();
    if (m_Serialize)
        WriteWord(kGfxCmd_ResetFrameStats);
    else if (m_RealDevice != nullptr)
        m_RealDevice->ResetFrameStats();
}

void GfxDeviceClient::BeginFrameStats()
{
    static_cast<ClientRenderSurface*>(m_BackBufferColor)->mark = 0;
    static_cast<ClientRenderSurface*>(m_BackBufferDepth)->mark = 0;
    GfxDevice::BeginFrameStats();
    // The returned value is dropped on purpose of the clearing it does: waits from before this
    // frame must not count towards it.
    GfxDeviceWorker::TakeWriterWaitSeconds();
    if (m_Serialize)
        WriteWord(kGfxCmd_BeginFrameStats);
    else if (m_RealDevice != nullptr)
        m_RealDevice->BeginFrameStats();
}

double GfxDeviceClient::EndFrameStats()
{
    GfxDevice::EndFrameStats();
    // The time this thread spent waiting on the stream is taken out, so the figure shows its own
    // work and not the worker's delay.
    m_Stats.renderTime -= static_cast<float>(GfxDeviceWorker::TakeWriterWaitSeconds());
    if (m_Serialize)
        WriteWord(kGfxCmd_EndFrameStats);
    else if (m_RealDevice != nullptr)
        m_RealDevice->EndFrameStats();
    return m_Stats.renderTime;
}

void GfxDeviceClient::SaveFrameStats()
{
    GfxDevice::SaveFrameStats();
    if (m_Serialize)
        WriteWord(kGfxCmd_SaveFrameStats);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SaveFrameStats();
}

void GfxDeviceClient::RestoreFrameStats()
{
    GfxDevice::RestoreFrameStats();
    if (m_Serialize)
        WriteWord(kGfxCmd_RestoreFrameStats);
    else if (m_RealDevice != nullptr)
        m_RealDevice->RestoreFrameStats();
}

void GfxDeviceClient::SynchronizeFrameStats()
{
    if (m_Threaded)
    {
        // Takes the figures that the worker has published so far, and the command written next
        // asks for new ones. Nothing waits, so the numbers belong to an earlier synchronisation
        // and lag behind.
        m_Worker->GetFrameStats(m_Stats);
        WriteWord(kGfxCmd_SynchronizeFrameStats);
    }
    else if (m_RealDevice != nullptr)
    {
        m_Stats.CopyCountersFrom(m_RealDevice->GetFrameStats());
        m_Stats.CopyClientCountersFrom(m_RealDevice->GetFrameStats());
    }
}

// ---------------------------------------------------------------------------------------------
// Names, native access and plug-ins.

namespace
{
// Counts the terminator, so "abc" gives 4, and both an empty and a null name give 1.
uint32_t NameLength(const char* name)
{
    return static_cast<uint32_t>((name != nullptr ? std::strlen(name) : 0) + 1);
}
} // namespace

void GfxDeviceClient::SetTextureName(TextureID texture, const char* name)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetTextureName(texture, name);
        return;
    }
    MarkInvalidating();
    // Sent in the header, so the reader knows how many bytes of text follow. The name itself is
    // copied, and the caller may free it at once.
    const uint32_t length = NameLength(name);
    UploadHeader<8, 4> header;
    header.Put(texture).Put(length);
    WriteWord(kGfxCmd_SetTextureName);
    WriteValue(header.block);
    WriteText(name, length);
}

// Shared by the objects that are named through a pointer. Surfaces are translated to real ones on
// the direct path, while buffers and programs already are real objects and pass an empty
// translation. The last parameter says whether the command is submitted at once or left for the
// next submit.
#define GFX_CLIENT_SET_NAME(Operation, Type, Translate, Flush)                                                         \
    void GfxDeviceClient::Operation(Type object, const char* name)                                                     \
    {                                                                                                                  \
        if (object == nullptr)                                                                                         \
            return;                                                                                                    \
        if (!m_Serialize)                                                                                              \
        {                                                                                                              \
            if (m_RealDevice != nullptr)                                                                               \
                m_RealDevice->Operation(Translate(object), name);                                                      \
            return;                                                                                                    \
        }                                                                                                              \
        MarkInvalidating();                                                                                            \
        const uint32_t length = NameLength(name);                                                                      \
        UploadHeader<16, 8> header;                                                                                    \
        header.Put(PointerBits(object)).Put(length);                                                                   \
        WriteWord(kGfxCmd_##Operation);                                                                                \
        WriteValue(header.block);                                                                                      \
        WriteText(name, length);                                                                                       \
        if (Flush)                                                                                                     \
            Submit();                                                                                                  \
    }
GFX_CLIENT_SET_NAME(SetRenderSurfaceName, RenderSurfaceBase*, GetRealSurface, false)
GFX_CLIENT_SET_NAME(SetBufferName, GfxBuffer*, , false)
GFX_CLIENT_SET_NAME(SetGpuProgramName, GpuProgram*, , true)
#undef GFX_CLIENT_SET_NAME

void* GfxDeviceClient::GetNativeBufferPointer(GfxBuffer* buffer)
{
    if (buffer == nullptr || m_RealDevice == nullptr)
        return nullptr;
    // The device has to be used by one thread at a time, so the worker gives it up for the
    // duration of the question. That makes this a full round trip, paid on each call.
    AcquireThreadOwnership();
    void* pointer = m_RealDevice->GetNativeBufferPointer(buffer);
    ReleaseThreadOwnership();
    return pointer;
}

void GfxDeviceClient::IssuePluginEventAndData(GfxPluginEventAndDataFunction callback, int32_t eventID, void* data)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->IssuePluginEventAndData(callback, eventID, data);
        return;
    }
    // The call takes no size, so the caller's data travels by pointer.
    WriteWord(kGfxCmd_IssuePluginEventAndData);
    WriteQuad(reinterpret_cast<uintptr_t>(callback));
    WriteWord(static_cast<uint32_t>(eventID));
    WriteQuad(0);
    // Just the address is sent. The caller has to keep the data alive until the render thread has
    // run the callback.
    WritePointer(data);
    Submit();
}

void GfxDeviceClient::IssuePluginCommandBufferEvent(GfxPluginEventAndDataFunction callback, void* data)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->IssuePluginCommandBufferEvent(callback, data);
        return;
    }
    // The event record lives on the caller's stack: the render thread gets a copy.
    UploadHeader<32, 8> header;
    // Copies a fixed 32 bytes, so the data must be at least that long. Null travels as 32 zero
    // bytes.
    if (data != nullptr)
        std::memcpy(header.block.bytes, data, sizeof(header.block.bytes));
    WriteWord(kGfxCmd_IssuePluginCommandBufferEvent);
    WriteQuad(reinterpret_cast<uintptr_t>(callback));
    WriteValue(header.block);
    Submit();
}

void GfxDeviceClient::IssuePluginCustomTextureUpdate(GfxPluginTextureUpdateFunction callback, void* parameters)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->IssuePluginCustomTextureUpdate(callback, parameters);
        return;
    }
    UploadHeader<48, 8> header;
    // As above with 48 bytes: the parameters must cover all of them, and null becomes zeros.
    if (parameters != nullptr)
        std::memcpy(header.block.bytes, parameters, sizeof(header.block.bytes));
    WriteWord(kGfxCmd_IssuePluginCustomTextureUpdate);
    WriteQuad(reinterpret_cast<uintptr_t>(callback));
    WriteValue(header.block);
    Submit();
}

void GfxDeviceClient::RunFrameCallbacks()
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->RunFrameCallbacks();
        return;
    }
    // The count is read once. A callback that registers another one while running does not change
    // how many run or how many addresses are sent, and the two numbers have to agree for the
    // reader. The list must not shrink meanwhile.
    const size_t count = m_FrameCallbacks.size();
    if (count == 0)
        return;
    // The first round runs here with 0, before the addresses are sent for the render thread, as in
    // InvokeRenderThreadCallback.
    for (size_t i = 0; i < count; ++i)
        m_FrameCallbacks[i](*this, 0);
    WriteWord(kGfxCmd_RunFrameCallbacks);
    WriteQuad(count);
    for (size_t i = 0; i < count; ++i)
        WriteQuad(reinterpret_cast<uintptr_t>(m_FrameCallbacks[i]));
    Submit();
}

// Begin and end differ in the id, the method to forward to and the submit: a begin is published at
// once, an end waits for the next submit.
void GfxDeviceClient::CommandBufferSection(uint32_t id, void* commandBuffer, bool flag,
                                           void (GfxDevice::*forward)(void*, bool), bool submit)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            (m_RealDevice->*forward)(commandBuffer, flag);
        return;
    }
    // The reference travels with the command; the worker drops it.
    if (commandBuffer != nullptr)
    {
        // Without this the caller could drop the last reference before the worker has read the
        // address. In a recording the context notes the object too.
        static_cast<ThreadSharedObject*>(commandBuffer)->AddRef();
        HoldCommandReference(static_cast<ThreadSharedObject*>(commandBuffer));
    }
    WriteWord(id);
    WritePointer(commandBuffer);
    WriteWord(flag ? 1 : 0);
    if (submit)
        Submit();
}

void GfxDeviceClient::BeginCommandBufferSection(void* commandBuffer, bool flag)
{
    CommandBufferSection(kGfxCmd_BeginCommandBufferSection, commandBuffer, flag, &GfxDevice::BeginCommandBufferSection,
                         true);
}

void GfxDeviceClient::EndCommandBufferSection(void* commandBuffer, bool flag)
{
    CommandBufferSection(kGfxCmd_EndCommandBufferSection, commandBuffer, flag, &GfxDevice::EndCommandBufferSection,
                         false);
}

void GfxDeviceClient::SyncFramebufferState()
{
    if (m_Serialize)
    {
        WriteWord(kGfxCmd_SyncFramebufferState);
        WriteWord(0);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SyncFramebufferState();
}

void GfxDeviceClient::PassToVRDevice(intptr_t value, int32_t argument)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->PassToVRDevice(value, argument);
        return;
    }
    UploadHeader<8, 4> header;
    header.Put(static_cast<int32_t>(value)).Put(argument);
    WriteWord(kGfxCmd_PassToVRDevice);
    WriteValue(header.block);
    Submit();
}

// The value fetched in AttachRealDevice or at the last BeginFrame, so it does not change in the
// course of a frame.
int32_t GfxDeviceClient::GetFrameValue()
{
    return m_FrameValue;
}

void GfxDeviceClient::ScheduleAsyncUploadWork(int32_t kind, void* data)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->ScheduleAsyncUploadWork(kind, data);
        return;
    }
    uint64_t value = 0;
    // The first 8 bytes behind the pointer are copied, so the data must be at least that long and
    // may be a temporary. Null sends 0.
    if (data != nullptr)
        std::memcpy(&value, data, sizeof(value));
    WriteWord(kGfxCmd_ScheduleAsyncUploadWork);
    WriteWord(static_cast<uint32_t>(kind));
    WriteBytes(&value, 8);
    Submit();
}

void GfxDeviceClient::ExecuteAsyncUpload(const void* data, uint32_t size, const AsyncUploadSettings& settings)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->ExecuteAsyncUpload(data, size, settings);
        return;
    }
    UploadHeader<16, 8> header;
    // The upload data goes by address and has to stay alive until the worker has used it. The
    // settings are copied as 8 bytes after the header.
    header.Put(PointerBits(data)).Put(static_cast<uint64_t>(size));
    WriteWord(kGfxCmd_ExecuteAsyncUpload);
    WriteValue(header.block);
    WriteBytes(&settings, 8);
    Submit();
}

// ---------------------------------------------------------------------------------------------
// Compute and asynchronous read-back.

void GfxDeviceClient::SetComputeBufferData(GfxBuffer* buffer, uint32_t size, uint32_t offset, const void* data)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetComputeBufferData(buffer, size, offset, data);
        return;
    }
    MarkInvalidating();
    WriteWord(kGfxCmd_SetComputeBufferData);
    WritePointer(buffer);
    // Size and offset travel as 64-bit values ahead of the data, which is copied, so the caller's
    // memory is free for reuse afterwards.
    WriteQuad(size);
    WriteQuad(offset);
    WriteBufferData(data, static_cast<int32_t>(size), false);
}

void GfxDeviceClient::GetComputeBufferData(GfxBuffer* buffer, uint32_t size, uint32_t offset, void* destination)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->GetComputeBufferData(buffer, size, offset, destination);
        return;
    }
    WriteWord(kGfxCmd_GetComputeBufferData);
    WritePointer(buffer);
    WriteQuad(size);
    WriteQuad(offset);
    WritePointer(destination);
    // The worker writes straight into the caller's memory. Waiting here is what allows the caller
    // to read it as soon as this returns.
    SubmitAndWait();
}

// Read-back records: while commands are written the real record lives on the render thread, and
// the client sees its status through what the worker publishes.
GfxAsyncReadbackData* GfxDeviceClient::CreateAsyncReadbackData()
{
    ThreadedAsyncReadbackData* data = VZ_NEW(ThreadedAsyncReadbackData, kMemGfxThread)();
    if (!m_Serialize)
    {
        data->realData = m_RealDevice != nullptr ? m_RealDevice->CreateAsyncReadbackData() : nullptr;
        return data;
    }
    // The caller gets the record before its real counterpart exists. Later commands that name it
    // follow this one in the stream, so the worker meets them in the right order.
    WriteWord(kGfxCmd_CreateAsyncReadbackData);
    WritePointer(data);
    Submit();
    return data;
}

void GfxDeviceClient::DeleteAsyncReadbackData(GfxAsyncReadbackData* data)
{
    if (data == nullptr)
        return;
    ThreadedAsyncReadbackData* record = static_cast<ThreadedAsyncReadbackData*>(data);
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr && record->realData != nullptr)
            m_RealDevice->DeleteAsyncReadbackData(record->realData);
        VZ_DELETE(record, kMemGfxThread);
        return;
    }
    // The worker frees the record when it gets there.
    WriteWord(kGfxCmd_DeleteAsyncReadbackData);
    WritePointer(record);
    Submit();
}

void GfxDeviceClient::SubmitAsyncReadback(GfxAsyncReadbackData* data, const GfxAsyncReadbackRequest& request,
                                          int32_t requestNumber)
{
    if (data == nullptr)
        return;
    ThreadedAsyncReadbackData* record = static_cast<ThreadedAsyncReadbackData*>(data);
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
        {
            m_RealDevice->SubmitAsyncReadback(record->realData, request, requestNumber);
            if (record->realData != nullptr)
                record->status = record->realData->status;
        }
        return;
    }
    // Written requests are numbered by the record's own count, which lets a late answer to an
    // earlier request be told from the current one. The caller's number is used on the direct path
    // alone.
    ++record->requestCount;
    GfxCommandBlock<kGfxAsyncReadbackRequestSize, 8> copy;
    // The request is copied, so the caller may reuse it at once.
    std::memcpy(copy.bytes, &request, sizeof(copy.bytes));
    WriteWord(kGfxCmd_SubmitAsyncReadback);
    WritePointer(record);
    WriteValue(copy);
    WriteWord(static_cast<uint32_t>(record->requestCount));
    Submit();
    record->status = GfxAsyncReadbackData::kStatusPending;
}

namespace
{
// A published status counts only when it answers the latest request: the worker stores the status
// before the number, so a matching number carries a status at least that recent.
void TakeCompletedStatus(ThreadedAsyncReadbackData& record)
{
    // With 3 requests made and 2 published as completed, the record keeps its pending status. Once
    // 3 is published, the status stored before it is taken over.
    if (record.completedRequest.load(std::memory_order_acquire) == record.requestCount)
        record.status = record.completedStatus.load(std::memory_order_acquire);
}
} // namespace

void GfxDeviceClient::WaitAsyncReadback(GfxAsyncReadbackData* data, bool wait, int32_t requestNumber)
{
    if (data == nullptr)
        return;
    ThreadedAsyncReadbackData* record = static_cast<ThreadedAsyncReadbackData*>(data);
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
        {
            m_RealDevice->WaitAsyncReadback(record->realData, wait, requestNumber);
            if (record->realData != nullptr)
                record->status = record->realData->status;
        }
        return;
    }
    // Looks at what has been published first. A request that has already finished is answered
    // without another command.
    TakeCompletedStatus(*record);
    if (record->status != GfxAsyncReadbackData::kStatusPending)
        return;
    WriteWord(kGfxCmd_WaitAsyncReadback);
    WritePointer(record);
    WriteFlagByte(wait);
    WriteWord(static_cast<uint32_t>(record->requestCount));
    // Without waiting, the command only asks the worker to check. It goes out with the next
    // submit, and the caller sees the outcome in a later call.
    if (!wait)
        return;
    SubmitAndWait();
    // The worker has answered by now, so a finished status can be picked up before returning.
    TakeCompletedStatus(*record);
}

void GfxDeviceClient::SetRandomWriteTargetTexture(int32_t index, TextureID texture)
{
    m_ActiveRandomWriteTarget = true;
    if (m_Serialize)
        RecordCommand<kGfxCmd_SetRandomWriteTargetTexture>(&GfxDevice::SetRandomWriteTargetTexture, index, texture);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetRandomWriteTargetTexture(index, texture);
}

void GfxDeviceClient::SetRandomWriteTargetBuffer(int32_t index, GfxBuffer* buffer)
{
    m_ActiveRandomWriteTarget = true;
    if (m_Serialize)
        RecordCommand<kGfxCmd_SetRandomWriteTargetBuffer>(&GfxDevice::SetRandomWriteTargetBuffer, index, buffer);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetRandomWriteTargetBuffer(index, buffer);
}

bool GfxDeviceClient::HasRandomWriteTargets()
{
    return GetGraphicsCaps().maxRandomWriteTargets > 0 && m_ActiveRandomWriteTarget;
}

// The caller's handle refers to a client record from the start, and the real program is stored in
// that record when it is created. Name and code are copied into the stream.
void GfxDeviceClient::CreateComputeProgram(ComputeProgramHandle& outProgram, const char* name, const uint8_t* code,
                                           uint32_t codeSize)
{
    ComputeProgramHandle* handle = VZ_NEW(ComputeProgramHandle, kMemGfxThread)();
    outProgram.object = handle;
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->CreateComputeProgram(*handle, name, code, codeSize);
        return;
    }
    MarkInvalidating();
    // A null name has length 0 and takes no slot. An empty one has length 1 and takes a slot for
    // its terminator, so the reader can tell the two apart.
    const uint32_t nameLength = name != nullptr ? NameLength(name) : 0;
    UploadHeader<24, 8> header;
    header.Put(PointerBits(handle)).Put(static_cast<uint64_t>(nameLength)).Put(static_cast<uint64_t>(codeSize));
    WriteWord(kGfxCmd_CreateComputeProgram);
    WriteValue(header.block);
    if (nameLength > 0)
        WriteText(name, nameLength);
    WriteBufferData(code, static_cast<int32_t>(codeSize), false);
}

void GfxDeviceClient::DestroyComputeProgram(ComputeProgramHandle& program)
{
    ComputeProgramHandle* handle = static_cast<ComputeProgramHandle*>(program.object);
    if (handle == nullptr)
        return;
    // Cleared first, so the caller's handle names nothing from here on and a second destroy
    // returns early.
    program.object = nullptr;
    if (m_Serialize)
    {
        // The record is not deleted on this path, because dispatches written earlier still name
        // it. It has to last until the worker gets to this command.
        WriteWord(kGfxCmd_DestroyComputeProgram);
        WritePointer(handle);
        Submit();
        return;
    }
    if (m_RealDevice != nullptr)
        m_RealDevice->DestroyComputeProgram(*handle);
    VZ_DELETE(handle, kMemGfxThread);
}

void GfxDeviceClient::ResolveComputeProgramResources(ComputeProgramHandle program, ComputeShaderKernel& kernel,
                                                     ComputeShaderResources& resources)
{
    ComputeProgramHandle* handle = static_cast<ComputeProgramHandle*>(program.object);
    if (handle == nullptr)
        return;
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->ResolveComputeProgramResources(*handle, kernel, resources);
        return;
    }
    UploadHeader<40, 8> header;
    // Three addresses fill 24 of the 40 bytes, and the rest stays 0. The kernel and the resources
    // are the caller's objects, so the call waits until the worker is done with them.
    header.Put(PointerBits(handle)).Put(PointerBits(&kernel)).Put(PointerBits(&resources));
    WriteWord(kGfxCmd_ResolveComputeProgramResources);
    WriteValue(header.block);
    SubmitAndWait();
}

// Constant buffers: callers hold ids; each id is the client's handle record for the buffer.
void GfxDeviceClient::CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, int32_t* outBufferIDs)
{
    if (count <= 0)
        return;
    std::vector<ComputeConstantBufferHandle*> handles(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        handles[i] = VZ_NEW(ComputeConstantBufferHandle, kMemGfxThread)();
        handles[i]->size = sizes[i];
        m_ComputeConstantBuffers.push_back(handles[i]);
        // The id is the position plus 1, so the first buffer gets 1. Slots are not reused after a
        // destroy, which keeps an old id from naming a newer buffer.
        outBufferIDs[i] = static_cast<int32_t>(m_ComputeConstantBuffers.size());
    }
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            CreateRealComputeConstantBuffers(*m_RealDevice, handles.data(), count);
        return;
    }
    WriteWord(kGfxCmd_CreateComputeConstantBuffers);
    WriteWord(static_cast<uint32_t>(count));
    for (ComputeConstantBufferHandle* handle : handles)
        WritePointer(handle);
    Submit();
}

ComputeConstantBufferHandle* GfxDeviceClient::FindComputeConstantBuffer(int32_t id) const
{
    // Ids start at 1, so that a cleared id names no buffer.
    return id >= 1 && static_cast<size_t>(id) <= m_ComputeConstantBuffers.size() ? m_ComputeConstantBuffers[id - 1] : nullptr;
}

// Takes ids that may be unknown, already destroyed or repeated. Such an entry becomes a null
// handle, while the count that is sent stays the same.
void GfxDeviceClient::DestroyComputeConstantBuffers(int32_t count, int32_t* bufferIDs)
{
    if (count <= 0)
        return;
    std::vector<ComputeConstantBufferHandle*> handles(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        handles[i] = FindComputeConstantBuffer(bufferIDs[i]);
        // The slot is emptied and not erased, since erasing it would shift the ids of all buffers
        // after it. An id that occurs twice finds null the second time, so its handle is not
        // destroyed twice.
        if (handles[i] != nullptr)
            m_ComputeConstantBuffers[bufferIDs[i] - 1] = nullptr;
        bufferIDs[i] = 0;
    }
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            DestroyRealComputeConstantBuffers(*m_RealDevice, handles.data(), count);
        else
            for (ComputeConstantBufferHandle* handle : handles)
                VZ_DELETE(handle, kMemGfxThread);
        return;
    }
    WriteWord(kGfxCmd_DestroyComputeConstantBuffers);
    WriteWord(static_cast<uint32_t>(count));
    for (ComputeConstantBufferHandle* handle : handles)
        WritePointer(handle);
    Submit();
}

void GfxDeviceClient::UpdateComputeConstantBuffers(int32_t count, const int32_t* bufferIDs, const uint8_t* data)
{
    if (count <= 0)
        return;
    std::vector<ComputeConstantBufferHandle*> handles(static_cast<size_t>(count));
    uint64_t total = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        handles[i] = FindComputeConstantBuffer(bufferIDs[i]);
        // The data for all buffers lies back to back, each part as long as the size given at
        // creation. Sizes 64 and 32 with an unknown id between them add up to 96, because the
        // unknown one counts as 0.
        total += handles[i] != nullptr ? handles[i]->size : 0;
    }
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            UpdateRealComputeConstantBuffers(*m_RealDevice, handles.data(), count, data);
        return;
    }
    WriteWord(kGfxCmd_UpdateComputeConstantBuffers);
    WriteWord(static_cast<uint32_t>(count));
    WriteWord(0);
    // One entry per buffer: the handle's address, the id, a 0 and the size. An unknown id keeps
    // its entry with a null handle and size 0, so the number of entries matches the count sent
    // before.
    for (int32_t i = 0; i < count; ++i)
    {
        WritePointer(handles[i]);
        WriteWord(static_cast<uint32_t>(bufferIDs[i]));
        WriteWord(0);
        WriteWord(handles[i] != nullptr ? handles[i]->size : 0);
    }
    // The total precedes the data so that the reader can take it as one block and then divide it
    // by the sizes in the entries.
    WriteQuad(total);
    WriteBufferData(data, static_cast<int32_t>(total), false);
}

void GfxDeviceClient::UpdateComputeResources(const ComputeShaderResources& resources)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateComputeResources(resources);
        return;
    }
    // The tables are the caller's and change with the next dispatch: they travel as copies.
    ComputeResourcesArgs args;
    CopyComputeResources(resources, args);
    WriteWord(kGfxCmd_UpdateComputeResources);
    GfxCommandWriter writer(*m_CurrentStream);
    VisitUpdateComputeResources(writer, args);
}

void GfxDeviceClient::PrepareComputeDispatch(ComputeProgramHandle program)
{
    ComputeProgramHandle* handle = static_cast<ComputeProgramHandle*>(program.object);
    if (handle == nullptr)
        return;
    if (m_Serialize)
    {
        // Not submitted here; the dispatch that normally follows publishes both together.
        WriteWord(kGfxCmd_PrepareComputeDispatch);
        WritePointer(handle);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->PrepareComputeDispatch(*handle);
}

void GfxDeviceClient::DispatchComputeProgram(ComputeProgramHandle program, int32_t threadGroupsX, int32_t threadGroupsY,
                                             int32_t threadGroupsZ)
{
    ComputeProgramHandle* handle = static_cast<ComputeProgramHandle*>(program.object);
    if (handle == nullptr)
        return;
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->DispatchComputeProgram(*handle, threadGroupsX, threadGroupsY, threadGroupsZ);
        return;
    }
    // The handle's address and three words. The submit also publishes the resource updates and the
    // preparation written before without one.
    WriteWord(kGfxCmd_DispatchComputeProgram);
    WritePointer(handle);
    WriteWord(static_cast<uint32_t>(threadGroupsX));
    WriteWord(static_cast<uint32_t>(threadGroupsY));
    WriteWord(static_cast<uint32_t>(threadGroupsZ));
    Submit();
}

void GfxDeviceClient::DispatchComputeProgramIndirect(ComputeProgramHandle program, GfxBuffer* argumentsBuffer,
                                                     uint32_t argumentsOffset)
{
    ComputeProgramHandle* handle = static_cast<ComputeProgramHandle*>(program.object);
    if (handle == nullptr)
        return;
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->DispatchComputeProgramIndirect(*handle, argumentsBuffer, argumentsOffset);
        return;
    }
    WriteWord(kGfxCmd_DispatchComputeProgramIndirect);
    WritePointer(handle);
    WritePointer(argumentsBuffer);
    // The offset is where the group counts start inside the arguments buffer, so the worker needs
    // no counts from this side.
    WriteWord(argumentsOffset);
    Submit();
}

// ---------------------------------------------------------------------------------------------
// Display-list recording.

bool GfxDeviceClient::BeginRecording()
{
    // One level only: there is a single recording context, and a second begin is refused without
    // changing anything.
    if (m_RecordingDepth >= 1)
        return false;
    ++m_RecordingDepth;
    DisplayListRecordingContext& previous = *m_CurrentContext;
    m_CurrentContext = &m_Contexts[m_RecordingDepth];
    // The recording starts with the stages that are active now, so IsShaderActive gives the same
    // answer just before and just after this call.
    std::memcpy(m_CurrentContext->stageActive, previous.stageActive, sizeof(previous.stageActive));
    m_CurrentContext->shadersChanged = false;
    m_CurrentContext->stencilRefBits = 0;
    m_CurrentStream = m_CurrentContext->stream;
    // Forces writing even for a client without a thread or one that owns the device. EndRecording
    // works out the normal value again.
    m_Serialize = true;
    UpdateFrameState();
    return true;
}

// Closes the recording, builds a list from it and runs that list once. It returns false if no
// recording was open or if the recorded commands cannot be replayed; in the second case the work
// has still been done.
bool GfxDeviceClient::EndRecording(ThreadedDisplayList** outList, const ShaderPropertySheet* properties)
{
    // Cleared before anything can fail, so the caller has null whenever the answer is false.
    if (outList != nullptr)
        *outList = nullptr;
    if (m_RecordingDepth <= 0)
        return false;
    // Ends the command sequence, so that a replay knows where to stop.
    WriteWord(kGfxCmd_EndOfRecording);
    DisplayListRecordingContext& context = *m_CurrentContext;
    // Read now because the context is reset below, while the decision about keeping the list comes
    // after the reset.
    const bool invalid = context.invalidatesList;
    ThreadedDisplayList* list = VZ_NEW(ThreadedDisplayList, kMemGfxDevice)(
        kMemGfxDevice, *this, context.stream->GetBuffer(), static_cast<size_t>(context.stream->GetCurrentSize()),
        context);

    // The list was built from these bytes above and must hold its own copy by now, because the
    // stream starts again from empty for the next recording.
    context.stream->ResetGrowable();
    context.patches.Clear();
    context.invalidatesList = false;
    context.shadersChanged = false;
    std::memset(context.stageActive, 0, sizeof(context.stageActive));
    context.stencilRefBits = 0;

    // The live context has to be back before the list is called. Otherwise the call would be
    // written into the stream that has just been emptied.
    --m_RecordingDepth;
    // Outside a recording, calls are written if there is a thread and this client does not own the
    // device. A client that recorded while holding ownership goes back to direct calls.
    m_Serialize = m_RecordingDepth != 0 || (m_Threaded && m_ThreadOwnershipCount <= 0);
    UpdateFrameState();
    m_CurrentContext = &m_Contexts[m_RecordingDepth];
    m_CurrentStream = m_CurrentContext->stream;

    // The recorded work happens now too, whether or not the list can be kept.
    list->Call(properties);
    if (invalid)
    {
        // Only the reference from the creation is dropped. The call above took one of its own
        // where it was written to the stream, so the list lasts until the worker has run it.
        list->Release();
        return false;
    }
    // The creation reference passes to the caller, who has to release it. If the caller did not
    // ask for the list, it is dropped here.
    if (outList != nullptr)
        *outList = list;
    else
        list->Release();
    return true;
}

void GfxDeviceClient::WriteDisplayListCall(ThreadedDisplayList& list, const ShaderPropertySheet* properties)
{
    // A reference for the command, since the caller may release the list before the worker has
    // reached it.
    list.AddRef();
    HoldCommandReference(&list);
    WriteWord(kGfxCmd_CallDisplayList);
    WritePointer(&list);
    // The recorded bytes are shared by all calls of the list. Values that have changed since the
    // recording travel with the call instead, taken from the given sheet and the client's current
    // built-in values.
    WriteDisplayListPatches(*m_CurrentStream, list.GetPatches(), properties, GetBuiltinValues());
    Submit();
}

// Overwrites the stage flags of the current context, so that IsShaderActive agrees with the state
// that a list leaves behind.
void GfxDeviceClient::RestoreStageState(const bool* stageActive)
{
    std::memcpy(m_CurrentContext->stageActive, stageActive, sizeof(m_CurrentContext->stageActive));
}

// On the live stream the reference goes with the command, and the reader drops it. A recorded
// command is not read from its stream by the worker, so the context notes the object and the
// reference is released from there.
void GfxDeviceClient::HoldCommandReference(ThreadSharedObject* object)
{
    if (m_RecordingDepth > 0)
        m_CurrentContext->heldReferences.push_back(object);
}

// ---------------------------------------------------------------------------------------------
// Creation.

GfxDevice* CreateThreadedClientGfxDevice(GfxDeviceRenderer renderer, uint32_t flags)
{
    const int32_t mode = GetCurrentGfxThreadingMode();
    const bool threaded = mode == kGfxThreadingModeThreaded || mode == kGfxThreadingModeClient3 ||
                          mode == kGfxThreadingModeClient4;
    PrintfConsole("GfxDevice: creating device client; threaded=%i\n", threaded ? 1 : 0);
    // The live stream gets 0x800000 bytes, which is 8 MiB. The null worker makes the constructor
    // create one.
    GfxDeviceClient* client =
        VZ_NEW_ALIGNED(GfxDeviceClient, kClientLabel, 32)(kClientLabel, flags, 0x800000, nullptr);
    GfxDevice* real = CreateRealGfxDevice(renderer);
    if (real == nullptr)
    {
        // No thread has been started and no device attached at this point, so the destructor sends
        // no quit command and does not wait.
        VZ_DELETE(client, kClientLabel);
        return nullptr;
    }
    // Attached before the thread starts, so the worker finds its device when it reads the first
    // command.
    client->AttachRealDevice(real);
    SetRealGfxDevice(real);
    if (threaded)
        client->GetWorker()->Startup();
    // The notification calls the real device from this thread, so the worker must not be using it
    // meanwhile. Without a thread both ownership calls return at once.
    client->AcquireThreadOwnership();
    if (GfxThreadableDevice* threadable = dynamic_cast<GfxThreadableDevice*>(real))
        threadable->NotifyRenderThread(false);
    client->ReleaseThreadOwnership();
    return client;
}

void RegisterThreadedClientGfxDevice()
{
    RegisterClientGfxDeviceFactory(&CreateThreadedClientGfxDevice);
}

// Derives the frame state from m_Serialize and m_RecordingDepth, so it has to be called after
// either changes. While recording, only the recording bit is set; while this thread owns the
// device outside a recording, only the direct bit; for a threaded client in normal use, neither.
void GfxDeviceClient::UpdateFrameState()
{
    m_ClientFrameState = (m_Serialize ? 0u : uint32_t(kClientFrameDirect)) |
                         (m_RecordingDepth > 0 ? uint32_t(kClientFrameRecording) : 0u);
}
