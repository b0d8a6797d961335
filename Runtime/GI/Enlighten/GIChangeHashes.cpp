/*
 * Condenses lights, materials, the skybox and the ambient settings into 128-bit hashes, so that a
 * change relevant to GI shows as a different value. The helpers fold one value after another into
 * a running hash that seeds the next step, which makes the order of the calls part of the result.
 * Matrices and directions are first rounded to thousandths, so most tiny jitter does not count as
 * a change. Adding, removing or reordering a hashed field changes the results, and hashes kept
 * from before no longer match.
 */
#include "Runtime/GI/Enlighten/GIChangeHashes.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightColorSpace.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/GI/Enlighten/Hash128SortedSet.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/SpookyHash.h"

namespace
{
// Rounds to thousandths by adding one half before the cast cuts off the fraction: 0.1234 becomes
// 123.9 and then 123, while 0.1236 becomes 124.1 and then 124.
int32_t Quantize(float v)
{
    return static_cast<int32_t>(v * 1000.0f + 0.5f);
}

// Hashes the raw bytes, so T must be plain data without padding or pointers. Floats are compared
// by their bits: 0.0 and -0.0 hash differently.
template <class T> void HashValue(const T& value, Hash128& hash)
{
    SpookyHash128(&value, sizeof(value), hash);
}

void HashText(const char* text, Hash128& hash)
{
    SpookyHash128(text, std::strlen(text), hash);
}

// Colour channels in linear space, alpha as it is.
ColorRGBAf Linear(const ColorRGBAf& c)
{
    return ColorRGBAf(LightGammaToLinear(c.r), LightGammaToLinear(c.g), LightGammaToLinear(c.b), c.a);
}

// Without a sun or its transform the result is (0, 0, -1), the same as for an unrotated sun.
Vector3f SunDirection(const RenderSettings& settings)
{
    Light* sun = settings.GetSun();
    Transform* transform = sun != nullptr ? sun->GetTransformPtr() : nullptr;
    const Vector3f back(0.0f, 0.0f, -1.0f);
    return transform != nullptr ? transform->TransformDirection(back) : back;
}
} // namespace

Hash128 HashQuantizedMatrix(const float values[16])
{
    int32_t quantized[16];
    for (int i = 0; i < 16; ++i)
        quantized[i] = Quantize(values[i]);
    Hash128 hash;
    HashValue(quantized, hash);
    return hash;
}

Hash128 HashQuantizedVector3(const float values[3])
{
    const int32_t quantized[3] = {Quantize(values[0]), Quantize(values[1]), Quantize(values[2])};
    Hash128 hash;
    HashValue(quantized, hash);
    return hash;
}

// The order matters: swapping a and b gives another hash.
Hash128 CombineHashes(const Hash128& seed, const Hash128& a, const Hash128& b)
{
    Hash128 hash = seed;
    HashValue(a, hash);
    HashValue(b, hash);
    return hash;
}

Hash128 ComputeLightGIHash(const SharedLightState& light, bool linearIntensity, bool useColorTemperature)
{
    Hash128 hash;
    HashValue(light.m_Type, hash);
    float matrix[16];
    std::memcpy(matrix, light.m_LocalToWorld.m_Data, sizeof(matrix));
    // Elements 12 to 14 hold the translation. Clearing them lets a directional light be moved
    // without changing its hash, while rotating it still does.
    if (light.m_Type == kLightDirectional)
    {
        matrix[12] = 0.0f;
        matrix[13] = 0.0f;
        matrix[14] = 0.0f;
        matrix[15] = 1.0f;
    }
    HashValue(HashQuantizedMatrix(matrix), hash);
    // Only the range that applies to the light's type is hashed, so editing the other one has no
    // effect.
    const bool area = light.m_Type == kLightRectangle || light.m_Type == kLightDisc;
    HashValue(area ? light.m_AreaLightRange : light.m_Range, hash);
    HashValue(light.m_SpotAngle, hash);
    HashValue(light.m_FinalColor, hash);
    HashValue(light.m_BounceIntensity, hash);
    HashValue(light.m_Shadows.m_Type, hash);
    HashValue(light.m_ColorTemperature, hash);
    const uint8_t flags[2] = {uint8_t(linearIntensity ? 1 : 0), uint8_t(useColorTemperature ? 1 : 0)};
    SpookyHash128(flags, sizeof(flags), hash);
    // These zeros are part of the hash layout. Each call mixes the running hash again even for
    // zero input, so leaving them out or merging them into one call would change every light's
    // hash.
    const uint8_t zeros[16] = {};
    SpookyHash128(zeros, 4, hash);
    SpookyHash128(zeros, 4, hash);
    SpookyHash128(zeros, 8, hash);
    return hash;
}

