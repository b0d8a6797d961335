/*
 * Drives the iOS input devices from the platform side and checks the events they put into the
 * native input system. Key and touch calls queue their events at once, while sensors and
 * controllers are polled when Frame runs the input step. ReadEvents then takes the queued events
 * out as raw bytes, and As turns them back into typed structs. The fixture fixes the engine time
 * at 10 and the uptime at 100, so a platform stamp t becomes engine time 10 - (100 - t). The queue
 * outlives a shutdown of the input system, so tests drain it before they count.
 */
#include "PlatformDependent/iPhonePlayer/IOSInputDevices.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/Touch.h"
#include "Platform/UIKit/View.h"
#include "Platform/GameControllers/GameControllerFramework.h"
#include "Platform/Motion/MotionSensors.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/RunLoopClock.h"
#include "PlatformDependent/iPhonePlayer/IOSGameControllerDevices.h"
#include "PlatformDependent/iPhonePlayer/IOSSensorDevices.h"
#include "PlatformDependent/iPhonePlayer/InputEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/NativeInputSystem.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Tests/Runtime/Input/InputManagerTestFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

// The new input system's iOS devices over the stand-in's touches, keys and motion sensors.
namespace
{
// Empties the queue: a second call with nothing queued in between returns no events. An event is
// copied by its own sizeInBytes, so the fields behind the common InputEvent part are kept.
std::vector<std::vector<uint8_t>> ReadEvents()
{
    std::vector<std::vector<uint8_t>> events;
    // The lambda captures nothing; the vector reaches it through the untyped out argument.
    GetNativeInputSystem().ReadEvents(
        [](const InputEvent& event, void* out) {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&event);
            static_cast<std::vector<std::vector<uint8_t>>*>(out)->emplace_back(bytes, bytes + event.sizeInBytes);
        },
        &events);
    return events;
}

// T must be the exact struct of the event: a size mismatch fails the test, and the copy is cut to
// the shorter of the two sizes so it does not read past the bytes.
template <class T> T As(const std::vector<uint8_t>& bytes)
{
    T value;
    EXPECT_EQ(sizeof(T), bytes.size());
    std::memcpy(&value, bytes.data(), std::min(sizeof(T), bytes.size()));
    return value;
}

core::string Description(uint32_t id)
{
    core::string description;
    GetNativeInputSystem().GetDeviceDescription(id, description);
    return description;
}

class IOSInputDevicesTest : public InputManagerTestFixture
{
protected:
    // The screen, the clocks, the sensors and the controller framework are set up before
    // InitNewInputSystem, so the devices it makes already see them.
    void SetUp() override
    {
        InputManagerTestFixture::SetUp();
        Screen::ResetForTests();
        InitScreenManager(new ScreenManagerIPhone());
        // With these two clocks a touch stamped 99.5 is half a second old, so its engine time is
        // 10 - 0.5 = 9.5.
        SetTimeSinceStartupFunction([] { return 10.0; });
        SetInputUptimeFunction([] { return 100.0; });
        // Frame overwrites the pause state, so the value found here is put back in TearDown.
        m_Pause = GetPlayerPause();
        RunLoop::GetMain().SetClock(&m_Clock);
        ResetMotionSensors();
        // Has to come before the start of the input system, which decides then which sensor
        // devices exist. A test that wants a gyroscope must switch it on and restart the system.
        GetMotionSensors().gyroscope = false;
        InstallGameControllerFramework(&m_Framework);
        InitNewInputSystem(false, true);
        // Drops whatever the start has queued, so that a test counts its own events.
        ReadEvents();
        m_View = new View(CGRectMake(0, 0, 375, 812));
    }
    // The framework and the clock are members of the fixture, so the global pointers to them are
    // cleared before it is destroyed. The second drain comes after the shutdown, which queues a
    // removal for each sensor device.
    void TearDown() override
    {
        m_View->Release();
        ShutdownNewInputSystem();
        ReadEvents();
        InstallGameControllerFramework(nullptr);
        ResetMotionSensors();
        RunLoop::GetMain().SetClock(nullptr);
        SetPlayerPauseRaw(m_Pause);
        SetInputUptimeFunction(nullptr);
        SetTimeSinceStartupFunction(nullptr);
        ReleaseScreenManager();
        Screen::ResetForTests();
        InputManagerTestFixture::TearDown();
    }

