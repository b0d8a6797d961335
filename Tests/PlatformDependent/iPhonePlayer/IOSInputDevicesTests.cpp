#include "PlatformDependent/iPhonePlayer/IOSInputDevices.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/Touch.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "PlatformDependent/iPhonePlayer/IOSGameControllerDevices.h"
#include "PlatformDependent/iPhonePlayer/IOSSensorDevices.h"
#include "PlatformDependent/iPhonePlayer/InputEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/NativeInputSystem.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Tests/Runtime/Input/InputManagerTestFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

// The new input system's iOS devices over the stand-in's touches, keys and motion sensors.
namespace
{
std::vector<std::vector<uint8_t>> ReadEvents()
{
    std::vector<std::vector<uint8_t>> events;
    GetNativeInputSystem().ReadEvents(
        [](const InputEvent& event, void* out) {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&event);
            static_cast<std::vector<std::vector<uint8_t>>*>(out)->emplace_back(bytes, bytes + event.sizeInBytes);
        },
        &events);
    return events;
}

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

class FakeMotionSource : public NewInputMotionSource
{
public:
    bool IsAvailable(MotionSensorKind sensor) const override { return sensor != MotionSensorKind::kGyroscope; }
    bool IsActive(MotionSensorKind sensor) const override { return m_Handlers[Index(sensor)] != nullptr; }
    void SetUpdateInterval(MotionSensorKind sensor, double seconds) override { s_Intervals[Index(sensor)] = seconds; }
    void Start(MotionSensorKind sensor, Handler handler) override { m_Handlers[Index(sensor)] = handler; }
    void Stop(MotionSensorKind sensor) override { m_Handlers[Index(sensor)] = nullptr; }

    static int Index(MotionSensorKind sensor) { return static_cast<int>(sensor); }
    Handler m_Handlers[3];
    static FakeMotionSource* s_Last;
    static double s_Intervals[3];
};
FakeMotionSource* FakeMotionSource::s_Last = nullptr;
double FakeMotionSource::s_Intervals[3] = {};

class FakeController : public NewInputGameController
{
public:
    FakeController(const char* vendor, bool extended) : m_Vendor(vendor), m_Extended(extended) {}
    const char* GetVendorName() const override { return m_Vendor; }
    bool HasExtendedProfile() const override { return m_Extended; }
    bool HasBasicProfile() const override { return true; }
    GameControllerElementValue GetElementValue(GameControllerElement) const override { return m_Value; }
    void SetValueChangedHandler(ValueChangedHandler handler) override { m_Changed = handler; }
    void SetPausedHandler(PausedHandler handler) override { m_Paused = handler; }

    const char* m_Vendor;
    bool m_Extended;
    GameControllerElementValue m_Value = {};
    ValueChangedHandler m_Changed;
    PausedHandler m_Paused;
};

class FakeControllerSource : public NewInputGameControllerSource
{
public:
    std::vector<NewInputGameController*> GetControllers() const override { return m_Controllers; }
    std::vector<NewInputGameController*> m_Controllers;
};

class IOSInputDevicesTest : public InputManagerTestFixture
{
protected:
    void SetUp() override
    {
        InputManagerTestFixture::SetUp();
        Screen::ResetForTests();
        InitScreenManager(new ScreenManagerIPhone());
        SetTimeSinceStartupFunction([] { return 10.0; });
        SetInputUptimeFunction([] { return 100.0; });
        SetNewInputMotionSourceFactory([]() -> NewInputMotionSource* { return FakeMotionSource::s_Last = new FakeMotionSource(); });
        SetNewInputGameControllerSource(&m_Controllers);
        InitNewInputSystem(false, true);
        ReadEvents();
        m_View = new View(CGRectMake(0, 0, 375, 812));
    }
    void TearDown() override
    {
        m_View->Release();
        ShutdownNewInputSystem();
        ReadEvents();
        SetNewInputMotionSourceFactory(nullptr);
        SetNewInputGameControllerSource(nullptr);
        SetInputUptimeFunction(nullptr);
        SetTimeSinceStartupFunction(nullptr);
        ReleaseScreenManager();
        Screen::ResetForTests();
        InputManagerTestFixture::TearDown();
    }

    void Send(Touch* touch, Touch::Phase phase)
    {
        touch->MoveTo(CGPoint{37.5, 203}, 99.5, phase);
        TouchesEvent event;
        event.allTouches = {touch};
        iPhonePlayerTouchesMoved({touch}, event);
    }

    void Connect(NewInputGameController* controller)
    {
        m_Controllers.m_Controllers.push_back(controller);
        NotificationCenter::GetDefault().Post(kGameControllerDidConnectNotification, controller);
    }

