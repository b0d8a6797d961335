/*
 * Applies particle modules (velocity limit and drag, size, force, spin, colour, custom data, sheet
 * position, velocity, noise) in scalar code, over particles first up to but not including end.
 * Results go into the columns of ParticleStorage, or into a colour or sheet array indexed by the
 * same particle number, while step arrays start at the range's first particle. Random values
 * mostly come from a particle's seed plus a fixed offset, so repeating a call draws the same
 * numbers. Speed is taken from velocity plus animatedVelocity, so functions that add to
 * animatedVelocity change what later speed-based ones see.
 */
#include "Tests/Runtime/ParticleSystem/ParticleModuleScalarForms.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include "Runtime/Math/Lanes4.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/CustomDataModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/NoiseGradients.h"
#include "Runtime/ParticleSystem/Modules/NoiseModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeFourWide.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/ParticleModuleSpace.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

namespace
{
// The shared estimate, one particle at a time.
float Length(float q)
{
    // q is a squared length, and q times its reciprocal root is the length. Zero is answered
    // directly because a reciprocal root has no finite value there.
    return q == 0.0f ? 0.0f : q * Lane4ReciprocalSqrt(Lane4Splat(q))[0];
}

// Outputs n = 1..3 of the particle's generator for offset.
float Draw(uint32_t seed, uint32_t offset, int n)
{
    // The generator is rebuilt on each call, so no state carries over: n = 3 discards two words
    // and uses the third. The sum of seed and offset may wrap, which is well defined for unsigned
    // values.
    Rand state = Rand::FromSeed(seed + offset);
    uint32_t word = 0;
    for (int i = 0; i < n; ++i)
        word = state.Get();
    return RandomUnitFromWord(word);
}

// A negative zero becomes 0 as well.
float NotBelowZero(float v)
{
    // A NaN fails the comparison too and comes out as 0.
    return v > 0.0f ? v : 0.0f;
}

float Curve(const MinMaxCurve& curve, float t, float r)
{
    return curve.Evaluate(t, r);
}

// Gathers the velocity that limits and speed lookups act on, without changing storage.
void Total(const ParticleStorage& p, size_t i, float total[3])
{
    for (int c = 0; c < 3; ++c)
        total[c] = p.velocity[c][i] + p.animatedVelocity[c][i];
}

// The inverse of Total: animatedVelocity stays as it is and velocity takes up the difference. A
// total of 5 with an animated part of 2 stores 3.
void Store(ParticleStorage& p, size_t i, const float total[3])
{
    for (int c = 0; c < 3; ++c)
        p.velocity[c][i] = total[c] - p.animatedVelocity[c][i];
}

// Keeps the direction and replaces the length s with reduced: (3, 4, 0) with s = 5 and reduced =
// 2.5 becomes (1.5, 2, 0). When moving is false the division is not evaluated, and velocity
// becomes the negated animated part, so the total is zero.
void Rescale(ParticleStorage& p, size_t i, const float total[3], float s, float reduced, bool moving)
{
    for (int c = 0; c < 3; ++c)
        p.velocity[c][i] = (moving ? (total[c] / s) * reduced : 0.0f) - p.animatedVelocity[c][i];
}
} // namespace