    // Goes through the moved callback whatever the phase is, so the phase must be taken from the
    // touch itself. The point is in view points, counted from the top left.
    void Send(Touch* touch, Touch::Phase phase)
    {
        touch->MoveTo(CGPoint{37.5, 203}, 99.5, phase);
        TouchesEvent event;
        event.allTouches = {touch};
        iPhonePlayerTouchesMoved({touch}, event);
    }

    // The frame's input step, which polls the sensors and the controllers.
    void Frame()
    {
        SetPlayerPauseRaw(kPlayerRunning);
        iPhonePlayerProcessInput();
    }

    // The controller stays in m_Framework and has no device id until the next Frame.
    GameController& ConnectExtended()
    {
        GameController& pad = m_Framework.Connect();
        pad.vendorName = "Pad";
        pad.AddExtendedGamepad();
        return pad;
    }

    // Must not be called after ShutdownNewInputSystem, when GetIOSInputDevices returns null. A
    // test that restarts the system has to fetch the devices again.
    IOSInputDevices& Devices() { return *GetIOSInputDevices(); }
    View* m_View = nullptr;
    // 98 against an uptime of 100 puts sensor readings at engine time 8 until a test moves the
    // clock.
    VirtualRunLoopClock m_Clock{98.0};
    int32_t m_Pause = 0;
    GameControllerFramework m_Framework;
};
} // namespace

TEST_F(IOSInputDevicesTest, TheTouchscreenDescribesItselfWithEveryFieldAndNothingElse)
{
    EXPECT_EQ("{\"interface\":\"iOS\",\"type\":\"Touchscreen\",\"product\":\"\",\"manufacturer\":\"\",\"serial\":\"\","
              "\"version\":\"\"}",
              Description(Devices().GetTouchscreenId()));
    EXPECT_EQ("{\"interface\":\"iOS\",\"type\":\"Keyboard\",\"product\":\"\",\"manufacturer\":\"\",\"serial\":\"\","
              "\"version\":\"\"}",
              Description(Devices().GetKeyboardId()));
    // The default phone has no precise stylus.
    EXPECT_EQ(0u, Devices().GetPenId());
}

TEST_F(IOSInputDevicesTest, KeysSetAndClearTheirBitOfTheKeyboardState)
{
    // Pairs of a key code and the bit it sets, counted from the lowest bit of byte 0. Code 97 has
    // bit 15, which is byte 15 / 8 = 1 and bit 15 % 8 = 7 in it.
    const struct
    {
        int32_t code;
        int32_t bit;
    } cases[] = {{97, 15}, {122, 40}, {296, 0}, {8, 65}, {276, 61}, {265, 93}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        // Press and release are queued one after the other with no frame between them, so a quick
        // tap is not lost.
        iPhonePlayerSetKeyState(c.code, true);
        iPhonePlayerSetKeyState(c.code, false);
        const auto events = ReadEvents();
        ASSERT_EQ(2u, events.size());
        const KeyboardStateEvent down = As<KeyboardStateEvent>(events[0]);
        const KeyboardStateEvent up = As<KeyboardStateEvent>(events[1]);
        EXPECT_EQ(kInputEventState, down.state.header.type);
        EXPECT_EQ(kKeyboardStateFormat, down.state.stateFormat);
        EXPECT_EQ(Devices().GetKeyboardId(), down.state.header.deviceId);
        // EXPECT_EQ binds a reference, which a packed field cannot take: the time is copied first.
        EXPECT_EQ(10.0, double{down.state.header.time});
        // All 128 bits are looked at, so a stray second bit would fail; after the release the
        // whole state must be zero again.
        for (int32_t bit = 0; bit < 128; ++bit)
        {
            EXPECT_EQ(bit == c.bit, (down.keys[bit / 8] >> (bit % 8) & 1) != 0) << bit;
            EXPECT_EQ(0, up.keys[bit / 8] >> (bit % 8) & 1) << bit;
        }
    }
    // Code 311 has no bit in the keyboard state, so it queues nothing.
    iPhonePlayerSetKeyState(311, true);
    EXPECT_EQ(0u, ReadEvents().size());
}

