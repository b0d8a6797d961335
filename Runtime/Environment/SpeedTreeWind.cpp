/*
 * Simulates the wind on one tree and turns it into the constants its shaders read.
 * SetDirectionAndStrength only records a target and a time span; Advance moves gust, direction and
 * strength along by the clock, adds gust and strength into one clamped value, and uses it to
 * sample the response curves, step the oscillator phases and fill the outputs. When disabled,
 * Advance still moves the clock but writes idle outputs instead. Gust rolls come from one
 * generator shared by all wind states.
 */
#include "Runtime/Environment/SpeedTreeWind.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kRandomScale = 1.19209304e-7f;
constexpr float kTwitchEpsilon = 1.1920929e-7f;

// a x r + b x (1 - r), the way the gust code weighs its rolls.
double Lerp(double a, double b, float r)
{
    // The weight is on the first argument: Lerp(2, 4, 0.25) gives 3.5, and r = 1 returns a.
    return a * r + b * (1.0f - r);
}

// The zero vector stays zero.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// Weighted the other way round from Lerp: t = 0 gives a and t = 1 gives b.
Vector3f Blend(const Vector3f& a, const Vector3f& b, float t)
{
    return a * (1.0f - t) + b * t;
}

float Clamp01(double value)
{
    return static_cast<float>(std::min(1.0, std::max(0.0, value)));
}
} // namespace

// At least one word has to be non-zero, since this generator would return zero forever from an
// all-zero state.
TreeWindRandom::TreeWindRandom() : m_X(0), m_Y(1), m_Z(1812433254u), m_W(1900727103u) {}

float TreeWindRandom::GetFloat()
{
    // Mixes the oldest word into the newest while the others move down one place; only the low 23
    // bits of the result make the float.
    const uint32_t t = m_X ^ (m_X << 11);
    m_X = m_Y;
    m_Y = m_Z;
    m_Z = m_W;
    m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
    return static_cast<float>(m_W & 0x7FFFFFu) * kRandomScale;
}

// Wind states draw from one sequence, so the gusts of a tree depend on which rolls were made
// before its own.
TreeWindRandom& TreeWindRandom::Shared()
{
    // Lives for the whole process, like the gusts it drives.
    static TreeWindRandom s_Random;
    return s_Random;
}

SpeedTreeWind::SpeedTreeWind() : SpeedTreeWind(Parameters()) {}

// The time of -1 marks a state that was never advanced; Advance then uses a step of 0. Equal start
// and end times mean that no change is running.
SpeedTreeWind::SpeedTreeWind(const Parameters& parameters)
    : m_Parameters(parameters), m_Strength(0.0f), m_Direction(1.0f, 0.0f, 0.0f), m_LastTime(-1.0),
      m_GustsEnabled(true), m_Gust(0.0f), m_GustTarget(0.0), m_GustRiseEnd(0.0), m_NextGustCheck(0.0),
      m_GustStartTime(0.0), m_GustStartValue(0.0), m_GustFallStart(0.0), m_TargetStrength(0.0f),
      m_StrengthChangeStart(0.0), m_StrengthChangeEnd(0.0), m_StrengthAtChangeStart(0.0f),
      m_TargetDirection(1.0f, 0.0f, 0.0f), m_MiddleDirection(1.0f, 0.0f, 0.0f), m_DirectionChangeStart(0.0),
      m_DirectionChangeEnd(0.0), m_StartDirection(1.0f, 0.0f, 0.0f)
{
    std::memset(m_Motion, 0, sizeof(m_Motion));
    std::memset(m_Increments, 0, sizeof(m_Increments));
    std::memset(m_Phases, 0, sizeof(m_Phases));
    for (Vector4f& output : m_Outputs)
        output = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
}

float SpeedTreeWind::SampleCurve(const Curve& curve, float strength)
{
    const float x = 9.0f * strength;
    const int i = static_cast<int>(x);
    // Strength 1 gives x = 9 and ends here, which keeps curve[i + 1] inside the ten samples.
    // Strength 0.5 gives x = 4.5, the mean of samples 4 and 5.
    if (i > 8)
        return curve[9];
    if (i < 0)
        return curve[0];
    const float fraction = x - static_cast<float>(i);
    return (1.0f - fraction) * curve[i] + fraction * curve[i + 1];
}

