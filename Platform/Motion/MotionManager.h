#pragma once
#include "Platform/Motion/MotionSensors.h"

struct AccelerometerData
{
    MotionVector acceleration;
    double timestamp;
};

struct GyroData
{
    MotionVector rotationRate;
    double timestamp;
};

struct DeviceMotionData
{
    MotionQuaternion attitude;
    MotionVector rotationRate;
    MotionVector gravity;
    MotionVector userAcceleration;
    double timestamp;
};

// The motion manager: each kind of update runs between its start and stop, and while it runs the
// latest sample can be polled. No handler ever delivers data; the engine polls once a frame. A sample
// is the sensors' current reading stamped with the main run loop's clock, so injected time gives
// exact deltas. Main thread.
class MotionManager
{
public:
    bool IsAccelerometerAvailable() const;
    bool IsGyroAvailable() const;
    bool IsDeviceMotionAvailable() const;

    // Starting an update the device lacks does nothing, as on the device.
    void StartAccelerometerUpdates();
    void StopAccelerometerUpdates();
    void StartGyroUpdates();
    void StopGyroUpdates();
    void StartDeviceMotionUpdates();
    void StopDeviceMotionUpdates();
    bool IsAccelerometerActive() const { return m_AccelerometerActive; }
    bool IsGyroActive() const { return m_GyroActive; }
    bool IsDeviceMotionActive() const { return m_DeviceMotionActive; }

    void SetAccelerometerUpdateInterval(double seconds) { m_AccelerometerInterval = seconds; }
    double GetAccelerometerUpdateInterval() const { return m_AccelerometerInterval; }
    void SetGyroUpdateInterval(double seconds) { m_GyroInterval = seconds; }
    double GetGyroUpdateInterval() const { return m_GyroInterval; }
    void SetDeviceMotionUpdateInterval(double seconds) { m_DeviceMotionInterval = seconds; }
    double GetDeviceMotionUpdateInterval() const { return m_DeviceMotionInterval; }

    // False while the update is not running (the device's data is nil then).
    bool GetAccelerometerData(AccelerometerData& data) const;
    bool GetGyroData(GyroData& data) const;
    bool GetDeviceMotion(DeviceMotionData& data) const;

private:
    bool m_AccelerometerActive = false;
    bool m_GyroActive = false;
    bool m_DeviceMotionActive = false;
    // The device's default, 0.01 s.
    double m_AccelerometerInterval = 0.01;
    double m_GyroInterval = 0.01;
    double m_DeviceMotionInterval = 0.01;
};