// A touch keeps its id from began to ended; the state carries the screen pixels and the engine time
// of the platform stamp.
TEST_F(IOSInputDevicesTest, ATouchIsOneIdFromBeganToEnded)
{
    Touch* touch = new Touch(m_View);
    touch->majorRadius = 6.0;
    // Moved and stationary both arrive as event phase 2.
    const struct
    {
        Touch::Phase phase;
        uint8_t eventPhase;
    } cases[] = {{Touch::kBegan, 1}, {Touch::kMoved, 2}, {Touch::kStationary, 2}, {Touch::kEnded, 3}};
    int32_t id = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.phase);
        Send(touch, c.phase);
        const auto events = ReadEvents();
        ASSERT_EQ(1u, events.size());
        const TouchStateEvent event = As<TouchStateEvent>(events[0]);
        EXPECT_EQ(kTouchscreenStateFormat, event.state.stateFormat);
        EXPECT_EQ(Devices().GetTouchscreenId(), event.state.header.deviceId);
        EXPECT_DOUBLE_EQ(9.5, event.state.header.time);
        // The first round sets the id that the later rounds must repeat.
        if (id == 0)
            id = event.touchId;
        EXPECT_EQ(id, event.touchId);
        // At scale 3, x is 37.5 * 3 = 112.5. The pixel origin is at the bottom, so y is (812 -
        // 203) * 3 = 1827.
        EXPECT_FLOAT_EQ(112.5f, event.positionX);
        EXPECT_FLOAT_EQ(1827.0f, event.positionY);
        EXPECT_EQ(1.0f, event.pressure);
        EXPECT_EQ(6.0f, event.radiusX);
        EXPECT_EQ(6.0f, event.radiusY);
        EXPECT_EQ(c.eventPhase, event.phase);
        EXPECT_EQ(0, event.flags);
    }
    // The next touch gets the next id; ending an unknown touch queues nothing.
    Touch* next = new Touch(m_View);
    // A touch first seen in the moved phase is still reported as began, so the reader does not get
    // a move for an id that has no start.
    Send(next, Touch::kMoved);
    auto events = ReadEvents();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(id + 1, As<TouchStateEvent>(events[0]).touchId);
    EXPECT_EQ(1, As<TouchStateEvent>(events[0]).phase);
    TestLogRecorder log;
    // This touch already ended in the loop, so its id is gone: the second end is logged once and
    // queues no event.
    Send(touch, Touch::kEnded);
    EXPECT_EQ(0u, ReadEvents().size());
    EXPECT_EQ(1u, log.Count("Touch was already deallocated"));
    touch->Release();
    next->Release();
}

