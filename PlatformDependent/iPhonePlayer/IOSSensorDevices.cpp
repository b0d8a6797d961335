#include "PlatformDependent/iPhonePlayer/IOSSensorDevices.h"
#include <cstring>
#include "PlatformDependent/iPhonePlayer/IOSInputDevices.h"
#include "Runtime/Input/NativeInputSystem.h"

namespace
{
NewInputMotionSourceFactory s_MotionSourceFactory = nullptr;

void QueueVector(uint32_t deviceId, uint32_t format, double time, const float* vector)
{
    VectorSensorStateEvent event = MakeStateEvent<VectorSensorStateEvent>(deviceId, format);
    event.state.header.time = time;
    event.x = vector[0];
    event.y = vector[1];
    event.z = vector[2];
    QueueInputEvent(event.state.header);
}
} // namespace

NewInputMotionSource::~NewInputMotionSource()
{
}

void SetNewInputMotionSourceFactory(NewInputMotionSourceFactory factory)
{
    s_MotionSourceFactory = factory;
}

NewInputMotionSource* CreateNewInputMotionSource()
{
    return s_MotionSourceFactory != nullptr ? s_MotionSourceFactory() : nullptr;
}

IOSSensorDevice::IOSSensorDevice(NewInputMotionSource& source, MotionSensorKind sensor)
    : m_Source(source), m_Sensor(sensor), m_DeviceIds{0, 0, 0}, m_DeviceCount(0)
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
    m_Source.Stop(m_Sensor);
}

int64_t IOSSensorDevice::IOCTL(uint32_t command, void* buffer, int32_t bufferSize)
{
    switch (command)
    {
    case kSensorCommandDisable:
        m_Source.Stop(m_Sensor);
        return 1;
    case kSensorCommandEnable:
        m_Source.Start(m_Sensor, [this](const MotionReading& reading) { OnReading(reading); });
        return 1;
    case kSensorCommandQueryEnabled:
        if (bufferSize != 1)
            return -1;
        *static_cast<uint8_t*>(buffer) = m_Source.IsActive(m_Sensor) ? 1 : 0;
        return 1;
    case kSensorCommandSetFrequency:
    {
        if (bufferSize != 4)
            return -1;
        float frequency;
        std::memcpy(&frequency, buffer, sizeof(frequency));
        m_Source.SetUpdateInterval(m_Sensor, 1.0 / frequency);
        return 1;
    }
    default:
        return -1;
    }
}

void IOSSensorDevice::OnReading(const MotionReading& reading)
{
    const double time = PlatformTimeToEngineTime(reading.timestamp);
    switch (m_Sensor)
    {
    case MotionSensorKind::kAccelerometer:
        QueueVector(m_DeviceIds[0], kAccelerometerStateFormat, time, reading.vector);
        break;
    case MotionSensorKind::kGyroscope:
        QueueVector(m_DeviceIds[0], kGyroscopeStateFormat, time, reading.vector);
        break;
    case MotionSensorKind::kDeviceMotion:
    {
        QueueVector(m_DeviceIds[2], kLinearAccelerationStateFormat, time, reading.userAcceleration);
        AttitudeStateEvent attitude = MakeStateEvent<AttitudeStateEvent>(m_DeviceIds[1], kAttitudeStateFormat);
        attitude.state.header.time = time;
        attitude.x = reading.attitude[0];
        attitude.y = reading.attitude[1];
        attitude.z = reading.attitude[2];
        attitude.w = reading.attitude[3];
        QueueInputEvent(attitude.state.header);
        QueueVector(m_DeviceIds[0], kGravityStateFormat, time, reading.gravity);
        break;
    }
    }
}

IOSSensorDevices::IOSSensorDevices()
    : m_Source(CreateNewInputMotionSource()), m_Accelerometer(nullptr), m_Gyroscope(nullptr), m_Motion(nullptr)
{
    if (m_Source == nullptr)
        return;
    if (m_Source->IsAvailable(MotionSensorKind::kAccelerometer))
        m_Accelerometer = new IOSSensorDevice(*m_Source, MotionSensorKind::kAccelerometer);
    if (m_Source->IsAvailable(MotionSensorKind::kGyroscope))
        m_Gyroscope = new IOSSensorDevice(*m_Source, MotionSensorKind::kGyroscope);
    if (m_Source->IsAvailable(MotionSensorKind::kDeviceMotion))
        m_Motion = new IOSSensorDevice(*m_Source, MotionSensorKind::kDeviceMotion);
}

IOSSensorDevices::~IOSSensorDevices()
{
    delete m_Accelerometer;
    delete m_Gyroscope;
    delete m_Motion;
    delete m_Source;
}
