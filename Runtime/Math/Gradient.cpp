/*
 * Keeps colour and alpha keys as two separately sorted lists of 16-bit times over one shared
 * record array, and evaluates them by blending neighbours or by taking one key. The setters
 * quantise, sort, then fill up to two keys, since blending reads the key before the one it finds.
 * Single and four-wide evaluation both end in EvaluateKeys, which works in stored time units.
 * Prepare bakes a lookup table by sampling at the key times through the same path.
 */
#include "Runtime/Math/Gradient.h"
#include <algorithm>
#include "Runtime/Math/PreparedGradient.h"

namespace
{
const float kTimeScale = 65535.0f;
const float kMinKeySpacing = 0.000001f;

// Rounds to nearest by adding a half before truncation: 0.5 becomes 32767.5 + 0.5 = 32768.
uint16_t ToKeyTime(float t)
{
    // Written as max(0, min(t, 1)) so that a NaN time lands on 0 rather than in an undefined conversion.
    return static_cast<uint16_t>(std::max(0.0f, std::min(t, 1.0f)) * kTimeScale + 0.5f);
}

// SetNumColorKeys and SetNumAlphaKeys store raw counts, so this cap keeps loops inside the
// eight-element arrays.
inline int UsedCount(uint8_t count)
{
    return std::min<int>(count, Gradient::kMaxKeys);
}

// The first key whose time is >= t, searching from `from`; the last key when none is (only with
// unsorted times from a read).
int FindKeyAtOrAfter(const uint16_t* times, int from, int count, float t)
{
    for (int i = from; i < count; ++i)
        if (static_cast<float>(times[i]) >= t)
            return i;
    return count - 1;
}

// Where t falls among the count (at least two) key times, clamped to the end keys: the key to take and,
// when blending, the factor towards it from the key before.
struct KeySpan
{
    int key;
    float factor;
};

KeySpan FindKeySpan(const uint16_t* times, int count, float t, bool blend)
{
    const float first = times[0];
    const float last = times[count - 1];
    const float clamped = t < first ? first : (t > last ? last : t);
    if (!blend)
        return {FindKeyAtOrAfter(times, 0, count, clamped), 0.0f};
    // Starting at 1 keeps i - 1 valid even at the first key. For times 0, 32768, 65535 and t =
    // 16384 this finds key 1, and the factor is 16384 / 32768 = 0.5.
    const int i = FindKeyAtOrAfter(times, 1, count, clamped);
    const float t0 = times[i - 1];
    // Two keys both at time 0 give 0 / 0.000001 = 0 here instead of 0 / 0.
    return {i, std::min((clamped - t0) / std::max(static_cast<float>(times[i]) - t0, kMinKeySpacing), 1.0f)};
}

// Sorts keys by time with adjacent swaps; equal times keep their order.
template <typename SwapKeys>
void SortKeysByTime(uint16_t* times, int count, SwapKeys swapKeys)
{
    for (int j = 0; j + 1 < count; ++j)
    {
        if (times[j] > times[j + 1])
        {
            std::swap(times[j], times[j + 1]);
            swapKeys(j, j + 1);
            // With the loop's ++j this steps back one pair, so a moved key keeps sinking until it
            // is in order: 3, 1, 2 becomes 1, 3, 2, then 1, 2, 3.
            if (j > 0)
                j -= 2;
        }
    }
}
} // namespace

Gradient::Gradient() : m_NumColorKeys(2), m_NumAlphaKeys(2), m_Mode(kGradientModeBlend)
{
    m_Keys[0] = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Keys[1] = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    for (int i = 2; i < kMaxKeys; ++i)
        m_Keys[i] = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
}

