#pragma once
#include <cstdint>

// The shell's motion readings into the engine: the gyroscope state and the accelerometer queue.
void iPhonePlayerSetGyroRotationRate(float x, float y, float z);
void iPhonePlayerSetGyroRotationRateUnbiased(float x, float y, float z);
void iPhonePlayerSetGravity(float x, float y, float z);
void iPhonePlayerSetUserAcceleration(float x, float y, float z);
void iPhonePlayerSetAttitude(float x, float y, float z, float w);
void iPhonePlayerQueueAcceleration(float x, float y, float z, double timestamp);
// Whether the device has a gyroscope, for the device report.
bool IsGyroAvailable();
