/*
 * Runs on the render thread the commands the client wrote: each one is an id word, looked up in a
 * table of handlers, whose handler reads its fields in the order they were written and calls the
 * real device. A command carries no overall length, so a handler has to consume what the writer
 * wrote or the next id is misread. The same single-command step drives the live stream, display
 * lists and nested streams, until a handler answers true. Pointers into a stream hold until its
 * read position is published, because the writer may then reuse the bytes. Answers go back through
 * pointers inside the commands, followed by a signal to the waiting caller, or through atomic
 * counters and a locked copy of the statistics.
 */
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include <chrono>
#include <cstring>
#include <new>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceRenderPasses.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/GfxDevice/ShaderSheetTransport.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceState.h"
#include "Runtime/GfxDevice/Threaded/ClientRenderSurface.h"
#include "Runtime/GfxDevice/Threaded/ComputeConstantBufferHandle.h"
#include "Runtime/GfxDevice/Threaded/DisplayListPatches.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandArguments.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandLayouts.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxMirrorTranslation.h"
#include "Runtime/GfxDevice/Threaded/GpuProgramCreateRequest.h"
#include "Runtime/GfxDevice/Threaded/ThreadedAsyncReadbackData.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/ComputeShaderTypes.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
// Each thread has its own copy: the constructor sets that of the constructing thread, ThreadMain
// that of the render thread.
thread_local GfxDeviceWorker* tCurrentWorker = nullptr;

// Tick total and the start of the current wait, per side.
struct WaitTime
{
    // Atomic because one thread can add to it while another reads or resets it.
    std::atomic<int64_t> total{0};
    // Not atomic: it is touched in AccumulateWait alone, by the side whose wait is being timed.
    int64_t start = 0;
};
// File-wide, so shared by all workers of the process. The writer's total is taken and zeroed by
// TakeWriterWaitSeconds; the reader's is zeroed by BeginFrameStats and subtracted from the render
// time by EndFrameStats.
WaitTime s_WriterWait;
WaitTime s_ReaderWait;

// The steady clock does not go backwards when the system time is changed, so the difference of two
// readings cannot be negative.
int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Called with true when a wait begins and with false when it ends. A wait that begins at 1,000 ns
// and ends at 4,500 ns adds 3,500 to the total.
void AccumulateWait(WaitTime& wait, bool waiting)
{
    const int64_t now = NowNanoseconds();
    if (!waiting)
        wait.total.fetch_add(now - wait.start, std::memory_order_relaxed);
    // Moved on both calls, so a second end without a new begin adds just the time since the first
    // end and counts nothing twice.
    wait.start = now;
}

// kPublishInterval counts commands, not bytes: RunCommands hands the consumed part of the stream
// back to the writer after each 64 of them.
enum { kPublishInterval = 64, kStackRangeRecords = 124 };

// Copies the value out, so it stays good after the read position is published. When the stream has
// nothing more to give, the answer is a value-initialised T, which is 0 for numbers.
template <typename T> T ReadValue(ThreadedStreamBuffer& stream)
{
    T value{};
    if (const T* source = stream.ReadValuePointer<T>())
        std::memcpy(static_cast<void*>(&value), source, sizeof(T));
    return value;
}

// Pointers travel as 64-bit words whatever the pointer size of the platform, which matches the
// client's WritePointer.
template <typename T> T* ReadPointer(ThreadedStreamBuffer& stream)
{
    return reinterpret_cast<T*>(static_cast<uintptr_t>(stream.ReadValueType<uint64_t>()));
}

// A flag takes one byte on the wire, not a word. Any non-zero byte is true, and a missing one
// counts as false.
bool ReadFlagByte(ThreadedStreamBuffer& stream)
{
    const uint8_t* slot = static_cast<const uint8_t*>(stream.GetReadDataPointer(1));
    return slot != nullptr && slot[0] != 0;
}

// Returns a pointer into the stream, not a copy. N and A have to be the size and alignment the
// writer used, since they decide where the next read starts. Null when the stream has no block to
// give.
template <size_t N, size_t A> const uint8_t* ReadBlock(ThreadedStreamBuffer& stream)
{
    const GfxCommandBlock<N, A>* block = stream.ReadValuePointer<GfxCommandBlock<N, A>>();
    return block != nullptr ? block->bytes : nullptr;
}

// Goes through memcpy, so a field need not lie at an address aligned for T. The caller keeps
// offset + sizeof(T) within the block it read.
template <typename T> T BlockField(const uint8_t* block, size_t offset)
{
    T value;
    std::memcpy(static_cast<void*>(&value), block + offset, sizeof(T));
    return value;
}

// Reads a zero-terminated text of `length` bytes (terminator included) written in place.
const char* ReadText(ThreadedStreamBuffer& stream, uint32_t length)
{
    // Length 0 means that no text was sent and gives null. An empty text is different: it has
    // length 1, its terminator.
    if (length == 0)
        return nullptr;
    const char* text = static_cast<const char*>(stream.GetReadDataPointer(static_cast<int32_t>(length)));
    return text;
}
} // namespace

// Each command's handler; answers true for stop. The primary form is the generated plain forward of
// a regular command; the others are the hand-written ones below.
template <uint32_t Id> struct GfxDeviceMemberOf;
// Finds the GfxDevice member named like each row of the command list. The call with 0 prefers the
// int overload; if GfxDevice has no such member, or has several overloads of it, that overload
// drops out and the variadic one gives nullptr. This lets the list hold commands that have no
// operation of the same name.
#define GFX_COMMAND(id, name, layout, flags, handling)                                                                 \
    template <typename D> constexpr auto GfxDeviceMemberProbe##id(int)->decltype(&D::name)                             \
    {                                                                                                                  \
        return &D::name;                                                                                               \
    }                                                                                                                  \
    template <typename D> constexpr std::nullptr_t GfxDeviceMemberProbe##id(...)                                       \
    {                                                                                                                  \
        return nullptr;                                                                                                \
    }                                                                                                                  \
    template <> struct GfxDeviceMemberOf<id>                                                                           \
    {                                                                                                                  \
        static constexpr auto kMember = GfxDeviceMemberProbe##id<GfxDevice>(0);                                        \
    };
#include "Runtime/GfxDevice/Threaded/GfxCommandList.inc"
#undef GFX_COMMAND

template <uint32_t Id> struct GfxWorkerHandler
{
    static bool Run(GfxDeviceWorker& worker, ThreadedStreamBuffer& stream)
    {
        constexpr auto member = GfxDeviceMemberOf<Id>::kMember;
        // Depends on Id, so it fires when the primary form is instantiated for a row, which
        // happens when the handler table takes its address. The type compared is const because a
        // constexpr variable is const.
        static_assert(!std::is_same<decltype(member), const std::nullptr_t>::value,
                      "a command without an operation of its name needs a hand-written handler");
        // The argument types are taken from the member's signature, so changing an operation's
        // parameters in GfxDevice changes what is read here; the client's writing side has to
        // change with it.
        ReadGfxMirroredCommandAndCall<Id>(stream, *worker.m_RealDevice, member);
        // Rows with the block flag have a caller waiting for them. The signal comes after the
        // device call, so whatever the call writes for that caller is there when it wakes.
        if ((GfxCommandRow<Id>::kFlags & kGfxCommandFlagBlock) != 0)
            worker.SignalCall();
        return false;
    }
};

// Opens an explicit specialisation of Run. Each one has to appear before the handler table further
// down, because the table's use of Run would otherwise instantiate the primary form first.
#define GFX_WORKER_HANDLER(id) template <> bool GfxWorkerHandler<id>::Run(GfxDeviceWorker& worker, ThreadedStreamBuffer& stream)
#define GFX_WORKER_UNUSED (void)worker, (void)stream

// State objects: the record starts with the descriptor and holds the real state.
namespace
{
// The shared body of the four state commands. It stores the real state in the client's record,
// where later commands find it; as commands run in order, the client can refer to the record
// without waiting for this one. No signal is sent, so realState is not yet set when the client's
// call returns.
template <typename Client, typename Descriptor, typename Real>
bool CreateStateObject(GfxDevice& device, ThreadedStreamBuffer& stream, Real (GfxDevice::*create)(const Descriptor&))
{
    Client* state = ReadPointer<Client>(stream);
    // The record's descriptor bytes are viewed as the real Descriptor, so both have to keep the
    // same layout.
    if (state != nullptr)
        state->realState = (device.*create)(*reinterpret_cast<const Descriptor*>(state->descriptor));
    return false;
}
} // namespace

GFX_WORKER_HANDLER(kGfxCmd_CreateBlendState)
{
    return CreateStateObject<ClientBlendState>(*worker.m_RealDevice, stream, &GfxDevice::CreateBlendState);
}
GFX_WORKER_HANDLER(kGfxCmd_CreateDepthState)
{
    return CreateStateObject<ClientDepthState>(*worker.m_RealDevice, stream, &GfxDevice::CreateDepthState);
}
GFX_WORKER_HANDLER(kGfxCmd_CreateStencilState)
{
    return CreateStateObject<ClientStencilState>(*worker.m_RealDevice, stream, &GfxDevice::CreateStencilState);
}
GFX_WORKER_HANDLER(kGfxCmd_CreateRasterState)
{
    return CreateStateObject<ClientRasterState>(*worker.m_RealDevice, stream, &GfxDevice::CreateRasterState);
}