void SpeedTreeWind::SetDirectionAndStrength(const Vector3f& direction, float strength)
{
    // No time is passed in, so a change starts at the time of the last Advance or SetTime.
    const double now = m_LastTime;
    const float p0 = m_Parameters.strengthResponse;
    const float p1 = m_Parameters.directionResponse;
    // Only a new target starts a change; repeating the same one each frame leaves the running
    // change alone.
    if (direction.x != m_TargetDirection.x || direction.y != m_TargetDirection.y || direction.z != m_TargetDirection.z)
    {
        m_TargetDirection = direction;
        m_DirectionChangeStart = now;
        // For unit vectors e is 0 for the same direction, 0.5 for a right angle and 1 for a
        // reversal. The change then lasts from half of directionResponse up to all of it, 0.75 of
        // it for a right angle.
        const float e = 1.0f - (Dot(m_Direction, direction) + 1.0f) * 0.5f;
        m_DirectionChangeEnd = now + p1 * e + p1 * 0.5f * (1.0f - e);
        m_StartDirection = m_Direction;
        // For an exact reversal the sum is zero and so is the middle; the normalized direction
        // then holds the start for the first half and the target for the second.
        m_MiddleDirection = NormalizeOrZero((m_Direction + direction) * 0.5f);
    }
    if (strength != m_TargetStrength)
    {
        m_StrengthChangeStart = now;
        // Measured from the current strength, so a new target in mid-change does not jump. From
        // 0.2 to 0.6 with a response of 2, e = 0.4 and the change takes 0.8 + 0.6 = 1.4.
        const float e = std::fabs(strength - m_Strength);
        m_StrengthChangeEnd = now + p0 * e + p0 * 0.5f * (1.0f - e);
        m_StrengthAtChangeStart = m_Strength;
        m_TargetStrength = strength;
    }
}

void SpeedTreeWind::UpdateGusts(double now, double dt)
{
    const Parameters& p = m_Parameters;
    // Rolls are made once the last gust has fully fallen, or while one is held at its peak, but
    // not during a rise or fall.
    if (now > m_NextGustCheck || (m_GustRiseEnd < now && now < m_GustFallStart))
    {
        TreeWindRandom& random = TreeWindRandom::Shared();
        const float roll = random.GetFloat();
        // A positive dt cancels out, so the chance belongs to the roll and not to elapsed time: a
        // gustFrequency of 5 needs a roll above 0.95. With dt = 0 the test fails and no gust
        // starts.
        if (dt * (1.0f - roll) < p.gustFrequency * dt * 0.01)
        {
            m_GustStartTime = now;
            m_GustStartValue = m_Gust;
            m_GustTarget = Lerp(p.gustStrength[0], p.gustStrength[1], random.GetFloat());
            // Leaves room for the current strength: at 0.3 a rolled 0.9 is cut to 0.7. Then t =
            // 0.4, and a response of 2 gives u = 1.4, the base for the rise of u to 2u and the
            // fall of 2u to 3u before their scales.
            m_GustTarget = std::min<double>(m_GustTarget, 1.0f - m_Strength);
            const double t = std::fabs(m_GustTarget - m_Strength);
            const double u = p.strengthResponse * t + p.strengthResponse * 0.5 * (1.0 - t);
            const float riseScale = m_GustTarget > m_Gust ? p.gustRiseScale : p.gustFallScale;
            m_GustRiseEnd = now + riseScale * Lerp(u, 2.0 * u, random.GetFloat());
            m_GustFallStart = m_GustRiseEnd + Lerp(p.gustHold[0], p.gustHold[1], random.GetFloat());
            m_NextGustCheck = m_GustFallStart + p.gustFallScale * Lerp(2.0 * u, 3.0 * u, random.GetFloat());
        }
    }
    if (now < m_GustRiseEnd)
    {
        const double t = (now - m_GustStartTime) / (m_GustRiseEnd - m_GustStartTime);
        // A logistic curve running from about 0.0025 at t = 0 through 0.5 at the middle to about
        // 0.9975 at t = 1. During the hold neither branch runs and the gust keeps its value.
        const double g = 1.0 / (1.0 + std::exp(-(12.0 * t - 6.0)));
        m_Gust = static_cast<float>(m_GustTarget * g + m_GustStartValue * (1.0 - g));
    }
    else if (m_GustFallStart < now && m_NextGustCheck > 0.0 && m_NextGustCheck > m_GustFallStart)
    {
        const double t = (now - m_GustFallStart) / (m_NextGustCheck - m_GustFallStart);
        // The average of the logistic curve and a straight line, so the fall is more even than the
        // rise.
        const double g = 0.5 / (1.0 + std::exp(-(12.0 * t - 6.0))) + 0.5 * t;
        m_Gust = static_cast<float>(m_GustTarget * (1.0 - g));
    }
    // Needed after a fall: until the next gust t keeps growing past 1, which makes the value
    // negative. At t = 2, g is about 1.5 and the gust is clamped to 0.
    m_Gust = Clamp01(m_Gust);
}

