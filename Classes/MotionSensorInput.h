#pragma once
#include <cstdint>
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// The device's motion sensors, polled once per frame into the engine: the accelerometer into the
// frame's acceleration queue, the gyroscope and device motion into the gyroscope state. Readings
// are turned to the orientation the game view draws in. Main thread.

// Creates the motion manager; the gyroscope and device motion start only with the shell's gyro
// switch on, the accelerometer only on the first call and only at an accelerometerFrequency of 1 Hz
// or more.
void StartMotionSensors();
void StopMotionSensors();
void ReadGyroAndMotion();
void ReadAccelerometer();
// A manager exists and the device has a gyroscope.
bool IsMotionManagerGyroAvailable();

// The content orientation (1 to 4) the readings are turned to; the shell installs its game view's.
// Null answers 0: readings stay as measured.
void SetContentOrientationQuery(int32_t (*query)());

// A reading in device axes in the axes of content drawn in that orientation.
Vector3f RotateToContentOrientation(const Vector3f& reading, int32_t orientation);
Quaternionf TurnAttitudeToContentOrientation(const Quaternionf& attitude, int32_t orientation);
