/*
 * Collects input events from several threads and hands them to one reader. Events queued on the
 * main thread go to a growing buffer used without a lock, so ReadEvents belongs on that thread
 * too; other threads write to a ring of fixed size. The buffer is visited before the ring, so
 * events may arrive out of the order of their ids, which come from one shared counter. Devices are
 * registered under a read-write lock shared with a poll thread, which is started when a device
 * wants updates.
 */
#include "Runtime/Input/NativeInputSystem.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Input/InputDeviceCallbacks.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
constexpr int32_t kMainBufferGrowth = 1024;

int32_t AlignTo4(int32_t value)
{
    return (value + 3) & ~3;
}

double NowWhenNegative(double time)
{
    return time < 0.0 ? GetTimeSinceStartup() : time;
}

LazyStatic<NativeInputSystem> s_NativeInputSystem(kMemInput, "NativeInputSystem", "Input");
NativeInputSystem::EventVisitor s_Reader = nullptr;
void* s_ReaderData = nullptr;

// Stands in while no reader is installed, so that updates still empty the buffer and the ring.
void DropEvent(const InputEvent&, void*)
{
}
} // namespace

NativeInputSystem::NativeInputSystem()
    : m_RingReadBuffer(kMemInput), m_RingEventCount(0), m_ShutDown(0), m_EventIdCounter(0),
      m_MainBuffer(kMemInput), m_MainBytesUsed(0), m_MainEventCount(0), m_RegistrationCount(0), m_Polled(kMemInput),
      m_PollThreadStarted(false)
{
    m_Ring.Create(kRingSize);
    m_RingReadBuffer.resize_uninitialized(kRingSize);
    m_PollThread.SetName("InputPoll");
}

NativeInputSystem::~NativeInputSystem()
{
    // The poll thread works on this object, so it must end before the members go.
    StopPollThread();
}

uint32_t NativeInputSystem::RegisterDevice(const core::string& description, InputDeviceCallbacks* callbacks)
{
    m_RegistryLock.WriteLock();
    // The count moves on even for a refused registration, so ids once refused stay refused.
    const int32_t previous = m_RegistrationCount.fetch_add(1);
    if (previous >= kMaxRegistrations)
    {
        m_RegistryLock.WriteUnlock();
        PrintfConsole("Couldn't register input device (%s); exceeded maximum number of device registrations (65535)\n",
                      description.c_str());
        return 0;
    }
    // Ids start at 1, which leaves 0 to report a refused registration.
    const int32_t deviceId = previous + 1;
    m_Devices.push_back(DeviceRecord{deviceId, description, callbacks});
    bool poll = false;
    if (callbacks != nullptr)
    {
        // Asked once, with the write lock held; a frequency that changes later isn't noticed.
        const int32_t frequency = callbacks->GetUpdateFrequency();
        m_Polled.push_back(PolledRecord{deviceId, callbacks, frequency});
        poll = frequency != 0;
    }
    m_RegistryLock.WriteUnlock();
    if (poll)
        StartPollThread();
    return static_cast<uint32_t>(deviceId);
}

void NativeInputSystem::UnregisterDevice(uint32_t deviceId, double time)
{
    QueueDeviceEvent(kInputEventDeviceRemoved, deviceId, time);
    // Waits until a running poll pass has ended, so the callbacks must stay alive until this
    // method returns and are no longer polled after it. The entry in m_Devices stays, and its
    // description can still be read.
    m_RegistryLock.WriteLock();
    const auto polled = std::find_if(m_Polled.begin(), m_Polled.end(), [deviceId](const PolledRecord& record) {
        return record.deviceId == static_cast<int32_t>(deviceId);
    });
    if (polled != m_Polled.end())
        m_Polled.erase(polled);
    m_RegistryLock.WriteUnlock();
}

void NativeInputSystem::QueueDeviceEvent(uint32_t type, uint32_t deviceId, double time)
{
    if (deviceId == 0 || deviceId > static_cast<uint32_t>(m_RegistrationCount.load()))
        return;
    InputEvent event = {};
    event.type = type;
    event.sizeInBytes = sizeof(InputEvent);
    event.deviceId = static_cast<uint16_t>(deviceId);
    event.time = NowWhenNegative(time);
    QueueEvent(event);
}

// The reference must stand at the start of sizeInBytes contiguous bytes, since the queues copy the
// whole event and not just the header.
bool NativeInputSystem::QueueEvent(const InputEvent& event)
{
    // Only full states are split, into deltas; other events above 1024 bytes are refused below.
    if (event.sizeInBytes > kMaxInputEventSize && event.type == kInputEventState)
        return QueueSplitState(event);
    if (event.sizeInBytes < kMinInputEventSize || event.sizeInBytes > kMaxInputEventSize)
        return false;
    if (CurrentThreadIsMainThread())
    {
        QueueOnMainThread(event);
        return true;
    }
    return QueueOnRing(event);
}

