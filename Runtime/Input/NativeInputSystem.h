#pragma once
#include <atomic>
#include <cstdint>
#include <vector>
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Threads/ConcurrentRingBuffer.h"
#include "Runtime/Threads/ReadWriteLock.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class InputDeviceCallbacks;

// The native side of the new input system: devices registered by the platform backends and the
// events they queue, read out by the managed input system. Backends may register and queue from
// any thread: the main thread writes a growable buffer without a lock, the others a lock-free
// ring, so writers on several threads never wait for one another.
class NativeInputSystem
{
public:
    static constexpr int32_t kRingSize = 8192;
    static constexpr int32_t kMaxRegistrations = 65535;
    // A split state carries at most this many bytes per delta event.
    static constexpr uint32_t kMaxDeltaChunk = kMaxInputEventSize - sizeof(DeltaStateEvent);
    static constexpr double kPollInterval = 1.0 / 60.0;

    NativeInputSystem();
    // Stops the poll thread.
    ~NativeInputSystem();
    NativeInputSystem(const NativeInputSystem&) = delete;
    NativeInputSystem& operator=(const NativeInputSystem&) = delete;

    // The new device's id, from 1 on and never reused; 0 once the ids are used up. Devices whose
    // callbacks ask for polling start the poll thread.
    uint32_t RegisterDevice(const core::string& description, InputDeviceCallbacks* callbacks);
    // Queues the removal and stops polling the device; its description stays known.
    void UnregisterDevice(uint32_t deviceId, double time);
    // A bare header for an id handed out so far; a negative time means now.
    void QueueDeviceEvent(uint32_t type, uint32_t deviceId, double time);
    // False when the event is too small or too large, or the ring is full. A state too large for one
    // event goes out as consecutive delta events.
    bool QueueEvent(const InputEvent& event);

    void NotifyInitialized();
    void NotifyShutdown();

    // The reader: hands over every queued event, the main thread's first, then those of other
    // threads in the order they were committed, and empties both. Main thread only.
    typedef void (*EventVisitor)(const InputEvent& event, void* userData);
    int32_t ReadEvents(EventVisitor visitor, void* userData);

    int32_t GetMainThreadEventCount() const { return m_MainEventCount; }
    int64_t GetRingEventCount() const { return m_RingEventCount.load(); }
    bool IsShutDown() const { return m_ShutDown.load() != 0; }
    bool IsPollThreadStarted() const { return m_PollThreadStarted.load(); }
    // False for an id that was never registered.
    bool GetDeviceDescription(uint32_t deviceId, core::string& description);

private:
    struct DeviceRecord
    {
        int32_t deviceId;
        core::string description;
        InputDeviceCallbacks* callbacks;
    };
    struct PolledRecord
    {
        int32_t deviceId;
        InputDeviceCallbacks* callbacks;
        int32_t updateFrequency;
    };

    bool QueueSplitState(const InputEvent& event);
    void QueueOnMainThread(const InputEvent& event);
    bool QueueOnRing(const InputEvent& event);
    void StartPollThread();
    void StopPollThread();
    static void* PollThreadMain(void* self);

    ConcurrentRingBuffer m_Ring;
    dynamic_array<uint8_t> m_RingReadBuffer; // a record copied out whole, as it may wrap
    std::atomic<int64_t> m_RingEventCount;
    std::atomic<int64_t> m_ShutDown;
    std::atomic<int64_t> m_EventIdCounter;
    dynamic_array<uint8_t> m_MainBuffer;
    int32_t m_MainBytesUsed;
    int32_t m_MainEventCount;
    ReadWriteLock m_RegistryLock;
    std::atomic<int32_t> m_RegistrationCount;
    std::vector<DeviceRecord> m_Devices;
    dynamic_array<PolledRecord> m_Polled;
    std::atomic<bool> m_PollThreadStarted;
    Thread m_PollThread;
};

// The process's one instance, created on first use.
NativeInputSystem& GetNativeInputSystem();

uint32_t RegisterInputDevice(const core::string& description, InputDeviceCallbacks* callbacks);
// A negative time means now.
void UnregisterInputDevice(uint32_t deviceId, double time);
void QueueDeviceEvent(uint32_t type, uint32_t deviceId, double time);
bool QueueInputEvent(const InputEvent& event);
// The clock events are stamped with: seconds since start-up.
double InputEventTime();
void NotifyNewInputInitialized();
void NotifyNewInputShutdown();
// The frame's hand-over to the managed input system: what was queued since the last one goes to the
// reader, or is dropped without one, so a player without the managed side does not hoard events.
void SetNewInputEventReader(NativeInputSystem::EventVisitor reader, void* userData);
void NewInputUpdate();
