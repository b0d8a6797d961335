/*
 * Checks how Gradient stores its keys, how it evaluates them and how it bakes them into a
 * PreparedGradient. Colour and alpha keys have separate counts and 16-bit times but share the
 * records returned by GetKey: a colour key owns r, g and b, an alpha key owns a. Evaluate follows
 * the stored mode, whereas the four-wide kernels are picked by the caller. Prepare merges the
 * times of both kinds into one sorted table, with inverse segment widths and a sampled colour per
 * entry.
 */
#include "Runtime/Math/Gradient.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Runtime/Math/PreparedGradient.h"

namespace
{
GradientColorKey ColorKey(float r, float g, float b, float time)
{
    GradientColorKey k;
    // This alpha must not turn up in a gradient. SetColorKeys leaves the alpha of the records
    // alone, so a 0.25 in a result would mean it was copied.
    k.color = ColorRGBAf(r, g, b, 0.25f);
    k.time = time;
    return k;
}
GradientAlphaKey AlphaKey(float alpha, float time)
{
    GradientAlphaKey k;
    k.alpha = alpha;
    k.time = time;
    return k;
}
}

TEST(Gradient, Defaults)
{
    const Gradient g;
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), g.GetKey(0));
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), g.GetKey(1));
    // Records beyond the two default keys are zero, alpha included. Later tests rely on that when
    // they expect alpha 0 in records 2 and 3.
    for (int i = 2; i < Gradient::kMaxKeys; ++i)
        EXPECT_EQ(ColorRGBAf(0, 0, 0, 0), g.GetKey(i));
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        EXPECT_EQ(i == 1 ? 65535 : 0, g.GetColorTime(i));
        EXPECT_EQ(i == 1 ? 65535 : 0, g.GetAlphaTime(i));
    }
    EXPECT_EQ(2, g.GetNumColorKeys());
    EXPECT_EQ(2, g.GetNumAlphaKeys());
    EXPECT_EQ(kGradientModeBlend, g.GetMode());
}

TEST(Gradient, KeyTimesAreClampedAndRounded)
{
    // Times are clamped to 0..1, scaled by 65535 and rounded: 0.5 gives 32767.5 and is stored as
    // 32768. NaN is stored as 0.
    const struct
    {
        float time;
        uint16_t stored;
    } cases[] = {{1.2f, 65535}, {-0.5f, 0}, {0.2f, 13107}, {0.8f, 52428}, {0.5f, 32768},
                 {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 65535}};
    for (const auto& c : cases)
    {
        Gradient g;
        // The second key has the largest time there is, so after sorting the key under test is
        // still at index 0. For 1.2 and infinity both times are equal, and the given order stands.
        const GradientColorKey keys[] = {ColorKey(0, 0, 0, c.time), ColorKey(1, 1, 1, 1.0f)};
        g.SetColorKeys(keys, 2);
        const GradientAlphaKey alphas[] = {AlphaKey(0, c.time), AlphaKey(1, 1.0f)};
        g.SetAlphaKeys(alphas, 2);
        EXPECT_EQ(c.stored, g.GetColorTime(0)) << c.time;
        EXPECT_EQ(c.stored, g.GetAlphaTime(0)) << c.time;
    }
}