// Leaves alpha values alone. A count of zero or less never reads keys, and key 0's previous colour
// then fills the whole range.
void Gradient::SetColorKeys(const GradientColorKey* keys, int count)
{
    const int n = std::min(std::max(count, 0), static_cast<int>(kMaxKeys));
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].r = keys[i].color.r;
        m_Keys[i].g = keys[i].color.g;
        m_Keys[i].b = keys[i].color.b;
        m_ColorTimes[i] = ToKeyTime(keys[i].time);
    }
    m_NumColorKeys = static_cast<uint8_t>(n);
    // Only rgb moves: the alpha in the same record belongs to the alpha key of that index, which
    // has its own time.
    SortKeysByTime(m_ColorTimes, n, [this](int a, int b) {
        std::swap(m_Keys[a].r, m_Keys[b].r);
        std::swap(m_Keys[a].g, m_Keys[b].g);
        std::swap(m_Keys[a].b, m_Keys[b].b);
    });
    EnsureTwoColorKeys();
}

void Gradient::SetAlphaKeys(const GradientAlphaKey* keys, int count)
{
    const int n = std::min(std::max(count, 0), static_cast<int>(kMaxKeys));
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].a = keys[i].alpha;
        m_AlphaTimes[i] = ToKeyTime(keys[i].time);
    }
    m_NumAlphaKeys = static_cast<uint8_t>(n);
    SortKeysByTime(m_AlphaTimes, n, [this](int a, int b) { std::swap(m_Keys[a].a, m_Keys[b].a); });
    EnsureTwoAlphaKeys();
}

void Gradient::EnsureTwoColorKeys()
{
    if (m_NumColorKeys >= 2)
        return;
    m_NumColorKeys = 2;
    m_Keys[1].r = m_Keys[0].r;
    m_Keys[1].g = m_Keys[0].g;
    m_Keys[1].b = m_Keys[0].b;
    // The lone key's own time is overwritten, which changes no result because both ends hold the
    // same colour.
    m_ColorTimes[0] = 0;
    m_ColorTimes[1] = 65535;
}

void Gradient::EnsureTwoAlphaKeys()
{
    if (m_NumAlphaKeys >= 2)
        return;
    m_NumAlphaKeys = 2;
    m_Keys[1].a = m_Keys[0].a;
    m_AlphaTimes[0] = 0;
    m_AlphaTimes[1] = 65535;
}

bool Gradient::Equals(const Gradient& other) const
{
    if (m_Mode != other.m_Mode || m_NumColorKeys != other.m_NumColorKeys || m_NumAlphaKeys != other.m_NumAlphaKeys)
        return false;
    const int colorCount = UsedCount(m_NumColorKeys);
    const int alphaCount = UsedCount(m_NumAlphaKeys);
    for (int i = 0; i < colorCount; ++i)
    {
        const ColorRGBAf& a = m_Keys[i];
        const ColorRGBAf& b = other.m_Keys[i];
        if (m_ColorTimes[i] != other.m_ColorTimes[i] || a.r != b.r || a.g != b.g || a.b != b.b)
            return false;
    }
    for (int i = 0; i < alphaCount; ++i)
        if (m_AlphaTimes[i] != other.m_AlphaTimes[i] || m_Keys[i].a != other.m_Keys[i].a)
            return false;
    return true;
}

ColorRGBAf Gradient::Evaluate(float time) const
{
    return EvaluateKeys(time, m_Mode == kGradientModeBlend);
}

// Colour and alpha are searched separately, as their times and counts differ. A kind with fewer
// than two used keys stays at 1, so the blend branch has a previous key to read.
ColorRGBAf Gradient::EvaluateKeys(float time, bool blend) const
{
    const float t = time * kTimeScale;
    ColorRGBAf result(1.0f, 1.0f, 1.0f, 1.0f);

    const int colorCount = UsedCount(m_NumColorKeys);
    if (colorCount >= 2)
    {
        const KeySpan span = FindKeySpan(m_ColorTimes, colorCount, t, blend);
        const ColorRGBAf& b = m_Keys[span.key];
        if (blend)
        {
            const ColorRGBAf& a = m_Keys[span.key - 1];
            result.r = a.r + (b.r - a.r) * span.factor;
            result.g = a.g + (b.g - a.g) * span.factor;
            result.b = a.b + (b.b - a.b) * span.factor;
        }
        else
        {
            result.r = b.r;
            result.g = b.g;
            result.b = b.b;
        }
    }

    const int alphaCount = UsedCount(m_NumAlphaKeys);
    if (alphaCount >= 2)
    {
        const KeySpan span = FindKeySpan(m_AlphaTimes, alphaCount, t, blend);
        const float b = m_Keys[span.key].a;
        if (blend)
        {
            const float a = m_Keys[span.key - 1].a;
            result.a = a + (b - a) * span.factor;
        }
        else
            result.a = b;
    }
    return result;
}

