/*
 * Evaluates a setting that is a constant, a curve or a random pick between two of either, and
 * finds the range of its values and of its first and second time integrals. Keyframe curves sit in
 * up to two heap blocks that each object owns alone, next to a polynomial form into which
 * BuildCurves works the scalar. The valid flag decides whether evaluation takes the polynomials or
 * the slower keyframes times the scalar. Whoever changes the mode, a scalar or a curve must
 * therefore call BuildCurves and store its result before the next evaluation.
 */
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/ParticleSystem/MinMaxCurveEvaluate4.h"

namespace
{
const float kNonZero = 1e-6f;
const int kDoubleIntegralSamples = 20;

// Widens range by the integral's values where the curve crosses zero inside a piece, and at the
// piece's end.
template <class Integral>
void WidenByPiece(const float* c, float length, Integral integral, ValueRange& range)
{
    float roots[3];
    // c is the piece before integration. The integral can only turn where the curve itself is
    // zero, so these roots and the piece's ends cover its extremes. The start is not tested: it is
    // the previous piece's end, or the 0 the callers put into range.
    const int count = SolveCubic(c[0], c[1], c[2], c[3], roots);
    for (int r = 0; r < count; ++r)
        if (roots[r] >= 0.0f && roots[r] <= length)
            range.Encapsulate(integral(roots[r]));
    range.Encapsulate(integral(length));
}

void WidenByIntegral(const PolynomialCurve& curve, ValueRange& range)
{
    // Integrate changes its own object, so it works on a copy and the original coefficients stay
    // available for the root search.
    PolynomialCurve integrated = curve;
    integrated.Integrate();
    const float split = curve.splitTime;
    WidenByPiece(curve.segments[0], split, [&](float x) { return integrated.EvaluateIntegrated(x); }, range);
    // The second segment counts its time from the split, hence the length 1 - split and the shift
    // by split when the integral is read.
    WidenByPiece(curve.segments[1], 1.0f - split,
                 [&](float x) { return integrated.EvaluateIntegrated(split + x); }, range);
}

void WidenByIntegral(const PiecewisePolyCurve& curve, ValueRange& range)
{
    PiecewisePolyCurve integrated = curve;
    integrated.Integrate();
    for (int k = 0; k < curve.segmentCount; ++k)
    {
        const float start = curve.SegmentStart(k);
        // Only normalised time up to 1 counts. A piece starting beyond that gets length 0 through
        // the max below.
        const float end = std::min(curve.endTimes[k], 1.0f);
        const float* c = integrated.segments[k];
        // The integral up to the start of this piece; the polynomial below adds the part within
        // it. For a constant piece of value 2 only c[3] = 2 is left, giving base + 2m.
        const float base = integrated.integralStarts[k];
        WidenByPiece(curve.segments[k], std::max(end - start, 0.0f),
                     [&](float m) { return base + m * (c[3] + m * (c[2] + m * (c[1] + m * c[0]))); }, range);
    }
}
} // namespace

void SetFlatCurve(AnimationCurve& curve, float scalar)
{
    // The curve holds 1 rather than the scalar because evaluation multiplies by the scalar: -3
    // gives keys of 1, which evaluate to -3. Magnitudes up to kNonZero count as zero.
    const float value = std::fabs(scalar) > kNonZero ? 1.0f : 0.0f;
    const Keyframe keys[2] = {Keyframe(0.0f, value), Keyframe(1.0f, value)};
    curve.AssignKeys(keys, keys + 2);
    curve.InvalidateCache();
}

MinMaxCurve::MinMaxCurve(MemLabelId memLabel)
    : label(memLabel), minMaxState(kMinMaxCurveScalar), polynomialValid(0), minScalar(0.0f), scalar(0.0f),
      m_MinBlock(nullptr), m_MaxBlock(nullptr)
{
    Reset(kMinMaxCurveScalar, 0.0f);
}

