#pragma once

struct MotionVector
{
    double x, y, z;
};

struct MotionQuaternion
{
    double x, y, z, w;
};

// The device's motion hardware: which sensors it has and what they read right now. A plausible phone
// lying flat, with all three sensors; tests remove sensors and set readings, each of which is the
// next sample a running manager reports. Main thread.
struct MotionSensors
{
    bool accelerometer = true;
    bool gyroscope = true;
    // The fused attitude, gravity and user acceleration.
    bool deviceMotion = true;

    MotionVector acceleration = {0.0, 0.0, -1.0};
    MotionVector rotationRate = {0.0, 0.0, 0.0};
    MotionQuaternion attitude = {0.0, 0.0, 0.0, 1.0};
    // Device motion's rotation rate, with the gyroscope's bias taken out.
    MotionVector unbiasedRotationRate = {0.0, 0.0, 0.0};
    MotionVector gravity = {0.0, 0.0, -1.0};
    MotionVector userAcceleration = {0.0, 0.0, 0.0};
};

MotionSensors& GetMotionSensors();
// Tests: the default device again.
void ResetMotionSensors();
