#include "PlatformDependent/iPhonePlayer/IOSSensorDevices.h"
#include <cstring>
#include <initializer_list>
#include "PlatformDependent/iPhonePlayer/IOSInputDevices.h"
#include "Runtime/Input/NativeInputSystem.h"

namespace
{
void QueueVector(uint32_t deviceId, uint32_t format, double time, const MotionVector& vector)
{
    VectorSensorStateEvent event = MakeStateEvent<VectorSensorStateEvent>(deviceId, format);
    event.state.header.time = time;
    event.x = static_cast<float>(vector.x);
    event.y = static_cast<float>(vector.y);
    event.z = static_cast<float>(vector.z);
    QueueInputEvent(event.state.header);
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
        m_DeviceIds[m_DeviceCount++] = RegisterIOSInputDevice("Gravity", this);
        m_DeviceIds[m_DeviceCount++] = RegisterIOSInputDevice("Attitude", this);
        m_DeviceIds[m_DeviceCount++] = RegisterIOSInputDevice("LinearAcceleration", this);
        break;
    }
}

IOSSensorDevice::~IOSSensorDevice()
{
    for (int32_t i = 0; i < m_DeviceCount; ++i)
        UnregisterInputDevice(m_DeviceIds[i], -1.0);
    Stop();
}

bool IOSSensorDevice::IsActive() const
{
    switch (m_Sensor)
    {
    case MotionSensorKind::kAccelerometer:
        return m_Manager.IsAccelerometerActive();
    case MotionSensorKind::kGyroscope:
        return m_Manager.IsGyroActive();
    case MotionSensorKind::kDeviceMotion:
        return m_Manager.IsDeviceMotionActive();
    }
    return false;
}

void IOSSensorDevice::Start()
{
    switch (m_Sensor)
    {
    case MotionSensorKind::kAccelerometer:
        m_Manager.StartAccelerometerUpdates();
        break;
    case MotionSensorKind::kGyroscope:
        m_Manager.StartGyroUpdates();
        break;
    case MotionSensorKind::kDeviceMotion:
        m_Manager.StartDeviceMotionUpdates();
        break;
    }
}

void IOSSensorDevice::Stop()
{
    switch (m_Sensor)
    {
    case MotionSensorKind::kAccelerometer:
        m_Manager.StopAccelerometerUpdates();
        break;
    case MotionSensorKind::kGyroscope:
        m_Manager.StopGyroUpdates();
        break;
    case MotionSensorKind::kDeviceMotion:
        m_Manager.StopDeviceMotionUpdates();
        break;
    }
}

int64_t IOSSensorDevice::IOCTL(uint32_t command, void* buffer, int32_t bufferSize)
{
    switch (command)
    {
    case kSensorCommandDisable:
        Stop();
        return 1;
    case kSensorCommandEnable:
        Start();
        return 1;
    case kSensorCommandQueryEnabled:
        if (bufferSize != 1)
            return -1;
        *static_cast<uint8_t*>(buffer) = IsActive() ? 1 : 0;
        return 1;
    case kSensorCommandSetFrequency:
    {
        if (bufferSize != 4)
            return -1;
        float frequency;
        std::memcpy(&frequency, buffer, sizeof(frequency));
        const double interval = 1.0 / frequency;
        if (m_Sensor == MotionSensorKind::kAccelerometer)
            m_Manager.SetAccelerometerUpdateInterval(interval);
        else if (m_Sensor == MotionSensorKind::kGyroscope)
            m_Manager.SetGyroUpdateInterval(interval);
        else
            m_Manager.SetDeviceMotionUpdateInterval(interval);
        return 1;
    }
    default:
        return -1;
    }
}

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

IOSSensorDevices::IOSSensorDevices() : m_Accelerometer(nullptr), m_Gyroscope(nullptr), m_Motion(nullptr)
{
    if (m_Manager.IsAccelerometerAvailable())
        m_Accelerometer = new IOSSensorDevice(m_Manager, MotionSensorKind::kAccelerometer);
    if (m_Manager.IsGyroAvailable())
        m_Gyroscope = new IOSSensorDevice(m_Manager, MotionSensorKind::kGyroscope);
    if (m_Manager.IsDeviceMotionAvailable())
        m_Motion = new IOSSensorDevice(m_Manager, MotionSensorKind::kDeviceMotion);
}

IOSSensorDevices::~IOSSensorDevices()
{
    delete m_Accelerometer;
    delete m_Gyroscope;
    delete m_Motion;
}

void IOSSensorDevices::Poll()
{
    for (IOSSensorDevice* device : {m_Accelerometer, m_Gyroscope, m_Motion})
        if (device != nullptr)
            device->Poll();
}