// The limit runs before drag, and drag works on the limited velocity. carry is either null or
// points to two matrices, the first leading into the axes of the limit and the second leading back
// out.
void ClampVelocityOneByOne(const ClampVelocityModule& m, ParticleStorage& p, size_t first, size_t end,
                           const float* steps, const Matrix3x3f* carry)
{
    for (size_t i = first; i < end; ++i)
    {
        const float dt = steps[i - first];
        const float t = p.agePercent[i] * 0.01f;
        const uint32_t seed = p.randomSeed[i];
        float total[3];
        if (m.dampen > 0.0f)
        {
            // The share of the excess to remove, made independent of step length by the exponent.
            // With dampen 0.5, a step of 1/30 gives 0.5 and a step of 1/15 gives 1 - 0.25 = 0.75,
            // the same as two shorter steps.
            const float k = 1.0f - std::pow(1.0f - m.dampen, 30.0f * dt);
            Total(p, i, total);
            if (m.separateAxis)
            {
                const MinMaxCurve* curves[3] = {&m.x, &m.y, &m.z};
                float limited[3];
                for (int row = 0; row < 3; ++row)
                    limited[row] = carry == nullptr ? total[row]
                                                    : total[0] * carry[0].Get(row, 0) + total[1] * carry[0].Get(row, 1) +
                                                          total[2] * carry[0].Get(row, 2);
                for (int c = 0; c < 3; ++c)
                {
                    // The three axes share one stream but take its first, second and third
                    // outputs, so the limits vary independently of each other.
                    const float limit = Curve(*curves[c], t, Draw(seed, 0x13371337u, c + 1));
                    const float a = std::fabs(limited[c]);
                    // Works on the magnitude and puts the sign back: -10 with limit 4 and k = 0.5
                    // becomes -7. Components within the limit are left alone.
                    if (a > limit)
                        limited[c] = std::copysign(a + k * (limit - a), limited[c]);
                }
                // The limited components must return through the second matrix before Store,
                // because animatedVelocity is subtracted in the original axes.
                for (int row = 0; row < 3; ++row)
                    total[row] = carry == nullptr ? limited[row]
                                                  : limited[0] * carry[1].Get(row, 0) + limited[1] * carry[1].Get(row, 1) +
                                                        limited[2] * carry[1].Get(row, 2);
                Store(p, i, total);
            }
            else
            {
                const float limit = Curve(m.magnitude, t, Draw(seed, 0x13371337u, 1));
                const float q = total[0] * total[0] + total[1] * total[1] + total[2] * total[2];
                const float s = Length(q);
                // A speed within its limit is still written back through the division by s, which
                // can alter the last bits. The test on q treats a nearly still particle as
                // stopped.
                Rescale(p, i, total, s, s > limit ? s + k * (limit - s) : s, q > 1e-30f);
            }
        }
        if (m.drag.GetScalar() != 0.0f)
        {
            const float d = Curve(m.drag, t, Draw(seed, 0xA6790296u, 1));
            // Drag sees the current size only if that column is in use; otherwise the start size
            // stands in.
            const ParticleFloatArray* sizes = p.usesCurrentSize ? p.currentSize : p.startSize;
            float size = sizes[0][i];
            // With three sizes the largest one counts, so (1, 3, 2) gives 3.
            if (p.uses3DSize)
                {
                size = size > sizes[1][i] ? size : sizes[1][i];
                size = size > sizes[2][i] ? size : sizes[2][i];
            }
            // Read again because the limit above may have rewritten velocity.
            Total(p, i, total);
            const float s = Length(total[0] * total[0] + total[1] * total[1] + total[2] * total[2]);
            float loss = dt * d;
            // loss is the speed taken away in this step. The optional factors multiply it by the
            // squared speed and by the area of a circle whose diameter is size, so a size of 2
            // contributes pi.
            if (m.multiplyDragByParticleVelocity)
                loss = loss * (s * s);
            if (m.multiplyDragByParticleSize)
                loss = loss * (3.1415927f * ((size * 0.5f) * (size * 0.5f)));
            // Drag can stop a particle but not reverse it: speed 3 with loss 5 ends at 0. The
            // threshold on s matches the limit's threshold on q, since 1e-15 squared is 1e-30.
            Rescale(p, i, total, s, 0.0f > s - loss ? 0.0f : s - loss, s > 1e-15f);
        }
    }
}

void SizeOneByOne(const SizeModule& m, ParticleStorage& p, size_t first, size_t end)
{
    // Without separate axes all three entries point at the same curve, so the loop needs no
    // special case.
    const MinMaxCurve* curves[3] = {&m.curve, m.separateAxes ? &m.y : &m.curve, m.separateAxes ? &m.z : &m.curve};
    // Starting from startSize keeps repeated calls from compounding. Without 3D size only column 0
    // is written, and all axes of a particle use the same random value.
    for (size_t i = first; i < end; ++i)
        for (int a = 0; a < (p.uses3DSize ? 3 : 1); ++a)
            p.currentSize[a][i] = p.startSize[a][i] *
                                  NotBelowZero(Curve(*curves[a], p.agePercent[i] * 0.01f, Draw(p.randomSeed[i], 0x8D2C8431u, 1)));
}

// The speed mapped through a range, clamped as the loops do.
float SpeedFactor(const ParticleStorage& p, size_t i, const InverseLerpParams& mapping)
{
    float total[3];
    Total(p, i, total);
    const float speed = Length(total[0] * total[0] + total[1] * total[1] + total[2] * total[2]);
    float t = mapping.offset + speed * mapping.scale;
    // A NaN ends at 0 because it fails this comparison. With offset -0.5 and scale 0.25, speed 4
    // gives 0.5, while speed 10 gives 2 and is cut to 1.
    t = t > 0.0f ? t : 0.0f;
    return t < 1.0f ? t : 1.0f;
}

// Shared by both rotation functions. Index 2 is used in either case; indices 0 and 1 join only
// when the module separates axes and the storage has 3D rotation.
void Spin(const MinMaxCurve* const curves[3], bool separate, ParticleStorage& p, size_t i, float t, uint32_t offset,
          float flip)
{
    if (!p.usesAngularVelocity)
        return;
    // A greater flip turns more particles the negative way. The offset is the same for both
    // callers, so with equal flip values a particle gets the same sign from each.
    const float sign = Draw(p.randomSeed[i], 0xFF2BB1A4u, 1) > flip ? 1.0f : -1.0f;
    // Adds to the stored value, so the contributions of age and speed stack and a repeated call
    // counts twice.
    for (int a = separate && p.uses3DRotation ? 0 : 2; a < 3; ++a)
        p.angularVelocity[a][i] = p.angularVelocity[a][i] + sign * Curve(*curves[a], t, Draw(p.randomSeed[i], offset, 1));
}

void SizeBySpeedOneByOne(const SizeBySpeedModule& m, ParticleStorage& p, size_t first, size_t end, bool sizeModuleRan)
{
    const MinMaxCurve* curves[3] = {&m.curve, m.separateAxes ? &m.y : &m.curve, m.separateAxes ? &m.z : &m.curve};
    const InverseLerpParams mapping = RangeToInverseLerpParams(m.range.x, m.range.y);
    // After the size module the factor is applied on top of currentSize in place, so a second call
    // would multiply again. Otherwise the result is built afresh from startSize.
    const ParticleFloatArray* base = sizeModuleRan ? p.currentSize : p.startSize;
    for (size_t i = first; i < end; ++i)
    {
        const float t = SpeedFactor(p, i, mapping);
        for (int a = 0; a < (p.uses3DSize ? 3 : 1); ++a)
            p.currentSize[a][i] = base[a][i] * NotBelowZero(Curve(*curves[a], t, Draw(p.randomSeed[i], 0xF3857F6Fu, 1)));
    }
}