// Device motion is three devices fed by one update, linear acceleration first; a sensor the device
// lacks has no device.
TEST_F(IOSInputDevicesTest, SensorsAnswerTheirCommandsAndQueueTheirReadings)
{
    IOSSensorDevices* sensors = Devices().GetSensorDevices();
    ASSERT_NE(nullptr, sensors);
    EXPECT_EQ(nullptr, sensors->GetGyroscope());
    IOSSensorDevice* motion = sensors->GetMotion();
    ASSERT_NE(nullptr, motion);
    // One sensor object stands for several devices: index 0 is gravity and index 2 is linear
    // acceleration. The events below come in another order, with gravity last.
    EXPECT_NE(std::string::npos, std::string(Description(motion->GetDeviceId(0)).c_str()).find("\"type\":\"Gravity\""));
    EXPECT_NE(std::string::npos, std::string(Description(motion->GetDeviceId(2)).c_str()).find("LinearAcceleration"));

    MotionSensors& device = GetMotionSensors();
    device.userAcceleration = {0.1, 0.2, 0.3};
    device.gravity = {0.0, -1.0, 0.0};
    device.attitude = {0.0, 0.0, 0.70710677, 0.70710677};
    // Starts at 7 so that the 0 shows that the command really wrote the byte.
    uint8_t enabled = 7;
    EXPECT_EQ(1, motion->IOCTL(kSensorCommandQueryEnabled, &enabled, 1));
    EXPECT_EQ(0, enabled);
    // The sensor has not been enabled yet, so the frame step queues nothing for it.
    Frame();
    EXPECT_EQ(0u, ReadEvents().size());
    // The size is checked against the command's value: one byte here, four for the float
    // frequency. A wrong size or an unknown command returns -1, a handled command 1.
    EXPECT_EQ(-1, motion->IOCTL(kSensorCommandQueryEnabled, &enabled, 4));
    float hertz = 50.0f;
    EXPECT_EQ(1, motion->IOCTL(kSensorCommandSetFrequency, &hertz, 4));
    // The frequency is turned into an interval: 1 / 50 Hz = 0.02 s.
    EXPECT_DOUBLE_EQ(0.02, sensors->GetManager().GetDeviceMotionUpdateInterval());
    EXPECT_EQ(-1, motion->IOCTL(kSensorCommandSetFrequency, &hertz, 8));
    EXPECT_EQ(-1, motion->IOCTL(MakeInputFourCC('N', 'O', 'P', 'E'), nullptr, 0));
    EXPECT_EQ(1, motion->IOCTL(kSensorCommandEnable, nullptr, 0));
    EXPECT_EQ(1, motion->IOCTL(kSensorCommandQueryEnabled, &enabled, 1));
    EXPECT_EQ(1, enabled);

    // One enable switches on the three devices together, so a single frame gives three events.
    Frame();
    const auto events = ReadEvents();
    ASSERT_EQ(3u, events.size());
    const VectorSensorStateEvent linear = As<VectorSensorStateEvent>(events[0]);
    EXPECT_EQ(kLinearAccelerationStateFormat, linear.state.stateFormat);
    EXPECT_EQ(motion->GetDeviceId(2), linear.state.header.deviceId);
    EXPECT_EQ(0.2f, linear.y);
    // The clock stands at 98, so the time is 10 - (100 - 98) = 8.
    EXPECT_DOUBLE_EQ(8.0, linear.state.header.time);
    const AttitudeStateEvent attitude = As<AttitudeStateEvent>(events[1]);
    EXPECT_EQ(kAttitudeStateFormat, attitude.state.stateFormat);
    EXPECT_EQ(0.70710677f, attitude.w);
    const VectorSensorStateEvent gravity = As<VectorSensorStateEvent>(events[2]);
    EXPECT_EQ(kGravityStateFormat, gravity.state.stateFormat);
    EXPECT_EQ(-1.0f, gravity.y);

    // One disable silences the three devices together as well, which the empty frame below shows.
    EXPECT_EQ(1, motion->IOCTL(kSensorCommandDisable, nullptr, 0));
    EXPECT_EQ(1, motion->IOCTL(kSensorCommandQueryEnabled, &enabled, 1));
    EXPECT_EQ(0, enabled);
    Frame();
    EXPECT_EQ(0u, ReadEvents().size());
}

// While enabled, each frame queues the sensor's reading of that frame, stamped with its engine time.
TEST_F(IOSInputDevicesTest, AnEnabledSensorsSampleReachesItsStateEvent)
{
    // Sensor devices are made when the system starts, so the gyroscope appears after a restart.
    // The events of the restart are drained before the counting begins.
    GetMotionSensors().gyroscope = true;
    ShutdownNewInputSystem();
    InitNewInputSystem(false, true);
    ReadEvents();
    IOSSensorDevices& sensors = *Devices().GetSensorDevices();
    const struct
    {
        IOSSensorDevice* device;
        // A pointer to a member, so that one loop can write the reading that belongs to the sensor
        // of the case.
        MotionVector MotionSensors::*reading;
        uint32_t format;
    } cases[] = {
        {sensors.GetAccelerometer(), &MotionSensors::acceleration, kAccelerometerStateFormat},
        {sensors.GetGyroscope(), &MotionSensors::rotationRate, kGyroscopeStateFormat},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        ASSERT_NE(nullptr, c.device);
        EXPECT_EQ(1, c.device->IOCTL(kSensorCommandEnable, nullptr, 0));
        GetMotionSensors().*c.reading = {0.25, -0.5, 0.75};
        // Half a second before the uptime of 100, so the engine time is 10 - 0.5 = 9.5.
        m_Clock.Set(99.5);
        Frame();
        auto events = ReadEvents();
        ASSERT_EQ(1u, events.size());
        const VectorSensorStateEvent event = As<VectorSensorStateEvent>(events[0]);
        EXPECT_EQ(kInputEventState, event.state.header.type);
        EXPECT_EQ(c.format, event.state.stateFormat);
        EXPECT_EQ(c.device->GetDeviceId(0), event.state.header.deviceId);
        EXPECT_DOUBLE_EQ(9.5, event.state.header.time);
        EXPECT_EQ(0.25f, event.x);
        EXPECT_EQ(-0.5f, event.y);
        EXPECT_EQ(0.75f, event.z);
        // A second value without a new enable shows that the reading is taken anew in the next
        // frame and not kept from the first one.
        GetMotionSensors().*c.reading = {1.0, 2.0, 3.0};
        Frame();
        events = ReadEvents();
        ASSERT_EQ(1u, events.size());
        EXPECT_EQ(3.0f, As<VectorSensorStateEvent>(events[0]).z);
        // Must be off before the next case, or its frame would queue two events instead of one.
        EXPECT_EQ(1, c.device->IOCTL(kSensorCommandDisable, nullptr, 0));
    }
}