void SpeedTreeWind::Advance(bool enabled, double now)
{
    const double dt = m_LastTime == -1.0 ? 0.0 : now - m_LastTime;
    m_LastTime = now;
    if (!enabled)
    {
        WriteIdleOutputs();
        return;
    }
    if (m_GustsEnabled)
        UpdateGusts(now, dt);

    // Stays 1 when start and end are equal, which avoids dividing by zero and puts the direction
    // on its target at once.
    double t = 1.0;
    if (m_DirectionChangeStart != m_DirectionChangeEnd)
        t = Clamp01((now - m_DirectionChangeStart) / (m_DirectionChangeEnd - m_DirectionChangeStart));
    // The average of a linear and a smoothstep ramp: t = 0.25 gives 0.125 + 0.078 = 0.203. The
    // first half of f goes from start to middle, the second from middle to target.
    const float f = static_cast<float>(0.5 * t + 0.5 * t * t * (3.0 - 2.0 * t));
    const Vector3f direction = f < 0.5f ? Blend(m_StartDirection, m_MiddleDirection, 2.0f * f)
                                        : Blend(m_MiddleDirection, m_TargetDirection, 2.0f * (f - 0.5f));
    m_Direction = NormalizeOrZero(direction);

    double u = 0.0;
    if (m_StrengthChangeStart != m_StrengthChangeEnd)
        u = Clamp01((now - m_StrengthChangeStart) / (m_StrengthChangeEnd - m_StrengthChangeStart));
    // Smoothstep: u = 0.25 gives 0.156, so a change from 0.2 to 0.6 stands at about 0.26.
    const float v = static_cast<float>(u * u * (3.0 - 2.0 * u));
    m_Strength = m_TargetStrength * v + m_StrengthAtChangeStart * (1.0f - v);

    // The gust was capped against the strength when it began, and that may have risen since, so
    // the sum is clamped again before the curves are sampled.
    const float strength = Clamp01(m_Gust + m_Strength);
    const float step = static_cast<float>(dt);
    m_Motion[0] += step * m_Parameters.motionSpeed * m_Direction.x * strength;
    m_Motion[1] += step * m_Parameters.motionSpeed * m_Direction.y * strength;
    for (int k = 0; k < kOscillatorCount; ++k)
    {
        m_Increments[k] = step * SampleCurve(m_Parameters.frequencies[k], strength);
        // Summed step by step, so a change of strength alters the speed of the oscillation without
        // a jump in its phase.
        m_Phases[k] += m_Increments[k];
    }
    WriteOutputs(strength);
}

Vector3f SpeedTreeWind::GetBranchAnchor() const
{
    const Parameters& p = m_Parameters;
    // The offset tilts the direction along y before normalizing. Direction (1, 0, 0) with an
    // offset of 1 and a combined scale of 4 puts the anchor about (2.83, 2.83, 0) from the base.
    const Vector3f v(m_Direction.x, m_Direction.y + p.anchorOffset, m_Direction.z);
    const Vector3f base(p.anchorBase[0], p.anchorBase[1], p.anchorBase[2]);
    return base + NormalizeOrZero(v) * (p.optionScale * p.anchorDistanceScale);
}

void SpeedTreeWind::WriteIdleOutputs()
{
    // These have to be read before the loop below clears the outputs. The anchor's w is the last
    // length from WriteOutputs; the others are components it does not write.
    const float keepAnchor = m_Outputs[kWindBranchAnchor].w;
    const float keepRipple1 = m_Outputs[kWindLeaf1Ripple].w;
    const float keepRipple2 = m_Outputs[kWindLeaf2Ripple].w;
    const float keepWhip[2] = {m_Outputs[kWindBranchWhip].z, m_Outputs[kWindBranchWhip].w};
    const float keepAdherence = m_Outputs[kWindBranchAdherences].w;
    const float keepTurbulence[2] = {m_Outputs[kWindTurbulences].z, m_Outputs[kWindTurbulences].w};
    const float keepTwitch[2] = {m_Outputs[kWindLeaf1Twitch].w, m_Outputs[kWindLeaf2Twitch].w};
    for (Vector4f& output : m_Outputs)
        output = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    // Wind along x with zero strength. The phases show as 0 here, but m_Phases is untouched and
    // the motion resumes from it once enabled.
    m_Outputs[kWindVector] = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
    m_Outputs[kWindGlobal] = Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    m_Outputs[kWindLeaf1Ripple] = Vector4f(0.0f, 0.0f, 1.0f, keepRipple1);
    m_Outputs[kWindLeaf2Ripple] = Vector4f(0.0f, 0.0f, 1.0f, keepRipple2);
    m_Outputs[kWindFrondRipple] = Vector4f(0.0f, 0.0f, 0.0f, 1.0f);
    m_Outputs[kWindBranchAnchor].w = keepAnchor;
    // Components the advance never writes keep their values.
    m_Outputs[kWindBranchWhip].z = keepWhip[0];
    m_Outputs[kWindBranchWhip].w = keepWhip[1];
    m_Outputs[kWindBranchAdherences].w = keepAdherence;
    m_Outputs[kWindTurbulences].z = keepTurbulence[0];
    m_Outputs[kWindTurbulences].w = keepTurbulence[1];
    m_Outputs[kWindLeaf1Twitch].w = keepTwitch[0];
    m_Outputs[kWindLeaf2Twitch].w = keepTwitch[1];
}