MinMaxCurve::MinMaxCurve(const MinMaxCurve& other)
    : label(other.label), minMaxState(kMinMaxCurveScalar), polynomialValid(0), minScalar(0.0f), scalar(0.0f),
      m_MinBlock(nullptr), m_MaxBlock(nullptr)
{
    // The block pointers must be null by now, as CopyFrom overwrites them without freeing.
    CopyFrom(other);
}

MinMaxCurve& MinMaxCurve::operator=(const MinMaxCurve& other)
{
    // Assigning to itself would destroy the blocks before they are copied.
    if (this != &other)
    {
        // Freed before CopyFrom, which replaces the label they were allocated under. DestroyBlock
        // also nulls the pointers, and CopyFrom relies on that where the source has no block.
        DestroyBlock(m_MinBlock);
        DestroyBlock(m_MaxBlock);
        CopyFrom(other);
    }
    return *this;
}

MinMaxCurve::~MinMaxCurve()
{
    DestroyBlock(m_MinBlock);
    DestroyBlock(m_MaxBlock);
}

void MinMaxCurve::CopyFrom(const MinMaxCurve& other)
{
    label = other.label;
    minMaxState = other.minMaxState;
    polynomialValid = other.polynomialValid & 1;
    minScalar = other.minScalar;
    scalar = other.scalar;
    for (MinMaxCurveBlock* MinMaxCurve::*block : {&MinMaxCurve::m_MinBlock, &MinMaxCurve::m_MaxBlock})
    {
        if (other.*block == nullptr)
            continue;
        void* memory = VZ_MALLOC_ALIGNED(label, sizeof(MinMaxCurveBlock), alignof(MinMaxCurveBlock));
        // The block's polynomial form is copied along with its keys, so the copied valid flag
        // holds without a rebuild.
        this->*block = new (memory) MinMaxCurveBlock(*(other.*block));
    }
}

// Fills only the keyframe curve; the polynomial form is not usable until BuildCurves has run.
MinMaxCurveBlock* MinMaxCurve::CreateBlock(float magnitudeOf) const
{
    void* memory = VZ_MALLOC_ALIGNED(label, sizeof(MinMaxCurveBlock), alignof(MinMaxCurveBlock));
    MinMaxCurveBlock* block = new (memory) MinMaxCurveBlock();
    SetFlatCurve(block->curve, magnitudeOf);
    return block;
}

void MinMaxCurve::DestroyBlock(MinMaxCurveBlock*& block)
{
    if (block == nullptr)
        return;
    // The block was made by placement new, so its destructor is run by hand before the memory is
    // returned.
    block->~MinMaxCurveBlock();
    VZ_FREE(label, block);
    block = nullptr;
}

AnimationCurve& MinMaxCurve::GetOrCreateMaxCurve()
{
    // The flat default follows the scalar at the first call; later calls return the existing curve
    // unchanged. Callers that write through the reference must rebuild afterwards.
    if (m_MaxBlock == nullptr)
        m_MaxBlock = CreateBlock(scalar);
    return m_MaxBlock->curve;
}

AnimationCurve& MinMaxCurve::GetOrCreateMinCurve()
{
    if (m_MinBlock == nullptr)
        m_MinBlock = CreateBlock(minScalar);
    return m_MinBlock->curve;
}