// random is the caller's generator and is advanced only when randomizePerFrame is set. The order
// of calls and the way a range is split then affect the forces.
void ForceOneByOne(const ForceModule& m, ParticleStorage& p, size_t first, size_t end, const float* steps,
                   const Matrix3x3f& matrix, Rand4& random)
{
    const MinMaxCurve* curves[3] = {&m.x, &m.y, &m.z};
    float drawn[3][4];
    for (size_t i = first; i < end; ++i)
    {
        // Groups of four are counted from first, not from particle 0: with first = 8, particle 13
        // is lane 1 of the second group.
        const size_t lane = (i - first) % 4;
        // The first lane of a group draws for all four, one generator step per axis. Even a last
        // group with a single particle uses up three steps. Since the range starts at lane 0,
        // drawn is filled before it is read.
        if (m.randomizePerFrame && lane == 0)
            for (int axis = 0; axis < 3; ++axis)
            {
                random.Next();
                for (int l = 0; l < 4; ++l)
                    drawn[axis][l] = RandomUnitFromWord(random.w[l]);
            }
        float f[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            const float r = m.randomizePerFrame ? drawn[axis][lane] : Draw(p.randomSeed[i], 0x12460F3Bu, axis + 1);
            f[axis] = Curve(*curves[axis], p.agePercent[i] * 0.01f, r);
        }
        // All three force components are evaluated before this, because the matrix mixes them into
        // each velocity component.
        for (int j = 0; j < 3; ++j)
            p.velocity[j][i] = p.velocity[j][i] +
                               steps[i - first] * (f[0] * matrix.Get(j, 0) + f[1] * matrix.Get(j, 1) + f[2] * matrix.Get(j, 2));
    }
}

void RotationOneByOne(const RotationModule& m, ParticleStorage& p, float flip, size_t first, size_t end)
{
    // The plain curve sits at index 2, the axis Spin turns when axes are not separate.
    const MinMaxCurve* curves[3] = {&m.x, &m.y, &m.curve};
    for (size_t i = first; i < end; ++i)
        Spin(curves, m.separateAxes, p, i, p.agePercent[i] * 0.01f, 0x6AED452Eu, flip);
}

void RotationBySpeedOneByOne(const RotationBySpeedModule& m, ParticleStorage& p, float flip, size_t first, size_t end)
{
    const MinMaxCurve* curves[3] = {&m.x, &m.y, &m.curve};
    const InverseLerpParams mapping = RangeToInverseLerpParams(m.range.x, m.range.y);
    // SpeedFactor depends on linear velocity, which Spin does not change, so the order of
    // particles has no effect.
    for (size_t i = first; i < end; ++i)
        Spin(curves, m.separateAxes, p, i, SpeedFactor(p, i, mapping), 0xDEC4AEA1u, flip);
}

namespace
{
uint8_t Byte(uint32_t c, int channel)
{
    return static_cast<uint8_t>(c >> (8 * channel));
}

// Per byte a + ((f * (b - a) + 128) >> 8) in 16-bit arithmetic.
uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f)
{
    uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch)
    {
        // The difference may be negative and wraps, and the final cast to a byte undoes that. For
        // a = 200, b = 100, f = 128 the product wraps to 52864, its high byte is 206, and 200 +
        // 206 = 406 leaves 150. At f = 255 the end is not always reached: 0 towards 255 gives 254.
        const uint16_t product = static_cast<uint16_t>(f * static_cast<uint16_t>(Byte(b, ch) - Byte(a, ch)) + 128u);
        out |= uint32_t(static_cast<uint8_t>(Byte(a, ch) + (product >> 8))) << (8 * ch);
    }
    return out;
}

uint32_t Word(const ColorRGBA32& c)
{
    return c.GetUInt32();
}

uint32_t Pack(const ColorRGBAf& c)
{
    return Word(ColorRGBA32(c));
}

// A lone particle's walk through the table: from the first key it reaches to the first key past it.
uint32_t BlendOne(const PreparedGradient& table, float t)
{
    // A blend needs two keys; a smaller table yields all bits set.
    if (table.count < 2)
        return 0xFFFFFFFFu;
    // k names the upper key of a segment, hence the start at 1 and the reads of k - 1.
    int k = 1;
    while (k < table.count && t > table.times[k])
        ++k;
    // This value survives when t lies past the last key, because the loop below is then not
    // entered.
    uint32_t value = 0xFFFFFFFFu;
    // A t exactly on a key does not stop there. With keys at 0, 0.5 and 1 and t = 0.5, the first
    // segment is computed and then replaced by the second at weight 0, which gives the middle
    // key's colour.
    for (; k < table.count; ++k)
    {
        const float offset = std::min(std::max(t - table.times[k - 1], 0.0f), 1.0f);
        // Truncated, not rounded: an offset of 0.1 with inverse width 2.5 gives 63.75 and so 63.
        const uint32_t f = static_cast<uint32_t>(offset * table.inverseWidths[k] * 255.0f);
        value = Lerp(Word(table.colors[k - 1]), Word(table.colors[k]), f);
        if (table.times[k] > t)
            break;
    }
    return value;
}