GFX_WORKER_HANDLER(kGfxCmd_SetStereoViewport)
{
    // The fields are read in separate statements, in wire order. Reading them inside the argument
    // list would leave their order to the compiler, since C++ does not fix the order in which
    // arguments are evaluated.
    const int32_t eye = ReadValue<int32_t>(stream);
    const GfxRectInt rect = ReadValue<GfxRectInt>(stream);
    worker.m_RealDevice->SetStereoViewport(eye, rect, false);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_SetTextures)
{
    const uint8_t* header = ReadBlock<8, 4>(stream);
    if (header == nullptr)
        return false;
    const ShaderType stage = BlockField<ShaderType>(header, 0);
    const int32_t count = BlockField<int32_t>(header, 4);
    // Each binding takes 16 bytes, so 3 bindings consume 48. A zero or negative count consumes
    // none, and the device still gets the call with that count.
    const int32_t bytes = count > 0 ? count * 16 : 0;
    const void* bindings = stream.GetReadDataPointer(bytes);
    worker.m_RealDevice->SetTextures(stage, count, static_cast<const GfxTextureBinding*>(bindings));
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_SetConstantBufferBindings)
{
    const uint8_t* header = ReadBlock<8, 4>(stream);
    if (header == nullptr)
        return false;
    const uint32_t key = BlockField<uint32_t>(header, 0);
    const int32_t count = BlockField<int32_t>(header, 4);
    // Bindings here take 8 bytes each: 5 of them consume 40. The device reads them straight from
    // the stream during the call.
    const void* bindings = stream.GetReadDataPointer(count > 0 ? count * 8 : 0);
    worker.m_RealDevice->SetConstantBufferBindings(key, count, static_cast<const GfxConstantBufferBinding*>(bindings));
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_SetShaderPropertiesCopied)
{
    // The bytes are always consumed so that the next command parses, even when no transport is
    // registered to view them.
    const uint64_t size = ReadValue<uint64_t>(stream);
    // The stream takes a signed 32-bit size, so a larger value is refused before the cast could
    // make it negative.
    if (size > static_cast<uint64_t>(INT32_MAX - 3))
        return false;
    const void* blob = stream.GetReadDataPointer(static_cast<int32_t>(size));
    ShaderSheetTransport* transport = GetShaderSheetTransport();
    if (blob == nullptr || transport == nullptr)
        return false;
    GfxDevice* device = worker.m_RealDevice;
    // The lambda captures nothing and gets the device through the context pointer. The sheet it is
    // given is a view of the stream's bytes, so the device has to take what it needs before the
    // call returns.
    transport->UseFlattened(blob, static_cast<size_t>(size),
                            [](const ShaderPropertySheet& sheet, void* context) {
                                static_cast<GfxDevice*>(context)->SetShaderPropertiesCopied(sheet);
                            },
                            device);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_SetShaderPropertiesShared)
{
    const ShaderPropertySheet* sheet = ReadPointer<const ShaderPropertySheet>(stream);
    if (sheet == nullptr)
        return false;
    // The device uses the sheet before the reference that travelled with the command is dropped.
    // The release may free the sheet, so nothing may touch it afterwards.
    worker.m_RealDevice->SetShaderPropertiesShared(*sheet);
    // The client sends a block only when the transport can share it, so it is there to drop it.
    if (ShaderSheetTransport* transport = GetShaderSheetTransport())
        if (ThreadSharedObject* shared = transport->GetSharedObject(*sheet))
            shared->Release();
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_SetShadersMainThread)
{
    // The block is two arrays of 8-byte pointers, programs from byte 0 and parameters from byte
    // 48. After it comes, for each stage that has a program, a size word and that many bytes.
    const uint8_t* block = ReadBlock<96, 8>(stream);
    if (block == nullptr)
        return false;
    GpuProgram* programs[kShaderTypeCount];
    const GpuProgramParameters* parameters[kShaderTypeCount];
    const uint8_t* data[kShaderTypeCount] = {};
    for (int i = 0; i < kShaderTypeCount; ++i)
    {
        // For stage 2 the program is at byte 16 and its parameters at byte 64.
        programs[i] = BlockField<GpuProgram*>(block, i * 8);
        parameters[i] = BlockField<const GpuProgramParameters*>(block, 48 + i * 8);
    }
    for (int i = 0; i < kShaderTypeCount; ++i)
    {
        // A stage without a program has neither a size word nor data in the stream, so reading on
        // would eat the next stage's bytes. Its data entry stays null.
        if (programs[i] == nullptr)
            continue;
        const uint32_t size = ReadValue<uint32_t>(stream);
        // The handler publishes nothing between the stages, because the device call below needs
        // the data blocks of all of them at once.
        data[i] = static_cast<const uint8_t*>(stream.GetReadDataPointer(static_cast<int32_t>(size)));
    }
    // A threadable device takes the packed stage data. Any other gets the programs and parameters
    // without it, but the data had to be read above in both cases to reach the next command.
    if (GfxThreadableDevice* threadable = dynamic_cast<GfxThreadableDevice*>(worker.m_RealDevice))
        threadable->SetShadersThreadable(programs, parameters, data);
    else
        worker.m_RealDevice->SetShadersMainThread(programs, parameters, nullptr);
    // The built-in values went into the stage blocks.
    worker.m_RealDevice->GetBuiltinValuesForUpdate().dirty = false;
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_UpdateConstantBuffer)
{
    const uint8_t* block = ReadBlock<16, 8>(stream);
    if (block == nullptr)
        return false;
    // Id and size travel as 64-bit fields and are narrowed here. They are copied to locals first,
    // because ReadBufferData gives the block's bytes back to the writer.
    const int32_t id = static_cast<int32_t>(BlockField<uint64_t>(block, 0));
    const uint32_t size = static_cast<uint32_t>(BlockField<uint64_t>(block, 8));
    const void* data = worker.ReadBufferData(stream, static_cast<int32_t>(size), false);
    worker.m_RealDevice->UpdateConstantBuffer(id, data, size);
    // Comes after the device call: it publishes the read position and frees the scratch memory,
    // and either would take the data away from under the device.
    worker.ReadBufferDataComplete(stream);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_SetInstanceConstantBuffers)
{
    const uint64_t count = ReadValue<uint64_t>(stream);
    // Checked before the count is used to size the vectors below.
    if (count > 4096)
        return false;
    // The wire order is the count, all ids, then an id and size pair for each buffer, then the
    // instance count. With a count of 2 that is two id words, four pair words and one 32-bit
    // number.
    std::vector<int32_t> ids(static_cast<size_t>(count));
    std::vector<GfxConstantBufferSize> sizes(static_cast<size_t>(count));
    for (uint64_t i = 0; i < count; ++i)
        ids[i] = static_cast<int32_t>(ReadValue<uint64_t>(stream));
    for (uint64_t i = 0; i < count; ++i)
    {
        sizes[i].bufferID = static_cast<int32_t>(ReadValue<uint64_t>(stream));
        sizes[i].size = static_cast<int32_t>(ReadValue<uint64_t>(stream));
    }
    const int32_t instances = ReadValue<int32_t>(stream);
    worker.m_RealDevice->SetInstanceConstantBuffers(ids.data(), sizes.data(), static_cast<int32_t>(count), instances);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_UploadInstanceBufferData)
{
    const uint8_t* block = ReadBlock<24, 8>(stream);
    if (block == nullptr)
        return false;
    // The fence takes the first 16 bytes of the block and the count follows at byte 16. Then come
    // three separate arrays: all data pointers, all ids, all sizes.
    JobFence fence = BlockField<JobFence>(block, 0);
    const uint64_t count = BlockField<uint64_t>(block, 16);
    if (count > 4096)
        return false;
    std::vector<void*> blocks(static_cast<size_t>(count));
    std::vector<int32_t> ids(static_cast<size_t>(count));
    std::vector<uint32_t> sizes(static_cast<size_t>(count));
    for (uint64_t i = 0; i < count; ++i)
        blocks[i] = ReadPointer<void>(stream);
    for (uint64_t i = 0; i < count; ++i)
        ids[i] = static_cast<int32_t>(ReadValue<uint64_t>(stream));
    for (uint64_t i = 0; i < count; ++i)
        sizes[i] = static_cast<uint32_t>(ReadValue<uint64_t>(stream));
    worker.m_RealDevice->UploadInstanceBufferData(fence, blocks.data(), ids.data(), sizes.data(), static_cast<int32_t>(count));
    // The sender allocated the blocks with kMemTempJobAlloc and gave them away with the command.
    // They are freed as soon as the device returns, so the device has to be done with them by
    // then, including any job behind the fence that still fills them.
    for (void* data : blocks)
        FreeWithLabel(data, kMemTempJobAlloc);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_SetStereoConstantBuffers)
{
    // The names travel as words on the wire; this engine's stereo buffers are linked by the
    // client before recording, so the worker has nothing to name here.
    ReadBlock<24, 8>(stream);
    GFX_WORKER_UNUSED;
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_EndGeometryJobFrame)
{
    (void)stream;
    worker.m_RealDevice->EndGeometryJobFrame();
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_ReserveTransientGeometry)
{
    const uint8_t* block = ReadBlock<24, 8>(stream);
    // The two sizes sit at bytes 8 and 16 as 64-bit values and are narrowed to the 32 bits the
    // device takes.
    if (block != nullptr)
        worker.m_RealDevice->ReserveTransientGeometry(BlockField<int32_t>(block, 0),
                                                      static_cast<uint32_t>(BlockField<uint64_t>(block, 8)),
                                                      static_cast<uint32_t>(BlockField<uint64_t>(block, 16)));
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_DrawGeometryJobBuffers)
{
    const uint8_t* block = ReadBlock<104, 8>(stream);
    if (block == nullptr)
        return false;
    // The 104-byte block holds the fence in bytes 0 to 39, the draw from byte 40 and the range
    // count at byte 88. The ranges follow it at 32 bytes each.
    GeometryJobFence fence = BlockField<GeometryJobFence>(block, 0);
    GeometryJobDraw draw = BlockField<GeometryJobDraw>(block, 40);
    const uint64_t rangeCount = BlockField<uint64_t>(block, 88);
    // Bounds the read below: 0x10000 ranges of 32 bytes are 2,097,152 bytes, which fits the signed
    // 32-bit size.
    if (rangeCount > 0x10000)
        return false;
    // Replaces the pointer that came with the copied draw by one into the stream, so the sender's
    // own range array is not followed and need not outlive the command.
    draw.ranges = static_cast<const DrawBuffersRange*>(stream.GetReadDataPointer(static_cast<int32_t>(rangeCount * 32)));
    draw.rangeCount = static_cast<int32_t>(rangeCount);
    worker.m_RealDevice->DrawGeometryJobBuffers(fence, draw);
    return false;
}

namespace
{
// The requests of one 10048 command, kept until the last of its jobs has run: the jobs read and fill
// their request while the render thread goes on.
struct GeometryJobBatch
{
    // The caller's job function; the device is given RunBatchedGeometryJob, which calls this one.
    GeometryJobFunction function;
    // One for each request that gets a job and one for the schedule itself.
    std::atomic<int32_t> references;
    // Points into the same allocation as the batch, so it is not freed on its own.
    GeometryJobRequest* requests;
};

void ReleaseGeometryJobBatch(GeometryJobBatch* batch)
{
    // fetch_sub gives the value before the subtraction, so 1 means that this was the last
    // reference. The acquire and release order makes the writes of the other jobs complete before
    // the memory is freed.
    if (batch->references.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    batch->~GeometryJobBatch();
    FreeWithLabel(batch, kMemTempJobAlloc);
}

// The back pointer lies two pointer sizes before the first request. This works for the start of
// the request array alone, so a job has to be given that start and an index, not the address of
// its own element.
GeometryJobBatch* BatchOfRequests(GeometryJobRequest* requests)
{
    return *reinterpret_cast<GeometryJobBatch**>(reinterpret_cast<uint8_t*>(requests) - sizeof(void*) * 2);
}

// Stands in for the caller's function so that a reference can be dropped after it. It has to run
// once for each counted request: a missing run would keep the batch alive for good, an extra one
// would free it too early. The batch may be gone after the release.
void RunBatchedGeometryJob(GeometryJobRequest* requests, uint32_t index)
{
    GeometryJobBatch* batch = BatchOfRequests(requests);
    batch->function(requests, index);
    ReleaseGeometryJobBatch(batch);
}
} // namespace

GFX_WORKER_HANDLER(kGfxCmd_ScheduleDynamicVBOGeometryJobs)
{
    const uint8_t* block = ReadBlock<16, 8>(stream);
    if (block == nullptr)
        return false;
    const GeometryJobFunction function = BlockField<GeometryJobFunction>(block, 0);
    const int32_t count = BlockField<int32_t>(block, 8);
    if (count <= 0 || count > 0x10000)
        return false;
    // One block: the batch, a back pointer to it right before the requests, the requests.
    const size_t head = (sizeof(GeometryJobBatch) + sizeof(void*) * 2 + 15) & ~size_t(15);
    // With 8-byte pointers the batch takes 24 bytes, so head is (24 + 16 + 15) rounded down to a
    // multiple of 16, which is 48. The back pointer is at byte 32 and the first request at byte
    // 48. The rounding and the 16-byte allocation keep the requests 16-byte aligned.
    uint8_t* memory = static_cast<uint8_t*>(
        VZ_MALLOC_ALIGNED(kMemTempJobAlloc, head + sizeof(GeometryJobRequest) * size_t(count), 16));
    GeometryJobBatch* batch = new (memory) GeometryJobBatch();
    batch->function = function;
    batch->requests = reinterpret_cast<GeometryJobRequest*>(memory + head);
    *reinterpret_cast<GeometryJobBatch**>(memory + head - sizeof(void*) * 2) = batch;
    GfxCommandReader reader(stream);
    int32_t scheduled = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // Each record is read out of the stream into a request of its own, so the stream can be
        // reused while jobs still work on the requests.
        GeometryJobRequest* request = new (&batch->requests[i]) GeometryJobRequest();
        VisitGeometryJobRecord(reader, *request);
        // A request with a negative entry gets no job and so no reference. The device has to start
        // a job for just the requests counted here.
        if (request->entry >= 0)
            ++scheduled;
    }
    // The schedule itself holds one reference, so that no job frees the requests while it reads them.
    batch->references.store(scheduled + 1, std::memory_order_relaxed);
    // With 3 counted requests the count is 4 at this point. When the records could not be read or
    // there is no function, no job will ever run, so the count is set back to 1 and the release
    // below frees the batch at once.
    if (reader.ok() && function != nullptr)
        worker.m_RealDevice->ScheduleDynamicVBOGeometryJobs(&RunBatchedGeometryJob, batch->requests, count);
    else
        batch->references.store(1, std::memory_order_relaxed);
    // Drops the schedule's own reference. If the jobs have all finished already, this is the call
    // that frees the batch; otherwise the last job does it.
    ReleaseGeometryJobBatch(batch);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_ScheduleGeometryJobs)
{
    ScheduleGeometryJobsArgs args;
    GfxCommandReader reader(stream);
    // The fence is the waiting caller's own variable, written by the device through the pointer. A
    // record that cannot be read, or has no fence, schedules nothing.
    if (VisitScheduleGeometryJobs(reader, args) && args.fence != nullptr)
        worker.m_RealDevice->ScheduleGeometryJobs(*args.fence, args.jobFunction, args.combineFunction,
                                                  args.fenceCallback, args.requests, args.count, args.targets[0],
                                                  args.targets[1]);
    // Published before the signal, so that the caller finds the room free when it wakes. The
    // signal is sent whether or not the jobs were scheduled, because the caller would otherwise
    // wait for ever.
    GfxDeviceWorker::PublishReadPosition(stream);
    worker.SignalCall();
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_BeginDynamicBatching)
{
    const uint8_t* block = ReadBlock<48, 8>(stream);
    if (block != nullptr)
        worker.m_RealDevice->BeginDynamicBatching(BlockField<uint32_t>(block, 0), BlockField<uint32_t>(block, 4),
                                                  BlockField<uint32_t>(block, 8),
                                                  static_cast<uint32_t>(BlockField<uint64_t>(block, 16)),
                                                  BlockField<GfxPrimitiveType>(block, 40));
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_DynamicBatchMesh)
{
    DynamicBatchMeshArgs args;
    GfxCommandReader reader(stream);
    if (!VisitDynamicBatchMesh(reader, args))
        return false;
    DynamicBatchMeshData mesh;
    Matrix4x4f transform;
    ViewDynamicBatchMesh(args, mesh, transform);
    // The mesh lies in the stream: the device is done with it before the position is published.
    worker.m_RealDevice->DynamicBatchMesh(mesh, transform, args.firstVertex, args.vertexCount, 0, args.indexCount);
    GfxDeviceWorker::PublishReadPosition(stream);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_EndDynamicBatching)
{
    // The command carries one word that the call does not need; it is read to reach the next
    // command.
    ReadValue<uint32_t>(stream);
    worker.m_RealDevice->EndDynamicBatching();
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_SkinOnGPU)
{
    GPUSkinningInfo skinning;
    GfxCommandReader reader(stream);
    if (VisitSkinOnGPU(reader, skinning))
        worker.m_RealDevice->SkinOnGPU(skinning);
    return false;
}

