/*
 * Gives packed colours for four particles at a time from their ages and random values, and owns
 * the up to two heap gradients this can need. A gradient is allocated when a mode first asks for
 * it and outlives later mode changes, so switching back finds its keys again. Evaluate and
 * Evaluate4 both run through EvaluateVariant, which branches on the mode, and differ in whether a
 * gradient read by age may use its fixed kernel. InitializeOptimized is a separate route that
 * fills tables from the same gradients.
 */
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/ParticleSystem/GradientByteKernels.h"

MinMaxGradient::MinMaxGradient(MemLabelId label)
    : minColor(1.0f, 1.0f, 1.0f, 1.0f), maxColor(1.0f, 1.0f, 1.0f, 1.0f), m_Label(label), m_MinGradient(nullptr),
      m_MaxGradient(nullptr), minMaxState(kMinMaxGradientColor)
{
    // Reset tests both gradient pointers, so they must already be null here; the plain colour mode
    // then allocates nothing.
    Reset(kMinMaxGradientColor);
}

MinMaxGradient::MinMaxGradient(const MinMaxGradient& other)
    : minColor(other.minColor), maxColor(other.maxColor), m_Label(other.m_Label), m_MinGradient(nullptr),
      m_MaxGradient(nullptr), minMaxState(other.minMaxState)
{
    CopyFrom(other);
}

MinMaxGradient& MinMaxGradient::operator=(const MinMaxGradient& other)
{
    // Without this test a self-assignment would destroy the gradients it is about to copy.
    if (this != &other)
    {
        // Both gradients go before m_Label changes, because they must be freed under the label
        // they were allocated with. DestroyGradient also leaves the pointers null, as CopyFrom
        // needs.
        DestroyGradient(m_MinGradient);
        DestroyGradient(m_MaxGradient);
        minColor = other.minColor;
        maxColor = other.maxColor;
        m_Label = other.m_Label;
        minMaxState = other.minMaxState;
        CopyFrom(other);
    }
    return *this;
}

MinMaxGradient::~MinMaxGradient()
{
    DestroyGradient(m_MinGradient);
    DestroyGradient(m_MaxGradient);
}

// Deep-copies the gradients and expects both pointers to be null: one that other lacks is not
// cleared, and one that it has is overwritten without being freed.
void MinMaxGradient::CopyFrom(const MinMaxGradient& other)
{
    if (other.m_MinGradient != nullptr)
        m_MinGradient = CreateGradient(other.m_MinGradient);
    if (other.m_MaxGradient != nullptr)
        m_MaxGradient = CreateGradient(other.m_MaxGradient);
}

Gradient* MinMaxGradient::CreateGradient(const Gradient* from) const
{
    void* memory = VZ_MALLOC_ALIGNED(m_Label, sizeof(Gradient), alignof(Gradient));
    return from != nullptr ? new (memory) Gradient(*from) : new (memory) Gradient();
}

void MinMaxGradient::DestroyGradient(Gradient*& gradient)
{
    if (gradient == nullptr)
        return;
    // The object was built by placement new in labelled memory, so it takes an explicit destructor
    // call and a labelled free, not delete.
    gradient->~Gradient();
    VZ_FREE(m_Label, gradient);
    gradient = nullptr;
}

Gradient& MinMaxGradient::GetOrCreateMaxGradient()
{
    if (m_MaxGradient == nullptr)
        m_MaxGradient = CreateGradient(nullptr);
    return *m_MaxGradient;
}

Gradient& MinMaxGradient::GetOrCreateMinGradient()
{
    if (m_MinGradient == nullptr)
        m_MinGradient = CreateGradient(nullptr);
    return *m_MinGradient;
}

void MinMaxGradient::Reset(uint16_t mode)
{
    minColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    maxColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    // Existing gradients are overwritten in place rather than freed, so references from the
    // GetOrCreate methods stay valid.
    if (m_MinGradient != nullptr)
        *m_MinGradient = Gradient();
    if (m_MaxGradient != nullptr)
        *m_MaxGradient = Gradient();
    SetMode(mode);
}