TEST(Gradient, SetColorKeysSortsAndLeavesAlpha)
{
    Gradient g;
    const GradientColorKey keys[] = {ColorKey(1, 0, 0, 0.8f), ColorKey(0, 0, 1, 0.2f)};
    g.SetColorKeys(keys, 2);
    EXPECT_EQ(13107, g.GetColorTime(0));
    EXPECT_EQ(52428, g.GetColorTime(1));
    EXPECT_EQ(ColorRGBAf(0, 0, 1, 1), g.GetKey(0)) << "alpha of the records stays";
    EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), g.GetKey(1));

    // Equal times keep their order; a later smaller time moves in front of both.
    const GradientColorKey three[] = {ColorKey(1, 0, 0, 0.5f), ColorKey(0, 0, 1, 0.5f), ColorKey(0, 1, 0, 0.2f),
                                      ColorKey(1, 1, 0, 0.1f)};
    g.SetColorKeys(three, 4);
    EXPECT_EQ(ColorRGBAf(1, 1, 0, 1), g.GetKey(0));
    EXPECT_EQ(ColorRGBAf(0, 1, 0, 1), g.GetKey(1));
    // Only r, g and b move when colour keys are sorted. Alpha stays with the record, and records 2
    // and 3 still have their default of 0.
    EXPECT_EQ(ColorRGBAf(1, 0, 0, 0), g.GetKey(2));
    EXPECT_EQ(ColorRGBAf(0, 0, 1, 0), g.GetKey(3));
}

TEST(Gradient, SetColorKeysKeepsTheFirstEight)
{
    GradientColorKey keys[9];
    for (int i = 0; i < 9; ++i)
        keys[i] = ColorKey(i / 10.0f, 0, 0, 1.0f - i / 10.0f);
    // The ninth key has the smallest time. If sorting came before the cut to eight, it would land
    // at index 0 and push out a key that should stay.
    keys[8] = ColorKey(0.99f, 0, 0, 0.0f);
    Gradient g;
    g.SetColorKeys(keys, 9);
    ASSERT_EQ(8, g.GetNumColorKeys());
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_NE(0.99f, g.GetKey(i).r);
        // Red rises with the input index while time falls, so sorting reverses the eight: index 0
        // holds 0.7 at time 0.3, index 7 holds 0 at time 1.
        EXPECT_FLOAT_EQ((7 - i) / 10.0f, g.GetKey(i).r);
        if (i > 0)
        {
            EXPECT_LT(g.GetColorTime(i - 1), g.GetColorTime(i));
        }
    }
}

TEST(Gradient, FewerThanTwoKeysBecomeTwo)
{
    Gradient g;
    const GradientColorKey one = ColorKey(0.1f, 0.2f, 0.3f, 0.3f);
    // A single key is spread over both ends: its colour goes to records 0 and 1, and its own time
    // of 0.3 gives way to 0 and 65535.
    g.SetColorKeys(&one, 1);
    EXPECT_EQ(2, g.GetNumColorKeys());
    EXPECT_EQ(0, g.GetColorTime(0));
    EXPECT_EQ(65535, g.GetColorTime(1));
    EXPECT_EQ(ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f), g.GetKey(0));
    EXPECT_EQ(ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f), g.GetKey(1));

    const GradientAlphaKey alpha = AlphaKey(0.4f, 0.7f);
    g.SetAlphaKeys(&alpha, 1);
    EXPECT_EQ(2, g.GetNumAlphaKeys());
    EXPECT_EQ(0.4f, g.GetKey(1).a);
    EXPECT_EQ(65535, g.GetAlphaTime(1));
    EXPECT_EQ(0.2f, g.GetKey(1).g) << "alpha keys leave the colours";

    // A stored count of 0, as a read may leave it.
    g.SetNumColorKeys(0);
    // SetNumColorKeys has only changed the count. The odd time 500 shows that EnsureTwoColorKeys
    // rewrites the times as well as the count.
    g.SetColorTime(0, 500);
    g.EnsureTwoColorKeys();
    EXPECT_EQ(2, g.GetNumColorKeys());
    EXPECT_EQ(0, g.GetColorTime(0));
}

