/*
 * Passes the shell's motion readings on to the engine's gyroscope state and acceleration queue,
 * and asks the shell in return whether there is a gyroscope. Values go through unchanged and
 * nothing is kept here: no axis is swapped, no unit scaled and no timestamp adjusted.
 */
#include "PlatformDependent/iPhonePlayer/SensorEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "Runtime/Input/AccelerationQueue.h"
#include "Runtime/Input/GyroscopeState.h"

void iPhonePlayerSetGyroRotationRate(float x, float y, float z)
{
    SetGyroRotationRate(x, y, z);
}

void iPhonePlayerSetGyroRotationRateUnbiased(float x, float y, float z)
{
    SetGyroRotationRateUnbiased(x, y, z);
}

void iPhonePlayerSetGravity(float x, float y, float z)
{
    SetGravity(x, y, z);
}

void iPhonePlayerSetUserAcceleration(float x, float y, float z)
{
    SetUserAcceleration(x, y, z);
}

void iPhonePlayerSetAttitude(float x, float y, float z, float w)
{
    SetAttitude(x, y, z, w);
}

void iPhonePlayerQueueAcceleration(float x, float y, float z, double timestamp)
{
    QueueAccelerationEvent(x, y, z, timestamp);
}

bool IsGyroAvailable()
{
    return ShellIsGyroAvailable();
}