uint32_t FixedOne(const PreparedGradient& table, float t)
{
    // Starts at key 0 because no lower key is needed. An empty table, or a t past the last key,
    // returns all bits set.
    int k = 0;
    while (k < table.count && t > table.times[k])
        ++k;
    uint32_t value = 0xFFFFFFFFu;
    // The colour belongs to the stretch before its key. With keys at 0.3 and 1, t = 0.2 takes the
    // first colour, but t = 0.3 already takes the second.
    for (; k < table.count; ++k)
    {
        value = Word(table.colors[k]);
        if (table.times[k] > t)
            break;
    }
    return value;
}

uint32_t TableAt(const PreparedGradient& table, const Gradient* gradient, float t)
{
    return gradient->GetMode() != kGradientModeBlend ? FixedOne(table, t) : BlendOne(table, t);
}

// A gradient's packed colour at t for random value r, as the four-wide kernels give it.
uint32_t FactorAt(const MinMaxGradient& g, const PreparedGradient tables[2], float t, float r)
{
    switch (g.GetMode())
    {
        case kMinMaxGradientColor:
            return Pack(g.maxColor);
        // Table 0 belongs to the maximum gradient and table 1 to the minimum one; swapping them
        // would reverse the two-gradient mix.
        case kMinMaxGradientGradient:
            return TableAt(tables[0], g.GetMaxGradient(), t);
        case kMinMaxGradientTwoColors:
            // Mixed in floating point and packed once, unlike the two-gradient case, which mixes
            // colours already packed to bytes.
            return Pack(ColorRGBAf(g.minColor.r + r * (g.maxColor.r - g.minColor.r),
                                   g.minColor.g + r * (g.maxColor.g - g.minColor.g),
                                   g.minColor.b + r * (g.maxColor.b - g.minColor.b),
                                   g.minColor.a + r * (g.maxColor.a - g.minColor.a)));
        case kMinMaxGradientTwoGradients:
            // r is cut to a whole weight before the byte blend, so r = 0.5 becomes 127.
            return Lerp(TableAt(tables[1], g.GetMinGradient(), t), TableAt(tables[0], g.GetMaxGradient(), t),
                        static_cast<uint32_t>(r * 255.0f));
        default:
            // The random value takes the place of time, so the colour does not change as the
            // particle ages.
            return Pack(g.GetMaxGradient()->Evaluate(r));
    }
}

// Each channel times the factor's over 255, rounded.
void MultiplyOne(ColorRGBA32& color, uint32_t factor)
{
    uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch)
    {
        // Adding the high part back makes the shift act as a rounded division by 255. For 255
        // times 128, p is 32768, adding 128 gives 32896, and the shift returns 128, so a factor
        // byte of 255 keeps a channel unchanged.
        const uint32_t p = uint32_t(Byte(Word(color), ch)) * Byte(factor, ch) + 128u;
        out |= ((p + (p >> 8)) >> 8) << (8 * ch);
    }
    color = ColorRGBA32(Byte(out, 0), Byte(out, 1), Byte(out, 2), Byte(out, 3));
}
} // namespace

void ColorOneByOne(const ColorModule& module, const ParticleStorage& particles, ColorRGBA32* colors, size_t first,
                   size_t end)
{
    const MinMaxGradient& g = module.gradient;
    PreparedGradient tables[2];
    // Prepared once for the whole range, before FactorAt reads the tables in its gradient modes.
    g.InitializeOptimized(tables);
    for (size_t i = first; i < end; ++i)
    {
        const float t = particles.agePercent[i] * 0.01f;
        const float r = RandomFromSeed(particles.randomSeed[i] + 0x591BC05Cu);
        // Multiplies in place, so the caller's colours must hold their base values beforehand and
        // a second call would tint them again.
        MultiplyOne(colors[i], FactorAt(g, tables, t, r));
    }
}

namespace
{
// One time through the gradient's own kernel.
ColorRGBAf GradientAt(const Gradient* gradient, float t)
{
    // Stands in for a null gradient, so callers here need not test the pointer.
    const Gradient fallback;
    const float times[4] = {t, t, t, t};
    ColorRGBAf out[4];
    (gradient != nullptr ? *gradient : fallback).Evaluate4Float(times, out);
    return out[0];
}

ColorRGBAf LerpColor(const ColorRGBAf& a, const ColorRGBAf& b, float r)
{
    return ColorRGBAf(a.r + r * (b.r - a.r), a.g + r * (b.g - a.g), a.b + r * (b.b - a.b), a.a + r * (b.a - a.a));
}

// Truncation corrected by one; from 2^23 on the value is whole already.
float SheetFloor(float v)
{
    // Written as a negation so that NaN also returns here. Casting NaN or an out-of-range value to
    // int32_t would be undefined.
    if (!(std::fabs(v) < 8388608.0f))
        return v;
    const float whole = static_cast<float>(static_cast<int32_t>(v));
    // The cast rounds towards zero, which is too high for negative fractions: -1.25 becomes -1 and
    // is corrected to -2.
    return whole > v ? whole - 1.0f : whole;
}
} // namespace

