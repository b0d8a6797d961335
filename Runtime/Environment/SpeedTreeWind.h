#pragma once
#include <cstdint>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// The four-word xorshift generator the wind states share; a fresh one starts from the fixed seed, so
// gusts replay identically on every run.
class TreeWindRandom
{
public:
    TreeWindRandom();
    // In [0, 1]; the largest masked value gives exactly 1.
    float GetFloat();
    // The generator every wind state rolls its gusts with.
    static TreeWindRandom& Shared();

private:
    uint32_t m_X, m_Y, m_Z, m_W;
};

// One tree's wind: the asset's response curves, the current direction, strength and gust, ten
// oscillators, and the fifteen constants the tree shaders read.
class SpeedTreeWind
{
public:
    enum { kCurveSamples = 10, kOscillatorCount = 10 };
    typedef float Curve[kCurveSamples];

    // In the order of the shader properties (SpeedTreeWindNames).
    enum Output
    {
        kWindVector,
        kWindGlobal,
        kWindBranch,
        kWindBranchTwitch,
        kWindBranchWhip,
        kWindBranchAnchor,
        kWindBranchAdherences,
        kWindTurbulences,
        kWindLeaf1Ripple,
        kWindLeaf1Tumble,
        kWindLeaf1Twitch,
        kWindLeaf2Ripple,
        kWindLeaf2Tumble,
        kWindLeaf2Twitch,
        kWindFrondRipple,
        kOutputCount
    };

    struct Leaf
    {
        Curve ripple;
        Curve tumble[3];
        Curve twitch;
        float twitchScale;
        float rippleScalar;
    };

    // What the tree asset brings; all zero by default.
    struct Parameters
    {
        float strengthResponse;  // scales strength changes and gust rise times
        float directionResponse; // duration of a full reversal
        float anchorOffset;
        float anchorDistanceScale;
        Curve frequencies[kOscillatorCount];
        float globalScalars[2];
        Curve globalHeight, branchAdherence, branchDistance, verticalAdherence, branchWhip;
        float twitchScalars[3];
        Curve branchAmplitude, secondAdherence, secondWhip;
        float turbulence, branchTwitchZ, branchTwitchW;
        Leaf leaves[2];
        Curve frondRipple;
        float frond[2];
        float motionSpeed;
        float gustFrequency; // percent chance per roll
        float gustStrength[2];
        float gustHold[2];
        float gustRiseScale, gustFallScale;
        float anchorBase[3];
        float optionScale;
        uint8_t optionFlags[2];
    };

    SpeedTreeWind();
    explicit SpeedTreeWind(const Parameters& parameters);

    void SetDirectionAndStrength(const Vector3f& direction, float strength);
    void Advance(bool enabled, double now);
    // Moves the clock without advancing, so unobserved time does not count.
    void SetTime(double now) { m_LastTime = now; }
    Vector3f GetBranchAnchor() const;

    void SetGustsEnabled(bool enabled) { m_GustsEnabled = enabled; }
    Parameters& GetParameters() { return m_Parameters; }
    const Vector4f& GetOutput(Output output) const { return m_Outputs[output]; }
    float GetStrength() const { return m_Strength; }
    float GetGust() const { return m_Gust; }
    const Vector3f& GetDirection() const { return m_Direction; }
    const Vector3f& GetTargetDirection() const { return m_TargetDirection; }
    float GetPhase(int oscillator) const { return m_Phases[oscillator]; }
    float GetMotion(int axis) const { return m_Motion[axis]; }
    double GetLastTime() const { return m_LastTime; }

    // (1 - f) x curve[i] + f x curve[i + 1] at x = 9 x strength.
    static float SampleCurve(const Curve& curve, float strength);

private:
    void UpdateGusts(double now, double dt);
    void WriteIdleOutputs();
    void WriteOutputs(float strength);

    Parameters m_Parameters;
    float m_Strength;
    Vector3f m_Direction;
    double m_LastTime;
    bool m_GustsEnabled;
    float m_Gust;
    double m_GustTarget;
    double m_GustRiseEnd, m_NextGustCheck, m_GustStartTime, m_GustStartValue, m_GustFallStart;
    float m_TargetStrength;
    double m_StrengthChangeStart, m_StrengthChangeEnd;
    float m_StrengthAtChangeStart;
    Vector3f m_TargetDirection, m_MiddleDirection;
    double m_DirectionChangeStart, m_DirectionChangeEnd;
    Vector3f m_StartDirection;
    float m_Motion[2];
    float m_Increments[kOscillatorCount];
    float m_Phases[kOscillatorCount];
    Vector4f m_Outputs[kOutputCount];
};