// Render surfaces: the worker makes the real surface of a client record.
GFX_WORKER_HANDLER(kGfxCmd_AllocRenderSurface)
{
    // The client made the record and can use it in further commands right away: they run after
    // this one and find realSurface set.
    ClientRenderSurface* surface = ReadPointer<ClientRenderSurface>(stream);
    const bool color = ReadFlagByte(stream);
    if (surface != nullptr)
        surface->realSurface = worker.m_RealDevice->AllocRenderSurface(color);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_DeallocRenderSurface)
{
    ClientRenderSurface* surface = ReadPointer<ClientRenderSurface>(stream);
    if (surface != nullptr)
    {
        // The real surface goes first, while the record still holds its pointer. The record is
        // freed here and not by the client, because earlier commands in the stream may still refer
        // to it.
        if (surface->realSurface != nullptr)
            worker.m_RealDevice->DeallocRenderSurface(surface->realSurface);
        FreeWithLabel(surface, kMemGfxThread);
    }
    return false;
}

namespace
{
// Shared by the colour and depth commands, whose blocks are alike: a 32-bit format at byte 0 and
// the record at byte 8. Color decides whether that format is read as a GraphicsFormat or as a
// plain number.
template <bool Color> bool CreateRenderSurfacePlatform(GfxDeviceWorker& worker, GfxDevice& device, ThreadedStreamBuffer& stream)
{
    (void)worker;
    const uint8_t* block = ReadBlock<16, 8>(stream);
    if (block == nullptr)
        return false;
    const uint32_t format = BlockField<uint32_t>(block, 0);
    ClientRenderSurface* surface = BlockField<ClientRenderSurface*>(block, 8);
    // The real surface comes from the allocation command, which has to have run before this one.
    if (surface == nullptr || surface->realSurface == nullptr)
        return false;
    RenderSurfaceBase* real = surface->realSurface;
    // The client filled in its own record; the real surface needs the same values before the
    // device creates the platform part from them.
    CopyClientSurfaceHead(*real, *surface);
    if (Color)
        device.CreateColorRenderSurfacePlatform(real, static_cast<GraphicsFormat>(format));
    else
        device.CreateDepthRenderSurfacePlatform(real, static_cast<int32_t>(format));
    // The device notes a failure on the real surface. It is copied to the client's record because
    // that is the one the client can see.
    if ((real->flags & kSurfaceCreateFailed) != 0)
        surface->flags |= kSurfaceCreateFailed;
    return false;
}
} // namespace

GFX_WORKER_HANDLER(kGfxCmd_CreateColorRenderSurfacePlatform)
{
    return CreateRenderSurfacePlatform<true>(worker, *worker.m_RealDevice, stream);
}
GFX_WORKER_HANDLER(kGfxCmd_CreateDepthRenderSurfacePlatform)
{
    return CreateRenderSurfacePlatform<false>(worker, *worker.m_RealDevice, stream);
}

GFX_WORKER_HANDLER(kGfxCmd_SetRenderSurfaceTextureID)
{
    ClientRenderSurface* surface = ReadPointer<ClientRenderSurface>(stream);
    const TextureID previous = ReadValue<TextureID>(stream);
    if (surface != nullptr && surface->realSurface != nullptr)
    {
        // The real surface first takes over what the client's record now says. The earlier id
        // travels as a field of its own, since the record no longer has to hold it.
        CopyClientSurfaceHead(*surface->realSurface, *surface);
        worker.m_RealDevice->SetRenderSurfaceTextureID(surface->realSurface, previous);
    }
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_SetRenderTargets)
{
    const uint8_t* block = ReadBlock<112, 8>(stream);
    if (block == nullptr)
        return false;
    // A copy, because the translation below rewrites it in place and the stream's bytes are left
    // as they are.
    RenderTargetsDesc setup = BlockField<RenderTargetsDesc>(block, 0);
    // Exchanges the client's surfaces for the real ones. It has to come before the next call,
    // which works with the real device and must not be given client records.
    TranslateRenderTargets(setup, *worker.m_RealDevice);
    ValidateRenderTargetSetup(*worker.m_RealDevice, setup);
    GfxDeviceWorker::PublishReadPosition(stream);
    return false;
}

namespace
{
void CopyBackBufferIntoMirror(GfxDevice& device, ClientRenderSurface* mirror, RenderSurfaceBase* real)
{
    // Does nothing unless both sides have a real surface. Unlike RefreshBackBufferMirrors, which
    // changes where the mirror points, this copies into the surface that the mirror already has.
    if (mirror == nullptr || mirror->realSurface == nullptr || real == nullptr)
        return;
    device.CopyRenderSurface(mirror->realSurface, real);
    // Set after the copy, so that nothing the copy writes can undo it.
    mirror->realSurface->backBuffer = true;
}
} // namespace

GFX_WORKER_HANDLER(kGfxCmd_SetBackBufferColorDepthSurface)
{
    RenderSurfaceBase* color = ReadPointer<RenderSurfaceBase>(stream);
    RenderSurfaceBase* depth = ReadPointer<RenderSurfaceBase>(stream);
    ClientRenderSurface* colorMirror = ReadPointer<ClientRenderSurface>(stream);
    ClientRenderSurface* depthMirror = ReadPointer<ClientRenderSurface>(stream);
    GfxDevice& device = *worker.m_RealDevice;
    device.SetBackBufferColorDepthSurface(GetRealSurface(color), GetRealSurface(depth));
    // The device is asked which surfaces it uses now, instead of reusing the two passed in, so the
    // mirrors follow what the device really ended up with.
    RenderSurfaceBase* realColor = device.GetBackBufferColorSurface();
    RenderSurfaceBase* realDepth = device.GetBackBufferDepthSurface();
    CopyBackBufferIntoMirror(device, colorMirror, realColor);
    CopyBackBufferIntoMirror(device, depthMirror, realDepth);
    return false;
}

namespace
{
// Points the client's back-buffer mirrors at the real device's current back buffers.
void RefreshBackBufferMirrors(GfxDevice& device, ClientRenderSurface* colorMirror, ClientRenderSurface* depthMirror)
{
    // A mirror takes over the pointer as it is, even a null one. The surface stays the device's
    // own.
    if (colorMirror != nullptr)
        colorMirror->realSurface = device.GetBackBufferColorSurface();
    if (depthMirror != nullptr)
        depthMirror->realSurface = device.GetBackBufferDepthSurface();
}
} // namespace

GFX_WORKER_HANDLER(kGfxCmd_ResetBackBufferState)
{
    const int32_t argument = static_cast<int32_t>(ReadValue<uint64_t>(stream));
    ClientRenderSurface* colorMirror = ReadPointer<ClientRenderSurface>(stream);
    ClientRenderSurface* depthMirror = ReadPointer<ClientRenderSurface>(stream);
    GfxDevice& device = *worker.m_RealDevice;
    device.ResetBackBufferState(argument, GetRealSurface(colorMirror), GetRealSurface(depthMirror));
    // Done after the reset, which may replace the back buffers, and before the signal, so that the
    // waiting client finds the mirrors already pointing at the current surfaces.
    RefreshBackBufferMirrors(device, colorMirror, depthMirror);
    worker.SignalCall();
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_SetRenderDisplay)
{
    const int32_t display = ReadValue<int32_t>(stream);
    ClientRenderSurface* colorMirror = ReadPointer<ClientRenderSurface>(stream);
    ClientRenderSurface* depthMirror = ReadPointer<ClientRenderSurface>(stream);
    GfxDevice& device = *worker.m_RealDevice;
    device.SetRenderDisplay(display);
    // No signal follows here: commands later in the stream run after this one and so use the
    // refreshed mirrors.
    RefreshBackBufferMirrors(device, colorMirror, depthMirror);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_BeginRenderPass)
{
    RenderPassLayout layout;
    GfxCommandReader reader(stream);
    if (!VisitBeginRenderPass(reader, layout))
        return false;
    // The attachments hold client surfaces; each is exchanged for the real one in this local
    // layout before the device sees it.
    for (RenderPassAttachment& attachment : layout.attachments)
        attachment.surface = TranslateSurfaceWithLink(attachment.surface);
    BeginRenderPass(*worker.m_RealDevice, layout);
    // Publishes at once instead of waiting for the interval in RunCommands, so the writer gets the
    // room back at each render pass boundary.
    GfxDeviceWorker::PublishReadPosition(stream);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_NextSubPass)
{
    NextSubPass(*worker.m_RealDevice);
    GfxDeviceWorker::PublishReadPosition(stream);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_EndRenderPass)
{
    EndRenderPass(*worker.m_RealDevice);
    GfxDeviceWorker::PublishReadPosition(stream);
    return false;
}

