/*
 * Checks the nine-coefficient, three-channel lighting set: its packing into seven shader vectors,
 * its sums, the projection of ambient and directional light, and reading the packed vectors from a
 * property sheet. The float array holds one channel after the other, nine floats apiece, and the
 * layout tests rely on that order. Indexed gives each float its own value, so a swapped
 * coefficient shows up as a wrong number.
 */
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include <gtest/gtest.h>
#include <cstring>

namespace
{
SphericalHarmonicsL2 Indexed()
{
    SphericalHarmonicsL2 sh;
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        sh.GetPtr()[i] = static_cast<float>(i + 1);
    return sh;
}
}

TEST(SphericalHarmonicsL2, ShaderConstantsOfTheZeroSet)
{
    const SphericalHarmonicsL2 sh;
    Vector4f out[7];
    sh.GetShaderConstants(out);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Vector4f(0, 0, 0, 0), out[i]);
    // The w of the last vector is a constant 1, not a coefficient, so it is present even for the
    // zero set.
    EXPECT_EQ(Vector4f(0, 0, 0, 1), out[6]);
}

TEST(SphericalHarmonicsL2, ShaderConstantLayout)
{
    const SphericalHarmonicsL2 sh = Indexed();
    Vector4f out[7];
    sh.GetShaderConstants(out);
    for (int ch = 0; ch < 3; ++ch)
    {
        // Channels start at 1, 10 and 19, and coefficient k of a channel has the value b + k.
        const float b = 9.0f * ch + 1.0f; // value of coefficient 0 of the channel
        // For channel 0 this is (4, 2, 3, -6): coefficients 3, 1 and 2, then the constant term
        // less coefficient 6.
        EXPECT_EQ(Vector4f(b + 3, b + 1, b + 2, b - (b + 6)), out[ch]) << ch;
        // For channel 0 this is (5, 6, 21, 8). Coefficient 6 is tripled here, and its share of the
        // constant was taken off in w above.
        EXPECT_EQ(Vector4f(b + 4, b + 5, 3 * (b + 6), b + 7), out[3 + ch]) << ch;
    }
    EXPECT_EQ(Vector4f(9, 18, 27, 1), out[6]);
}

TEST(SphericalHarmonicsL2, SumsAndAmbient)
{
    SphericalHarmonicsL2 sh = Indexed();
    sh.Add(Indexed());
    sh.AddWeighted(Indexed(), 0.5f);
    // The total weight is 1 + 1 + 0.5. These products are exactly representable in float, so no
    // tolerance is needed.
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_EQ(2.5f * (i + 1), sh.GetPtr()[i]);

    SphericalHarmonicsL2 ambient;
    // Ambient colour goes unscaled into coefficient 0 of its channel, and the alpha of 9 must be
    // ignored.
    ambient.AddAmbient(ColorRGBAf(0.5f, 0.25f, 2.0f, 9.0f));
    EXPECT_EQ(0.5f, ambient.GetCoefficient(0, 0));
    EXPECT_EQ(0.25f, ambient.GetCoefficient(1, 0));
    EXPECT_EQ(2.0f, ambient.GetCoefficient(2, 0));
    // With the three constants cleared, equality with a fresh set shows that the other 24 floats
    // were left alone.
    ambient.GetCoefficient(0, 0) = 0.0f;
    ambient.GetCoefficient(1, 0) = 0.0f;
    ambient.GetCoefficient(2, 0) = 0.0f;
    EXPECT_EQ(SphericalHarmonicsL2(), ambient);
}

TEST(SphericalHarmonicsL2, DirectionalLightProjection)
{
    SphericalHarmonicsL2 sh;
    sh.AddDirectionalLight(Vector3f(0, 0, 1), ColorRGBAf(2.0f, 0.0f, 1.0f, 1.0f));
    const float scale = 2.956793f;
    // The expected values are colour times scale times the basis constant times the weight of that
    // coefficient.
    EXPECT_FLOAT_EQ(2.0f * scale * 0.2820948f * 0.2820948f, sh.GetCoefficient(0, 0));
    EXPECT_FLOAT_EQ(2.0f * scale * 0.48860252f * 0.325735f, sh.GetCoefficient(0, 2));
    EXPECT_FLOAT_EQ(2.0f * scale * 0.9461747f * (2.0f / 3.0f) * 0.0788479f, sh.GetCoefficient(0, 6));
    // These basis functions contain a factor of x or y, or x^2 - y^2, so they vanish for a light
    // along z.
    for (int k : {1, 3, 4, 5, 7, 8})
        EXPECT_EQ(0.0f, std::abs(sh.GetCoefficient(0, k))) << k;
    for (int k = 0; k < 9; ++k)
    {
        EXPECT_EQ(0.0f, sh.GetCoefficient(1, k));
        // The light's blue is half its red, and the projection is linear in colour.
        EXPECT_FLOAT_EQ(sh.GetCoefficient(0, k) / 2.0f, sh.GetCoefficient(2, k));
    }

    // Along -x: coefficient 3 (-x) and 8 (x^2 - y^2) carry it.
    SphericalHarmonicsL2 x;
    x.AddDirectionalLight(Vector3f(-1, 0, 0), ColorRGBAf(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(-scale * 0.48860252f * 0.325735f, x.GetCoefficient(1, 3)); // basis +, weight -
    EXPECT_FLOAT_EQ(scale * 0.54627424f * 0.1365685f, x.GetCoefficient(1, 8));
}

TEST(SphericalHarmonicsL2, ShaderConstantsFromPropertySheet)
{
    Vector4f out[7];
    // A null sheet has to give the same result as the zero set.
    SphericalHarmonicsL2::GetShaderConstantsFromPropertySheet(nullptr, out);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Vector4f(0, 0, 0, 0), out[i]);
    EXPECT_EQ(Vector4f(0, 0, 0, 1), out[6]);

    const int32_t kBuiltin = 0x40000000;
    // Property 0 lies before the vector range; 3 has index 68 but is not built-in; 4 is the next built-in.
    const int32_t names[] = {kBuiltin | 68, kBuiltin | 70, kBuiltin | 74, 68, kBuiltin | 75};
    // The low 20 bits are a byte offset into the buffer. Property 1 has offset 16, which is float
    // 4, so its vector reads 4, 5, 6, 7.
    const uint32_t descriptions[] = {0, 0x12300000u | 16u, 32, 48, 64};
    float buffer[20];
    for (int i = 0; i < 20; ++i)
        buffer[i] = static_cast<float>(i);
    uint8_t bytes[sizeof(buffer)];
    std::memcpy(bytes, buffer, sizeof(buffer));
    // The vector range is [1, 5). A built-in index i fills out[i - 68]: 70 goes to out[2] and 74
    // to out[6], while 75 would land past the end and must be skipped.
    const ShaderPropertySheetVectors sheet = {names, descriptions, 1, 5, bytes};
    SphericalHarmonicsL2::GetShaderConstantsFromPropertySheet(&sheet, out);
    EXPECT_EQ(Vector4f(0, 0, 0, 0), out[0]);
    EXPECT_EQ(Vector4f(0, 0, 0, 0), out[1]);
    EXPECT_EQ(Vector4f(4, 5, 6, 7), out[2]) << "vuruz_SHAb from the low 20 bits of the description";
    // The sheet replaces the whole vector, including the w that defaults to 1.
    EXPECT_EQ(Vector4f(8, 9, 10, 11), out[6]);
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(Vector4f(0, 0, 0, 0), out[i]);
}