bool NativeInputSystem::QueueSplitState(const InputEvent& event)
{
    const StateEvent& state = reinterpret_cast<const StateEvent&>(event);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&event) + sizeof(StateEvent);
    const uint32_t stateSize = event.sizeInBytes - sizeof(StateEvent);
    uint8_t chunk[kMaxInputEventSize];
    DeltaStateEvent delta;
    for (uint32_t offset = 0; offset < stateSize; offset += kMaxDeltaChunk)
    {
        // Header and state bytes must fit the 1024-byte chunk, so kMaxDeltaChunk may be at most
        // 1024 - 28 = 996. The last piece takes what remains.
        const uint32_t length = std::min(kMaxDeltaChunk, stateSize - offset);
        delta.header = event;
        delta.header.type = kInputEventDeltaState;
        delta.header.sizeInBytes = static_cast<uint16_t>(length + sizeof(DeltaStateEvent));
        delta.stateFormat = state.stateFormat;
        delta.stateOffset = offset;
        std::memcpy(chunk, &delta, sizeof(delta));
        std::memcpy(chunk + sizeof(delta), bytes + offset, length);
        // Can't split again: the piece is a delta event within the size limit. Each queued piece
        // gets an id of its own but keeps the device and time.
        QueueEvent(*reinterpret_cast<const InputEvent*>(chunk));
    }
    return true;
}

void NativeInputSystem::QueueOnMainThread(const InputEvent& event)
{
    const int32_t size = event.sizeInBytes;
    // Events start at multiples of 4: after one of 30 bytes the next begins at 32. ReadEvents
    // repeats this rounding to find it, so the two must stay alike.
    m_MainBytesUsed = AlignTo4(m_MainBytesUsed);
    if (m_MainBytesUsed + size > static_cast<int32_t>(m_MainBuffer.size()))
        m_MainBuffer.resize_uninitialized(m_MainBuffer.size() + std::max(kMainBufferGrowth, AlignTo4(size)));
    uint8_t* destination = m_MainBuffer.data() + m_MainBytesUsed;
    std::memcpy(destination, &event, size);
    reinterpret_cast<InputEvent*>(destination)->eventId = static_cast<uint32_t>(m_EventIdCounter.fetch_add(1) + 1);
    m_MainBytesUsed += size;
    ++m_MainEventCount;
}

bool NativeInputSystem::QueueOnRing(const InputEvent& event)
{
    const uint32_t size = event.sizeInBytes;
    void* record = m_Ring.Reserve(size);
    if (record == nullptr)
        return false;
    InputEvent header = event;
    header.eventId = static_cast<uint32_t>(m_EventIdCounter.fetch_add(1) + 1);
    m_Ring.Write(record, 0, &header, sizeof(header));
    m_Ring.Commit(record, reinterpret_cast<const uint8_t*>(&event) + sizeof(header), sizeof(header),
                  size - static_cast<uint32_t>(sizeof(header)));
    m_RingEventCount.fetch_add(1);
    return true;
}

int32_t NativeInputSystem::ReadEvents(EventVisitor visitor, void* userData)
{
    int32_t count = 0;
    int32_t offset = 0;
    for (int32_t i = 0; i < m_MainEventCount; ++i)
    {
        offset = AlignTo4(offset);
        const InputEvent* event = reinterpret_cast<const InputEvent*>(m_MainBuffer.data() + offset);
        visitor(*event, userData);
        offset += event->sizeInBytes;
        ++count;
    }
    m_MainBytesUsed = 0;
    m_MainEventCount = 0;

    const int32_t mask = m_Ring.GetSize() - 1;
    const uint8_t* ring = m_Ring.GetBegin();
    int32_t read = m_Ring.GetReadOffset();
    // Taken once, so records committed during the loop wait for the next call and can't keep the
    // loop going.
    const int32_t commit = m_Ring.GetCommitOffset();
    int32_t ringCount = 0;
    while (read != commit)
    {
        uint32_t length;
        std::memcpy(&length, ring + read, sizeof(length));
        const int32_t payload = (read + 4) & mask;
        // A record may wrap around: with 30 bytes of payload and 8 left before the end, 8 come
        // from there and 22 from the start, which makes the event contiguous for the visitor.
        const uint32_t first = std::min<uint32_t>(length, static_cast<uint32_t>(m_Ring.GetSize() - payload));
        std::memcpy(m_RingReadBuffer.data(), ring + payload, first);
        std::memcpy(m_RingReadBuffer.data() + first, ring, length - first);
        // A 4-byte length, then the payload padded to 4: length 30 moves on by 36. The mask wraps
        // the offset, which needs a ring size that is a power of two.
        read = (read + static_cast<int32_t>((length + 7) & ~3u)) & mask;
        // The record is copied out: its room goes back to the writers before the reader looks at it.
        m_Ring.SetReadOffset(read);
        visitor(*reinterpret_cast<const InputEvent*>(m_RingReadBuffer.data()), userData);
        ++ringCount;
    }
    // Subtracted and not set to 0, because other threads may have queued more meanwhile.
    m_RingEventCount.fetch_sub(ringCount);
    return count + ringCount;
}

