/*
 * Computes sheet positions four particles at a time. The time mode, row layout and curve forms are
 * template arguments of SheetLoop, so its inner loop does not branch on them; the By... functions
 * turn the runtime values into a pointer to the matching instance. The Update... entries choose
 * that instance, and RunSheetLoop gathers the particle arrays and calls it. TimeFactor supplies
 * the part that depends on the time mode, while SheetLoop adds the start frame, takes the fraction
 * and places it in a row. No state is kept between calls.
 */
#include "Runtime/ParticleSystem/Modules/UVModuleLoops.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include <algorithm>
#include "Runtime/Math/Lanes4.h"
#include "Runtime/ParticleSystem/MinMaxCurveEvaluate4.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

namespace
{
// One seed per particle serves three draws. A separate offset for each keeps the start frame, the
// frame curve and the row from sharing one random value.
const uint32_t kStartFrameOffset = 0x56B3DBB0u;
const uint32_t kFrameOverTimeOffset = 0x13740583u;
const uint32_t kRowOffset = 0xAF502044u;

// Borrowed pointers for a single loop call. Groups of four are loaded from them, so the particle
// arrays must be readable for up to three elements past the end of the range.
struct SheetInputs
{
    const MinMaxCurve* frameOverTime;
    const MinMaxCurve* startFrame;
    const SheetLoopSettings* settings;
    const float* velocity[3];
    const float* animated[3];
    const float* agePercent;
    const float* invStartLifetime;
    const uint32_t* seeds;
};

// Truncation corrected by one. From 2^23 on every float is whole, and the conversion is kept away
// from values it cannot hold.
Lane4f Floor4(Lane4f v)
{
    // 8388608 is 2^23. NaN fails the comparison as well, so it skips the integer conversion and
    // comes out as NaN.
    const Lane4i small = Lane4Abs(v) < Lane4Splat(8388608.0f);
    const Lane4f held = Lane4Select(small, v, Lane4Splat(0.0f));
    const Lane4f truncated = __builtin_convertvector(__builtin_convertvector(held, Lane4i), Lane4f);
    const Lane4f whole = Lane4Select(small, truncated, v);
    // Truncation rounds toward zero, which is too high for negative fractions: -1.25 truncates to
    // -1, is found greater than the input and becomes -2. 2.75 gives 2 and needs no correction.
    return Lane4Select(whole > v, whole - Lane4Splat(1.0f), whole);
}

// The factor that the multiplier scales: the frame curve over the normalized age for 0, the mapped
// speed for 1, the age in seconds for any other value. agePercent runs to 100, hence the 0.01. For
// the age, 50 percent with an inverse lifetime of 0.5 (a two second life) gives 0.5 / 0.5 = 1
// second.
template <int kTime, MinMaxCurveForm kFrame>
Lane4f TimeFactor(const SheetInputs& in, size_t i, Lane4u seeds)
{
    if constexpr (kTime == 0)
        return in.frameOverTime->Evaluate4<kFrame>(Lane4Load(in.agePercent + i) * Lane4Splat(0.01f), seeds,
                                                   kFrameOverTimeOffset);
    else if constexpr (kTime == 1)
    {
        Lane4f w[3];
        // The speed is that of the summed motion, simulated plus animated velocity, not of either
        // alone.
        for (int c = 0; c < 3; ++c)
            w[c] = Lane4Load(in.velocity[c] + i) + Lane4Load(in.animated[c] + i);
        const Lane4f q = w[0] * w[0] + (w[1] * w[1] + w[2] * w[2]);
        const Lane4f zero = Lane4Splat(0.0f);
        // q times its reciprocal root is the root: for (3, 4, 0), 25 * 0.2 = 5. At q = 0 the
        // reciprocal is infinite and the product would be NaN, so resting particles are given 0
        // explicitly.
        const Lane4f speed = Lane4Select(q == zero, zero, q * Lane4ReciprocalSqrt(q));
        // With scale 0.25 and offset -0.5, which map speeds 2 to 6, a speed of 4 gives 0.5 and a
        // speed of 10 gives 2, clamped to 1.
        return Lane4Clamp01(Lane4Splat(in.settings->speedOffset) + speed * Lane4Splat(in.settings->speedScale));
    }
    else
        return Lane4Max(Lane4Load(in.agePercent + i) * Lane4Splat(0.01f) / Lane4Load(in.invStartLifetime + i),
                        Lane4Splat(0.0f));
}

// Writes one position per particle. The row values that are equal for all particles are computed
// once ahead of the loop; the random layout works out its row inside the lambda.
template <int kTime, SheetRowLayout kRows, MinMaxCurveForm kStart, MinMaxCurveForm kFrame>
void SheetLoop(const SheetInputs& in, float* sheet, size_t first, size_t end)
{
    const SheetLoopSettings& s = *in.settings;
    const Lane4f multiplier = Lane4Splat(s.multiplier);
    const float tilesX = static_cast<float>(s.tilesX), tilesY = static_cast<float>(s.tilesY);
    // One row's share of the sheet.
    const float rowShare = (1.0f / (tilesX * tilesY)) * tilesX;
    Lane4f rowStart = Lane4Splat(0.0f), rowLength = Lane4Splat(1.0f);
    if constexpr (kRows == kSheetRowFixed)
    {
        // The index is bounded again here, so the loop does not depend on CheckConsistency having
        // run.
        const float row = static_cast<float>(std::min(std::max(s.rowIndex, 0), s.tilesY - 1));
        // For row 2 of 4, rowShare is 0.25: 4 * (0.25 * 2) = 2, whose floor times 0.25 puts the
        // start at 0.5.
        rowStart = Floor4(Lane4Splat(tilesY * (rowShare * row))) * Lane4Splat(rowShare);
        // Adding and then subtracting the start is not a no-op in floats: it leaves the length
        // between the rounded row end and the row start. Simplifying it can change the results in
        // the last bits.
        rowLength = (Lane4Splat(rowShare) + rowStart) - rowStart;
    }
    auto position = [&](size_t i) {
        const Lane4u seeds = Lane4Load(in.seeds + i);
        // The start frame is evaluated at time 0, whatever the particle's age, so a curve there
        // contributes its first value. Its random forms still differ by seed.
        const Lane4f v = in.startFrame->Evaluate4<kStart>(Lane4Splat(0.0f), seeds, kStartFrameOffset) +
                         multiplier * TimeFactor<kTime, kFrame>(in, i, seeds);
        // The fraction wraps in both directions: 2.25 becomes 0.25, and -0.25 becomes 0.75 because
        // Floor4 rounds down.
        const Lane4f f = v - Floor4(v);
        if constexpr (kRows == kSheetRowNone)
            return f;
        else if constexpr (kRows == kSheetRowFixed)
            return rowStart + f * rowLength;
        else
        {
            // The row depends on the seed and a fixed offset, not on the age, so a particle keeps
            // its row as it ages. With four rows a draw of 0.6 gives 2.4, row 2, start 0.5. The
            // minimum holds a draw that reaches 1 to the last row.
            const Lane4f drawn = Lane4Splat(tilesY) * RandomFromSeed4(seeds, kRowOffset);
            const Lane4f start = Lane4Min(Floor4(drawn), Lane4Splat(tilesY - 1.0f)) * Lane4Splat(rowShare);
            return start + f * ((Lane4Splat(rowShare) + start) - start);
        }
    };
    // Nothing differs between particles: one value for all.
    const bool same = kTime == 0 && kStart == kFormConstant && kFrame == kFormConstant && kRows != kSheetRowRandom;
    // Speed and age vary by particle, so only the lifetime mode qualifies, with both curves
    // constant and no random row.
    if (same)
    {
        // Loads the group at first, so the range must not be empty; RunSheetLoop returns early in
        // that case.
        const Lane4f value = position(first);
        for (size_t i = first; i < end; i += 4)
            Lane4Store(sheet + i, value);
        return;
    }
    // Whole groups are stored: for the range 0 to 6 this writes elements 0 to 7.
    for (size_t i = first; i < end; i += 4)
        Lane4Store(sheet + i, position(i));
}

// All instances share this signature, which lets the choice be made once and passed around as a
// plain pointer.
typedef void (*SheetLoopFunction)(const SheetInputs&, float*, size_t, size_t);

// The innermost selection step: by now the time mode, layout and frame form are fixed at compile
// time, and only the start frame's form is left. Forms without a case of their own use the general
// curve loop.
template <int kTime, SheetRowLayout kRows, MinMaxCurveForm kFrame> SheetLoopFunction ByStartForm(MinMaxCurveForm start)
{
    switch (start)
    {
    case kFormTwoConstants:
        return &SheetLoop<kTime, kRows, kFormTwoConstants, kFrame>;
    case kFormConstant:
        return &SheetLoop<kTime, kRows, kFormConstant, kFrame>;
    case kFormOptimizedTwoCurves:
        return &SheetLoop<kTime, kRows, kFormOptimizedTwoCurves, kFrame>;
    case kFormOptimizedCurve:
        return &SheetLoop<kTime, kRows, kFormOptimizedCurve, kFrame>;
    default:
        return &SheetLoop<kTime, kRows, kFormCurve, kFrame>;
    }
}

// Only the lifetime mode reads the frame curve.
template <int kTime, SheetRowLayout kRows> SheetLoopFunction ByForms(MinMaxCurveForm frame, MinMaxCurveForm start)
{
    // Fixing the frame form to constant here gives these modes five instances per layout, where
    // the lifetime mode has 25. TimeFactor never touches the curve in them, so its real form makes
    // no difference.
    if constexpr (kTime != 0)
        return ByStartForm<kTime, kRows, kFormConstant>(start);
    else
        switch (frame)
        {
        case kFormTwoConstants:
            return ByStartForm<0, kRows, kFormTwoConstants>(start);
        case kFormConstant:
            return ByStartForm<0, kRows, kFormConstant>(start);
        case kFormOptimizedTwoCurves:
            return ByStartForm<0, kRows, kFormOptimizedTwoCurves>(start);
        case kFormOptimizedCurve:
            return ByStartForm<0, kRows, kFormOptimizedCurve>(start);
        default:
            return ByStartForm<0, kRows, kFormCurve>(start);
        }
}

template <SheetRowLayout kRows> SheetLoopFunction ByTime(int32_t timeMode, MinMaxCurveForm frame, MinMaxCurveForm start)
{
    switch (timeMode)
    {
        // These literals have to match the UVTimeMode values, and the default takes every other
        // value as FPS.
        case 0: return ByForms<0, kRows>(frame, start);
        case 1: return ByForms<1, kRows>(frame, start);
        default: return ByForms<2, kRows>(frame, start);
    }
}
} // namespace

