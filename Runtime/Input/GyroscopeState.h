#pragma once

// The last gyroscope and device-motion readings the shell stored, already turned to the content
// orientation. Written once per frame on the main thread without a lock; kept between frames.
struct GyroscopeState
{
    float rotationRate[3];
    float gravity[3];
    float rotationRateUnbiased[3];
    float userAcceleration[3];
    float attitude[4]; // x, y, z, w
};

// Zero rates and the identity attitude until the first reading.
const GyroscopeState& GetGyroscopeState();
void SetGyroRotationRate(float x, float y, float z);
void SetGyroRotationRateUnbiased(float x, float y, float z);
void SetGravity(float x, float y, float z);
void SetUserAcceleration(float x, float y, float z);
void SetAttitude(float x, float y, float z, float w);
// Tests: back to the start values.
void ResetGyroscopeState();