// Textures.
namespace
{
// A header copied out of the stream: reading the data block after it hands the header's bytes back
// to the writer, which may overwrite them before the device call.
template <size_t N, size_t A> struct HeaderCopy
{
    GfxCommandBlock<N, A> block;
    // Stays false when the header could not be read; get() then gives null and the upload is
    // dropped.
    bool valid = false;
    const uint8_t* get() const { return valid ? block.bytes : nullptr; }
};

template <size_t N, size_t A> HeaderCopy<N, A> ReadUploadHeader(ThreadedStreamBuffer& stream)
{
    HeaderCopy<N, A> copy;
    if (const uint8_t* bytes = ReadBlock<N, A>(stream))
    {
        std::memcpy(copy.block.bytes, bytes, N);
        copy.valid = true;
    }
    return copy;
}

// An upload: the header (copied), then the data in place or by reference, then the device call
// with the header, the data and the flags.
template <size_t N, size_t A, typename Size, typename Call>
bool UploadTextureData(GfxDeviceWorker& worker, GfxDevice& device, ThreadedStreamBuffer& stream, size_t flagsOffset,
                       Size dataSize, Call call)
{
    const HeaderCopy<N, A> header = ReadUploadHeader<N, A>(stream);
    const uint8_t* h = header.get();
    if (h == nullptr)
        return false;
    // Bit 0 of the flags says that the data was sent as a pointer and not as bytes. The whole word
    // is passed to the call as well.
    const uint32_t flags = BlockField<uint32_t>(h, flagsOffset);
    // The header says how much data follows, and dataSize knows where in it to look. When sent by
    // pointer, the memory belongs to the sender and has to stay alive until the device call has
    // returned.
    const uint8_t* data =
        static_cast<const uint8_t*>(worker.ReadBufferData(stream, static_cast<int32_t>(dataSize(h)), (flags & 1) != 0));
    call(device, h, data, flags);
    worker.ReadBufferDataComplete(stream);
    return false;
}

// The offset is a template argument so that a plain function such as &SizeAt<8> can be passed as
// the size rule of an upload.
template <size_t Offset> uint32_t SizeAt(const uint8_t* h)
{
    return BlockField<uint32_t>(h, Offset);
}

// The two array uploads carry a 64-bit size of one slice at byte 8, where the others have a 32-bit
// size of the whole data.
uint32_t SliceSize(const uint8_t* h)
{
    return static_cast<uint32_t>(BlockField<uint64_t>(h, 8));
}

// Keeps a negative count from turning into a huge unsigned factor: -1 would become 4,294,967,295,
// here it becomes 0.
uint32_t NonNegative(int32_t count)
{
    return static_cast<uint32_t>(count > 0 ? count : 0);
}
} // namespace

GFX_WORKER_HANDLER(kGfxCmd_UploadTexture2D)
{
    const auto upload = [](GfxDevice& device, const uint8_t* h, const uint8_t* data, uint32_t flags)
    {
        device.UploadTexture2D(BlockField<TextureID>(h, 0), BlockField<int32_t>(h, 4), data, SizeAt<8>(h),
                               BlockField<int32_t>(h, 12), BlockField<int32_t>(h, 16),
                               BlockField<GraphicsFormat>(h, 20), BlockField<int32_t>(h, 24), flags);
    };
    // The header is 36 bytes with 4-byte alignment, its flags are at byte 28 and its data size at
    // byte 8. These numbers and the offsets in the lambda describe the same layout and have to
    // change together.
    return UploadTextureData<36, 4>(worker, *worker.m_RealDevice, stream, 28, &SizeAt<8>, upload);
}

GFX_WORKER_HANDLER(kGfxCmd_UploadTextureSubData2D)
{
    // The flags have no name here because this device call takes none; their bit 0 has already
    // been used to find the data.
    const auto upload = [](GfxDevice& device, const uint8_t* h, const uint8_t* data, uint32_t)
    {
        device.UploadTextureSubData2D(BlockField<TextureID>(h, 0), data, SizeAt<4>(h), BlockField<int32_t>(h, 8),
                                      BlockField<int32_t>(h, 12), BlockField<int32_t>(h, 16),
                                      BlockField<int32_t>(h, 20), BlockField<int32_t>(h, 24),
                                      BlockField<GraphicsFormat>(h, 28));
    };
    return UploadTextureData<36, 4>(worker, *worker.m_RealDevice, stream, 32, &SizeAt<4>, upload);
}

GFX_WORKER_HANDLER(kGfxCmd_UploadTextureCube)
{
    const auto upload = [](GfxDevice& device, const uint8_t* h, const uint8_t* data, uint32_t flags)
    {
        device.UploadTextureCube(BlockField<TextureID>(h, 0), data, SizeAt<4>(h), BlockField<int32_t>(h, 8),
                                 BlockField<GraphicsFormat>(h, 12), BlockField<int32_t>(h, 16), flags);
    };
    // The size is at byte 4 here, not at byte 8 as in UploadTexture2D, so the size rules of the
    // uploads cannot be swapped.
    return UploadTextureData<28, 4>(worker, *worker.m_RealDevice, stream, 24, &SizeAt<4>, upload);
}

GFX_WORKER_HANDLER(kGfxCmd_UploadTexture3D)
{
    const auto upload = [](GfxDevice& device, const uint8_t* h, const uint8_t* data, uint32_t flags)
    {
        device.UploadTexture3D(BlockField<TextureID>(h, 0), data, SizeAt<4>(h), BlockField<int32_t>(h, 8),
                               BlockField<int32_t>(h, 12), BlockField<int32_t>(h, 16),
                               BlockField<GraphicsFormat>(h, 20), BlockField<int32_t>(h, 24), flags);
    };
    return UploadTextureData<32, 4>(worker, *worker.m_RealDevice, stream, 28, &SizeAt<4>, upload);
}

GFX_WORKER_HANDLER(kGfxCmd_UploadTexture2DArray)
{
    // The data holds all slices: a slice of 1,024 bytes and a count of 4 make 4,096 bytes to read.
    // The device is given the slice size, not this total.
    const auto total = [](const uint8_t* h)
    { return static_cast<uint64_t>(SliceSize(h)) * NonNegative(BlockField<int32_t>(h, 24)); };
    const auto upload = [](GfxDevice& device, const uint8_t* h, const uint8_t* data, uint32_t flags)
    {
        device.UploadTexture2DArray(BlockField<TextureID>(h, 0), data, SliceSize(h), BlockField<int32_t>(h, 16),
                                    BlockField<int32_t>(h, 20), BlockField<int32_t>(h, 24),
                                    BlockField<GraphicsFormat>(h, 28), BlockField<int32_t>(h, 32), flags);
    };
    return UploadTextureData<40, 8>(worker, *worker.m_RealDevice, stream, 36, total, upload);
}

GFX_WORKER_HANDLER(kGfxCmd_UploadTextureCubeArray)
{
    // Each cube has six faces: slices of 1,024 bytes and 2 cubes make 12,288 bytes. The product is
    // formed in 64 bits.
    const auto total = [](const uint8_t* h)
    { return static_cast<uint64_t>(SliceSize(h)) * NonNegative(BlockField<int32_t>(h, 20)) * 6; };
    const auto upload = [](GfxDevice& device, const uint8_t* h, const uint8_t* data, uint32_t flags)
    {
        device.UploadTextureCubeArray(BlockField<TextureID>(h, 0), data, SliceSize(h), BlockField<int32_t>(h, 16),
                                      BlockField<int32_t>(h, 20), BlockField<GraphicsFormat>(h, 24),
                                      BlockField<int32_t>(h, 28), flags);
    };
    return UploadTextureData<40, 8>(worker, *worker.m_RealDevice, stream, 32, total, upload);
}

GFX_WORKER_HANDLER(kGfxCmd_CreateSparseTexture)
{
    const uint8_t* h = ReadBlock<32, 8>(stream);
    if (h != nullptr)
    {
        const GfxSparseTileSize tile = worker.m_RealDevice->CreateSparseTexture(
            BlockField<TextureID>(h, 0), BlockField<int32_t>(h, 4), BlockField<int32_t>(h, 8),
            BlockField<GraphicsFormat>(h, 12), BlockField<int32_t>(h, 16));
        // The result goes straight into a variable of the caller, which is waiting and so keeps it
        // alive. A null pointer means that nobody wants it.
        if (GfxSparseTileSize* result = BlockField<GfxSparseTileSize*>(h, 24))
            *result = tile;
    }
    // Outside the check, so that the waiting caller is released even if the record could not be
    // read.
    worker.SignalCall();
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_UploadSparseTextureTile)
{
    const uint8_t* h = ReadBlock<24, 4>(stream);
    if (h == nullptr)
        return false;
    const uint32_t size = BlockField<uint32_t>(h, 16);
    // A tile without data reaches the device as a null pointer with size 0, and nothing more is
    // read from the stream.
    const uint8_t* data = size != 0 ? static_cast<const uint8_t*>(stream.GetReadDataPointer(static_cast<int32_t>(size))) : nullptr;
    worker.m_RealDevice->UploadSparseTextureTile(BlockField<TextureID>(h, 0), BlockField<int32_t>(h, 4),
                                                 BlockField<int32_t>(h, 8), BlockField<int32_t>(h, 12), data, size,
                                                 BlockField<int32_t>(h, 20));
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_CopyTextureElement)
{
    // The size read is that of the written record, 32 bytes, although the call needs just the
    // first 24. Reading less would leave the next command's id in the wrong place.
    const uint8_t* h = ReadBlock<32, 4>(stream);
    if (h != nullptr)
        worker.m_RealDevice->CopyTextureElement(BlockField<TextureID>(h, 0), BlockField<int32_t>(h, 4),
                                                BlockField<int32_t>(h, 8), BlockField<TextureID>(h, 12),
                                                BlockField<int32_t>(h, 16), BlockField<int32_t>(h, 20));
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_CopyTextureRegion)
{
    const uint8_t* h = ReadBlock<68, 4>(stream);
    if (h != nullptr)
        worker.m_RealDevice->CopyTextureRegion(BlockField<TextureID>(h, 0), BlockField<int32_t>(h, 4),
                                               BlockField<int32_t>(h, 8), BlockField<GfxRectInt>(h, 12),
                                               BlockField<TextureID>(h, 28), BlockField<int32_t>(h, 32),
                                               BlockField<int32_t>(h, 36), BlockField<int32_t>(h, 40),
                                               BlockField<int32_t>(h, 44));
    return false;
}

// Frames.
GFX_WORKER_HANDLER(kGfxCmd_InvokeRenderThreadCallback)
{
    // Function pointers travel as 64-bit words too and are turned back into their type here.
    const GfxRenderThreadCallback callback = GfxCommandArgumentsDetail::FromWideBits<GfxRenderThreadCallback>(ReadValue<uint64_t>(stream));
    if (callback != nullptr)
        callback(*worker.m_RealDevice, 1);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_PresentFrameWithArg)
{
    const uint8_t* h = ReadBlock<12, 4>(stream);
    if (h == nullptr)
        return false;
    const int32_t argument = BlockField<int32_t>(h, 4);
    // An argument of -1 stands for a present without one.
    if (argument == -1)
        worker.m_RealDevice->PresentFrame();
    else
        worker.m_RealDevice->PresentFrameWithArg(argument);
    // Bit 0 is the writer's request for a signal. Signalling for other frames as well would leave
    // extra counts on the semaphore, and a later wait would return too soon.
    if ((h[0] & 1) != 0)
        worker.m_PresentSemaphore.Signal();
    // Sequentially consistent: everything the present did is visible before the count is.
    worker.m_LastPresentCount.store(BlockField<uint32_t>(h, 8), std::memory_order_seq_cst);
    // The block is read again after the present, for the flag and the count, so its bytes can be
    // given back no earlier than here.
    GfxDeviceWorker::PublishReadPosition(stream);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_RunFrameCallbacks)
{
    const uint64_t count = ReadValue<uint64_t>(stream);
    for (uint64_t i = 0; i < count && i < 0x10000; ++i)
    {
        const GfxDeviceFrameCallback callback = GfxCommandArgumentsDetail::FromWideBits<GfxDeviceFrameCallback>(ReadValue<uint64_t>(stream));
        // A null entry is skipped, but its word has been consumed like any other.
        if (callback != nullptr)
            callback(*worker.m_RealDevice, 1);
    }
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_HandleInvalidState)
{
    bool* result = ReadPointer<bool>(stream);
    const bool valid = worker.m_RealDevice->HandleInvalidState();
    // Written before the signal, since the caller reads its variable as soon as it wakes.
    if (result != nullptr)
        *result = valid;
    worker.SignalCall();
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_FinishRendering)
{
    // The caller waits until the device has finished. The position is published first, so that the
    // caller also finds the stream's room free.
    worker.m_RealDevice->FinishRendering();
    GfxDeviceWorker::PublishReadPosition(stream);
    worker.SignalCall();
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_InsertCPUFence)
{
    (void)stream;
    // A relaxed load is enough, because the counter is advanced on this thread alone. The release
    // store pairs with the acquire loads in WaitForCPUFence and HasCPUFencePassed, so a thread
    // that sees the new value also sees the work done before it.
    worker.m_FenceCounter.store(NextGfxCPUFence(worker.m_FenceCounter.load(std::memory_order_relaxed)),
                                std::memory_order_release);
    // After the store: a waiter checks the counter again when it wakes and would go back to sleep
    // on the old value.
    worker.m_FenceSemaphore.Signal();
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_CaptureScreenshot)
{
    const uint8_t* h = ReadBlock<32, 8>(stream);
    if (h != nullptr)
    {
        const bool ok = worker.m_RealDevice->CaptureScreenshot(BlockField<int32_t>(h, 0), BlockField<int32_t>(h, 4),
                                                               BlockField<int32_t>(h, 8), BlockField<int32_t>(h, 12),
                                                               BlockField<uint8_t*>(h, 16));
        // Buffer and result belong to the caller, which is blocked until the signal, so both can
        // be written directly from this thread.
        if (bool* result = BlockField<bool*>(h, 24))
            *result = ok;
    }
    worker.SignalCall();
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_ReadbackImage)
{
    const uint8_t* h = ReadBlock<40, 8>(stream);
    if (h != nullptr)
    {
        ImageReference* image = BlockField<ImageReference*>(h, 0);
        // Stays false when no image was given, so the caller gets a definite answer in that case
        // too.
        bool ok = false;
        if (image != nullptr)
            ok = worker.m_RealDevice->ReadbackImage(*image, BlockField<int32_t>(h, 8), BlockField<int32_t>(h, 12),
                                                    BlockField<int32_t>(h, 16), BlockField<int32_t>(h, 20),
                                                    BlockField<int32_t>(h, 24), BlockField<int32_t>(h, 28));
        if (bool* result = BlockField<bool*>(h, 32))
            *result = ok;
    }
    worker.SignalCall();
    return false;
}