namespace
{
// Common last step of all the entries: bundles the inputs on the stack and runs the chosen loop.
// The pointers are taken afresh on each call, so storage that was reallocated between updates does
// no harm, but it must not be resized during the loop.
void RunSheetLoop(SheetLoopFunction loop, const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame,
                  const SheetLoopSettings& settings, const ParticleStorage& particles, float* sheet, size_t first,
                  size_t end)
{
    if (first >= end)
        return;
    SheetInputs in = {&frameOverTime, &startFrame, &settings, {}, {}, particles.agePercent.data(),
                      particles.invStartLifetime.data(), particles.randomSeed.data()};
    for (int c = 0; c < 3; ++c)
    {
        in.velocity[c] = particles.velocity[c].data();
        in.animated[c] = particles.animatedVelocity[c].data();
    }
    loop(in, sheet, first, end);
}

// The speed and FPS loops read the start frame alone.
template <int kTime, SheetRowLayout kRows>
void RunByStartForm(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame, const SheetLoopSettings& settings,
                    const ParticleStorage& particles, float* sheet, size_t first, size_t end)
{
    // kFormConstant fills the frame curve's template slot; frameOverTime itself is passed along
    // unread.
    RunSheetLoop(ByStartForm<kTime, kRows, kFormConstant>(startFrame.GetEvaluateForm()), frameOverTime, startFrame,
                 settings, particles, sheet, first, end);
}

template <int kTime>
void RunSingleRow(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame, const SheetLoopSettings& settings,
                  const ParticleStorage& particles, float* sheet, size_t first, size_t end)
{
    // Any layout other than random, kSheetRowNone included, is treated as the fixed row of
    // settings.rowIndex.
    if (settings.rows == kSheetRowRandom)
        RunByStartForm<kTime, kSheetRowRandom>(frameOverTime, startFrame, settings, particles, sheet, first, end);
    else
        RunByStartForm<kTime, kSheetRowFixed>(frameOverTime, startFrame, settings, particles, sheet, first, end);
}
} // namespace