TEST(Gradient, BlendEvaluation)
{
    Gradient g;
    // The colour keys cover only 0.25 to 0.75 while alpha spans the whole range, so the two kinds
    // have to find their segments independently. At 0.5 both are halfway.
    const GradientColorKey keys[] = {ColorKey(0, 0, 0, 0.25f), ColorKey(1, 0.5f, 0, 0.75f)};
    g.SetColorKeys(keys, 2);
    const GradientAlphaKey alphas[] = {AlphaKey(1, 0.0f), AlphaKey(0, 1.0f)};
    g.SetAlphaKeys(alphas, 2);

    EXPECT_EQ(ColorRGBAf(0, 0, 0, 1), g.Evaluate(0.0f)) << "clamped to the first colour key";
    EXPECT_EQ(ColorRGBAf(1, 0.5f, 0, 0), g.Evaluate(1.0f));
    const ColorRGBAf mid = g.Evaluate(0.5f);
    // The tolerance absorbs the rounding of stored times: 0.25 is kept as 16384 / 65535, slightly
    // more than a quarter.
    EXPECT_NEAR(0.5f, mid.r, 1e-4f);
    EXPECT_NEAR(0.25f, mid.g, 1e-4f);
    EXPECT_NEAR(0.5f, mid.a, 1e-4f);

    // Fewer than two keys of a kind (only a read can leave that) evaluate to white and opaque.
    g.SetNumColorKeys(1);
    g.SetNumAlphaKeys(0);
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), g.Evaluate(0.3f));
}

TEST(Gradient, FixedEvaluationTakesTheFirstKeyAtOrAfter)
{
    Gradient g;
    g.SetMode(kGradientModeFixed);
    const GradientColorKey keys[] = {ColorKey(1, 0, 0, 0.25f), ColorKey(0, 1, 0, 0.5f), ColorKey(0, 0, 1, 0.75f)};
    g.SetColorKeys(keys, 3);
    // A time equal to a key's takes that key, so 0.25 is still red and 0.3 already green. Behind
    // the last key there is nothing left to step to, and its colour holds.
    const struct
    {
        float time;
        ColorRGBAf color;
    } cases[] = {{0.0f, ColorRGBAf(1, 0, 0, 1)}, {0.25f, ColorRGBAf(1, 0, 0, 1)}, {0.3f, ColorRGBAf(0, 1, 0, 1)},
                 {0.5f, ColorRGBAf(0, 1, 0, 1)}, {0.6f, ColorRGBAf(0, 0, 1, 1)},  {1.0f, ColorRGBAf(0, 0, 1, 1)}};
    for (const auto& c : cases)
        EXPECT_EQ(c.color, g.Evaluate(c.time)) << c.time;
}

TEST(Gradient, Evaluate4PacksRounded)
{
    Gradient g;
    const GradientColorKey keys[] = {ColorKey(0, 0, 0, 0.0f), ColorKey(1, 1, 1, 1.0f)};
    g.SetColorKeys(keys, 2);
    // Takes exactly four times. The last one lies beyond 1 and has to give the end colour; 0.5
    // packs to 128, as 127.5 is rounded up.
    const float times[4] = {0.0f, 0.5f, 1.0f, 2.0f};
    ColorRGBA32 out[4];
    g.Evaluate4(times, out);
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 255), out[0]);
    EXPECT_EQ(ColorRGBA32(128, 128, 128, 255), out[1]);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), out[2]);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), out[3]);
}