    IOSInputDevices& Devices() { return *GetIOSInputDevices(); }
    View* m_View = nullptr;
    FakeControllerSource m_Controllers;
    // Controllers outlive the backend, as the framework's do.
    FakeController m_Extended{"Pad", true};
    FakeController m_Basic{nullptr, false};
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
    const struct
    {
        int32_t code;
        int32_t bit;
    } cases[] = {{97, 15}, {122, 40}, {296, 0}, {8, 65}, {276, 61}, {265, 93}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        iPhonePlayerSetKeyState(c.code, true);
        iPhonePlayerSetKeyState(c.code, false);
        const auto events = ReadEvents();
        ASSERT_EQ(2u, events.size());
        const KeyboardStateEvent down = As<KeyboardStateEvent>(events[0]);
        const KeyboardStateEvent up = As<KeyboardStateEvent>(events[1]);
        EXPECT_EQ(kInputEventState, down.state.header.type);
        EXPECT_EQ(kKeyboardStateFormat, down.state.stateFormat);
        EXPECT_EQ(Devices().GetKeyboardId(), down.state.header.deviceId);
        EXPECT_EQ(10.0, down.state.header.time);
        for (int32_t bit = 0; bit < 128; ++bit)
        {
            EXPECT_EQ(bit == c.bit, (down.keys[bit / 8] >> (bit % 8) & 1) != 0) << bit;
            EXPECT_EQ(0, up.keys[bit / 8] >> (bit % 8) & 1) << bit;
        }
    }
    iPhonePlayerSetKeyState(311, true);
    EXPECT_EQ(0u, ReadEvents().size());
}

// A touch keeps its id from began to ended; the state carries the screen pixels and the engine time
// of the platform stamp.
TEST_F(IOSInputDevicesTest, ATouchIsOneIdFromBeganToEnded)
{
    Touch* touch = new Touch(m_View);
    touch->majorRadius = 6.0;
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
        if (id == 0)
            id = event.touchId;
        EXPECT_EQ(id, event.touchId);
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
    Send(next, Touch::kMoved);
    auto events = ReadEvents();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(id + 1, As<TouchStateEvent>(events[0]).touchId);
    EXPECT_EQ(1, As<TouchStateEvent>(events[0]).phase);
    TestLogRecorder log;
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
    EXPECT_NE(std::string::npos, std::string(Description(motion->GetDeviceId(0)).c_str()).find("\"type\":\"Gravity\""));
    EXPECT_NE(std::string::npos, std::string(Description(motion->GetDeviceId(2)).c_str()).find("LinearAcceleration"));

    uint8_t enabled = 7;
    EXPECT_EQ(1, motion->IOCTL(kSensorCommandQueryEnabled, &enabled, 1));
    EXPECT_EQ(0, enabled);
    EXPECT_EQ(-1, motion->IOCTL(kSensorCommandQueryEnabled, &enabled, 4));
    float hertz = 50.0f;
    EXPECT_EQ(1, motion->IOCTL(kSensorCommandSetFrequency, &hertz, 4));
    EXPECT_DOUBLE_EQ(0.02, FakeMotionSource::s_Intervals[2]);
    EXPECT_EQ(-1, motion->IOCTL(kSensorCommandSetFrequency, &hertz, 8));
    EXPECT_EQ(-1, motion->IOCTL(MakeInputFourCC('N', 'O', 'P', 'E'), nullptr, 0));
    EXPECT_EQ(1, motion->IOCTL(kSensorCommandEnable, nullptr, 0));
    EXPECT_EQ(1, motion->IOCTL(kSensorCommandQueryEnabled, &enabled, 1));
    EXPECT_EQ(1, enabled);

    FakeMotionSource::s_Last->m_Handlers[2](
        MotionReading{98.0, {0, 0, 0}, {0.1f, 0.2f, 0.3f}, {0, -1, 0}, {0, 0, 0.70710677f, 0.70710677f}});
    const auto events = ReadEvents();
    ASSERT_EQ(3u, events.size());
    const VectorSensorStateEvent linear = As<VectorSensorStateEvent>(events[0]);
    EXPECT_EQ(kLinearAccelerationStateFormat, linear.state.stateFormat);
    EXPECT_EQ(motion->GetDeviceId(2), linear.state.header.deviceId);
    EXPECT_EQ(0.2f, linear.y);
    EXPECT_DOUBLE_EQ(8.0, linear.state.header.time);
    const AttitudeStateEvent attitude = As<AttitudeStateEvent>(events[1]);
    EXPECT_EQ(kAttitudeStateFormat, attitude.state.stateFormat);
    EXPECT_EQ(0.70710677f, attitude.w);
    const VectorSensorStateEvent gravity = As<VectorSensorStateEvent>(events[2]);
    EXPECT_EQ(kGravityStateFormat, gravity.state.stateFormat);
    EXPECT_EQ(-1.0f, gravity.y);

    EXPECT_EQ(1, motion->IOCTL(kSensorCommandDisable, nullptr, 0));
    EXPECT_EQ(1, motion->IOCTL(kSensorCommandQueryEnabled, &enabled, 1));
    EXPECT_EQ(0, enabled);
}