void CustomDataOneByOne(const CustomDataModule& m, ParticleStorage& p, size_t first, size_t end)
{
    for (int s = 0; s < CustomDataModule::kStreamCount; ++s)
        for (size_t i = first; i < end; ++i)
        {
            const float t = p.agePercent[i] * 0.01f;
            if (m.mode[s] == kCustomDataVector)
            {
                // Only the components in use are written, and columns beyond the count keep their
                // old contents. Adding 4 * s + c gives each component of each stream its own
                // random value.
                for (int c = 0; c < m.vectorComponentCount[s]; ++c)
                    p.customData[s][c][i] =
                        Curve(m.vector[s][c], t, RandomFromSeed(p.randomSeed[i] + 0x73A7F7BBu + uint32_t(4 * s + c)));
                continue;
            }
            // A stream in any other mode leaves its columns untouched.
            if (m.mode[s] != kCustomDataColor)
                continue;
            const MinMaxGradient& g = m.color[s];
            // Counts down from just below the first vector offset, so colour streams do not share
            // a seed with vector components.
            const float r = RandomFromSeed(p.randomSeed[i] + 0x73A7F7BAu - uint32_t(s));
            // Also the result for the constant colour mode, which falls to the default case.
            ColorRGBAf c = g.maxColor;
            switch (g.GetMode())
            {
                case kMinMaxGradientGradient:
                    c = GradientAt(g.GetMaxGradient(), t);
                    break;
                case kMinMaxGradientTwoColors:
                    c = LerpColor(g.minColor, g.maxColor, r);
                    break;
                case kMinMaxGradientTwoGradients:
                    c = LerpColor(GradientAt(g.GetMinGradient(), t), GradientAt(g.GetMaxGradient(), t), r);
                    break;
                // Here r serves as the gradient time, so age has no influence.
                case kMinMaxGradientRandomColor:
                    c = GradientAt(g.GetMaxGradient(), r);
                    break;
                default:
                    break;
            }
            const float channels[4] = {c.r, c.g, c.b, c.a};
            for (int k = 0; k < 4; ++k)
                p.customData[s][k][i] = channels[k];
        }
}

void SheetOneByOne(const UVModule& m, const ParticleStorage& p, float* sheet, size_t first, size_t end)
{
    const float tilesX = static_cast<float>(m.tilesX), tilesY = static_cast<float>(m.tilesY);
    // One row's part of the sheet: a 4 by 2 sheet gives 1/8 * 4 = 0.5. The order of operations can
    // affect rounding.
    const float share = (1.0f / (tilesX * tilesY)) * tilesX;
    const bool singleRow = m.mode == 0 && m.animationType == 1;
    const InverseLerpParams mapping = RangeToInverseLerpParams(m.speedRange.x, m.speedRange.y);
    for (size_t i = first; i < end; ++i)
    {
        const uint32_t seed = p.randomSeed[i];
        const float start = m.startFrame.Evaluate(0.0f, RandomFromSeed(seed + 1454627760u));
        const float t = p.agePercent[i] * 0.01f;
        float v;
        if (m.timeMode == 0)
            v = start + m.cycles * m.frameOverTime.Evaluate(t, RandomFromSeed(seed + 326370691u));
        else if (m.timeMode == 1)
        {
            float w[3];
            Total(p, i, w);
            // The squares are grouped differently from those in SpeedFactor, so the last bits may
            // differ and the two are not interchangeable.
            float u = mapping.offset + Length(w[0] * w[0] + (w[1] * w[1] + w[2] * w[2])) * mapping.scale;
            u = u > 0.0f ? u : 0.0f;
            u = u < 1.0f ? u : 1.0f;
            // The factor just below 1 keeps top speed from wrapping: with start 0 and one cycle, a
            // full 1 would have fraction 0 and show the beginning instead of the end.
            v = start + m.cycles * 0.999999f * u;
        }
        else
        {
            // Normalised age divided by the inverse lifetime gives the age in time units. If both
            // are 0 the result is NaN, which the comparison below turns into 0.
            const float age = t / p.invStartLifetime[i];
            // The frame rate over the number of tiles is the number of passes per time unit: 8
            // frames on a 4 by 4 sheet make 0.5.
            v = start + m.fps / static_cast<float>(m.tilesX * m.tilesY) * (age > 0.0f ? age : 0.0f);
        }
        // Keeps the fraction, so the animation repeats and negative values wrap upwards: -0.25
        // becomes 0.75.
        float f = v - SheetFloor(v);
        if (singleRow)
        {
            float rowStart;
            if (m.randomRow)
            {
                const float row = SheetFloor(tilesY * RandomFromSeed(seed + 2941263940u));
                // Holds the row to the last one should the random value reach 1.
                rowStart = (row < tilesY - 1.0f ? row : tilesY - 1.0f) * share;
            }
            else
            {
                // An index outside the sheet is pulled to the nearest row.
                const int32_t row = std::min(std::max(m.rowIndex, 0), m.tilesY - 1);
                // For four rows and row 2: 4 * (0.25 * 2) = 2, and 2 * 0.25 = 0.5. The trip
                // through share is subject to rounding before the floor.
                rowStart = SheetFloor(tilesY * (share * static_cast<float>(row))) * share;
            }
            // Squeezes the whole-sheet fraction into one row: rowStart 0.5, share 0.25 and f = 0.5
            // give 0.625. The bracket equals share except for rounding, so shortening it could
            // change the last bits.
            f = rowStart + f * ((share + rowStart) - rowStart);
        }
        sheet[i] = f;
    }
}