// Statistics.
GFX_WORKER_HANDLER(kGfxCmd_BeginFrameStats)
{
    (void)stream;
    worker.m_RealDevice->BeginFrameStats();
    // Starts the frame with no waiting time, so that EndFrameStats subtracts just the waits of
    // this frame.
    s_ReaderWait.total.store(0, std::memory_order_relaxed);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_EndFrameStats)
{
    (void)stream;
    worker.m_RealDevice->EndFrameStats();
    // Nanoseconds to seconds: a total of 2,000,000 becomes 0.002.
    const double waited = static_cast<double>(s_ReaderWait.total.load(std::memory_order_relaxed)) * 1e-9;
    // The device has closed its time in the call above. The time this thread spent waiting for
    // commands is then taken out, which leaves the time it worked.
    worker.m_RealDevice->GetFrameStatsForUpdate().renderTime -= static_cast<float>(waited);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_SynchronizeFrameStats)
{
    (void)stream;
    // The worker's copy is read by GetFrameStats on other threads, so it is written under the
    // lock. The device's own statistics stay with this thread, and others see the values of the
    // latest synchronisation.
    Mutex::AutoLock lock(worker.m_StatsMutex);
    const GfxDeviceStats& source = worker.m_RealDevice->GetFrameStats();
    worker.m_Stats.CopyCountersFrom(source);
    worker.m_Stats.CopyClientCountersFrom(source);
    worker.m_Stats.renderTimeStart = source.renderTimeStart;
    worker.m_Stats.renderTimeRunning = source.renderTimeRunning;
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_Quit)
{
    (void)stream;
    // The signal frees the caller, but the thread may still be on its way out of RunCommands; the
    // destructor waits for its real end.
    worker.SignalCall();
    return true;
}

// Buffers.
namespace
{
// The buffer's whole contents follow when the command has data, in place or by reference.
bool FillBuffer(GfxDeviceWorker& worker, GfxDevice& device, ThreadedStreamBuffer& stream, GfxBuffer* buffer,
                bool hasData, uint32_t flags, void (GfxDevice::*fill)(GfxBuffer*, const void*))
{
    const void* data = nullptr;
    // The length is not part of the command: it is the size in the buffer's descriptor, so writer
    // and worker have to see the same descriptor. Bit 0 of the flags again means that a pointer
    // was sent.
    if (hasData && buffer != nullptr)
        data = worker.ReadBufferData(stream, static_cast<int32_t>(buffer->GetDesc().size), (flags & 1) != 0);
    (device.*fill)(buffer, data);
    if (hasData)
        worker.ReadBufferDataComplete(stream);
    return false;
}
} // namespace

GFX_WORKER_HANDLER(kGfxCmd_InitBuffer)
{
    GfxBuffer* buffer = ReadPointer<GfxBuffer>(stream);
    // The fields come one by one here, with the data flag as a single byte. UpdateBuffer packs the
    // same three things into one 16-byte block and has a full word for that flag.
    const bool hasData = ReadFlagByte(stream);
    const uint32_t flags = ReadValue<uint32_t>(stream);
    return FillBuffer(worker, *worker.m_RealDevice, stream, buffer, hasData, flags, &GfxDevice::InitBuffer);
}

GFX_WORKER_HANDLER(kGfxCmd_UpdateBuffer)
{
    const uint8_t* h = ReadBlock<16, 8>(stream);
    if (h == nullptr)
        return false;
    GfxBuffer* buffer = BlockField<GfxBuffer*>(h, 0);
    const uint32_t flags = BlockField<uint32_t>(h, 8);
    const bool hasData = BlockField<uint32_t>(h, 12) != 0;
    return FillBuffer(worker, *worker.m_RealDevice, stream, buffer, hasData, flags, &GfxDevice::UpdateBuffer);
}

GFX_WORKER_HANDLER(kGfxCmd_EndBufferWrite)
{
    const uint8_t* h = ReadBlock<24, 8>(stream);
    if (h == nullptr)
        return false;
    // The fields are copied out first, because reading the data block below gives the header's
    // bytes back to the writer.
    GfxBuffer* buffer = BlockField<GfxBuffer*>(h, 0);
    const uint64_t offset = BlockField<uint64_t>(h, 8);
    const uint64_t size = BlockField<uint64_t>(h, 16);
    // The block is always consumed, so that the next command parses whatever the range says.
    const void* data = worker.ReadBufferData(stream, static_cast<int32_t>(size), false);
    const uint64_t bufferSize = buffer != nullptr ? buffer->GetDesc().size : 0;
    // Offset and size are each compared alone first, so their sum cannot wrap around. In a buffer
    // of 256 bytes, offset 200 with size 100 ends at 300 and is refused.
    if (buffer == nullptr || offset > bufferSize || size > bufferSize || offset + size > bufferSize)
        ErrorString("Illegal offset/size in BeginBufferWrite()");
    else if (void* target = worker.m_RealDevice->BeginBufferWrite(buffer, static_cast<uint32_t>(offset),
                                                                   static_cast<uint32_t>(size)))
    {
        if (data != nullptr && size != 0)
            std::memcpy(target, data, static_cast<size_t>(size));
        // The write is opened, filled and closed within this one command, and it is closed just
        // when the opening gave memory.
        worker.m_RealDevice->EndBufferWrite(buffer, static_cast<uint32_t>(size));
    }
    worker.ReadBufferDataComplete(stream);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_UpdateBufferRanges)
{
    const uint8_t* h = ReadBlock<32, 8>(stream);
    if (h == nullptr)
        return false;
    GfxBuffer* buffer = BlockField<GfxBuffer*>(h, 0);
    const uint32_t flags = BlockField<uint32_t>(h, 8);
    const int32_t count = BlockField<int32_t>(h, 12);
    const uint32_t first = static_cast<uint32_t>(BlockField<uint64_t>(h, 16));
    const uint32_t last = static_cast<uint32_t>(BlockField<uint64_t>(h, 24));
    // Without ranges no data follows, but the device still gets the call with the first and last
    // values.
    if (count <= 0)
    {
        worker.m_RealDevice->UpdateBufferRanges(buffer, nullptr, nullptr, 0, first, last);
        return false;
    }
    if ((flags & 1) != 0)
    {
        // The caller's own 16-byte records {offset, size, bytes}.
        const void* records = worker.ReadBufferData(stream, count * 16, true);
        // The device takes plain offset and size pairs, so they are picked out of the larger
        // records into an array of their own.
        std::vector<GfxBufferRange> ranges(static_cast<size_t>(count));
        const uint8_t* bytes = static_cast<const uint8_t*>(records);
        for (int32_t i = 0; i < count && bytes != nullptr; ++i)
        {
            ranges[i].offset = BlockField<uint32_t>(bytes + i * 16, 0);
            ranges[i].size = BlockField<uint32_t>(bytes + i * 16, 4);
        }
        const uint8_t* data = bytes != nullptr && count > 0 ? BlockField<const uint8_t*>(bytes, 8) : nullptr;
        worker.m_RealDevice->UpdateBufferRanges(buffer, data, ranges.data(), count, first, last);
        worker.ReadBufferDataComplete(stream);
        return false;
    }
    // Sent in place, the data is one block of this total size: first the pairs of offset and size
    // at 8 bytes each, then the ranges' bytes.
    const uint64_t total = ReadValue<uint64_t>(stream);
    const uint8_t* block = static_cast<const uint8_t*>(worker.ReadBufferData(stream, static_cast<int32_t>(total), false));
    const uint64_t pairBytes = static_cast<uint64_t>(count) * 8;
    // The pairs have to fit into the block before they are copied. With 3 ranges they take 24
    // bytes, and the data handed to the device starts at byte 24.
    if (block != nullptr && pairBytes <= total)
    {
        std::vector<GfxBufferRange> ranges(static_cast<size_t>(count));
        std::memcpy(ranges.data(), block, static_cast<size_t>(pairBytes));
        worker.m_RealDevice->UpdateBufferRanges(buffer, block + pairBytes, ranges.data(), count, first, last);
    }
    worker.ReadBufferDataComplete(stream);
    return false;
}

namespace
{
// Collects the 16-byte records into one array, as the device wants them. The caller has already
// checked the count against the 64 entries of its array.
void ReadVertexStreams(ThreadedStreamBuffer& stream, VertexStreamSource* streams, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const uint8_t* s = ReadBlock<16, 8>(stream);
        if (s != nullptr)
            std::memcpy(&streams[i], s, sizeof(VertexStreamSource));
    }
}
} // namespace

GFX_WORKER_HANDLER(kGfxCmd_DrawBuffers)
{
    const uint8_t* h = ReadBlock<32, 8>(stream);
    if (h == nullptr)
        return false;
    GfxBuffer* indexBuffer = BlockField<GfxBuffer*>(h, 0);
    const GfxPrimitiveType topology = BlockField<GfxPrimitiveType>(h, 8);
    const int32_t streamCount = BlockField<int32_t>(h, 12);
    const int32_t rangeCount = BlockField<int32_t>(h, 16);
    VertexDeclaration* declaration = BlockField<VertexDeclaration*>(h, 24);
    // Checked before anything is read into the fixed array below; 64 streams fill it completely.
    if (streamCount < 0 || streamCount > 64 || rangeCount < 0 || rangeCount > 0x10000)
        return false;
    VertexStreamSource streams[64];
    ReadVertexStreams(stream, streams, streamCount);
    const DrawBuffersRange* ranges =
        static_cast<const DrawBuffersRange*>(stream.GetReadDataPointer(rangeCount * static_cast<int32_t>(sizeof(DrawBuffersRange) <= 32 ? 32 : sizeof(DrawBuffersRange))));
    // The streams are copies on the stack, but the ranges are read directly from the stream, so
    // the position is not published before this call.
    worker.m_RealDevice->DrawBuffers(indexBuffer, topology, streams, streamCount, ranges, rangeCount, declaration);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_DrawBuffersIndirect)
{
    const uint8_t* h = ReadBlock<40, 8>(stream);
    if (h == nullptr)
        return false;
    const int32_t streamCount = BlockField<int32_t>(h, 8);
    if (streamCount < 0 || streamCount > 64)
        return false;
    VertexStreamSource streams[64];
    ReadVertexStreams(stream, streams, streamCount);
    // The rest of the header is read here, after the streams. That works because nothing has been
    // published since it was read.
    worker.m_RealDevice->DrawBuffersIndirect(BlockField<GfxBuffer*>(h, 0), streams, streamCount,
                                             BlockField<VertexDeclaration*>(h, 16), BlockField<GfxPrimitiveType>(h, 24),
                                             BlockField<GfxBuffer*>(h, 32), BlockField<uint32_t>(h, 28));
    GfxDeviceWorker::PublishReadPosition(stream);
    return false;
}

