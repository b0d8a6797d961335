/*
 * Exposes the motion manager's accelerometer, gyroscope and device motion as input devices.
 * IOSSensorDevices owns the manager and creates an IOSSensorDevice for each sensor that is
 * available. Commands arrive through IOCTL and start, stop or retime the manager's updates by way
 * of a table of member functions, while Poll reads the latest sample each frame and queues it with
 * its time moved to the engine clock. The devices hold a reference to the manager, so they must be
 * deleted before it.
 */
#include "PlatformDependent/iPhonePlayer/IOSSensorDevices.h"
#include <cstring>
#include <initializer_list>
#include "PlatformDependent/iPhonePlayer/IOSInputDevices.h"
#include "Runtime/Input/NativeInputSystem.h"

namespace
{
// Shared by the three-component sensors; `format` must be the one that belongs to the device. The
// manager's doubles are narrowed to float here.
void QueueVector(uint32_t deviceId, uint32_t format, double time, const MotionVector& vector)
{
    VectorSensorStateEvent event = MakeStateEvent<VectorSensorStateEvent>(deviceId, format);
    event.state.header.time = time;
    event.x = static_cast<float>(vector.x);
    event.y = static_cast<float>(vector.y);
    event.z = static_cast<float>(vector.z);
    QueueInputEvent(event.state.header);
}
// The manager's calls for each kind of sensor, in MotionSensorKind order.
struct SensorCalls
{
    // Pointers to members, so IOCTL and the destructor need no switch on the sensor; they are
    // called on the device's own m_Manager.
    bool (MotionManager::*isActive)() const;
    void (MotionManager::*start)();
    void (MotionManager::*stop)();
    void (MotionManager::*setInterval)(double);
};
// Indexed by the enum's value in CallsOf without a bounds check, so a new MotionSensorKind needs
// its row at the same position.
const SensorCalls kSensorCalls[] = {
    {&MotionManager::IsAccelerometerActive, &MotionManager::StartAccelerometerUpdates,
     &MotionManager::StopAccelerometerUpdates, &MotionManager::SetAccelerometerUpdateInterval},
    {&MotionManager::IsGyroActive, &MotionManager::StartGyroUpdates, &MotionManager::StopGyroUpdates,
     &MotionManager::SetGyroUpdateInterval},
    {&MotionManager::IsDeviceMotionActive, &MotionManager::StartDeviceMotionUpdates,
     &MotionManager::StopDeviceMotionUpdates, &MotionManager::SetDeviceMotionUpdateInterval},
};

const SensorCalls& CallsOf(MotionSensorKind sensor)
{
    return kSensorCalls[static_cast<int>(sensor)];
}
} // namespace

IOSSensorDevice::IOSSensorDevice(MotionManager& manager, MotionSensorKind sensor)
    : m_Manager(manager), m_Sensor(sensor), m_DeviceIds{0, 0, 0}, m_DeviceCount(0)
{
    switch (sensor)
    {
    case MotionSensorKind::kAccelerometer:
        m_DeviceIds[m_DeviceCount++] = RegisterIOSInputDevice("Accelerometer", this);
        break;
    case MotionSensorKind::kGyroscope:
        m_DeviceIds[m_DeviceCount++] = RegisterIOSInputDevice("Gyroscope", this);
        break;
    case MotionSensorKind::kDeviceMotion:
        // The order fixes the indices that Poll and GetDeviceId rely on: 0 is gravity, 1 attitude,
        // 2 linear acceleration.
        m_DeviceIds[m_DeviceCount++] = RegisterIOSInputDevice("Gravity", this);
        m_DeviceIds[m_DeviceCount++] = RegisterIOSInputDevice("Attitude", this);
        m_DeviceIds[m_DeviceCount++] = RegisterIOSInputDevice("LinearAcceleration", this);
        break;
    }
}

// Unregisters the devices before stopping the updates, and stops them whether or not they were
// started.
IOSSensorDevice::~IOSSensorDevice()
{
    for (int32_t i = 0; i < m_DeviceCount; ++i)
        UnregisterInputDevice(m_DeviceIds[i], -1.0);
    (m_Manager.*CallsOf(m_Sensor).stop)();
}