void Gradient::Evaluate4Blend(const float times[4], ColorRGBAf out[4]) const
{
    for (int i = 0; i < 4; ++i)
        out[i] = EvaluateKeys(times[i], true);
}

void Gradient::Evaluate4Fixed(const float times[4], ColorRGBAf out[4]) const
{
    for (int i = 0; i < 4; ++i)
        out[i] = EvaluateKeys(times[i], false);
}

void Gradient::Evaluate4Float(const float times[4], ColorRGBAf out[4]) const
{
    if (m_Mode == kGradientModeBlend)
        Evaluate4Blend(times, out);
    else
        Evaluate4Fixed(times, out);
}

void Gradient::Evaluate4(const float times[4], ColorRGBA32 out[4]) const
{
    ColorRGBAf colors[4];
    Evaluate4Float(times, colors);
    for (int i = 0; i < 4; ++i)
        out[i] = ColorRGBA32(colors[i]);
}

// Merges the times of both kinds, drops duplicates, sorts, closes the table at 1 and samples it.
// The two fill loops can add 8 + 8 = 16 times, so kMaxEntries must be at least 16, and it must
// also cover the padded count.
void Gradient::Prepare(PreparedGradient& table) const
{
    const int kMax = PreparedGradient::kMaxEntries;
    float times[kMax];
    int n = 0;
    // The two kinds convert differently (multiply versus divide); for a few stored times the results
    // differ in the last bit and stay two entries.
    const float inverseScale = 1.0f / kTimeScale;
    for (int i = 0; i < UsedCount(m_NumColorKeys); ++i)
        times[n++] = m_ColorTimes[i] * inverseScale;
    for (int i = 0; i < UsedCount(m_NumAlphaKeys); ++i)
        times[n++] = m_AlphaTimes[i] / kTimeScale;

    for (int i = 0; i < n; ++i)
    {
        for (int j = i + 1; j < n;)
        {
            // The last entry fills the hole and j stays put so that it is compared too. This
            // breaks the order, which the sort below restores.
            if (times[j] == times[i])
                times[j] = times[--n];
            else
                ++j;
        }
    }

    // A fixed key's colour holds up to and including its time: sample just before each key.
    if (m_Mode != kGradientModeBlend)
        for (int i = 0; i < n; ++i)
            times[i] -= inverseScale;

    for (int j = 0; j + 1 < n; ++j)
    {
        if (times[j] > times[j + 1])
        {
            std::swap(times[j], times[j + 1]);
            if (j > 0)
                j -= 2;
        }
    }

    // In a full table the largest time gives way to 1. An added 1 may repeat an existing entry,
    // which the width floor below allows for.
    if (n < kMax)
        times[n++] = 1.0f;
    else
        times[kMax - 1] = 1.0f;

    for (int i = 0; i < kMax; ++i)
    {
        table.times[i] = i < n ? times[i] : 1.0f;
        table.colors[i] = ColorRGBA32(0, 0, 0, 0);
    }
    // Rounds up to whole groups of four: n = 5 gives 8. Entries from n up to there get the colour
    // at time 1, and any after them stay zero.
    const int padded = (n + 3) & ~3;
    for (int i = 0; i < padded; i += 4)
        Evaluate4(table.times + i, table.colors + i);

    table.count = n;
    // Entry 0 has no predecessor, so its factor is 0. Padding entries repeat time 1, and the floor
    // keeps their reciprocals finite.
    table.inverseWidths[0] = 0.0f;
    for (int i = 1; i < kMax; ++i)
        table.inverseWidths[i] = 1.0f / std::max(table.times[i] - table.times[i - 1], kMinKeySpacing);
}
