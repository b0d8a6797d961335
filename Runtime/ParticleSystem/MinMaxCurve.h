#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Lanes4.h"
#include "Runtime/ParticleSystem/CurveValueRange.h"
#include "Runtime/ParticleSystem/PiecewisePolyCurve.h"
#include "Runtime/ParticleSystem/PolynomialCurve.h"

enum MinMaxCurveState : uint16_t
{
    kMinMaxCurveScalar = 0,
    kMinMaxCurveCurve = 1,
    kMinMaxCurveTwoCurves = 2,
    kMinMaxCurveTwoScalars = 3,
};

// The evaluation loops' variants, chosen once per loop by MinMaxCurve::GetEvaluateForm.
enum MinMaxCurveForm
{
    kFormTwoConstants,
    kFormConstant,
    kFormOptimizedTwoCurves,
    kFormOptimizedCurve,
    kFormCurve,
};

// One curve with its two-segment form, allocated on demand.
struct alignas(16) MinMaxCurveBlock
{
    AnimationCurve curve;
    PolynomialCurve polyCurve;
};

// A number that is a constant, a curve, a random pick between two curves or between two constants.
// The curves are scaled by scalar.
class MinMaxCurve
{
public:
    explicit MinMaxCurve(MemLabelId label = kMemParticles);
    MinMaxCurve(const MinMaxCurve& other);
    MinMaxCurve& operator=(const MinMaxCurve& other);
    ~MinMaxCurve();

    void Reset(uint16_t mode, float value);

    AnimationCurve& GetOrCreateMaxCurve();
    AnimationCurve& GetOrCreateMinCurve();
    const AnimationCurve* GetMaxCurve() const { return m_MaxBlock != nullptr ? &m_MaxBlock->curve : nullptr; }
    const AnimationCurve* GetMinCurve() const { return m_MinBlock != nullptr ? &m_MinBlock->curve : nullptr; }
    const PolynomialCurve* GetMaxPolyCurve() const { return m_MaxBlock != nullptr ? &m_MaxBlock->polyCurve : nullptr; }
    const PolynomialCurve* GetMinPolyCurve() const { return m_MinBlock != nullptr ? &m_MinBlock->polyCurve : nullptr; }

    // Rebuilds the two-segment forms; every writer of a curve or scalar calls it and stores the
    // result with SetPolynomialValid.
    bool BuildCurves();
    void SetPolynomialValid(bool valid) { polynomialValid = valid ? 1 : 0; }
    bool IsPolynomialValid() const { return (polynomialValid & 1) != 0; }

    uint16_t GetMode() const { return minMaxState; }
    void SetMode(uint16_t mode) { minMaxState = mode; }
    float GetScalar() const { return scalar; }
    float GetMinScalar() const { return minScalar; }
    void SetScalar(float value) { scalar = value; }
    // Both scalars into [minimum, maximum], then the polynomial forms rebuilt.
    void ClampScalars(float minimum, float maximum);
    void SetMinScalar(float value) { minScalar = value; }
    MemLabelId GetMemoryLabel() const { return label; }

    // t is the normalised time, random a value in [0, 1).
    float Evaluate(float t, float random) const
    {
        // The polynomial curve inline, tested on the mode and flag word as the update loops read
        // it; the other modes out of line, so that callers' loops keep their values in registers.
        uint32_t modeAndFlag;
        std::memcpy(&modeAndFlag, &minMaxState, sizeof(modeAndFlag));
        if ((modeAndFlag & 0x1FFFFu) == (kMinMaxCurveCurve | 0x10000u))
            return m_MaxBlock->polyCurve.Evaluate(t);
        return EvaluateOtherModes(t, random);
    }

    // The variant a loop runs for this curve: two constants and a constant first, then the
    // polynomial forms when valid, else the keyframe curves.
    MinMaxCurveForm GetEvaluateForm() const;
    // Four elements: times are read by the curve forms, seeds plus offset give the random picks
    // of the two-value forms. The form must be GetEvaluateForm's; defined in MinMaxCurveEvaluate4.h.
    template <MinMaxCurveForm kForm> Lane4f Evaluate4(Lane4f times, Lane4u seeds, uint32_t offset) const;
    // Any form, dispatched on every call.
    Lane4f Evaluate4(Lane4f times, Lane4u seeds, uint32_t offset) const;
    // The same with the random picks given, as a stateful generator draws them.
    template <MinMaxCurveForm kForm> Lane4f EvaluateWithRandom4(Lane4f times, Lane4f random) const;
    Lane4f EvaluateWithRandom4(Lane4f times, Lane4f random) const;
    // The keyframe curves without caches, times the scalar; random picks between them in mode 2.
    Lane4f EvaluateGeneral4(Lane4f times, Lane4f random) const;

    // The values the setting can take over the whole range; a constant's range includes 0.
    ValueRange FindMinMax() const;
    ValueRange FindMinMaxIntegrated() const;
    ValueRange FindMinMaxDoubleIntegrated() const;

    // The piecewise forms of the max and min curves; the min half copies the max half unless both
    // curves are in use. False for a half whose curve does not fit.
    bool BuildPiecewisePair(PiecewisePolyCurve& high, PiecewisePolyCurve& low) const;
    // The two-segment forms, the min copied from the max unless both curves are in use.
    void CopyPolyCurvePair(PolynomialCurve& high, PolynomialCurve& low) const;

    static const char* GetTypeString() { return "MinMaxCurve"; }
    // Defined in MinMaxCurveTransfer.h.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    template <class TransferFunction> static void TransferField(MinMaxCurve& curve, TransferFunction& transfer, const char* name);

private:
    // Cold: callers' loops then keep their values in registers around the call.
    __attribute__((cold)) float EvaluateOtherModes(float t, float random) const;
    MinMaxCurveBlock* CreateBlock(float magnitudeOf) const;
    void DestroyBlock(MinMaxCurveBlock*& block);
    void CopyFrom(const MinMaxCurve& other);

    // Mode and flag share one 32-bit word: the update loops read both with one load.
    MemLabelId label;
    uint16_t minMaxState;
    uint8_t polynomialValid;
    float minScalar;
    float scalar;
    MinMaxCurveBlock* m_MinBlock;
    MinMaxCurveBlock* m_MaxBlock;
};

// Two keys at 0 and 1 with flat slopes: 1 when the scalar is not zero, else 0.
void SetFlatCurve(AnimationCurve& curve, float scalar);