// The dynamic vertex buffer's chunks.
GFX_WORKER_HANDLER(kGfxCmd_DynamicVBOChunk)
{
    const uint8_t* record = ReadBlock<88, 8>(stream);
    if (record == nullptr)
        return false;
    // Strides and counts are copied out before the vertex data is streamed, since streaming moves
    // on past the record.
    const uint32_t vertexStride = BlockField<uint32_t>(record, 68);
    const uint32_t indexStride = BlockField<uint32_t>(record, 72);
    const uint32_t vertexCount = BlockField<uint32_t>(record, 76);
    const uint32_t indexCount = BlockField<uint32_t>(record, 80);
    const GfxPrimitiveType topology = BlockField<GfxPrimitiveType>(record, 84);
    void* vertices = nullptr;
    void* indices = nullptr;
    // A device that is not in a valid state is not asked for its dynamic buffer; the chunk then
    // counts as not granted.
    DynamicVBO* vbo = worker.m_RealDevice->IsValidState() ? worker.m_RealDevice->GetDynamicVBO() : nullptr;
    // On success the two pointers lead to the device's own memory, so the vertex and index bytes
    // go from the stream to their final place in one copy.
    const bool granted = vbo != nullptr && vbo->GetChunk(vertexStride, vertexCount, indexStride, indexCount, topology,
                                                         &vertices, &indices);
    // With no chunk the bytes are still consumed, so that the next command parses.
    if (vertexCount != 0)
        stream.ReadStreamingData(granted ? vertices : nullptr, static_cast<int32_t>(vertexCount * vertexStride));
    if (indexCount != 0)
        stream.ReadStreamingData(granted ? indices : nullptr, static_cast<int32_t>(indexCount * indexStride));
    // Tells the buffer how much was filled; 100 vertices with a stride of 24 have by now put 2,400
    // bytes into the chunk. This has to come before the command that draws it.
    if (granted)
        vbo->ReleaseChunk(vertexCount, indexCount);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_DynamicVBODrawChunk)
{
    VertexDeclaration* declaration = ReadPointer<VertexDeclaration>(stream);
    DynamicVBO* vbo = worker.m_RealDevice->IsValidState() ? worker.m_RealDevice->GetDynamicVBO() : nullptr;
    // Names no chunk, so it draws what the chunk command before it left in the buffer; the two
    // must not be reordered.
    if (vbo != nullptr)
        vbo->DrawChunk(declaration);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_DynamicVBOReleaseChunk)
{
    (void)stream;
    if (DynamicVBO* vbo = worker.m_RealDevice->GetDynamicVBO())
        vbo->ReleasePendingBuffers();
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_CallDisplayList)
{
    ThreadedDisplayList* list = ReadPointer<ThreadedDisplayList>(stream);
    if (list == nullptr)
        return false;
    // This replay's values follow the pointer; the bytes are patched only here, one list at a time.
    ReadDisplayListPatches(stream, list->GetPatches(), list->GetCommandBytes(), list->GetCommandSize());
    // Runs the patched bytes to their end before returning, so another replay of the same list
    // cannot patch them in the middle of this one.
    worker.ExecuteDisplayList(*list);
    // Drops the reference that the client took when it wrote the call. It may be the last, so the
    // list is not used afterwards.
    list->Release();
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_EndOfRecording)
{
    (void)worker;
    // Answering true stops the loop that runs the recorded bytes, not the loop of the live stream
    // around it.
    GfxDeviceWorker::PublishReadPosition(stream);
    return true;
}

// Thread ownership.
GFX_WORKER_HANDLER(kGfxCmd_AcquireThreadOwnership)
{
    (void)stream;
    // The command is named from the client's side. For the client to acquire the device, this
    // thread has to let go of it first, and the signal tells the client that it has.
    worker.m_RealDevice->ReleaseThreadOwnership();
    worker.SignalCall();
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_ReleaseThreadOwnership)
{
    (void)stream;
    // The other direction: the client gives the device up and this thread takes it back. The
    // owner's id is recorded before the signal, so the client goes on with both already in place.
    worker.m_RealDevice->AcquireThreadOwnership();
    SetRealGfxDeviceThreadOwnership(CurrentThread::GetID());
    worker.SignalCall();
    return false;
}

// Plug-ins.
GFX_WORKER_HANDLER(kGfxCmd_IssuePluginCustomTextureUpdate)
{
    // The function comes first, as a value of its own, and the 48-byte record follows it.
    const GfxPluginTextureUpdateFunction callback = GfxCommandArgumentsDetail::FromWideBits<GfxPluginTextureUpdateFunction>(ReadValue<uint64_t>(stream));
    const uint8_t* h = ReadBlock<48, 8>(stream);
    if (h != nullptr)
    {
        // The device and the plug-in write into the record.
        alignas(8) uint8_t parameters[48];
        std::memcpy(parameters, h, sizeof(parameters));
        worker.m_RealDevice->IssuePluginCustomTextureUpdate(callback, parameters);
    }
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_IssuePluginCommandBufferEvent)
{
    const GfxPluginEventAndDataFunction callback = GfxCommandArgumentsDetail::FromWideBits<GfxPluginEventAndDataFunction>(ReadValue<uint64_t>(stream));
    const uint8_t* h = ReadBlock<32, 8>(stream);
    if (h != nullptr)
    {
        alignas(8) uint8_t record[32];
        // The callback works on a copy on the stack, so the stream's bytes stay as the writer left
        // them. The copy ends with the handler, so the callback may not keep its address.
        std::memcpy(record, h, sizeof(record));
        worker.m_RealDevice->IssuePluginCommandBufferEvent(callback, record);
    }
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_IssuePluginEventAndData)
{
    const GfxPluginEventAndDataFunction callback = GfxCommandArgumentsDetail::FromWideBits<GfxPluginEventAndDataFunction>(ReadValue<uint64_t>(stream));
    const int32_t event = ReadValue<int32_t>(stream);
    const uint64_t size = ReadValue<uint64_t>(stream);
    void* data = nullptr;
    // With a size above 0 the data itself lies in the stream and is good for the length of the
    // call. With size 0 a pointer follows instead and is passed on as it is.
    if (size > 0)
        data = stream.GetReadDataPointer(static_cast<int32_t>(size));
    else
        data = ReadPointer<void>(stream);
    worker.m_RealDevice->IssuePluginEventAndData(callback, event, data);
    return false;
}

// Compute.
GFX_WORKER_HANDLER(kGfxCmd_SetComputeBufferData)
{
    GfxBuffer* buffer = ReadPointer<GfxBuffer>(stream);
    const uint64_t size = ReadValue<uint64_t>(stream);
    const uint64_t offset = ReadValue<uint64_t>(stream);
    // Asked for by value, so up to the stream's block limit the data is used in place and beyond
    // it through the scratch memory.
    const void* data = worker.ReadBufferData(stream, static_cast<int32_t>(size), false);
    worker.m_RealDevice->SetComputeBufferData(buffer, static_cast<uint32_t>(size), static_cast<uint32_t>(offset), data);
    worker.ReadBufferDataComplete(stream);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_GetComputeBufferData)
{
    GfxBuffer* buffer = ReadPointer<GfxBuffer>(stream);
    const uint64_t size = ReadValue<uint64_t>(stream);
    const uint64_t offset = ReadValue<uint64_t>(stream);
    void* destination = ReadPointer<void>(stream);
    // Writes into memory of the caller, which has to stay valid until the signal below releases
    // it.
    worker.m_RealDevice->GetComputeBufferData(buffer, static_cast<uint32_t>(size), static_cast<uint32_t>(offset), destination);
    worker.SignalCall();
    return false;
}

// Read-back records: the real record is only touched here; after every submit and wait its status
// is published for the client, the status before the request number it answers.
namespace
{
void PublishReadbackStatus(ThreadedAsyncReadbackData& record, int32_t requestNumber)
{
    // A record that never got a real one counts as failed, so a client asking for the status does
    // not wait for a result that cannot come.
    const int32_t status = record.realData != nullptr ? record.realData->status
                                                      : static_cast<int32_t>(GfxAsyncReadbackData::kStatusFailed);
    record.completedStatus.store(status, std::memory_order_release);
    record.completedRequest.store(requestNumber, std::memory_order_release);
}
} // namespace

GFX_WORKER_HANDLER(kGfxCmd_CreateAsyncReadbackData)
{
    if (ThreadedAsyncReadbackData* record = ReadPointer<ThreadedAsyncReadbackData>(stream))
        record->realData = worker.m_RealDevice->CreateAsyncReadbackData();
    return false;
}
GFX_WORKER_HANDLER(kGfxCmd_DeleteAsyncReadbackData)
{
    ThreadedAsyncReadbackData* record = ReadPointer<ThreadedAsyncReadbackData>(stream);
    if (record == nullptr)
        return false;
    // The real record is deleted first, through the pointer the client's record holds. Both go on
    // this thread, after the commands before this one that may still use them.
    if (record->realData != nullptr)
        worker.m_RealDevice->DeleteAsyncReadbackData(record->realData);
    VZ_DELETE(record, kMemGfxThread);
    return false;
}
GFX_WORKER_HANDLER(kGfxCmd_SubmitAsyncReadback)
{
    ThreadedAsyncReadbackData* record = ReadPointer<ThreadedAsyncReadbackData>(stream);
    const uint8_t* request = ReadBlock<kGfxAsyncReadbackRequestSize, 8>(stream);
    const int32_t requestNumber = ReadValue<int32_t>(stream);
    // Checked after all three parts have been read, so the next command parses even when this one
    // is dropped.
    if (record == nullptr || request == nullptr)
        return false;
    worker.m_RealDevice->SubmitAsyncReadback(record->realData,
                                             *reinterpret_cast<const GfxAsyncReadbackRequest*>(request), requestNumber);
    PublishReadbackStatus(*record, requestNumber);
    return false;
}
GFX_WORKER_HANDLER(kGfxCmd_WaitAsyncReadback)
{
    ThreadedAsyncReadbackData* record = ReadPointer<ThreadedAsyncReadbackData>(stream);
    const bool wait = ReadFlagByte(stream);
    const int32_t requestNumber = ReadValue<int32_t>(stream);
    if (record != nullptr)
    {
        worker.m_RealDevice->WaitAsyncReadback(record->realData, wait, requestNumber);
        PublishReadbackStatus(*record, requestNumber);
    }
    // The client blocks when it asked to wait and not otherwise. An unasked signal would release
    // some later wait too soon. The status is published before it, so the client can read it on
    // waking.
    if (wait)
        worker.SignalCall();
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_CreateComputeProgram)
{
    const uint8_t* h = ReadBlock<24, 8>(stream);
    if (h == nullptr)
        return false;
    ComputeProgramHandle* handle = BlockField<ComputeProgramHandle*>(h, 0);
    const uint32_t nameLength = static_cast<uint32_t>(BlockField<uint64_t>(h, 8));
    const uint32_t codeSize = static_cast<uint32_t>(BlockField<uint64_t>(h, 16));
    // Points into the stream and has to be turned into a string before the code is read.
    const char* text = ReadText(stream, nameLength);
    // Reading the code hands the name's bytes back to the writer.
    const std::string name = text != nullptr ? std::string(text, strnlen(text, nameLength)) : std::string();
    const uint8_t* code = static_cast<const uint8_t*>(worker.ReadBufferData(stream, static_cast<int32_t>(codeSize), false));
    // The program is created into a local handle and copied over afterwards, so a null handle from
    // the client does no harm to the call.
    ComputeProgramHandle real;
    // A missing name is passed as null, which stays distinct from an empty one.
    worker.m_RealDevice->CreateComputeProgram(real, text != nullptr ? name.c_str() : nullptr, code, codeSize);
    if (handle != nullptr)
        *handle = real;
    worker.ReadBufferDataComplete(stream);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_DestroyComputeProgram)
{
    ComputeProgramHandle* handle = ReadPointer<ComputeProgramHandle>(stream);
    if (handle != nullptr)
    {
        // The real program is destroyed while the handle can still be read. The handle's memory is
        // freed here because earlier dispatches in the stream point to it.
        worker.m_RealDevice->DestroyComputeProgram(*handle);
        FreeWithLabel(handle, kMemGfxThread);
    }
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_ResolveComputeProgramResources)
{
    const uint8_t* h = ReadBlock<40, 8>(stream);
    if (h != nullptr)
    {
        ComputeProgramHandle* handle = BlockField<ComputeProgramHandle*>(h, 0);
        ComputeShaderKernel* kernel = BlockField<ComputeShaderKernel*>(h, 8);
        ComputeShaderResources* resources = BlockField<ComputeShaderResources*>(h, 16);
        // Kernel and resources are the caller's own objects, reached by pointer, so the caller
        // waits until the device is done with them.
        if (handle != nullptr && kernel != nullptr && resources != nullptr)
            worker.m_RealDevice->ResolveComputeProgramResources(*handle, *kernel, *resources);
    }
    worker.SignalCall();
    return false;
}