void UpdateSheetPositions(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame,
                          const SheetLoopSettings& settings, const ParticleStorage& particles, float* sheet,
                          size_t first, size_t end)
{
    // The forms are read per call, so a curve edited between updates gets its matching loop on the
    // next one.
    const MinMaxCurveForm frame = frameOverTime.GetEvaluateForm(), start = startFrame.GetEvaluateForm();
    SheetLoopFunction loop;
    // The layout is resolved first because it is the outermost template argument; ByTime then
    // settles the time mode and the forms.
    switch (settings.rows)
    {
        case kSheetRowNone: loop = ByTime<kSheetRowNone>(settings.timeMode, frame, start); break;
        case kSheetRowFixed: loop = ByTime<kSheetRowFixed>(settings.timeMode, frame, start); break;
        default: loop = ByTime<kSheetRowRandom>(settings.timeMode, frame, start); break;
    }
    RunSheetLoop(loop, frameOverTime, startFrame, settings, particles, sheet, first, end);
}

void UpdateSpritesBySpeed(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame,
                          const SheetLoopSettings& settings, const ParticleStorage& particles, float* sheet,
                          size_t first, size_t end)
{
    // The same instance as for the whole sheet. The multiplier and the speed mapping must already
    // be in settings, as UpdateSpeedMode puts them there.
    RunByStartForm<UVTimeMode::kSpeed, kSheetRowNone>(frameOverTime, startFrame, settings, particles, sheet, first,
                                                      end);
}