// The frame's input update hands the reader what was queued, and drops it when nobody reads.
TEST_F(IOSInputDevicesTest, TheFramesInputUpdateEmptiesTheBuffers)
{
    const PlayerLoopStepFunction step = GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreUpdate_NewInputUpdate];
    ASSERT_NE(nullptr, step);
    int32_t read = 0;
    SetNewInputEventReader([](const InputEvent&, void* count) { ++*static_cast<int32_t*>(count); }, &read);
    iPhonePlayerSetKeyState(97, true);
    iPhonePlayerSetKeyState(97, false);
    step();
    EXPECT_EQ(2, read);
    SetNewInputEventReader(nullptr, nullptr);
    iPhonePlayerSetKeyState(97, true);
    step();
    EXPECT_EQ(0, GetNativeInputSystem().GetMainThreadEventCount());
    ShutdownNewInputSystem();
    EXPECT_EQ(nullptr, GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreUpdate_NewInputUpdate]);
    InitNewInputSystem(false, true);
}

// Shutting down removes the sensor devices, each with one removal event.
TEST_F(IOSInputDevicesTest, ShutdownQueuesARemovalForEachSensorDevice)
{
    const uint32_t accelerometer = Devices().GetSensorDevices()->GetAccelerometer()->GetDeviceId(0);
    ShutdownNewInputSystem();
    EXPECT_EQ(nullptr, GetIOSInputDevices());
    const auto events = ReadEvents();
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
    FakeController& extended = m_Extended;
    FakeController& basic = m_Basic;
    Connect(&extended);
    Connect(&basic);
    IOSGameControllerDevices& devices = *Devices().GetGameControllerDevices();
    EXPECT_EQ("{\"interface\":\"iOS\",\"type\":\"iOSGameController\",\"product\":\"Pad\",\"manufacturer\":\"\","
              "\"serial\":\"\",\"version\":\"\",\"capabilities\":\"{\\\"controllerType\\\":1}\"}",
              Description(devices.GetDeviceId(&extended)));
    EXPECT_NE(std::string::npos, std::string(Description(devices.GetDeviceId(&basic)).c_str())
                                     .find("\"product\":\"Unknown\",\"manufacturer\""));
    EXPECT_NE(std::string::npos,
              std::string(Description(devices.GetDeviceId(&basic)).c_str()).find("{\\\"controllerType\\\":0}"));
    EXPECT_EQ(0u, ReadEvents().size());
}

// Each changed element updates the controller's one state and queues it whole.
TEST_F(IOSInputDevicesTest, ControllerElementsLandInTheirSlotsOfTheState)
{
    FakeController& pad = m_Extended;
    Connect(&pad);
    const uint32_t id = Devices().GetGameControllerDevices()->GetDeviceId(&pad);
    pad.m_Value.button = GameControllerButtonValue{true, 0.75f};
    pad.m_Changed(GameControllerElement::kButtonA);
    pad.m_Value = {};
    pad.m_Value.down = GameControllerButtonValue{true, 1.0f};
    pad.m_Changed(GameControllerElement::kDirectionPad);
    pad.m_Value = {};
    pad.m_Value.x = 0.5f;
    pad.m_Value.y = -0.25f;
    pad.m_Changed(GameControllerElement::kRightStick);
    const auto events = ReadEvents();
    ASSERT_EQ(3u, events.size());
    const GameControllerStateEvent last = As<GameControllerStateEvent>(events[2]);
    EXPECT_EQ(kGameControllerStateFormat, last.state.stateFormat);
    EXPECT_EQ(id, last.state.header.deviceId);
    EXPECT_EQ((1u << 12) | (1u << 1), last.buttons);
    EXPECT_EQ(0.75f, last.values[12]);
    EXPECT_EQ(1.0f, last.values[1]);
    EXPECT_EQ(0.0f, last.leftStickX);
    EXPECT_EQ(0.5f, last.rightStickX);
    EXPECT_EQ(-0.25f, last.rightStickY);
}

TEST_F(IOSInputDevicesTest, PauseQueuesAPressAndARelease)
{
    FakeController& pad = m_Basic;
    Connect(&pad);
    pad.m_Paused();
    const auto events = ReadEvents();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(1u << 14, As<GameControllerStateEvent>(events[0]).buttons);
    EXPECT_EQ(1.0f, As<GameControllerStateEvent>(events[0]).values[14]);
    EXPECT_EQ(0u, As<GameControllerStateEvent>(events[1]).buttons);
    EXPECT_EQ(0.0f, As<GameControllerStateEvent>(events[1]).values[14]);
}

TEST_F(IOSInputDevicesTest, AReconnectedControllerIsANewDevice)
{
    FakeController& pad = m_Extended;
    Connect(&pad);
    IOSGameControllerDevices& devices = *Devices().GetGameControllerDevices();
    const uint32_t first = devices.GetDeviceId(&pad);
    m_Controllers.m_Controllers.clear();
    NotificationCenter::GetDefault().Post(kGameControllerDidDisconnectNotification, &pad);
    EXPECT_EQ(0u, devices.GetDeviceId(&pad));
    const auto events = ReadEvents();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(kInputEventDeviceRemoved, As<InputEvent>(events[0]).type);
    EXPECT_EQ(first, As<InputEvent>(events[0]).deviceId);
    Connect(&pad);
    EXPECT_GT(devices.GetDeviceId(&pad), first);
    EXPECT_EQ(1u, devices.GetDeviceCount());
}