// The frame's input update hands the reader what was queued, and drops it when nobody reads.
TEST_F(IOSInputDevicesTest, TheFramesInputUpdateEmptiesTheBuffers)
{
    // The step sits in a slot of the player loop that is filled while the system runs and is null
    // after a shutdown.
    const PlayerLoopStepFunction step = GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreUpdate_NewInputUpdate];
    ASSERT_NE(nullptr, step);
    int32_t read = 0;
    // The pointer given here comes back as the reader's second argument, so the lambda can count
    // into a local. The reader is removed again before that local goes out of scope.
    SetNewInputEventReader([](const InputEvent&, void* count) { ++*static_cast<int32_t*>(count); }, &read);
    iPhonePlayerSetKeyState(97, true);
    iPhonePlayerSetKeyState(97, false);
    step();
    EXPECT_EQ(2, read);
    SetNewInputEventReader(nullptr, nullptr);
    iPhonePlayerSetKeyState(97, true);
    // No reader is set now, yet the step still has to take the press out, or the queue would grow
    // from frame to frame.
    step();
    EXPECT_EQ(0, GetNativeInputSystem().GetMainThreadEventCount());
    ShutdownNewInputSystem();
    EXPECT_EQ(nullptr, GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreUpdate_NewInputUpdate]);
    // Started again so that the shutdown in TearDown has a running system to end.
    InitNewInputSystem(false, true);
}

// Shutting down removes the sensor devices, each with one removal event.
TEST_F(IOSInputDevicesTest, ShutdownQueuesARemovalForEachSensorDevice)
{
    // Read before the shutdown, because the devices cannot be reached afterwards.
    const uint32_t accelerometer = Devices().GetSensorDevices()->GetAccelerometer()->GetDeviceId(0);
    ShutdownNewInputSystem();
    EXPECT_EQ(nullptr, GetIOSInputDevices());
    const auto events = ReadEvents();
    // One accelerometer and three motion devices make four; the fixture has switched the gyroscope
    // off.
    ASSERT_EQ(4u, events.size());
    EXPECT_EQ(kInputEventDeviceRemoved, As<InputEvent>(events[0]).type);
    EXPECT_EQ(accelerometer, As<InputEvent>(events[0]).deviceId);
    // Keys reach only the legacy manager now.
    iPhonePlayerSetKeyState(97, true);
    EXPECT_EQ(0u, ReadEvents().size());
    InitNewInputSystem(false, true);
}

TEST_F(IOSInputDevicesTest, AControllerDescribesItsVendorAndProfile)
{
    GameController& extended = ConnectExtended();
    GameController& basic = m_Framework.Connect();
    basic.vendorName.clear();
    basic.AddGamepad();
    IOSGameControllerDevices& devices = *Devices().GetGameControllerDevices();
    // Connecting alone makes no device: the id is 0 until the frame step finds the controller.
    EXPECT_EQ(0u, devices.GetDeviceId(&extended));
    Frame();
    // The capabilities are JSON stored as a string inside the JSON description, hence the escaped
    // quotes. An extended profile gives controllerType 1 and a basic one 0; an empty vendor name
    // becomes Unknown.
    EXPECT_EQ("{\"interface\":\"iOS\",\"type\":\"iOSGameController\",\"product\":\"Pad\",\"manufacturer\":\"\","
              "\"serial\":\"\",\"version\":\"\",\"capabilities\":\"{\\\"controllerType\\\":1}\"}",
              Description(devices.GetDeviceId(&extended)));
    EXPECT_NE(std::string::npos, std::string(Description(devices.GetDeviceId(&basic)).c_str())
                                     .find("\"product\":\"Unknown\",\"manufacturer\""));
    EXPECT_NE(std::string::npos,
              std::string(Description(devices.GetDeviceId(&basic)).c_str()).find("{\\\"controllerType\\\":0}"));
    // Nothing pressed yet: no state to report.
    EXPECT_EQ(0u, ReadEvents().size());
}

