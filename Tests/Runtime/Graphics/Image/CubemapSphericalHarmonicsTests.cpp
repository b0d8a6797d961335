/*
 * Projects small cube faces of known colour into spherical harmonics and checks the coefficients,
 * addressed by channel and then term. Each face is passed with the axes that place it on the cube.
 * Calls add to the same object, so a full sky takes six of them.
 */
#include <cmath>
#include "Runtime/Graphics/Image/CubemapSphericalHarmonics.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Tests/Runtime/Graphics/Image/ImageTestSupport.h"

namespace
{
struct Face
{
    Vector3f u, v, centre;
};

// The faces run +x, -x, +y, -y, +z, -z. In each, the cross product of u and v points opposite to
// centre; an entry that breaks this is mirrored.
const Face kFaces[6] = {
    {Vector3f(0, 0, -1), Vector3f(0, -1, 0), Vector3f(1, 0, 0)},  {Vector3f(0, 0, 1), Vector3f(0, -1, 0), Vector3f(-1, 0, 0)},
    {Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0)},    {Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, -1, 0)},
    {Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1)},   {Vector3f(-1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, -1)},
};

TEST(CubemapSphericalHarmonicsTest, SixWhiteFacesGiveTheConstantTerm)
{
    ImageBuffer face(2, 2, kTexFormatARGB32);
    std::memset(face.GetImageData(), 255, 16);
    SphericalHarmonicsL2 sh;
    for (int i = 0; i < 6; ++i)
        AddCubemapFaceToSphericalHarmonics(sh, face, i, kFaces[i].u, kFaces[i].v, kFaces[i].centre);
    // 4 pi is the area of the unit sphere, and 0.2821 is the constant basis function, 1 / (2
    // sqrt(pi)). The product is about 1.
    const float expected = 4.0f * 3.14159265f * 0.282095f * 0.2820948f;
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(sh.GetCoefficient(c, 0), expected, 1e-5f) << c;
        // A uniform sphere has no directional terms.
        for (int k = 1; k < 9; ++k)
            EXPECT_NEAR(sh.GetCoefficient(c, k), 0.0f, 1e-5f) << c << " " << k;
    }
}

TEST(CubemapSphericalHarmonicsTest, OneFaceLightsItsDirection)
{
    ImageBuffer face(4, 4, kTexFormatARGB32);
    std::memset(face.GetImageData(), 0, 64);
    for (int i = 0; i < 16; ++i)
        face.GetImageData()[4 * i + 2] = 255; // green only
    SphericalHarmonicsL2 sh;
    // The direction comes from the axes and not from the index: index 0 with the +z axes lights
    // +z.
    AddCubemapFaceToSphericalHarmonics(sh, face, 0, kFaces[4].u, kFaces[4].v, kFaces[4].centre); // +z
    EXPECT_GT(sh.GetCoefficient(1, 0), 0.0f);
    EXPECT_EQ(sh.GetCoefficient(0, 0), 0.0f);
    // The z term (index 2) has the positive shader constant: light from +z adds to it.
    EXPECT_GT(sh.GetCoefficient(1, 2), 0.0f);
    // Texels on opposite sides of +z cancel in this term.
    EXPECT_NEAR(sh.GetCoefficient(1, 1), 0.0f, 1e-6f);
}

TEST(CubemapSphericalHarmonicsTest, OtherFormatsAreIgnored)
{
    // Bytes of 255 look the same in RGBA32 and ARGB32, so only the format can keep the result at
    // zero.
    ImageBuffer face(2, 2, kTexFormatRGBA32);
    std::memset(face.GetImageData(), 255, 16);
    SphericalHarmonicsL2 sh;
    AddCubemapFaceToSphericalHarmonics(sh, face, 0, kFaces[0].u, kFaces[0].v, kFaces[0].centre);
    EXPECT_EQ(sh, SphericalHarmonicsL2());
}
} // namespace
