/*
 * Answers motion polls from the shared MotionSensors state. Each start call sets a flag if the
 * sensor exists, each stop call clears it, and the getters copy the current reading only while
 * their flag is set. No samples are queued, so two polls without a sensor change differ only in
 * their timestamp.
 */
#include "Platform/Motion/MotionManager.h"
#include "Platform/UIKit/RunLoop.h"

bool MotionManager::IsAccelerometerAvailable() const
{
    return GetMotionSensors().accelerometer;
}

bool MotionManager::IsGyroAvailable() const
{
    return GetMotionSensors().gyroscope;
}

bool MotionManager::IsDeviceMotionAvailable() const
{
    return GetMotionSensors().deviceMotion;
}

void MotionManager::StartAccelerometerUpdates()
{
    // Availability is read here and not again by the getter, so a sensor removed later does not
    // end a running update.
    m_AccelerometerActive = IsAccelerometerAvailable();
}

void MotionManager::StopAccelerometerUpdates()
{
    m_AccelerometerActive = false;
}

void MotionManager::StartGyroUpdates()
{
    m_GyroActive = IsGyroAvailable();
}

void MotionManager::StopGyroUpdates()
{
    m_GyroActive = false;
}

void MotionManager::StartDeviceMotionUpdates()
{
    m_DeviceMotionActive = IsDeviceMotionAvailable();
}

void MotionManager::StopDeviceMotionUpdates()
{
    m_DeviceMotionActive = false;
}

bool MotionManager::GetAccelerometerData(AccelerometerData& data) const
{
    // On false, data is left untouched, so callers must check the result before reading it.
    if (!m_AccelerometerActive)
        return false;
    data.acceleration = GetMotionSensors().acceleration;
    data.timestamp = RunLoop::GetMain().Now();
    return true;
}

bool MotionManager::GetGyroData(GyroData& data) const
{
    if (!m_GyroActive)
        return false;
    data.rotationRate = GetMotionSensors().rotationRate;
    data.timestamp = RunLoop::GetMain().Now();
    return true;
}

bool MotionManager::GetDeviceMotion(DeviceMotionData& data) const
{
    if (!m_DeviceMotionActive)
        return false;
    const MotionSensors& sensors = GetMotionSensors();
    data.attitude = sensors.attitude;
    // Takes the bias-free rate, whereas GetGyroData returns the raw gyroscope reading.
    data.rotationRate = sensors.unbiasedRotationRate;
    data.gravity = sensors.gravity;
    data.userAcceleration = sensors.userAcceleration;
    data.timestamp = RunLoop::GetMain().Now();
    return true;
}
