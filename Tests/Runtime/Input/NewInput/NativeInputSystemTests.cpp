/*
 * Exercises the native input event queue and device registration from the outside. Tests build raw
 * event bytes with MakeStateEvent, hand them to QueueEvent, and drain the ring with ReadAll, which
 * copies the events out so they can be checked after the read. Registration tests cover the id
 * range, the removal event and the stored descriptions. The last two involve real threads: two
 * concurrent writers against a reader, and the poll thread that calls a device's Update.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/Input/InputDeviceCallbacks.h"
#include "Runtime/Input/InputDeviceDescription.h"
#include "Runtime/Input/NativeInputSystem.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Threads/Semaphore.h"

namespace
{
// Every event as read out, bytes and all.
struct ReadEvent
{
    // The header is kept next to the raw bytes so that common fields can be read directly, while
    // payload fields are fetched by offset with ReadU32.
    InputEvent header;
    std::vector<uint8_t> bytes;
};

std::vector<ReadEvent> ReadAll(NativeInputSystem& system)
{
    std::vector<ReadEvent> events;
    // The callback is a plain function with a void pointer, so the result vector travels through
    // that argument. The bytes are copied inside the callback, which leaves the results
    // independent of the ring's memory.
    system.ReadEvents(
        [](const InputEvent& event, void* out) {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&event);
            static_cast<std::vector<ReadEvent>*>(out)->push_back(
                ReadEvent{event, std::vector<uint8_t>(bytes, bytes + event.sizeInBytes)});
        },
        &events);
    return events;
}

uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t value;
    // Copying instead of casting keeps the read valid at offsets that are not aligned for a
    // uint32_t.
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

// A state event of `size` bytes whose state byte i holds i mod 251.
std::vector<uint8_t> MakeStateEvent(uint32_t type, uint32_t size, uint16_t deviceId, double time)
{
    std::vector<uint8_t> bytes(size);
    // The period of 251 does not divide the 996-byte chunk: state byte 996 holds 243, not 0. A
    // chunk copied from the wrong place therefore does not match the source.
    for (uint32_t i = sizeof(StateEvent); i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i - sizeof(StateEvent)) % 251);
    StateEvent state = {};
    state.header.type = type;
    state.header.sizeInBytes = static_cast<uint16_t>(size);
    state.header.deviceId = deviceId;
    state.header.time = time;
    state.stateFormat = MakeInputFourCC('T', 'E', 'S', 'T');
    // The copy is cut to the buffer, so a size below sizeof(StateEvent) yields a truncated header
    // instead of a write past the end. The payload loop above does not run for such sizes.
    std::memcpy(bytes.data(), &state, std::min<size_t>(size, sizeof(state)));
    return bytes;
}

const InputEvent& AsEvent(const std::vector<uint8_t>& bytes)
{
    return *reinterpret_cast<const InputEvent*>(bytes.data());
}
} // namespace

TEST(NativeInputSystem, FourCharacterCodesHaveTheirFirstLetterInTheHighByte)
{
    EXPECT_EQ(0x53544154u, kInputEventState);
    EXPECT_EQ(0x444C5441u, kInputEventDeltaState);
    EXPECT_EQ(0x4452454Du, kInputEventDeviceRemoved);
}

// A state too large for one event goes out as delta events of at most 996 state bytes each.
TEST(NativeInputSystem, ALargeStateBecomesConsecutiveDeltaEvents)
{
    NativeInputSystem system;
    const std::vector<uint8_t> state = MakeStateEvent(kInputEventState, 2048, 7, 2.5);
    EXPECT_TRUE(system.QueueEvent(AsEvent(state)));
    const std::vector<ReadEvent> events = ReadAll(system);
    ASSERT_EQ(3u, events.size());
    // A StateEvent header is 24 bytes, so 2048 bytes carry 2024 bytes of state. They split into
    // 996 + 996 + 32, and each part gains 28 bytes in front: 20 of event header, 4 of format and 4
    // of offset. The last event is thus 32 + 28 = 60 bytes.
    const uint32_t sizes[] = {1024, 1024, 60};
    const uint32_t offsets[] = {0, 996, 1992};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const ReadEvent& event = events[i];
        EXPECT_EQ(kInputEventDeltaState, event.header.type);
        EXPECT_EQ(sizes[i], event.header.sizeInBytes);
        EXPECT_EQ(7, event.header.deviceId);
        // EXPECT_EQ binds a reference, which a packed field cannot take: the time is copied first.
        EXPECT_EQ(2.5, double{event.header.time});
        EXPECT_EQ(MakeInputFourCC('T', 'E', 'S', 'T'), ReadU32(event.bytes, 20));
        EXPECT_EQ(offsets[i], ReadU32(event.bytes, 24));
        EXPECT_TRUE(std::equal(event.bytes.begin() + 28, event.bytes.end(),
                               state.begin() + sizeof(StateEvent) + offsets[i]));
    }
}

TEST(NativeInputSystem, EventsOutsideEightTo1024BytesAreRejected)
{
    const struct
    {
        uint32_t type;
        uint32_t size;
        bool queued;
    } cases[] = {
        {kInputEventState, 1024, true},
        {MakeInputFourCC('T', 'E', 'X', 'T'), 1024, true},
        {MakeInputFourCC('T', 'E', 'X', 'T'), 1025, false},
        {kInputEventDeltaState, 1025, false},
        {MakeInputFourCC('T', 'E', 'X', 'T'), 8, true},
        {MakeInputFourCC('T', 'E', 'X', 'T'), 7, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        NativeInputSystem system;
        // The buffer holds at least a whole InputEvent even in the 7 and 8 byte cases; the size
        // under test is then written into the header alone. This lets QueueEvent read a complete
        // header while judging the claimed size.
        std::vector<uint8_t> bytes = MakeStateEvent(c.type, std::max<uint32_t>(c.size, sizeof(InputEvent)), 1, 0.0);
        reinterpret_cast<InputEvent*>(bytes.data())->sizeInBytes = static_cast<uint16_t>(c.size);
        EXPECT_EQ(c.queued, system.QueueEvent(AsEvent(bytes)));
        const std::vector<ReadEvent> events = ReadAll(system);
        ASSERT_EQ(c.queued ? 1u : 0u, events.size());
        if (c.queued)
        {
            EXPECT_EQ(c.type, events[0].header.type);
            EXPECT_EQ(c.size, events[0].header.sizeInBytes);
        }
    }
}

// Ids are handed out once each; past 65535 registrations every further one fails.
TEST(NativeInputSystem, The65536thRegistrationFails)
{
    NativeInputSystem system;
    uint32_t last = 0;
    for (int32_t i = 0; i < NativeInputSystem::kMaxRegistrations; ++i)
        last = system.RegisterDevice("{}", nullptr);
    // Ids start at 1, so the last one equals the number of registrations and still fits the 16-bit
    // deviceId of an event. That leaves 0 free to mean failure, as the next registration shows.
    EXPECT_EQ(65535u, last);
    testing::internal::CaptureStdout();
    EXPECT_EQ(0u, system.RegisterDevice("{\"type\":\"Late\"}", nullptr));
    EXPECT_EQ("Couldn't register input device ({\"type\":\"Late\"}); exceeded maximum number of device registrations "
              "(65535)\n",
              testing::internal::GetCapturedStdout());
    core::string description;
    EXPECT_FALSE(system.GetDeviceDescription(65536, description));
}

TEST(NativeInputSystem, RemovingADeviceQueuesOneBareRemovalEvent)
{
    NativeInputSystem system;
    system.RegisterDevice("{\"type\":\"A\"}", nullptr);
    const uint32_t id = system.RegisterDevice("{\"type\":\"B\"}", nullptr);
    system.UnregisterDevice(id, 4.0);
    // This id was not handed out, so the call must add no event; the single event read below
    // belongs to the first call.
    system.UnregisterDevice(id + 1, 4.0);
    const std::vector<ReadEvent> events = ReadAll(system);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(kInputEventDeviceRemoved, events[0].header.type);
    // 20 bytes is the event header with no payload behind it.
    EXPECT_EQ(20, events[0].header.sizeInBytes);
    EXPECT_EQ(id, events[0].header.deviceId);
    EXPECT_EQ(4.0, double{events[0].header.time});
    core::string description;
    // The description stays readable after the removal, so whoever handles the queued event can
    // still look the device up.
    ASSERT_TRUE(system.GetDeviceDescription(id, description));
    EXPECT_EQ("{\"type\":\"B\"}", description);
}

// Without a time the event is stamped from the start-up clock.
TEST(NativeInputSystem, ANegativeTimeIsNowOnTheStartupClock)
{
    SetTimeSinceStartupFunction([] { return 12.25; });
    NativeInputSystem system;
    const uint32_t id = system.RegisterDevice("{}", nullptr);
    system.QueueDeviceEvent(MakeInputFourCC('T', 'E', 'S', 'T'), id, -1.0);
    const std::vector<ReadEvent> events = ReadAll(system);
    // The clock is put back before the first ASSERT, because a failing ASSERT leaves the test at
    // once and would otherwise leave the fake clock installed for later tests.
    SetTimeSinceStartupFunction(nullptr);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(12.25, double{events[0].header.time});
}

TEST(NativeInputSystem, DescriptionsAreCompactJsonWithEveryField)
{
    InputDeviceDescription description;
    description.interfaceName = "iOS";
    description.type = "iOSGameController";
    description.product = "Pad \"X\"";
    description.capabilities = "{\"controllerType\":1}";
    // Empty fields are written as empty strings rather than left out. The capabilities are
    // themselves JSON but go in as a string, so their quotes are escaped.
    EXPECT_EQ("{\"interface\":\"iOS\",\"type\":\"iOSGameController\",\"product\":\"Pad \\\"X\\\"\",\"manufacturer\":\"\","
              "\"serial\":\"\",\"version\":\"\",\"capabilities\":\"{\\\"controllerType\\\":1}\"}",
              WriteInputDeviceDescription(description));
}

// Two writer threads at once, with the main thread draining the ring while they fill it: every
// event arrives once, in the order its thread queued it.
TEST(NativeInputSystem, EventsFromTwoThreadsAllArriveInPerThreadOrder)
{
    constexpr uint32_t kPerThread = 2000;
    NativeInputSystem system;
    const uint32_t ids[] = {system.RegisterDevice("{}", nullptr), system.RegisterDevice("{}", nullptr)};
    auto writer = [&system](uint16_t deviceId) {
        // Each writer has its own 28-byte buffer: 24 bytes of state header, then 4 bytes of state
        // that hold the sequence number. The threads share nothing but the system.
        std::vector<uint8_t> bytes = MakeStateEvent(kInputEventState, 28, deviceId, 0.0);
        for (uint32_t sequence = 0; sequence < kPerThread; ++sequence)
        {
            std::memcpy(bytes.data() + 24, &sequence, sizeof(sequence));
            // A full ring drops the event; the writer offers it again once the reader made room.
            while (!system.QueueEvent(AsEvent(bytes)))
                std::this_thread::yield();
        }
    };
    std::thread first(writer, static_cast<uint16_t>(ids[0]));
    std::thread second(writer, static_cast<uint16_t>(ids[1]));
    uint32_t next[2] = {0, 0};
    std::vector<uint32_t> eventIds;
    bool inOrder = true;
    while (next[0] + next[1] < 2 * kPerThread && inOrder)
    {
        for (const ReadEvent& event : ReadAll(system))
        {
            const int which = event.header.deviceId == ids[0] ? 0 : 1;
            // next[which] is the sequence number expected from that thread. A lost, repeated or
            // swapped event breaks the equality, and inOrder then stays false for the rest of the
            // run.
            inOrder = inOrder && ReadU32(event.bytes, 24) == next[which];
            ++next[which];
            eventIds.push_back(event.header.eventId);
        }
        std::this_thread::yield();
    }
    first.join();
    second.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(kPerThread, next[0]);
    EXPECT_EQ(kPerThread, next[1]);
    EXPECT_EQ(0, system.GetRingEventCount());
    // Sorting puts equal ids side by side, so adjacent_find returning the end proves that no event
    // id was given out twice across both threads.
    std::sort(eventIds.begin(), eventIds.end());
    EXPECT_EQ(eventIds.end(), std::adjacent_find(eventIds.begin(), eventIds.end()));
}

namespace
{
class PolledDevice : public InputDeviceCallbacks
{
public:
    explicit PolledDevice(int32_t frequency) : m_Frequency(frequency) {}
    void Update() override
    {
        // fetch_add returns the count before the increment, so just the first update sees 0 and
        // signals. The counter is atomic because the poll thread writes it while the test reads
        // it.
        if (m_Updates.fetch_add(1) == 0)
            m_FirstUpdate.Signal();
    }
    int32_t GetUpdateFrequency() override { return m_Frequency; }

    int32_t m_Frequency;
    std::atomic<int32_t> m_Updates{0};
    Semaphore m_FirstUpdate;
};
} // namespace

// Only a device that asks for polling starts the thread; shutting down stops it.
TEST(NativeInputSystem, APolledDeviceIsUpdatedFromThePollThreadUntilShutdown)
{
    NativeInputSystem system;
    PolledDevice quiet(0);
    system.RegisterDevice("{}", &quiet);
    EXPECT_FALSE(system.IsPollThreadStarted());
    PolledDevice polled(60);
    system.RegisterDevice("{}", &polled);
    EXPECT_TRUE(system.IsPollThreadStarted());
    // Waiting for the first update proves that the thread really called the device, without
    // depending on a sleep being long enough.
    polled.m_FirstUpdate.WaitForSignal();
    // The devices are declared after the system and so are destroyed before it. The thread has to
    // be stopped by here, or it could call a device that is already gone.
    system.NotifyShutdown();
    EXPECT_TRUE(system.IsShutDown());
    EXPECT_FALSE(system.IsPollThreadStarted());
    // Taken once the thread has stopped, so the value can be compared exactly after
    // NotifyInitialized.
    const int32_t updates = polled.m_Updates.load();
    EXPECT_EQ(0, quiet.m_Updates.load());
    system.NotifyInitialized();
    EXPECT_FALSE(system.IsShutDown());
    EXPECT_EQ(updates, polled.m_Updates.load());
}