void MinMaxCurve::Reset(uint16_t mode, float value)
{
    minMaxState = mode;
    polynomialValid = 0;
    minScalar = scalar = value;
    // Existing blocks are refilled, not freed, so references to their curves stay usable.
    if (m_MinBlock != nullptr)
        SetFlatCurve(m_MinBlock->curve, minScalar);
    if (m_MaxBlock != nullptr)
        SetFlatCurve(m_MaxBlock->curve, scalar);
    if (mode == kMinMaxCurveCurve || mode == kMinMaxCurveTwoCurves)
    {
        // A straight line from 0 to 1 with matching slopes, scaled by value: a value of 4 gives 2
        // at time 0.5.
        Keyframe line[2] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)};
        line[0].outSlope = 1.0f;
        line[1].inSlope = 1.0f;
        AnimationCurve& high = GetOrCreateMaxCurve();
        high.AssignKeys(line, line + 2);
        high.InvalidateCache();
        if (mode == kMinMaxCurveTwoCurves)
        {
            AnimationCurve& low = GetOrCreateMinCurve();
            low.AssignKeys(line, line + 2);
            low.InvalidateCache();
        }
    }
    // Comes last, since the polynomials are made from the keys and scalars set above.
    SetPolynomialValid(BuildCurves());
}

bool MinMaxCurve::BuildCurves()
{
    // Constant modes have no polynomial form, so the flag is cleared for them.
    if (minMaxState != kMinMaxCurveCurve && minMaxState != kMinMaxCurveTwoCurves)
        return false;
    GetOrCreateMaxCurve();
    bool built = m_MaxBlock->polyCurve.Build(m_MaxBlock->curve, scalar);
    // One flag covers both curves, so both must fit; when the max curve fails, the min curve is
    // not tried.
    if (minMaxState == kMinMaxCurveTwoCurves && built)
    {
        GetOrCreateMinCurve();
        // The min curve is scaled by scalar too, not by minScalar.
        built = m_MinBlock->polyCurve.Build(m_MinBlock->curve, scalar);
    }
    return built;
}

float MinMaxCurve::EvaluateOtherModes(float t, float random) const
{
    if (minMaxState == kMinMaxCurveScalar)
        return scalar;
    // With minScalar 2, scalar 6 and random 0.25 this gives 3.
    if (minMaxState == kMinMaxCurveTwoScalars)
        return minScalar + random * (scalar - minScalar);
    // The blocks are read below without null checks. That holds only if the flag was stored from a
    // BuildCurves run in the current mode; SetMode alone does not create the min block.
    if (IsPolynomialValid())
    {
        const float high = m_MaxBlock->polyCurve.Evaluate(t);
        if (minMaxState == kMinMaxCurveCurve)
            return high;
        const float low = m_MinBlock->polyCurve.Evaluate(t);
        return low + random * (high - low);
    }
    // The curves' own caches would be written by every reader: evaluate without them.
    const float high = m_MaxBlock != nullptr ? m_MaxBlock->curve.EvaluateWithoutCache(t) * scalar : 0.0f;
    if (minMaxState != kMinMaxCurveTwoCurves)
        return high;
    const float low = m_MinBlock != nullptr ? m_MinBlock->curve.EvaluateWithoutCache(t) * scalar : 0.0f;
    return low + random * (high - low);
}

bool MinMaxCurve::BuildPiecewisePair(PiecewisePolyCurve& high, PiecewisePolyCurve& low) const
{
    // Takes the place of a block that was never allocated.
    static const AnimationCurve kEmpty;
    bool built = high.Build(m_MaxBlock != nullptr ? m_MaxBlock->curve : kEmpty, scalar);
    // low.Build stands before the && so that low is filled even when high did not fit.
    if (minMaxState == kMinMaxCurveTwoCurves)
        return low.Build(m_MinBlock != nullptr ? m_MinBlock->curve : kEmpty, scalar) && built;
    low = high;
    return built;
}

void MinMaxCurve::CopyPolyCurvePair(PolynomialCurve& high, PolynomialCurve& low) const
{
    // Requires IsPolynomialValid, which guarantees the blocks this dereferences.
    high = m_MaxBlock->polyCurve;
    low = minMaxState == kMinMaxCurveTwoCurves ? m_MinBlock->polyCurve : high;
}

