#include "Runtime/Graphics/Image/CubemapSphericalHarmonics.h"
#include <cmath>

namespace
{
// The type's shader normalisation, applied to the projected coefficients.
const float kShaderConstants[SphericalHarmonicsL2::kCoeffCount] = {
    0.2820948f, -0.3257350f, 0.3257350f, -0.3257350f, 0.2731371f, -0.2731371f, 0.0788479f, -0.2731371f, 0.1365685f};

// The nine real basis functions of bands 0-2 in the type's order (linear terms y, z, x), with the signs of
// the type's own basis (SphericalHarmonicsL2::EvaluateBasis): the shader constants fold the same signs in
// again, so directional lights and projected faces agree on which side is lit.
void ProjectionBasis(const Vector3f& d, float out[SphericalHarmonicsL2::kCoeffCount])
{
    out[0] = 0.282095f;
    out[1] = -0.488603f * d.y;
    out[2] = 0.488603f * d.z;
    out[3] = -0.488603f * d.x;
    out[4] = 1.092548f * d.x * d.y;
    out[5] = -1.092548f * d.y * d.z;
    out[6] = 0.946175f * (d.z * d.z - 1.0f / 3.0f);
    out[7] = -1.092548f * d.x * d.z;
    out[8] = 0.546274f * (d.x * d.x - d.y * d.y);
}
} // namespace

void AddCubemapFaceToSphericalHarmonics(SphericalHarmonicsL2& accumulator, const ImageReference& image, int,
                                        const Vector3f& axisU, const Vector3f& axisV, const Vector3f& faceCentre)
{
    if (image.GetFormat() != kTexFormatARGB32 || !image.IsValid())
        return;
    const int n = image.GetWidth();
    SphericalHarmonicsL2 sum;
    float weightSum = 0.0f;
    const float kByteToFloat = 0.003921569f;
    for (int i = 0; i < n; ++i)
    {
        const float v = -1.0f + (2.0f * i + 1.0f) / n;
        const uint8_t* row = image.GetRowPtr(i);
        for (int j = 0; j < n; ++j)
        {
            const float u = -1.0f + (2.0f * j + 1.0f) / n;
            const float t = 1.0f + u * u + v * v;
            const float w = 4.0f / (std::sqrt(t) * t);
            const Vector3f d = Normalize(faceCentre + axisU * u + axisV * v);
            const uint8_t* texel = row + 4 * j;
            const float colour[3] = {texel[1] * kByteToFloat, texel[2] * kByteToFloat, texel[3] * kByteToFloat};
            float basis[SphericalHarmonicsL2::kCoeffCount];
            ProjectionBasis(d, basis);
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < SphericalHarmonicsL2::kCoeffCount; ++k)
                    sum.GetCoefficient(c, k) += colour[c] * w * basis[k];
            weightSum += w;
        }
    }
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < SphericalHarmonicsL2::kCoeffCount; ++k)
            sum.GetCoefficient(c, k) *= kShaderConstants[k];
    if (weightSum > 0.0f)
        accumulator.AddWeighted(sum, 12.566371f / weightSum / 6.0f);
}