void SpeedTreeWind::WriteOutputs(float a)
{
    const Parameters& p = m_Parameters;
    Vector4f* o = m_Outputs;
    o[kWindVector] = Vector4f(m_Direction.x, m_Direction.y, m_Direction.z, a);
    // A zero scalar, the default, gives 1 instead of a division by zero; 4 gives 0.25.
    const float global0 = p.globalScalars[0] == 0.0f ? 1.0f : 1.0f / p.globalScalars[0];
    o[kWindGlobal] = Vector4f(m_Phases[0], SampleCurve(p.globalHeight, a), global0, p.globalScalars[1]);
    o[kWindBranch] = Vector4f(m_Phases[1], SampleCurve(p.branchDistance, a), m_Phases[2], SampleCurve(p.branchAmplitude, a));
    o[kWindBranchTwitch] = Vector4f(p.twitchScalars[1], p.twitchScalars[2], p.branchTwitchZ, p.branchTwitchW);
    o[kWindBranchWhip].x = SampleCurve(p.branchWhip, a);
    o[kWindBranchWhip].y = SampleCurve(p.secondWhip, a);

    const Vector3f anchor = GetBranchAnchor();
    const float anchorLength = Magnitude(anchor);
    const Vector3f anchorUnit = anchorLength > 0.0f ? anchor / anchorLength : Vector3f(0.0f, 0.0f, 0.0f);
    // Split into a unit direction in xyz and the length in w.
    o[kWindBranchAnchor] = Vector4f(anchorUnit.x, anchorUnit.y, anchorUnit.z, anchorLength);

    o[kWindBranchAdherences].x = SampleCurve(p.branchAdherence, a);
    o[kWindBranchAdherences].y = SampleCurve(p.verticalAdherence, a) * (p.optionFlags[0] ? p.optionScale : 1.0f);
    o[kWindBranchAdherences].z = SampleCurve(p.secondAdherence, a) * (p.optionFlags[1] ? p.optionScale : 1.0f);
    o[kWindTurbulences].x = p.twitchScalars[0];
    o[kWindTurbulences].y = p.turbulence;

    for (int leaf = 0; leaf < 2; ++leaf)
    {
        const Leaf& l = p.leaves[leaf];
        // The base + 1 and base + 2 below rely on ripple, tumble and twitch being adjacent in
        // Output. The first leaf uses oscillators 3 to 5, the second 6 to 8.
        const int base = leaf == 0 ? kWindLeaf1Ripple : kWindLeaf2Ripple;
        const int firstPhase = leaf == 0 ? 3 : 6;
        const float frequency = SampleCurve(p.frequencies[firstPhase + 2], a);
        // A twitchScale of 0.5 at frequency 2 gives 2.5; a frequency near zero gives 0 instead of
        // a huge rate.
        const float twitchRate = frequency < kTwitchEpsilon ? 0.0f : l.twitchScale * 10.0f / frequency;
        o[base].x = m_Phases[firstPhase];
        o[base].y = SampleCurve(l.ripple, a);
        o[base].z = l.rippleScalar;
        o[base + 1] = Vector4f(m_Phases[firstPhase + 1], SampleCurve(l.tumble[0], a), SampleCurve(l.tumble[1], a),
                               SampleCurve(l.tumble[2], a));
        o[base + 2].x = SampleCurve(l.twitch, a);
        o[base + 2].y = twitchRate;
        o[base + 2].z = m_Phases[firstPhase + 2];
    }
    o[kWindFrondRipple] = Vector4f(m_Phases[9], SampleCurve(p.frondRipple, a), p.frond[0], p.frond[1]);
}