namespace
{
// A member of a triple read in the triple's form, which may be another than its own.
float InForm(const MinMaxCurve& curve, MinMaxCurveForm form, float t, float r)
{
    // The form decides which parts of the curve are read, so it must suit all members of the
    // triple. The optimised forms do not multiply by the scalar, while the default branch does.
    switch (form)
    {
    case kFormConstant:
        return curve.GetScalar();
    case kFormTwoConstants:
        return curve.GetMinScalar() + r * (curve.GetScalar() - curve.GetMinScalar());
    case kFormOptimizedCurve:
        return curve.GetMaxPolyCurve()->Evaluate(t);
    case kFormOptimizedTwoCurves:
    {
        const float low = curve.GetMinPolyCurve()->Evaluate(t);
        return low + r * (curve.GetMaxPolyCurve()->Evaluate(t) - low);
        }
        default:
        {
            const float high = curve.GetMaxCurve()->EvaluateWithoutCache(t) * curve.GetScalar();
            // A member with one curve can sit in a triple evaluated as two curves; it then ignores
            // r and has no minimum to read.
            if (curve.GetMode() != kMinMaxCurveTwoCurves)
                return high;
            const float low = curve.GetMinCurve()->EvaluateWithoutCache(t) * curve.GetScalar();
            return low + r * (high - low);
        }
    }
}

// The turn polynomial the loops share, for one angle.
void SinCosOf(float angle, float& s, float& c)
{
    float theta[4] = {angle, 0, 0, 0}, sines[4], cosines[4];
    shape4::SinCos4(theta, sines, cosines);
    s = sines[0];
    c = cosines[0];
}
} // namespace

// Works in a fixed order: speed modifier, then linear velocity, then orbital and radial motion.
// The last is worked out as a displacement over the step and converted to a velocity, so it can be
// added to animatedVelocity like the linear part.
void VelocityOneByOne(const VelocityModule& m, ParticleStorage& p, size_t first, size_t end, const float* steps,
                      const Matrix3x3f& linear, const Matrix4x4f& toSimulation, const Matrix4x4f& toLocal)
{
    const MinMaxCurve* axes[3] = {&m.x, &m.y, &m.z};
    const MinMaxCurve* orbital[3] = {&m.orbitalX, &m.orbitalY, &m.orbitalZ};
    const MinMaxCurve* offsets[3] = {&m.orbitalOffsetX, &m.orbitalOffsetY, &m.orbitalOffsetZ};
    const MinMaxCurveForm linearForm = GetTripleEvaluateForm(m.x, m.y, m.z);
    const MinMaxCurveForm orbitalForm = GetTripleEvaluateForm(m.orbitalX, m.orbitalY, m.orbitalZ);
    const MinMaxCurveForm offsetForm = GetTripleEvaluateForm(m.orbitalOffsetX, m.orbitalOffsetY, m.orbitalOffsetZ);
    auto picks = [](const MinMaxCurve& c) { return c.GetMode() == kMinMaxCurveTwoCurves || c.GetMode() == kMinMaxCurveTwoScalars; };
    // Decided once for the range. If neither moves nor orbits holds, the speed modifier is the
    // only thing written.
    const bool moves = m.x.GetScalar() != 0.0f || m.y.GetScalar() != 0.0f || m.z.GetScalar() != 0.0f || picks(m.x);
    const bool orbits = m.orbitalX.GetScalar() != 0.0f || m.orbitalY.GetScalar() != 0.0f ||
                        m.orbitalZ.GetScalar() != 0.0f || m.radial.GetScalar() != 0.0f || picks(m.orbitalX);
    // The comparison is bitwise, so a matrix holding a negative zero does not count as identity.
    Matrix4x4f identity;
    identity.SetIdentity();
    // Identity transforms are skipped, as the loops skip them.
    const bool carried = std::memcmp(&toSimulation, &identity, sizeof(identity)) != 0 ||
                         std::memcmp(&toLocal, &identity, sizeof(identity)) != 0;
    for (size_t i = first; i < end; ++i)
    {
        const float t = p.agePercent[i] * 0.01f;
        const uint32_t seed = p.randomSeed[i];
        const float dt = steps[i - first];
        // Must be stored before the orbital part, which reads it back for the same particle.
        if (p.usesSpeedModifier)
            p.speedModifier[i] = InForm(m.speedModifier, m.speedModifier.GetEvaluateForm(), t,
                                        Draw(seed, VelocityModule::kSpeedModifierStream, 1));
        float v[3], w[3], c[3];
        for (int k = 0; k < 3; ++k)
        {
            v[k] = InForm(*axes[k], linearForm, t, Draw(seed, VelocityModule::kLinearStream, k + 1));
            w[k] = InForm(*orbital[k], orbitalForm, t, Draw(seed, VelocityModule::kOrbitalStream, k + 1));
            c[k] = InForm(*offsets[k], offsetForm, t, Draw(seed, VelocityModule::kOffsetStream, k + 1));
        }
        for (int row = 0; moves && row < 3; ++row)
            p.animatedVelocity[row][i] += linear.Get(row, 0) * v[0] + linear.Get(row, 1) * v[1] + linear.Get(row, 2) * v[2];
        if (!orbits)
            continue;
        const float push = InForm(m.radial, m.radial.GetEvaluateForm(), t, Draw(seed, VelocityModule::kRadialStream, 1));

        const float modifier = p.usesSpeedModifier ? p.speedModifier[i] : 1.0f;
        // The modifier stretches the time used for turning and pushing; it is divided out again
        // when the displacement becomes a velocity.
        const float h = p.usesSpeedModifier ? dt * modifier : dt;
        float s[3], cs[3];
        for (int k = 0; k < 3; ++k)
            SinCosOf(h * w[k], s[k], cs[k]);
        // Turns about z first, then x, then y. With only a quarter turn about z, (1, 0, 0) goes to
        // (0, 1, 0).
        const float R[3][3] = {{cs[1] * cs[2] + s[0] * s[1] * s[2], s[0] * s[1] * cs[2] - cs[1] * s[2], cs[0] * s[1]},
                               {cs[0] * s[2], cs[0] * cs[2], -s[0]},
                               {s[0] * cs[1] * s[2] - s[1] * cs[2], s[0] * cs[1] * cs[2] + s[1] * s[2], cs[0] * cs[1]}};
        float q[3], turned[3];
        // The position in local space, measured from the orbit centre c. The fourth matrix column
        // is included because this is a point.
        for (int row = 0; row < 3; ++row)
            q[row] = (carried ? toLocal.Get(row, 0) * p.position[0][i] + toLocal.Get(row, 1) * p.position[1][i] +
                                    toLocal.Get(row, 2) * p.position[2][i] + toLocal.Get(row, 3)
                              : p.position[row][i]) -
                     c[row];
        for (int row = 0; row < 3; ++row)
            turned[row] = R[row][0] * q[0] + R[row][1] * q[1] + R[row][2] * q[2];
        const float n = turned[0] * turned[0] + turned[1] * turned[1] + turned[2] * turned[2];
        const float inverseLength = Lane4ReciprocalSqrt(Lane4Splat(n))[0];
        float delta[3];
        for (int row = 0; row < 3; ++row)
        {
            // Pushes along the direction after turning: length 2 with h = 0.1 and push 5 grows to
            // 2.5. At the centre there is no direction, so the push is dropped. n was taken before
            // this loop and is not affected by its writes.
            turned[row] = turned[row] + (n > 1e-30f ? h * push * turned[row] * inverseLength : 0.0f);
            delta[row] = turned[row] - q[row];
        }
        // For a vanishing step the orbital contribution is zero instead of a huge quotient.
        const float inverseDt = dt > 1e-6f ? Lane4Reciprocal(Lane4Splat(dt))[0] : 0.0f;
        // The modifier divided out once, for all three axes.
        float scale = inverseDt;
        // With dt = 0.1 and a modifier of 2, h is 0.2 and scale is about 10 / 2 = 5. A modifier
        // near zero would make the quotient explode, so nothing is added.
        if (p.usesSpeedModifier)
            scale = std::fabs(modifier) > 1e-9f ? inverseDt / modifier : 0.0f;
        for (int row = 0; row < 3; ++row)
        {
            // delta is a difference of two points, so only the matrix's upper three columns apply
            // and its translation is left out.
            const float d = carried ? toSimulation.Get(row, 0) * delta[0] + toSimulation.Get(row, 1) * delta[1] +
                                          toSimulation.Get(row, 2) * delta[2]
                                    : delta[row];
            p.animatedVelocity[row][i] += d * scale;
        }
    }
}