ValueRange MinMaxCurve::FindMinMax() const
{
    if (minMaxState == kMinMaxCurveScalar)
        return ValueRange{std::min(0.0f, scalar), std::max(0.0f, scalar)};
    if (minMaxState == kMinMaxCurveTwoScalars)
        return ValueRange{std::min(minScalar, scalar), std::max(minScalar, scalar)};
    // Starts inverted, so the first value sets both ends. If no value arrives, min stays above max
    // and the test below returns 0..0.
    ValueRange range = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    if (m_MaxBlock != nullptr)
        FindCurveValueRange(m_MaxBlock->curve, range);
    if (minMaxState == kMinMaxCurveTwoCurves && m_MinBlock != nullptr)
        FindCurveValueRange(m_MinBlock->curve, range);
    if (range.min > range.max)
        return ValueRange{0.0f, 0.0f};
    // A negative scalar swaps which end is the larger.
    const float a = range.min * scalar;
    const float b = range.max * scalar;
    // A curve range of 0.2..1 with scalar -5 gives a = -1 and b = -5, returned as -5..-1.
    return ValueRange{std::min(a, b), std::max(a, b)};
}

ValueRange MinMaxCurve::FindMinMaxIntegrated() const
{
    if (minMaxState == kMinMaxCurveTwoScalars)
        return ValueRange{std::min(minScalar, scalar), std::max(minScalar, scalar)};
    // A constant integrated from 0 to t is scalar * t, which runs from 0 to scalar over the
    // normalised time.
    if (minMaxState == kMinMaxCurveScalar)
        return scalar > 0.0f ? ValueRange{0.0f, scalar} : ValueRange{scalar, 0.0f};
    // The integral is 0 at time 0, and WidenByPiece counts on that value being present. Unlike
    // FindMinMax nothing is scaled at the end, because the polynomials already contain the scalar.
    ValueRange range = {0.0f, 0.0f};
    if (IsPolynomialValid())
    {
        PolynomialCurve high, low;
        CopyPolyCurvePair(high, low);
        WidenByIntegral(high, range);
        WidenByIntegral(low, range);
        return range;
    }
    PiecewisePolyCurve high, low;
    // If either curve does not fit, the range stays 0..0.
    if (!BuildPiecewisePair(high, low))
        return range;
    WidenByIntegral(high, range);
    WidenByIntegral(low, range);
    return range;
}

ValueRange MinMaxCurve::FindMinMaxDoubleIntegrated() const
{
    if (minMaxState == kMinMaxCurveTwoScalars)
        return ValueRange{std::min(minScalar, scalar) * 0.5f, std::max(minScalar, scalar) * 0.5f};
    // A constant integrated twice is scalar * t * t / 2, so it ends at half the scalar: 4 gives
    // 0..2.
    if (minMaxState == kMinMaxCurveScalar)
        return scalar > 0.0f ? ValueRange{0.0f, scalar * 0.5f} : ValueRange{scalar * 0.5f, 0.0f};
    ValueRange range = {0.0f, 0.0f};
    if (IsPolynomialValid())
    {
        PolynomialCurve high, low;
        CopyPolyCurvePair(high, low);
        high.DoubleIntegrate();
        low.DoubleIntegrate();
        // The range is sampled at times 0.05 to 1 instead of being solved for its extremes; time 0
        // is already covered by the starting 0.
        for (int i = 1; i <= kDoubleIntegralSamples; ++i)
        {
            const float t = i * (1.0f / kDoubleIntegralSamples);
            range.Encapsulate(high.EvaluateDoubleIntegrated(t));
            range.Encapsulate(low.EvaluateDoubleIntegrated(t));
        }
        return range;
    }
    PiecewisePolyCurve high, low;
    if (!BuildPiecewisePair(high, low))
        return range;
    high.DoubleIntegrate();
    low.DoubleIntegrate();
    // Steps by four because the evaluator takes four times per call. The sample count must stay a
    // multiple of four, or the last batch would go past time 1; now it ends with 0.85 to 1.
    for (int i = 0; i < kDoubleIntegralSamples; i += 4)
    {
        float times[4], values[4];
        for (int j = 0; j < 4; ++j)
            times[j] = (i + j + 1) * (1.0f / kDoubleIntegralSamples);
        for (const PiecewisePolyCurve* curve : {&high, &low})
        {
            curve->EvaluateDoubleIntegrated4(times, values);
            for (float v : values)
                range.Encapsulate(v);
        }
    }
    return range;
}