// A null material gives the default hash, without the boost or the colour space mixed in.
Hash128 ComputeMaterialGIHash(const Material* material, float albedoBoost)
{
    if (material == nullptr)
        return Hash128();
    const VuruzPropertySheet& properties = material->GetSavedProperties();
    // Every property gets a hash of its own, led by its name, so equal values under different
    // names stay distinct.
    std::vector<Hash128> entries;
    for (const auto& entry : properties.m_TexEnvs)
    {
        Hash128 hash;
        HashText(entry.first.GetName(), hash);
        HashValue(entry.second.m_Scale, hash);
        HashValue(entry.second.m_Offset, hash);
        // The texture contributes its wrap and filter settings; a slot without a texture is hashed
        // by name, scale and offset alone.
        if (const Texture* texture = entry.second.m_Texture)
        {
            const GLTextureSettings& settings = texture->GetSettings();
            const int32_t sampling[4] = {settings.m_WrapU, settings.m_WrapV, settings.m_WrapW, settings.m_FilterMode};
            HashValue(sampling, hash);
        }
        entries.push_back(hash);
    }
    for (const auto& entry : properties.m_Floats)
    {
        Hash128 hash;
        HashText(entry.first.GetName(), hash);
        HashValue(entry.second, hash);
        entries.push_back(hash);
    }
    for (const auto& entry : properties.m_Colors)
    {
        Hash128 hash;
        HashText(entry.first.GetName(), hash);
        HashValue(entry.second, hash);
        entries.push_back(hash);
    }
    // Sorting makes the result independent of the order in which the property sheet lists its
    // entries.
    std::sort(entries.begin(), entries.end(), Hash128Less);
    Hash128 hash;
    if (!entries.empty())
        SpookyHash128(entries.data(), entries.size() * sizeof(Hash128), hash);
    HashValue(material->GetLightmapFlags(), hash);
    HashText(material->GetShaderKeywordsText().c_str(), hash);
    // The same material thus hashes differently in gamma and in linear colour space.
    HashValue(GetActiveColorSpace(), hash);
    HashValue(albedoBoost, hash);
    return hash;
}

Hash128 ComputeSkyboxHash(const Material* material, const Vector3f& sunDirection, float albedoBoost)
{
    const float direction[3] = {sunDirection.x, sunDirection.y, sunDirection.z};
    // The empty middle hash is still folded in, so it belongs to the result and cannot simply be
    // dropped.
    return CombineHashes(ComputeMaterialGIHash(material, albedoBoost), Hash128(), HashQuantizedVector3(direction));
}

Hash128 ComputeEnvironmentHash(const RenderSettings& settings, const Material* skybox, float albedoBoost)
{
    Hash128 hash;
    const int32_t mode = settings.GetAmbientMode();
    // Mode 0 without a skybox material does not stop here: it falls through to the last branch and
    // is hashed by its sky colour.
    if (mode == 0 && skybox != nullptr)
    {
        hash = ComputeSkyboxHash(skybox, SunDirection(settings), albedoBoost);
        HashValue(settings.GetAmbientIntensity(), hash);
    }
    else if (mode == 1)
    {
        HashValue(Linear(settings.GetAmbientSkyColor()), hash);
        HashValue(Linear(settings.GetAmbientEquatorColor()), hash);
        HashValue(Linear(settings.GetAmbientGroundColor()), hash);
    }
    else
    {
        const ColorRGBAf sky = settings.GetAmbientSkyColor();
        // A black sky adds nothing, whatever its alpha, and leaves just the mode and the constant
        // below.
        if (sky.r != 0.0f || sky.g != 0.0f || sky.b != 0.0f)
            HashValue(Linear(sky), hash);
    }
    // Keeps two modes apart even when their colours would hash alike.
    HashValue(mode, hash);
    const uint32_t salt = 0x0C02D526u;
    HashValue(salt, hash);
    return hash;
}