namespace
{
// Reads n handle pointers of 10182/10183.
bool ReadConstantBufferHandles(ThreadedStreamBuffer& stream, std::vector<ComputeConstantBufferHandle*>& handles)
{
    const uint32_t count = stream.ReadValueType<uint32_t>();
    // Checked before the vector is sized from it. On false the device is not called.
    if (count > 0x10000)
        return false;
    handles.resize(count);
    for (ComputeConstantBufferHandle*& handle : handles)
        handle = ReadPointer<ComputeConstantBufferHandle>(stream);
    return true;
}

// Shared by creation and destruction, which differ in the function applied to the handles.
template <typename Apply>
bool ApplyToConstantBufferHandles(GfxDevice& device, ThreadedStreamBuffer& stream, Apply apply)
{
    std::vector<ComputeConstantBufferHandle*> handles;
    if (ReadConstantBufferHandles(stream, handles))
        apply(device, handles.data(), static_cast<int32_t>(handles.size()));
    return false;
}
} // namespace

GFX_WORKER_HANDLER(kGfxCmd_CreateComputeConstantBuffers)
{
    return ApplyToConstantBufferHandles(*worker.m_RealDevice, stream, &CreateRealComputeConstantBuffers);
}

GFX_WORKER_HANDLER(kGfxCmd_DestroyComputeConstantBuffers)
{
    return ApplyToConstantBufferHandles(*worker.m_RealDevice, stream, &DestroyRealComputeConstantBuffers);
}

GFX_WORKER_HANDLER(kGfxCmd_UpdateComputeConstantBuffers)
{
    const uint32_t count = ReadValue<uint32_t>(stream);
    // A second word follows the count. It is not needed here, but has to be consumed.
    ReadValue<uint32_t>(stream);
    if (count > 0x10000)
        return false;
    std::vector<ComputeConstantBufferHandle*> handles(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        // Each entry is a handle pointer followed by three words, which are read to reach the next
        // entry. Two buffers thus take two pointers and six words before the data size.
        handles[i] = ReadPointer<ComputeConstantBufferHandle>(stream);
        for (int k = 0; k < 3; ++k)
            ReadValue<uint32_t>(stream);
    }
    const uint64_t size = ReadValue<uint64_t>(stream);
    const uint8_t* data = static_cast<const uint8_t*>(worker.ReadBufferData(stream, static_cast<int32_t>(size), false));
    // All buffers share one data block, and each takes its part of it. The handles are in the
    // order in which the client wrote them.
    UpdateRealComputeConstantBuffers(*worker.m_RealDevice, handles.data(), static_cast<int32_t>(count), data);
    worker.ReadBufferDataComplete(stream);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_PrepareComputeDispatch)
{
    ComputeProgramHandle* handle = ReadPointer<ComputeProgramHandle>(stream);
    // The handle is followed here and not by the client: its content is written by the create
    // command on this thread, so the client can send this without waiting for the program.
    if (handle != nullptr)
        worker.m_RealDevice->PrepareComputeDispatch(*handle);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_UpdateComputeResources)
{
    ComputeResourcesArgs args;
    GfxCommandReader reader(stream);
    if (!VisitUpdateComputeResources(reader, args))
        return false;
    ComputeShaderResources resources;
    ViewComputeResources(args, resources);
    worker.m_RealDevice->UpdateComputeResources(resources);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_DispatchComputeProgram)
{
    ComputeProgramHandle* handle = ReadPointer<ComputeProgramHandle>(stream);
    const int32_t x = ReadValue<int32_t>(stream);
    const int32_t y = ReadValue<int32_t>(stream);
    const int32_t z = ReadValue<int32_t>(stream);
    // A dispatch without a handle is dropped, after its three sizes have been read.
    if (handle != nullptr)
        worker.m_RealDevice->DispatchComputeProgram(*handle, x, y, z);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_DispatchComputeProgramIndirect)
{
    ComputeProgramHandle* handle = ReadPointer<ComputeProgramHandle>(stream);
    GfxBuffer* arguments = ReadPointer<GfxBuffer>(stream);
    const uint32_t offset = ReadValue<uint32_t>(stream);
    if (handle != nullptr)
        worker.m_RealDevice->DispatchComputeProgramIndirect(*handle, arguments, offset);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_SyncFramebufferState)
{
    // The command's single word has no use in the call and is read to keep the stream in step.
    ReadValue<uint32_t>(stream);
    worker.m_RealDevice->SyncFramebufferState();
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_PassToVRDevice)
{
    const uint8_t* h = ReadBlock<8, 4>(stream);
    if (h != nullptr)
        worker.m_RealDevice->PassToVRDevice(static_cast<intptr_t>(BlockField<int32_t>(h, 0)), BlockField<int32_t>(h, 4));
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_RestoreDeviceState)
{
    // No writer in this engine, so the record's inner layout has no second side to agree with: the
    // record and its object pointers are consumed, so that the stream stays in step.
    (void)worker;
    const uint8_t* record = ReadBlock<4192, 8>(stream);
    const uint32_t count = record != nullptr ? BlockField<uint32_t>(record, 0) : 0;
    for (uint32_t i = 0; i < count && i < 0x10000; ++i)
        ReadPointer<void>(stream);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_RunNestedStream)
{
    ThreadedStreamBuffer* nested = ReadPointer<ThreadedStreamBuffer>(stream);
    if (nested == nullptr)
        return false;
    // Kept so that the outer stream is current again after the nested one has ended.
    ThreadedStreamBuffer* previous = worker.m_CurrentStream;
    worker.m_CurrentStream = nested;
    // Runs until a nested command answers true. That answer ends this loop alone; the handler
    // itself answers false, so the outer stream goes on.
    while (!worker.RunCommand(*nested))
    {
    }
    worker.m_CurrentStream = previous;
    // This loop does not publish at intervals as RunCommands does, so the nested stream's position
    // is handed back here, after its last command.
    GfxDeviceWorker::PublishReadPosition(*nested);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_EndOfStream)
{
    GFX_WORKER_UNUSED;
    // Ends whichever loop is reading this stream, with nothing else to do.
    return true;
}

GFX_WORKER_HANDLER(kGfxCmd_CreateGpuProgram)
{
    (void)stream;
    // The command carries no request; it only says that the queue has some. One command may serve
    // several requests, and a later one may then find the queue empty.
    worker.DrainGpuProgramRequests();
    return false;
}

namespace
{
// The default translation for SetObjectName, for objects that are the same on the client and on
// the real device.
struct KeepObject
{
    template <typename Object> Object operator()(Object object) const { return object; }
};

// A name command: a block with the object in its first half and the text's length in its second,
// then the text in place.
template <size_t N, size_t A, typename Object, typename Translate = KeepObject>
bool SetObjectName(GfxDevice& device, ThreadedStreamBuffer& stream, void (GfxDevice::*setName)(Object, const char*),
                   Translate translate = Translate())
{
    const uint8_t* h = ReadBlock<N, A>(stream);
    if (h == nullptr)
        return false;
    // The object is translated before the device sees it, which matters for render surfaces.
    const Object object = translate(BlockField<Object>(h, 0));
    // The second half starts at N / 2: byte 4 of an 8-byte block with a 32-bit texture id, byte 8
    // of a 16-byte block with a pointer. A length of 0 gives the device a null name.
    const uint32_t length = BlockField<uint32_t>(h, N / 2);
    (device.*setName)(object, ReadText(stream, length));
    return false;
}
} // namespace

GFX_WORKER_HANDLER(kGfxCmd_SetTextureName)
{
    return SetObjectName<8, 4>(*worker.m_RealDevice, stream, &GfxDevice::SetTextureName);
}

GFX_WORKER_HANDLER(kGfxCmd_SetRenderSurfaceName)
{
    // The client names its own record, so the device has to be given the real surface behind it.
    return SetObjectName<16, 8>(*worker.m_RealDevice, stream, &GfxDevice::SetRenderSurfaceName,
                                [](RenderSurfaceBase* surface) { return GetRealSurface(surface); });
}

GFX_WORKER_HANDLER(kGfxCmd_SetBufferName)
{
    return SetObjectName<16, 8>(*worker.m_RealDevice, stream, &GfxDevice::SetBufferName);
}

GFX_WORKER_HANDLER(kGfxCmd_SetGpuProgramName)
{
    return SetObjectName<16, 8>(*worker.m_RealDevice, stream, &GfxDevice::SetGpuProgramName);
}

GFX_WORKER_HANDLER(kGfxCmd_ScheduleAsyncUploadWork)
{
    const int32_t kind = ReadValue<int32_t>(stream);
    uint64_t value = 0;
    GfxCommandReader reader(stream);
    // Read through the unaligned form, because the eight bytes follow a 4-byte value. The device
    // gets the address of this local, which is good for the length of the call alone.
    reader.Unaligned8(value);
    worker.m_RealDevice->ScheduleAsyncUploadWork(kind, &value);
    return false;
}

GFX_WORKER_HANDLER(kGfxCmd_ExecuteAsyncUpload)
{
    const uint8_t* h = ReadBlock<16, 8>(stream);
    // The settings travel as eight raw bytes and are viewed as AsyncUploadSettings in the call
    // below, so that type has to fit into them.
    uint64_t settings = 0;
    GfxCommandReader reader(stream);
    reader.Unaligned8(settings);
    if (h != nullptr)
        worker.m_RealDevice->ExecuteAsyncUpload(BlockField<const void*>(h, 0), static_cast<uint32_t>(BlockField<uint64_t>(h, 8)),
                                                *reinterpret_cast<const AsyncUploadSettings*>(&settings));
    return false;
}

namespace
{
bool CommandBufferSection(GfxDeviceWorker& worker, ThreadedStreamBuffer& stream, bool begin, GfxDevice& device)
{
    (void)worker;
    ThreadSharedObject* section = ReadPointer<ThreadSharedObject>(stream);
    const bool flag = stream.ReadValueType<uint32_t>() != 0;
    if (begin)
        device.BeginCommandBufferSection(section, flag);
    else
        device.EndCommandBufferSection(section, flag);
    // The client took this reference for the command, so that the section lives until the device
    // has used it. It may be the last one.
    if (section != nullptr)
        section->Release();
    GfxDeviceWorker::PublishReadPosition(stream);
    return false;
}
} // namespace

GFX_WORKER_HANDLER(kGfxCmd_BeginCommandBufferSection)
{
    return CommandBufferSection(worker, stream, true, *worker.m_RealDevice);
}

GFX_WORKER_HANDLER(kGfxCmd_EndCommandBufferSection)
{
    return CommandBufferSection(worker, stream, false, *worker.m_RealDevice);
}