MinMaxCurveForm MinMaxCurve::GetEvaluateForm() const
{
    if (minMaxState == kMinMaxCurveTwoScalars)
        return kFormTwoConstants;
    if (minMaxState == kMinMaxCurveScalar)
        return kFormConstant;
    // Order matters: with the constants and this case gone, a valid flag below can only mean a
    // single curve. kFormCurve is left for one or two keyframe curves without polynomials.
    if (minMaxState == kMinMaxCurveTwoCurves && IsPolynomialValid())
        return kFormOptimizedTwoCurves;
    if (IsPolynomialValid())
        return kFormOptimizedCurve;
    return kFormCurve;
}

Lane4f MinMaxCurve::Evaluate4(Lane4f times, Lane4u seeds, uint32_t offset) const
{
    // Chooses the form on each call; a loop over many elements can call GetEvaluateForm once and
    // use the template directly.
    switch (GetEvaluateForm())
    {
    case kFormTwoConstants:
        return Evaluate4<kFormTwoConstants>(times, seeds, offset);
    case kFormConstant:
        return Evaluate4<kFormConstant>(times, seeds, offset);
    case kFormOptimizedTwoCurves:
        return Evaluate4<kFormOptimizedTwoCurves>(times, seeds, offset);
    case kFormOptimizedCurve:
        return Evaluate4<kFormOptimizedCurve>(times, seeds, offset);
    default:
        return Evaluate4<kFormCurve>(times, seeds, offset);
    }
}

Lane4f MinMaxCurve::EvaluateGeneral4(Lane4f times, Lane4f random) const
{
    Lane4f result;
    for (int i = 0; i < 4; ++i)
    {
        // A missing block counts as a curve of zeros. The lanes are computed one by one, and
        // random is read only in the two-curve mode.
        const float high = m_MaxBlock != nullptr ? m_MaxBlock->curve.EvaluateWithoutCache(times[i]) * scalar : 0.0f;
        if (minMaxState != kMinMaxCurveTwoCurves)
        {
            result[i] = high;
            continue;
        }
        const float low = m_MinBlock != nullptr ? m_MinBlock->curve.EvaluateWithoutCache(times[i]) * scalar : 0.0f;
        result[i] = low + random[i] * (high - low);
    }
    return result;
}

void MinMaxCurve::ClampScalars(float minimum, float maximum)
{
    // The upper limit is applied last, so it wins if minimum exceeds maximum.
    scalar = std::min(std::max(scalar, minimum), maximum);
    minScalar = std::min(std::max(minScalar, minimum), maximum);
    // The scalar is part of the polynomials, so without a rebuild they would go on returning
    // values for the old one.
    SetPolynomialValid(BuildCurves());
}

Lane4f MinMaxCurve::EvaluateWithRandom4(Lane4f times, Lane4f random) const
{
    // Must cover the same forms as Evaluate4; only the source of the random picks differs.
    switch (GetEvaluateForm())
    {
    case kFormTwoConstants:
        return EvaluateWithRandom4<kFormTwoConstants>(times, random);
    case kFormConstant:
        return EvaluateWithRandom4<kFormConstant>(times, random);
    case kFormOptimizedTwoCurves:
        return EvaluateWithRandom4<kFormOptimizedTwoCurves>(times, random);
    case kFormOptimizedCurve:
        return EvaluateWithRandom4<kFormOptimizedCurve>(times, random);
    default:
        return EvaluateWithRandom4<kFormCurve>(times, random);
    }
}