// Returns 1 for a handled command and -1 for an unknown one or a buffer of the wrong size. The
// call carries no device id, so a command sent to gravity, attitude or linear acceleration acts on
// the one device motion stream they share.
int64_t IOSSensorDevice::IOCTL(uint32_t command, void* buffer, int32_t bufferSize)
{
    switch (command)
    {
    case kSensorCommandDisable:
        (m_Manager.*CallsOf(m_Sensor).stop)();
        return 1;
    case kSensorCommandEnable:
        (m_Manager.*CallsOf(m_Sensor).start)();
        return 1;
    case kSensorCommandQueryEnabled:
        // The size is checked before the write, because the answer is exactly one byte.
        if (bufferSize != 1)
            return -1;
        *static_cast<uint8_t*>(buffer) = (m_Manager.*CallsOf(m_Sensor).isActive)() ? 1 : 0;
        return 1;
    case kSensorCommandSetFrequency:
    {
        if (bufferSize != 4)
            return -1;
        float frequency;
        // Copied bytewise, since the buffer has no guaranteed float alignment. The command carries
        // a rate and the manager wants a period: 50 Hz becomes an interval of 0.02 seconds.
        std::memcpy(&frequency, buffer, sizeof(frequency));
        (m_Manager.*CallsOf(m_Sensor).setInterval)(1.0 / frequency);
        return 1;
    }
    default:
        return -1;
    }
}

// Queues nothing when the manager has no sample to give. Timestamps are not compared with the
// previous frame's, so a sample that the manager returns again is queued again.
void IOSSensorDevice::Poll()
{
    switch (m_Sensor)
    {
    case MotionSensorKind::kAccelerometer:
    {
        AccelerometerData data;
        if (m_Manager.GetAccelerometerData(data))
            QueueVector(m_DeviceIds[0], kAccelerometerStateFormat, PlatformTimeToEngineTime(data.timestamp),
                        data.acceleration);
        break;
    }
    case MotionSensorKind::kGyroscope:
    {
        GyroData data;
        if (m_Manager.GetGyroData(data))
            QueueVector(m_DeviceIds[0], kGyroscopeStateFormat, PlatformTimeToEngineTime(data.timestamp),
                        data.rotationRate);
        break;
    }
    case MotionSensorKind::kDeviceMotion:
    {
        DeviceMotionData data;
        if (!m_Manager.GetDeviceMotion(data))
            break;
        // Converted once, so the three events made from one sample carry the same time.
        const double time = PlatformTimeToEngineTime(data.timestamp);
        QueueVector(m_DeviceIds[2], kLinearAccelerationStateFormat, time, data.userAcceleration);
        AttitudeStateEvent attitude = MakeStateEvent<AttitudeStateEvent>(m_DeviceIds[1], kAttitudeStateFormat);
        attitude.state.header.time = time;
        attitude.x = static_cast<float>(data.attitude.x);
        attitude.y = static_cast<float>(data.attitude.y);
        attitude.z = static_cast<float>(data.attitude.z);
        attitude.w = static_cast<float>(data.attitude.w);
        QueueInputEvent(attitude.state.header);
        QueueVector(m_DeviceIds[0], kGravityStateFormat, time, data.gravity);
        break;
    }
    }
}

IOSSensorDevices::IOSSensorDevices() : m_Accelerometer(nullptr), m_Gyroscope(nullptr), m_Motion(nullptr) {}

// Asks the manager which sensors exist and creates devices for those alone; the others stay null,
// which Poll allows for. The guard stops a second call from replacing, and so leaking, devices
// that are already registered.
void IOSSensorDevices::CreateMotionDevices()
{
    if (m_Accelerometer != nullptr || m_Gyroscope != nullptr || m_Motion != nullptr)
        return;
    if (m_Manager.IsAccelerometerAvailable())
        m_Accelerometer = new IOSSensorDevice(m_Manager, MotionSensorKind::kAccelerometer);
    if (m_Manager.IsGyroAvailable())
        m_Gyroscope = new IOSSensorDevice(m_Manager, MotionSensorKind::kGyroscope);
    if (m_Manager.IsDeviceMotionAvailable())
        m_Motion = new IOSSensorDevice(m_Manager, MotionSensorKind::kDeviceMotion);
}

// The devices go in the destructor's body, while m_Manager still exists; members are destroyed
// only afterwards, and each device's destructor calls stop on the manager.
IOSSensorDevices::~IOSSensorDevices()
{
    delete m_Accelerometer;
    delete m_Gyroscope;
    delete m_Motion;
}

// Runs even for sensors that were never enabled; whether a sample is queued depends on what the
// manager returns.
void IOSSensorDevices::Poll()
{
    for (IOSSensorDevice* device : {m_Accelerometer, m_Gyroscope, m_Motion})
        if (device != nullptr)
            device->Poll();
}
