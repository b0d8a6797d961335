#pragma once
#include <cstdint>
#include "Platform/Motion/MotionManager.h"
#include "Runtime/Input/InputDeviceCallbacks.h"

// Device commands the managed input system sends a sensor.
constexpr uint32_t kSensorCommandDisable = 0x4453424C;   // DSBL
constexpr uint32_t kSensorCommandEnable = 0x454E424C;    // ENBL
constexpr uint32_t kSensorCommandQueryEnabled = 0x51454E42; // QENB: one byte
constexpr uint32_t kSensorCommandSetFrequency = 0x534D504C; // SMPL: float32 Hz

enum class MotionSensorKind
{
    kAccelerometer,
    kGyroscope,
    kDeviceMotion,
};

// One sensor of the motion manager as new-input devices: the accelerometer and the gyroscope are
// one device each, device motion three (gravity, attitude, linear acceleration) that share these
// callbacks. Idle until enabled.
class IOSSensorDevice : public InputDeviceCallbacks
{
public:
    IOSSensorDevice(MotionManager& manager, MotionSensorKind sensor);
    // Unregisters its devices and stops the updates.
    ~IOSSensorDevice() override;
    int64_t IOCTL(uint32_t command, void* buffer, int32_t bufferSize) override;

    uint32_t GetDeviceId(int32_t index) const { return m_DeviceIds[index]; }
    // While enabled, queues the manager's latest sample.
    void Poll();

private:
    MotionManager& m_Manager;
    MotionSensorKind m_Sensor;
    uint32_t m_DeviceIds[3];
    int32_t m_DeviceCount;
};

// The sensor devices of the motion manager the backend owns; a sensor the device lacks has none.
// The manager delivers no updates of its own, so the frame's input step polls what is enabled.
class IOSSensorDevices
{
public:
    // No devices until CreateMotionDevices.
    IOSSensorDevices();
    ~IOSSensorDevices();
    IOSSensorDevices(const IOSSensorDevices&) = delete;
    IOSSensorDevices& operator=(const IOSSensorDevices&) = delete;

    // One device per sensor the manager reports; a second call creates nothing more.
    void CreateMotionDevices();
    IOSSensorDevice* GetAccelerometer() const { return m_Accelerometer; }
    IOSSensorDevice* GetGyroscope() const { return m_Gyroscope; }
    IOSSensorDevice* GetMotion() const { return m_Motion; }
    const MotionManager& GetManager() const { return m_Manager; }
    void Poll();

private:
    MotionManager m_Manager;
    IOSSensorDevice* m_Accelerometer;
    IOSSensorDevice* m_Gyroscope;
    IOSSensorDevice* m_Motion;
};