TEST(Gradient, FourWideKernelsBlendOrStepWhateverTheMode)
{
    Gradient g;
    const GradientColorKey keys[] = {ColorKey(0, 0, 0, 0.0f), ColorKey(0.2f, 0, 0, 0.25f), ColorKey(0.6f, 0, 0, 0.5f),
                                     ColorKey(1, 0, 0, 1.0f)};
    g.SetColorKeys(keys, 4);
    const float times[4] = {0.0f, 0.1f, 0.3f, 0.6f};
    // Time 0.1 is 0.4 of the way from 0 to 0.2, which gives 0.08; 0.3 gives 0.2 + 0.2 * 0.4 =
    // 0.28. Stepping takes the next key instead, so 0.1 yields 0.2 and 0.3 yields 0.6.
    const float blended[4] = {0.0f, 0.08f, 0.28f, 0.68f};
    const float stepped[4] = {0.0f, 0.2f, 0.6f, 1.0f};
    // The kernel is the caller's choice; the stored mode does not change it.
    for (GradientMode mode : {kGradientModeBlend, kGradientModeFixed})
    {
        g.SetMode(mode);
        ColorRGBAf blend[4];
        ColorRGBAf fixed[4];
        g.Evaluate4Blend(times, blend);
        g.Evaluate4Fixed(times, fixed);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(blended[i], blend[i].r, 1e-4f) << "mode " << mode << " time " << times[i];
            EXPECT_NEAR(stepped[i], fixed[i].r, 1e-4f) << "mode " << mode << " time " << times[i];
            EXPECT_EQ(1.0f, blend[i].a);
            EXPECT_EQ(1.0f, fixed[i].a);
        }
    }
}

TEST(Gradient, LookupTableOfTheDefault)
{
    const Gradient g;
    PreparedGradient table;
    g.Prepare(table);
    // The colour and alpha keys at 0 merge, as do those at 1, and a closing entry at 1 makes
    // three.
    EXPECT_EQ(3, table.count);
    const float times[4] = {0.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(times[i], table.times[i]) << i;
    // Entry i holds the inverse width of the segment that ends at i, so the first has none.
    // Entries 1 and 2 share the time 1; their zero width yields a large finite number instead of a
    // division by zero.
    EXPECT_EQ(0.0f, table.inverseWidths[0]);
    EXPECT_EQ(1.0f, table.inverseWidths[1]);
    EXPECT_FLOAT_EQ(1000000.0f, table.inverseWidths[2]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), table.colors[i]);
    // Times behind the last entry are padded with 1, which keeps the whole array in ascending
    // order for a search that looks past count.
    for (int i = 4; i < PreparedGradient::kMaxEntries; ++i)
        EXPECT_EQ(1.0f, table.times[i]);
}

TEST(Gradient, ColorAndAlphaTimeConversionsDifferForSomeTimes)
{
    int differing = -1;
    int count = 0;
    for (int s = 0; s <= 65535; ++s)
    {
        // The two sides are the two ways a stored time becomes a float. Multiplying by the rounded
        // reciprocal misses the true quotient in the last place for some values, and entries merge
        // only if the floats are equal.
        if (s * (1.0f / 65535.0f) != s / 65535.0f)
        {
            ++count;
            differing = s;
        }
    }
    EXPECT_EQ(512, count);

    // One colour and one alpha key at such a time stay two table entries; elsewhere they merge.
    for (int s : {differing, 32768})
    {
        Gradient g;
        // The time setters write the 16-bit value directly, which reaches the exact number wanted
        // without rounding from a float.
        g.SetColorTime(0, static_cast<uint16_t>(s));
        g.SetColorTime(1, 65535);
        g.SetAlphaTime(0, static_cast<uint16_t>(s));
        g.SetAlphaTime(1, 65535);
        PreparedGradient table;
        g.Prepare(table);
        // At the differing time there are two entries, plus the merged one at 1 and the closing
        // one, so four. At 32768 both conversions agree and one entry drops out.
        EXPECT_EQ(s == differing ? 4 : 3, table.count) << s;
    }
}

