/*
 * Converts between quaternions, rotation matrices and direction vectors, and interpolates
 * quaternions. Both matrix writers share one template, so the 3x3 and 4x4 forms cannot drift
 * apart. The look and from-to functions build a matrix first, and their quaternion forms pass it
 * through MatrixToQuaternion. Inputs are taken as unit quaternions, unit vectors or pure
 * rotations, except that the look functions normalise their own axes.
 */
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    Quaternionf target = b;
    float d = Dot(a, b);
    // q and -q are the same rotation: take the short way round.
    if (d < 0.0f)
    {
        target = -target;
        d = -d;
    }
    if (d < 0.95f)
    {
        // The angle is half the rotation between a and target. For rotations 90 degrees apart, d
        // is 0.7071 and angle 45 degrees, so t = 0.5 weights both by 0.3827 / 0.7071 = 0.5412.
        const float angle = std::acos(d);
        const float sinAngle = std::sin(angle);
        return (a * std::sin((1.0f - t) * angle) + target * std::sin(t * angle)) / sinAngle;
    }
    // Nearly equal: sin(angle) would lose all precision, and a lerp is indistinguishable.
    return Normalize(a + (target - a) * t);
}

namespace
{
template <class M>
void WriteRotation(const Quaternionf& q, M& m)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
    // Holds for a unit q only. A quarter turn about z, (0, 0, 0.7071, 0.7071), has zz = zw = 0.5,
    // so column 0 becomes (0, 1, 0): x turns to y.
    m.Get(0, 0) = 1.0f - 2.0f * (yy + zz);
    m.Get(1, 0) = 2.0f * (xy + zw);
    m.Get(2, 0) = 2.0f * (xz - yw);
    m.Get(0, 1) = 2.0f * (xy - zw);
    m.Get(1, 1) = 1.0f - 2.0f * (xx + zz);
    m.Get(2, 1) = 2.0f * (yz + xw);
    m.Get(0, 2) = 2.0f * (xz + yw);
    m.Get(1, 2) = 2.0f * (yz - xw);
    m.Get(2, 2) = 1.0f - 2.0f * (xx + yy);
}
}

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m)
{
    WriteRotation(q, m);
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m)
{
    WriteRotation(q, m);
    m.Get(3, 0) = 0.0f;
    m.Get(3, 1) = 0.0f;
    m.Get(3, 2) = 0.0f;
    m.SetColumn(3, Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
}

Quaternionf MatrixToQuaternion(const Matrix3x3f& m)
{
    Quaternionf q;
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    // For a rotation the trace is 4w² - 1, so this branch means |w| > 0.5 and r = 2|w| is above 1,
    // which keeps the division by r well conditioned.
    if (trace > 0.0f)
    {
        const float r = std::sqrt(trace + 1.0f);
        q.w = r * 0.5f;
        const float f = 0.5f / r;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * f;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * f;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * f;
    }
    else
    {
        // Build from the largest diagonal element so that r stays well away from 0.
        int i = 0;
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        // i, j, k stay in cyclic order, which lets one set of signs serve all three cases.
        const int j = (i + 1) % 3;
        const int k = (j + 1) % 3;
        // Here r is 2|q[i]|. A half turn about y has the diagonal (-1, 1, -1), giving i = 1, r = 2
        // and q.y = 1.
        const float r = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = r * 0.5f;
        const float f = 0.5f / r;
        q.w = (m.Get(k, j) - m.Get(j, k)) * f;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * f;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * f;
    }
    return Normalize(q);
}

bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out)
{
    const float forwardLength = Magnitude(forward);
    if (forwardLength < 0.00001f)
    {
        out.SetIdentity();
        return false;
    }
    const Vector3f z = forward / forwardLength;

    // The order up, z gives a right-handed frame: y cross z is x. The length also shrinks to 0 as
    // up and forward become parallel.
    Vector3f right = Cross(up, z);
    const float rightLength = Magnitude(right);
    if (rightLength < 0.00001f)
    {
        out.SetIdentity();
        return false;
    }
    right /= rightLength;

    const Vector3f y = Cross(z, right);
    if (std::fabs(SqrMagnitude(y) - 1.0f) > 0.000001f)
        return false;

    out.SetColumn(0, right);
    out.SetColumn(1, y);
    out.SetColumn(2, z);
    return true;
}

bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out)
{
    // A local matrix takes the identity written on failure, so out changes only on success.
    Matrix3x3f m;
    if (!LookRotationToMatrix(forward, up, m))
        return false;
    out = MatrixToQuaternion(m);
    return true;
}

void FromToRotationToMatrix(const Vector3f& from, const Vector3f& to, Matrix3x3f& out)
{
    const float e = Dot(from, to);
    const float epsilon = 0.000001f;
    if ((double)e > 1.0 - (double)epsilon)
    {
        out.SetIdentity();
        return;
    }
    if ((double)e < -(1.0 - (double)epsilon))
    {
        // Opposite vectors: any axis perpendicular to from gives a half turn; pick the better conditioned one.
        Vector3f a(0.0f, from.z, -from.y);
        if (from.y * from.y + from.z * from.z < 0.000001f)
            a = Vector3f(-from.z, 0.0f, from.x);
        a = Normalize(a);
        const Vector3f u = Cross(a, from);
        // The half turn is about u: it keeps u and negates from and a. With from = (1, 0, 0), a is
        // z, u is y and the result is diag(-1, 1, -1).
        for (int c = 0; c < 3; ++c)
        {
            for (int r = 0; r < 3; ++r)
                out.Get(r, c) = u[r] * u[c] - from[r] * from[c] - a[r] * a[c];
        }
        return;
    }

    const Vector3f v = Cross(from, to);
    // For unit vectors Dot(v, v) is 1 - e², so h equals 1 / (1 + e); the early returns keep the
    // divisor away from 0. From x to y, e = 0, v = (0, 0, 1) and h = 1, giving column 0 = (0, 1,
    // 0).
    const float h = (1.0f - e) / Dot(v, v);
    const float hvx = h * v.x, hvz = h * v.z;
    const float hvxy = hvx * v.y, hvxz = hvx * v.z, hvyz = hvz * v.y;
    out.Get(0, 0) = e + hvx * v.x;
    out.Get(1, 1) = e + h * v.y * v.y;
    out.Get(2, 2) = e + hvz * v.z;
    out.Get(0, 1) = hvxy - v.z;
    out.Get(1, 0) = hvxy + v.z;
    out.Get(0, 2) = hvxz + v.y;
    out.Get(2, 0) = hvxz - v.y;
    out.Get(1, 2) = hvyz - v.x;
    out.Get(2, 1) = hvyz + v.x;
}

Quaternionf FromToRotationToQuaternion(const Vector3f& from, const Vector3f& to)
{
    Matrix3x3f m;
    FromToRotationToMatrix(from, to, m);
    return MatrixToQuaternion(m);
}