void MinMaxGradient::SetMode(uint16_t mode)
{
    minMaxState = mode;
    if (mode == kMinMaxGradientGradient || mode == kMinMaxGradientTwoGradients || mode == kMinMaxGradientRandomColor)
        GetOrCreateMaxGradient();
    if (mode == kMinMaxGradientTwoGradients)
        GetOrCreateMinGradient();
}

// A table whose gradient the mode does not use is left as the caller passed it; the two colour
// modes touch neither.
void MinMaxGradient::InitializeOptimized(PreparedGradient tables[2]) const
{
    if ((minMaxState == kMinMaxGradientGradient || minMaxState == kMinMaxGradientRandomColor ||
         minMaxState == kMinMaxGradientTwoGradients) &&
        m_MaxGradient != nullptr)
        m_MaxGradient->Prepare(tables[0]);
    if (minMaxState == kMinMaxGradientTwoGradients && m_MinGradient != nullptr)
        m_MinGradient->Prepare(tables[1]);
}

namespace
{
Lane4u Pack(const ColorRGBAf colors[4])
{
    Lane4u out;
    for (int i = 0; i < 4; ++i)
        out[i] = ColorRGBA32(colors[i]).GetUInt32();
    return out;
}

Lane4u PackedAt(const Gradient* gradient, Lane4f t, bool fixed)
{
    // A missing gradient reads as opaque white, all four bytes 255.
    if (gradient == nullptr)
        return Lane4Splat(0xFFFFFFFFu);
    float times[4];
    Lane4Store(times, t);
    ColorRGBAf colors[4];
    if (fixed)
        gradient->Evaluate4Fixed(times, colors);
    else
        gradient->Evaluate4Blend(times, colors);
    return Pack(colors);
}
} // namespace

bool MinMaxGradient::IsMaxFixed() const
{
    const bool used = minMaxState == kMinMaxGradientGradient || minMaxState == kMinMaxGradientTwoGradients ||
                      minMaxState == kMinMaxGradientRandomColor;
    return used && m_MaxGradient != nullptr && m_MaxGradient->GetMode() != kGradientModeBlend;
}

bool MinMaxGradient::IsMinFixed() const
{
    return minMaxState == kMinMaxGradientTwoGradients && m_MinGradient != nullptr &&
           m_MinGradient->GetMode() != kGradientModeBlend;
}

Lane4u MinMaxGradient::Evaluate(Lane4f t, Lane4f r) const
{
    return EvaluateVariant(t, r, false, false);
}

Lane4u MinMaxGradient::Evaluate4(Lane4f t, Lane4f r) const
{
    return EvaluateVariant(t, r, IsMaxFixed(), IsMinFixed());
}

Lane4u MinMaxGradient::EvaluateVariant(Lane4f t, Lane4f r, bool maxFixed, bool minFixed) const
{
    switch (minMaxState)
    {
        case kMinMaxGradientColor:
            return Lane4Splat(ColorRGBA32(maxColor).GetUInt32());
        case kMinMaxGradientGradient:
            return PackedAt(m_MaxGradient, t, maxFixed);
        case kMinMaxGradientTwoColors:
        {
            // Blends in float and packs afterwards, with one random value for all four channels:
            // red 0.2 to 0.6 at r = 0.25 gives 0.3. The two-gradient case packs first and blends
            // bytes, so its rounding can differ.
            ColorRGBAf colors[4];
            for (int i = 0; i < 4; ++i)
                colors[i] = ColorRGBAf(minColor.r + r[i] * (maxColor.r - minColor.r),
                                       minColor.g + r[i] * (maxColor.g - minColor.g),
                                       minColor.b + r[i] * (maxColor.b - minColor.b),
                                       minColor.a + r[i] * (maxColor.a - minColor.a));
            return Pack(colors);
        }
        case kMinMaxGradientTwoGradients:
            return LerpBytes4(PackedAt(m_MinGradient, t, minFixed), PackedAt(m_MaxGradient, t, maxFixed),
                              RandomByte4(r));
        // Also takes a mode value outside the enum. The gradient's mode is read here instead of
        // from maxFixed, so Evaluate respects a fixed gradient in this case too.
        default:
            // A random point of the gradient, by its own mode: the age plays no part.
            return PackedAt(m_MaxGradient, r, m_MaxGradient != nullptr && m_MaxGradient->GetMode() != kGradientModeBlend);
    }
}