bool NativeInputSystem::GetDeviceDescription(uint32_t deviceId, core::string& description)
{
    bool found = false;
    m_RegistryLock.ReadLock();
    for (const DeviceRecord& record : m_Devices)
        if (record.deviceId == static_cast<int32_t>(deviceId))
        {
            // Copied under the lock, since a registration can move the records; description is
            // left alone when the id is unknown.
            description = record.description;
            found = true;
            break;
        }
    m_RegistryLock.ReadUnlock();
    return found;
}

void NativeInputSystem::NotifyInitialized()
{
    PrintfConsole("New input system (experimental) initialized\n");
    m_ShutDown.store(0);
}

void NativeInputSystem::NotifyShutdown()
{
    m_ShutDown.store(1);
    StopPollThread();
}

void NativeInputSystem::StartPollThread()
{
    bool expected = false;
    if (m_PollThreadStarted.compare_exchange_strong(expected, true))
    {
        // A thread that ended on its own is joined before its object runs again.
        if (m_PollThread.IsRunning())
            m_PollThread.WaitForExit(false);
        m_PollThread.Run(&PollThreadMain, this);
    }
}

void NativeInputSystem::StopPollThread()
{
    if (m_PollThread.IsRunning())
        m_PollThread.WaitForExit(true);
}

void* NativeInputSystem::PollThreadMain(void* self)
{
    NativeInputSystem& system = *static_cast<NativeInputSystem*>(self);
    while (!system.m_PollThread.IsQuitSignaled())
    {
        const double start = GetTimeSinceStartup();
        system.m_RegistryLock.ReadLock();
        // Any frequency other than 0 just switches polling on; all polled devices share one rate.
        // The read lock keeps the records in place while their callbacks run.
        for (const PolledRecord& record : system.m_Polled)
            if (record.updateFrequency != 0)
                record.callbacks->Update();
        system.m_RegistryLock.ReadUnlock();
        // Time spent in the updates is taken off the pause; a pass longer than kPollInterval is
        // followed by the next at once.
        const double rest = kPollInterval - (GetTimeSinceStartup() - start);
        if (rest > 0.0)
            Thread::Sleep(rest);
    }
    system.m_PollThreadStarted.store(false);
    return nullptr;
}

NativeInputSystem& GetNativeInputSystem()
{
    return s_NativeInputSystem.Get();
}

uint32_t RegisterInputDevice(const core::string& description, InputDeviceCallbacks* callbacks)
{
    return GetNativeInputSystem().RegisterDevice(description, callbacks);
}

void UnregisterInputDevice(uint32_t deviceId, double time)
{
    GetNativeInputSystem().UnregisterDevice(deviceId, time);
}

void QueueDeviceEvent(uint32_t type, uint32_t deviceId, double time)
{
    GetNativeInputSystem().QueueDeviceEvent(type, deviceId, time);
}

bool QueueInputEvent(const InputEvent& event)
{
    return GetNativeInputSystem().QueueEvent(event);
}

double InputEventTime()
{
    return GetTimeSinceStartup();
}

void NotifyNewInputInitialized()
{
    GetNativeInputSystem().NotifyInitialized();
}

void NotifyNewInputShutdown()
{
    GetNativeInputSystem().NotifyShutdown();
}

void SetNewInputEventReader(NativeInputSystem::EventVisitor reader, void* userData)
{
    // Both are plain variables read by NewInputUpdate, so set them on the thread that runs it.
    s_Reader = reader;
    s_ReaderData = userData;
}

void NewInputUpdate()
{
    if (NativeInputSystem* system = s_NativeInputSystem.GetIfCreated())
        system->ReadEvents(s_Reader != nullptr ? s_Reader : &DropEvent, s_ReaderData);
}