namespace
{
typedef bool (*GfxCommandHandler)(GfxDeviceWorker& worker, ThreadedStreamBuffer& stream);
// The last column of the command list picks one of these two: a handled row gives its handler's
// address, a reserved one gives null, which RunCommand reports.
#define GFX_WORKER_ENTRY_HANDLED(id) &GfxWorkerHandler<id>::Run
#define GFX_WORKER_ENTRY_RESERVED(id) nullptr
// Indexed by id minus kGfxCommandFirst, so the list has to hold one row for each id, in rising
// order and without gaps; reserved rows fill the unused ids. The id kGfxCommandFirst + 3 is found
// at index 3.
const GfxCommandHandler kGfxCommandHandlers[kGfxCommandCount] = {
#define GFX_COMMAND(id, name, layout, flags, handling) GFX_WORKER_ENTRY_##handling(id),
#include "Runtime/GfxDevice/Threaded/GfxCommandList.inc"
#undef GFX_COMMAND
};
#undef GFX_WORKER_ENTRY_HANDLED
#undef GFX_WORKER_ENTRY_RESERVED
} // namespace

GfxDeviceWorker::GfxDeviceWorker(ThreadedStreamBuffer* mainStream)
    : m_Scratch(kMemTempAlloc), m_LastCommand(0), m_RealDevice(nullptr), m_Thread(nullptr), m_MainStream(mainStream),
      m_CurrentStream(nullptr), m_FenceCounter(0), m_LastPresentCount(0), m_ProgramQueue(nullptr)
{
    m_Stats.ResetFrame();
    tCurrentWorker = this;
    // Made here and not in Startup, so that requests can be queued before the thread runs.
    m_ProgramQueue = CreateAtomicQueue(kMemThread);
}

// Sends no command of its own: the stream has to have been given its stopping command before, or
// the wait for the thread would not end. The order then is thread, device, queue, since the thread
// uses the other two.
GfxDeviceWorker::~GfxDeviceWorker()
{
    if (m_Thread != nullptr)
    {
        m_Thread->WaitForExit(true);
        VZ_DELETE(m_Thread, kMemThread);
        m_Thread = nullptr;
    }
    if (m_RealDevice != nullptr)
    {
        // The render thread has ended, so the destroying thread records itself as owner before it
        // takes the device down.
        SetRealGfxDeviceThreadOwnership(CurrentThread::GetID());
        // The registered device goes through its own destroy function, which looks after the
        // global pointer. A device that is not registered is simply deleted.
        if (GetUncheckedRealGfxDevice() == m_RealDevice)
            DestroyRealGfxDevice();
        else
            VZ_DELETE(m_RealDevice, kMemGfxDevice);
        m_RealDevice = nullptr;
    }
    DestroyAtomicQueue(m_ProgramQueue, kMemThread);
    // Clears the pointer of the calling thread alone, and just if it still means this worker.
    if (tCurrentWorker == this)
        tCurrentWorker = nullptr;
}

// The real device has to be set before this is called, because the new thread uses it at once.
void GfxDeviceWorker::Startup()
{
    m_Thread = VZ_NEW(Thread, kMemThread)();
    m_Thread->SetName("VuruzGfxDeviceWorker");
    m_Thread->SetTempAllocatorSize(0x40000);
    // This thread lets go of the device before the render thread starts and acquires it in
    // ThreadMain.
    if (m_RealDevice != nullptr)
        m_RealDevice->ReleaseThreadOwnership();
    m_Thread->SetPriority(GetThreadPriority());
    // Last, since the thread begins to run here and its name, priority and temporary memory have
    // to be set by then.
    m_Thread->Run(&GfxDeviceWorker::ThreadMain, this, 0, GetThreadProcessor());
}

void* GfxDeviceWorker::ThreadMain(void* userData)
{
    GfxDeviceWorker* worker = static_cast<GfxDeviceWorker*>(userData);
    // The first step on the new thread, before any command can reach the device.
    worker->m_RealDevice->AcquireThreadOwnership();
    SetRealGfxDeviceThreadOwnership(CurrentThread::GetID());
    tCurrentWorker = worker;
    if (GfxThreadableDevice* threadable = dynamic_cast<GfxThreadableDevice*>(worker->m_RealDevice))
        threadable->NotifyRenderThread(true);
    // Installed before the first read, so that the wait for the very first command is timed as
    // well.
    worker->m_MainStream->SetReaderWaitHook(&GfxDeviceWorker::CommandReaderWaitTime);
    // Does not return until a command answers true or the stream runs out; the thread then ends.
    worker->RunCommands(*worker->m_MainStream);
    return nullptr;
}

// Gives all bytes read so far back to the writer. From here on, pointers into them must not be
// used.
void GfxDeviceWorker::PublishReadPosition(ThreadedStreamBuffer& stream)
{
    stream.ReadReleaseData();
}

void GfxDeviceWorker::RunCommands(ThreadedStreamBuffer& stream)
{
    ThreadedStreamBuffer* previous = m_CurrentStream;
    m_CurrentStream = &stream;
    int32_t count = 0;
    for (;;)
    {
        const bool stop = RunCommand(stream);
        // Publishing in batches avoids touching the shared position for each small command. The
        // writer may see free room late by up to 63 commands, which is why some handlers publish
        // earlier themselves.
        if (++count == kPublishInterval)
        {
            GfxDeviceWorker::PublishReadPosition(stream);
            count = 0;
        }
        if (stop)
            break;
    }
    m_CurrentStream = previous;
}

bool GfxDeviceWorker::RunCommand(ThreadedStreamBuffer& stream)
{
    const uint32_t* word = stream.ReadValuePointer<uint32_t>();
    if (word == nullptr)
        return true; // a read-only stream ran out: nothing more will come
    // Copied out of the stream, because the handler may publish the position and the id is needed
    // again after it has run.
    const uint32_t id = *word;
    bool stop = false;
    // The range is checked before the subtraction is used as an index, so an id outside the table
    // gives null, like a reserved one.
    const GfxCommandHandler handler =
        id >= kGfxCommandFirst && id <= kGfxCommandLast ? kGfxCommandHandlers[id - kGfxCommandFirst] : nullptr;
    if (handler == nullptr || m_RealDevice == nullptr)
        ReportUnhandledCommand(id);
    else
        stop = handler(*this, stream);
    // Set after the handler or the report, so a report names the command before the one that
    // failed. After a display list has run, it holds the id of the call and not of the last
    // command in the list.
    m_LastCommand = id;
    return stop;
}

void GfxDeviceWorker::ReportUnhandledCommand(uint32_t id)
{
    // The previous command is named because a handler that read too much or too little shows up as
    // a bad id in the command after it.
    ErrorString(FormatString("Gfx command not handled: %d (Last command: %d)", static_cast<int>(id),
                             static_cast<int>(m_LastCommand))
                    .c_str());
}

void GfxDeviceWorker::WaitForCPUFence(uint32_t fence)
{
    // The signed difference keeps working when the counter wraps: for fence 2 and counter
    // 0xFFFFFFFE it is 4, so the fence is still ahead and the thread waits. The loop is needed
    // because the semaphore may still hold signals of earlier fences.
    while (static_cast<int32_t>(fence - m_FenceCounter.load(std::memory_order_acquire)) > 0)
        m_FenceSemaphore.WaitForSignal();
}

bool GfxDeviceWorker::HasCPUFencePassed(uint32_t fence) const
{
    // The same comparison as in WaitForCPUFence, without waiting. For fence 5 and counter 7 the
    // difference is -2, so the fence has passed.
    return static_cast<int32_t>(fence - m_FenceCounter.load(std::memory_order_acquire)) <= 0;
}

void GfxDeviceWorker::GetFrameStats(GfxDeviceStats& destination)
{
    // Reads the copy made by the synchronise command and not the device's live values, which the
    // render thread may be changing.
    Mutex::AutoLock lock(m_StatsMutex);
    destination.CopyCountersFrom(m_Stats);
    destination.CopyClientCountersFrom(m_Stats);
}

// Queues a request from the caller's thread. That alone wakes nobody: a create command has to
// follow in the stream. The node passes to the worker, while the request stays the caller's and
// has to live until its done signal.
void GfxDeviceWorker::QueueGpuProgramRequest(GpuProgramCreateRequest* request)
{
    AtomicNode* node = VZ_NEW(AtomicNode, kMemThread)();
    node->data[0] = request;
    m_ProgramQueue->Enqueue(node);
}

void GfxDeviceWorker::DrainGpuProgramRequests()
{
    while (AtomicNode* node = m_ProgramQueue->Dequeue())
    {
        // Taken out before the node that holds it is deleted.
        GpuProgramCreateRequest* request = static_cast<GpuProgramCreateRequest*>(node->data[0]);
        VZ_DELETE(node, kMemThread);
        if (request == nullptr)
            continue;
        GpuProgram* program = m_RealDevice->CreateGpuProgram(request->programType, request->source.data(),
                                                             request->outParameters);
        // The program is stored before the signal, because the waiting thread reads it as soon as
        // it wakes.
        if (request->result != nullptr)
            *request->result = program;
        // The last use of the request: its owner may destroy it once the signal is given.
        request->done.Signal();
    }
}

// Runs recorded bytes through the same handlers as the live stream. The loop ends at the
// end-of-recording command, or when the bytes run out and RunCommand finds no further id. The
// memory has to stay valid and unchanged meanwhile.
void GfxDeviceWorker::ExecuteCommandBytes(const void* data, int32_t size)
{
    ThreadedStreamBuffer list(data, size);
    ThreadedStreamBuffer* previous = m_CurrentStream;
    m_CurrentStream = &list;
    while (!RunCommand(list))
    {
    }
    m_CurrentStream = previous;
}

void GfxDeviceWorker::ExecuteDisplayList(ThreadedDisplayList& list)
{
    // Commands in the list drop a reference on their shared object after running, as they do in
    // the live stream. Each replay therefore takes new ones first; without them a second replay
    // would release objects that the list still needs.
    list.AddReplayReferences();
    ExecuteCommandBytes(list.GetCommandBytes(), static_cast<int32_t>(list.GetCommandSize()));
}

// Gives a command's data block in one of three ways: the sender's own pointer, the scratch memory,
// or a place in the stream. The bytes read before it are handed back on the way, so callers copy
// their header fields first. The result holds until ReadBufferDataComplete.
const void* GfxDeviceWorker::ReadBufferData(ThreadedStreamBuffer& stream, int32_t size, bool byReference)
{
    if (byReference)
    {
        const void* pointer = ReadPointer<const void>(stream);
        // The data is not in the stream, so nothing behind the pointer depends on the bytes that
        // are given back here.
        GfxDeviceWorker::PublishReadPosition(stream);
        return pointer;
    }
    // Such a block cannot lie in the stream in one piece, so it is collected in the scratch
    // memory. With a limit of 1,000 bytes, 1,000 are still used in place and 1,001 are collected.
    if (size > stream.GetMaxBlockSize())
    {
        m_Scratch.resize_uninitialized(static_cast<size_t>(size));
        if (!stream.ReadStreamingData(m_Scratch.data(), size))
            return nullptr;
        return m_Scratch.data();
    }
    // Done before the read, which frees the room of the header for the writer. The block itself
    // stays unpublished until ReadBufferDataComplete, so it cannot be overwritten while the device
    // reads it.
    GfxDeviceWorker::PublishReadPosition(stream);
    return stream.GetReadDataPointer(size);
}

// Closes a ReadBufferData, once the device is done with the data.
void GfxDeviceWorker::ReadBufferDataComplete(ThreadedStreamBuffer& stream)
{
    GfxDeviceWorker::PublishReadPosition(stream);
    // Gives the memory back instead of keeping it for the next large block. When the block was
    // used in place, there is nothing to free.
    m_Scratch.clear_dealloc();
}

void GfxDeviceWorker::CommandWriterWaitTime(bool waiting)
{
    AccumulateWait(s_WriterWait, waiting);
}

// The hook that ThreadMain installs on the main stream: true when the reader starts to wait for
// commands, false when it goes on.
void GfxDeviceWorker::CommandReaderWaitTime(bool waiting)
{
    AccumulateWait(s_ReaderWait, waiting);
}

double GfxDeviceWorker::TakeWriterWaitSeconds()
{
    // Reads and zeroes the total in one step, so a wait added by another thread in between is not
    // lost. Each call gives the time since the one before: 1,500,000 ns come out as 0.0015.
    return static_cast<double>(s_WriterWait.total.exchange(0, std::memory_order_relaxed)) * 1e-9;
}