void InheritVelocityOneByOne(const InheritVelocityModule& m, ParticleStorage& p, size_t first, size_t end,
                             const Vector3f& current, bool worldSpace)
{
    const uint16_t mode = m.m_Curve.GetMode();
    const bool stored = m.m_Mode == kInheritVelocityInitial;
    // Nothing is added outside world space, nor for the initial mode with one or two constants;
    // the remaining combinations go on to the loop.
    if (!worldSpace || (stored && (mode == kMinMaxCurveScalar || mode == kMinMaxCurveTwoScalars)))
        return;
    for (size_t i = first; i < end; ++i)
    {
        const float share = Curve(m.m_Curve, p.agePercent[i] * 0.01f, RandomFromSeed(p.randomSeed[i] + 0x0033E627u));
        // The initial mode reads the velocity kept per particle; otherwise all particles share the
        // emitter's current one.
        for (int c = 0; c < 3; ++c)
            p.animatedVelocity[c][i] += (stored ? p.emitterVelocity[c][i] : current[c]) * share;
    }
}

void ColorBySpeedOneByOne(const ColorBySpeedModule& module, const ParticleStorage& particles, ColorRGBA32* colors,
                          size_t first, size_t end)
{
    const MinMaxGradient& g = module.gradient;
    PreparedGradient tables[2];
    g.InitializeOptimized(tables);
    const InverseLerpParams mapping = RangeToInverseLerpParams(module.range.x, module.range.y);
    // The same tinting as ColorOneByOne with mapped speed in place of age, so velocities must be
    // up to date before the call. It multiplies whatever colour is already there.
    for (size_t i = first; i < end; ++i)
        MultiplyOne(colors[i], FactorAt(g, tables, SpeedFactor(particles, i, mapping),
                                        RandomFromSeed(particles.randomSeed[i] + 0x40EB95E4u)));
}