// Each element that changed since the last frame updates the controller's one state and queues it
// whole; a held button is not reported again, its release is.
TEST_F(IOSInputDevicesTest, ControllerElementsLandInTheirSlotsOfTheState)
{
    GameController& controller = ConnectExtended();
    Frame();
    const uint32_t id = Devices().GetGameControllerDevices()->GetDeviceId(&controller);
    ASSERT_NE(0u, id);
    ExtendedGamepad& pad = *controller.GetExtendedGamepad();
    // Three elements change: button A, down on the d-pad and the right stick, whose two axes count
    // as one. That makes three events.
    pad.buttonA.Press(0.75f);
    pad.dpad.down.Press();
    pad.rightThumbstick.x = 0.5f;
    pad.rightThumbstick.y = -0.25f;
    Frame();
    auto events = ReadEvents();
    ASSERT_EQ(3u, events.size());
    // The first event was queued before the d-pad was applied, so it has bit 12 alone. The last
    // one has bits 12 and 1, which is 4096 + 2 = 4098.
    EXPECT_EQ(1u << 12, As<GameControllerStateEvent>(events[0]).buttons);
    const GameControllerStateEvent last = As<GameControllerStateEvent>(events[2]);
    EXPECT_EQ(kGameControllerStateFormat, last.state.stateFormat);
    EXPECT_EQ(id, last.state.header.deviceId);
    EXPECT_EQ(10.0, double{last.state.header.time});
    EXPECT_EQ((1u << 12) | (1u << 1), last.buttons);
    // A button's index in values is the number of its bit, and the entry keeps how far it is
    // pressed.
    EXPECT_EQ(0.75f, last.values[12]);
    EXPECT_EQ(1.0f, last.values[1]);
    EXPECT_EQ(0.0f, last.leftStickX);
    EXPECT_EQ(0.5f, last.rightStickX);
    EXPECT_EQ(-0.25f, last.rightStickY);

    Frame();
    EXPECT_EQ(0u, ReadEvents().size());
    pad.buttonA.Release();
    Frame();
    events = ReadEvents();
    ASSERT_EQ(1u, events.size());
    // The d-pad is still held, so its bit 1 stays in the state although button A alone has
    // changed.
    EXPECT_EQ(1u << 1, As<GameControllerStateEvent>(events[0]).buttons);
    EXPECT_EQ(0.0f, As<GameControllerStateEvent>(events[0]).values[12]);
}

TEST_F(IOSInputDevicesTest, PauseQueuesAPressAndARelease)
{
    GameController& pad = m_Framework.Connect();
    pad.AddGamepad();
    Frame();
    // The pause press is queued as soon as it is made, without a frame step, and its release
    // follows at once. Both use slot 14.
    pad.PressPause();
    const auto events = ReadEvents();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(1u << 14, As<GameControllerStateEvent>(events[0]).buttons);
    EXPECT_EQ(1.0f, As<GameControllerStateEvent>(events[0]).values[14]);
    EXPECT_EQ(0u, As<GameControllerStateEvent>(events[1]).buttons);
    EXPECT_EQ(0.0f, As<GameControllerStateEvent>(events[1]).values[14]);
}

TEST_F(IOSInputDevicesTest, AReconnectedControllerIsANewDevice)
{
    GameController& pad = ConnectExtended();
    Frame();
    IOSGameControllerDevices& devices = *Devices().GetGameControllerDevices();
    // Kept for the comparisons below, because the frame after the disconnect removes the device.
    const uint32_t first = devices.GetDeviceId(&pad);
    ASSERT_NE(0u, first);
    m_Framework.Disconnect(pad);
    Frame();
    EXPECT_EQ(0u, devices.GetDeviceCount());
    const auto events = ReadEvents();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(kInputEventDeviceRemoved, As<InputEvent>(events[0]).type);
    EXPECT_EQ(first, As<InputEvent>(events[0]).deviceId);
    GameController& again = ConnectExtended();
    Frame();
    // The new device has a higher id than the removed one, so a reader cannot mistake one for the
    // other.
    EXPECT_GT(devices.GetDeviceId(&again), first);
    EXPECT_EQ(1u, devices.GetDeviceCount());
}