void UpdateWholeSheetBySpeed(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame,
                             const SheetLoopSettings& settings, const ParticleStorage& particles, float* sheet,
                             size_t first, size_t end)
{
    RunByStartForm<UVTimeMode::kSpeed, kSheetRowNone>(frameOverTime, startFrame, settings, particles, sheet, first,
                                                      end);
}

void UpdateSingleRowBySpeed(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame,
                            const SheetLoopSettings& settings, const ParticleStorage& particles, float* sheet,
                            size_t first, size_t end)
{
    // The layout is still a runtime value here, so settings.rows has to be filled in by the
    // caller.
    RunSingleRow<UVTimeMode::kSpeed>(frameOverTime, startFrame, settings, particles, sheet, first, end);
}

void UpdateSpritesByFPS(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame,
                        const SheetLoopSettings& settings, const ParticleStorage& particles, float* sheet, size_t first,
                        size_t end)
{
    // The multiplier must be in sheets per second, since the factor it scales is an age in
    // seconds.
    RunByStartForm<UVTimeMode::kFPS, kSheetRowNone>(frameOverTime, startFrame, settings, particles, sheet, first, end);
}

void UpdateWholeSheetByFPS(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame,
                           const SheetLoopSettings& settings, const ParticleStorage& particles, float* sheet,
                           size_t first, size_t end)
{
    RunByStartForm<UVTimeMode::kFPS, kSheetRowNone>(frameOverTime, startFrame, settings, particles, sheet, first, end);
}

void UpdateSingleRowByFPS(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame,
                          const SheetLoopSettings& settings, const ParticleStorage& particles, float* sheet,
                          size_t first, size_t end)
{
    // With a 4 x 4 grid, row 1, 30 fps and start frame 0, an age of 0.2 s gives 1.875 * 0.2 =
    // 0.375 and the position 0.25 + 0.375 * 0.25 = 0.34375, which falls in cell 5, the second of
    // that row.
    RunSingleRow<UVTimeMode::kFPS>(frameOverTime, startFrame, settings, particles, sheet, first, end);
}