TEST(Gradient, LookupTableSortsAndSamples)
{
    Gradient g;
    // Five keys with 0.6 in both kinds leave four times, and the closing entry at 1 brings the
    // count to five.
    const GradientColorKey keys[] = {ColorKey(1, 0, 0, 0.1f), ColorKey(0, 1, 0, 0.6f), ColorKey(0, 0, 1, 0.9f)};
    g.SetColorKeys(keys, 3);
    const GradientAlphaKey alphas[] = {AlphaKey(1, 0.3f), AlphaKey(0.2f, 0.6f)};
    g.SetAlphaKeys(alphas, 2);
    PreparedGradient table;
    g.Prepare(table);
    // 0.6 is in both kinds but converted differently only for a few times; here it merges.
    ASSERT_EQ(5, table.count);
    const float expected[5] = {g.GetColorTime(0) / 65535.0f, g.GetAlphaTime(0) / 65535.0f,
                               g.GetAlphaTime(1) / 65535.0f, g.GetColorTime(2) / 65535.0f, 1.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(expected[i], table.times[i]) << i;
    for (int i = 1; i < 5; ++i)
    {
        EXPECT_LE(table.times[i - 1], table.times[i]);
        EXPECT_FLOAT_EQ(1.0f / (table.times[i] - table.times[i - 1]), table.inverseWidths[i]);
    }
    // Runs past the five used entries on purpose: colours are sampled for the padded times as
    // well, so those hold the colour at 1.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ColorRGBA32(g.Evaluate(table.times[i])), table.colors[i]) << i;
}

TEST(Gradient, FixedLookupTableIsShiftedDown)
{
    Gradient g;
    g.SetMode(kGradientModeFixed);
    PreparedGradient table;
    g.Prepare(table);
    ASSERT_EQ(3, table.count);
    // In fixed mode the key times move down by one 16-bit step, and the first is not clamped and
    // so goes below 0. The closing entry stays at 1.
    EXPECT_EQ(-1.0f / 65535.0f, table.times[0]);
    EXPECT_LT(table.times[0], 0.0f);
    EXPECT_EQ(1.0f - 1.0f / 65535.0f, table.times[1]);
    EXPECT_EQ(1.0f, table.times[2]);
}

TEST(Gradient, FullLookupTableEndsAtOne)
{
    Gradient g;
    GradientColorKey keys[8];
    GradientAlphaKey alphas[8];
    for (int i = 0; i < 8; ++i)
    {
        // Colour and alpha times alternate, 0.01, 0.06, 0.11 and so on, so none of the sixteen
        // merge.
        keys[i] = ColorKey(0, 0, 0, 0.01f + i * 0.1f);
        alphas[i] = AlphaKey(1, 0.06f + i * 0.1f);
    }
    g.SetColorKeys(keys, 8);
    g.SetAlphaKeys(alphas, 8);
    PreparedGradient table;
    g.Prepare(table);
    EXPECT_EQ(16, table.count);
    // Sixteen keys leave no room for a closing entry, so the last one is overwritten: the alpha
    // key at 0.76 gives way to 1, and the colour key at 0.71 remains just before it.
    EXPECT_EQ(1.0f, table.times[15]);
    EXPECT_FLOAT_EQ(g.GetColorTime(7) / 65535.0f, table.times[14]);
}

TEST(Gradient, Equals)
{
    Gradient a;
    const GradientColorKey keys[] = {ColorKey(1, 0, 0, 0.0f), ColorKey(0, 1, 0, 0.5f), ColorKey(0, 0, 1, 1.0f)};
    a.SetColorKeys(keys, 3);
    Gradient b = a;
    EXPECT_TRUE(a.Equals(b));

    // The third colour key lies beyond the alpha count but still counts.
    b.GetKey(2).b = 0.5f;
    EXPECT_FALSE(a.Equals(b));
    // b is copied afresh before each change, so a result depends on one difference at a time.
    b = a;
    b.SetColorTime(1, 100);
    EXPECT_FALSE(a.Equals(b));
    b = a;
    b.SetMode(kGradientModeFixed);
    EXPECT_FALSE(a.Equals(b));
    // Unused records do not count.
    b = a;
    b.GetKey(5) = ColorRGBAf(0.3f, 0.3f, 0.3f, 0.3f);
    // Each channel is compared up to its own count. Record 2 belongs to the third colour key, but
    // with two alpha keys its alpha is unused.
    b.GetKey(2).a = 0.7f;
    EXPECT_TRUE(a.Equals(b));
}
