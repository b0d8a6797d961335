#pragma once
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// For controllers that report only gravity: an attitude that turns gravity onto -z, and a rotation
// rate from the change of that attitude since the previous sample.
class ControllerRotationEstimate
{
public:
    // now in seconds. The first sample, and one at the time of the previous, give zero rates: there
    // is no interval to divide by.
    void Update(const Vector3f& gravity, double now, Vector3f& rotationRate, Quaternionf& attitude);

private:
    Quaternionf m_PreviousAttitude = Quaternionf::identity();
    double m_PreviousTime = 0.0;
};

// The shortest rotation taking from onto to; the identity for a vector too short to have a
// direction or for parallel vectors, a half turn about z for opposite ones.
Quaternionf FromToRotation(const Vector3f& from, const Vector3f& to);