namespace
{
// The module's noise function of one point, through lane 0.
NoiseSlopes4 SampleOne(const NoiseModule& m, float c1, float c2, float c3, float f)
{
    const NoisePoint4 point = {{Lane4Splat(c1), Lane4Splat(c2), Lane4Splat(c3)}};
    const Lane4f frequency = Lane4Splat(f), scale = Lane4Splat(m.octaveScale), mul = Lane4Splat(m.octaveMultiplier);
    // Below two octaves the plain noise is used, and the octave scale and multiplier play no part.
    const bool fractal = m.octaves >= 2;
    switch (m.quality)
    {
        case 0:
            return fractal ? FractalNoiseGradient1D(point, frequency, m.octaves, scale, mul) : NoiseGradient1D(point, frequency);
        case 1:
            return fractal ? FractalNoiseGradient2D(point, frequency, m.octaves, scale, mul) : NoiseGradient2D(point, frequency);
        default:
            return fractal ? FractalNoiseGradient3D(point, frequency, m.octaves, scale, mul) : NoiseGradient3D(point, frequency);
    }
}
} // namespace

void NoiseOneByOne(const NoiseModule& m, ParticleStorage& p, uint32_t systemSeed, size_t first, size_t end,
                   const float* steps)
{
    // The floor keeps the reciprocal below finite when the frequency is zero or negative.
    const float f = std::max(m.frequency, 0.000001f);
    const float inv = 1.0f / f;
    // Damping cancels the growth of slopes with frequency: at f = 2 the strength is halved.
    const float damp = m.damping ? inv : 1.0f;
    // The offsets depend on the system's seed, not the particle's, so all particles of a system
    // move through one common field. The draws must stay in x, y, z order.
    Rand system = Rand::FromSeed(systemSeed);
    float offset[3];
    for (float& o : offset)
        o = 100.0f * system.GetFloat();
    const float s = m.GetScrollOffset();
    // Picks the last coordinate the chosen noise uses, and that is where the scroll is added. It
    // indexes arrays of three, so quality must be 0, 1 or 2.
    const int dimension = m.quality + 1;
    const MinMaxCurve* const strengths[3] = {&m.strength, &m.strengthY, &m.strengthZ};
    const MinMaxCurve* const remaps[3] = {&m.remap, &m.remapY, &m.remapZ};
    for (size_t i = first; i < end; ++i)
    {
        const float t = p.agePercent[i] * 0.01f;
        const uint32_t seed = p.randomSeed[i];
        const float x = p.position[0][i] + offset[0], y = p.position[1][i] + offset[1], z = p.position[2][i] + offset[2];
        // Three samples with the coordinates rotated. The shift of 100 on x in b and c makes them
        // read other regions of the noise.
        float a[3] = {z, y, x}, b[3] = {x + 100.0f, z, y}, c[3] = {y, x + 100.0f, z};
        a[dimension - 1] += s;
        b[dimension - 1] += s;
        c[dimension - 1] += s;
        const NoiseSlopes4 na = SampleOne(m, a[0], a[1], a[2], f), nb = SampleOne(m, b[0], b[1], b[2], f),
                           nc = SampleOne(m, c[0], c[1], c[2], f);
        // Combines slopes as the curl of the three samples. The coordinate orders above are chosen
        // to match: c starts with y and b has z second, which gives the x component, so reordering
        // either array breaks this.
        float n[3] = {nc.g0[0] - nb.g1[0], na.g0[0] - nc.g1[0], nb.g0[0] - na.g1[0]};
        const float dt = steps[i - first];
        for (int axis = 0; axis < 3; ++axis)
        {
            // Without separate axes the first curve and its random draw serve all three, but the
            // noise itself still differs per axis.
            const int k = m.separateAxes ? axis : 0;
            if (m.remapEnabled)
            {
                // Maps slopes from -2f to 2f onto 0 to 1, with no noise landing on 0.5: f = 2 and
                // n = 2 give 0.75. The curve's result is then multiplied by 2f to return to the
                // scale of slopes.
                const float u = std::min(std::max(n[axis] * (inv * 0.5f) * 0.5f + 0.5f, 0.0f), 1.0f);
                n[axis] = Curve(*remaps[k], u, 1.0f) * (f + f);
            }
            // From here on n holds the final strength-scaled noise, which the sums and the
            // rotation below reuse.
            n[axis] = Curve(*strengths[k], t, Draw(seed, 0x3EDCBA94u, k + 1)) * damp * n[axis];
            // positionAmount scales this contribution alone. The noise sum builds up over the step
            // and the impulse is overwritten, both from the unscaled n.
            p.animatedVelocity[axis][i] += Curve(m.positionAmount, t, Draw(seed, 0xB77CE39Au, 1)) * n[axis];
            if (p.usesNoiseSum)
                p.noiseSum[axis][i] += n[axis] * dt;
            if (p.usesNoiseImpulse)
                p.noiseImpulse[axis][i] = n[axis];
        }
        // Runs after the axis loop because it needs the finished n. Without 3D rotation only the z
        // component turns the particle.
        if (m.rotationAmount.GetScalar() != 0.0f)
        {
            const float q = dt * 0.008726646f * Curve(m.rotationAmount, t, Draw(seed, 0xA92BEDCBu, 1));
            for (int axis = p.uses3DRotation ? 0 : 2; axis < 3; ++axis)
                p.rotation[axis][i] += q * n[axis];
        }
    }
}
