#pragma once
#include <functional>

// What the sensor devices of the new input system need of the motion manager: which sensors exist,
// and starting, stopping and pacing each one's updates, delivered on the main queue.
enum class MotionSensorKind
{
    kAccelerometer,
    kGyroscope,
    kDeviceMotion,
};

// One update. The accelerometer and the gyroscope fill `vector` (acceleration in g, rotation rate in
// radians per second); device motion fills user acceleration, gravity and the attitude.
struct MotionReading
{
    double timestamp;
    float vector[3];
    float userAcceleration[3];
    float gravity[3];
    float attitude[4]; // x, y, z, w
};

class NewInputMotionSource
{
public:
    typedef std::function<void(const MotionReading&)> Handler;

    virtual ~NewInputMotionSource();
    virtual bool IsAvailable(MotionSensorKind sensor) const = 0;
    virtual bool IsActive(MotionSensorKind sensor) const = 0;
    virtual void SetUpdateInterval(MotionSensorKind sensor, double seconds) = 0;
    virtual void Start(MotionSensorKind sensor, Handler handler) = 0;
    virtual void Stop(MotionSensorKind sensor) = 0;
};

// The input backend makes its own motion manager through this; without one it has no sensors.
typedef NewInputMotionSource* (*NewInputMotionSourceFactory)();
void SetNewInputMotionSourceFactory(NewInputMotionSourceFactory factory);
NewInputMotionSource* CreateNewInputMotionSource();
