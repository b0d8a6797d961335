/*
 * Polls the motion manager and hands its readings to the engine, turned to the content's
 * orientation on the way. Starting creates the manager that both read functions draw on, and
 * stopping deletes it. Vectors and the attitude are turned by matching but opposite rotations, so
 * the two switches below must be changed together.
 */
#include "Classes/MotionSensorInput.h"
#include "Platform/Motion/MotionManager.h"
#include "PlatformDependent/iPhonePlayer/SensorEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"

namespace
{
MotionManager* s_Manager = nullptr;
int32_t (*s_ContentOrientation)() = nullptr;
// Never changed at run time; kept as the switch the readings' paths test.
constexpr bool kOrientationCompensation = true;
// Gyro and device-motion updates run at the device's fastest rate.
constexpr float kGyroUpdateInterval = 0.0f;

int32_t ContentOrientation()
{
    return s_ContentOrientation != nullptr ? s_ContentOrientation() : 0;
}

Vector3f ToVector(const MotionVector& v)
{
    return Vector3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

Vector3f Compensated(const MotionVector& v, int32_t orientation)
{
    return kOrientationCompensation ? RotateToContentOrientation(ToVector(v), orientation) : ToVector(v);
}
} // namespace

// Turns about z, leaving z itself alone: for orientation 3 the reading (1, 0, 0) becomes (0, 1,
// 0), for 4 it becomes (0, -1, 0). Values outside 2 to 4 return the reading unchanged.
Vector3f RotateToContentOrientation(const Vector3f& r, int32_t orientation)
{
    switch (orientation)
    {
    case 2:
        return Vector3f(-r.x, -r.y, r.z);
    case 3:
        return Vector3f(-r.y, r.x, r.z);
    case 4:
        return Vector3f(r.y, -r.x, r.z);
    default:
        return r;
    }
}

Quaternionf TurnAttitudeToContentOrientation(const Quaternionf& attitude, int32_t orientation)
{
    // Sine and cosine of 45 degrees, the half angle a quaternion holds for a quarter turn. As q
    // and -q are the same rotation, (0, 0, h, -h) is -90 degrees about z and (0, 0, -h, -h) is
    // +90.
    const float h = 0.70710677f;
    switch (orientation)
    {
    case 2:
        return attitude * Quaternionf(0.0f, 0.0f, 1.0f, 0.0f);
    case 3:
        return attitude * Quaternionf(0.0f, 0.0f, h, -h);
    case 4:
        return attitude * Quaternionf(0.0f, 0.0f, -h, -h);
    default:
        return attitude;
    }
}

void SetContentOrientationQuery(int32_t (*query)())
{
    s_ContentOrientation = query;
}

void StartMotionSensors()
{
    const bool existed = s_Manager != nullptr;
    if (!existed)
        s_Manager = new MotionManager();
    // Runs on repeated calls too, so gyro and device motion can start later, once the switch is
    // on. A call with the switch off does not stop them.
    if (IsGyroAndDeviceMotionEnabled())
    {
        if (s_Manager->IsGyroAvailable())
        {
            s_Manager->StartGyroUpdates();
            s_Manager->SetGyroUpdateInterval(kGyroUpdateInterval);
        }
        if (s_Manager->IsDeviceMotionAvailable())
        {
            s_Manager->StartDeviceMotionUpdates();
            s_Manager->SetDeviceMotionUpdateInterval(kGyroUpdateInterval);
        }
    }
    if (existed)
        return;
    const int32_t frequency = iPhonePlayerAccelerometerFrequency();
    // Testing for 1 or more also keeps the division below from meeting zero; a frequency of 50
    // gives an interval of 0.02 seconds.
    if (s_Manager->IsAccelerometerAvailable() && frequency >= 1)
    {
        s_Manager->SetAccelerometerUpdateInterval(1.0f / static_cast<float>(frequency));
        s_Manager->StartAccelerometerUpdates();
    }
}

void StopMotionSensors()
{
    if (s_Manager == nullptr)
        return;
    s_Manager->StopGyroUpdates();
    s_Manager->StopDeviceMotionUpdates();
    s_Manager->StopAccelerometerUpdates();
    delete s_Manager;
    // Cleared so that later reads see no manager and the next start creates a new one,
    // accelerometer included.
    s_Manager = nullptr;
}

bool IsMotionManagerGyroAvailable()
{
    return s_Manager != nullptr && s_Manager->IsGyroAvailable();
}

void ReadAccelerometer()
{
    AccelerometerData data;
    // Without a sample nothing is queued, unlike the gyro path, which writes its values
    // regardless.
    if (s_Manager == nullptr || !s_Manager->GetAccelerometerData(data))
        return;
    const Vector3f a = Compensated(data.acceleration, ContentOrientation());
    iPhonePlayerQueueAcceleration(a.x, a.y, a.z, data.timestamp);
}

void ReadGyroAndMotion()
{
    // These defaults reach the engine when there is no manager or no sample, so old readings do
    // not linger after the sensors stop.
    Vector3f rate(0.0f, 0.0f, 0.0f), unbiased(0.0f, 0.0f, 0.0f), user(0.0f, 0.0f, 0.0f), gravity(0.0f, 0.0f, 0.0f);
    Quaternionf attitude = Quaternionf::identity();
    if (s_Manager != nullptr)
    {
        // Asked once, so that the readings of one poll are all turned the same way.
        const int32_t orientation = ContentOrientation();
        GyroData gyro;
        if (s_Manager->GetGyroData(gyro))
            rate = Compensated(gyro.rotationRate, orientation);
        DeviceMotionData motion;
        if (s_Manager->GetDeviceMotion(motion))
        {
            const MotionQuaternion& q = motion.attitude;
            attitude = Quaternionf(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
                                   static_cast<float>(q.w));
            if (kOrientationCompensation)
                attitude = TurnAttitudeToContentOrientation(attitude, orientation);
            unbiased = Compensated(motion.rotationRate, orientation);
            user = Compensated(motion.userAcceleration, orientation);
            gravity = Compensated(motion.gravity, orientation);
        }
    }
    iPhonePlayerSetGyroRotationRate(rate.x, rate.y, rate.z);
    iPhonePlayerSetGyroRotationRateUnbiased(unbiased.x, unbiased.y, unbiased.z);
    iPhonePlayerSetUserAcceleration(user.x, user.y, user.z);
    iPhonePlayerSetGravity(gravity.x, gravity.y, gravity.z);
    iPhonePlayerSetAttitude(attitude.x, attitude.y, attitude.z, attitude.w);
}
