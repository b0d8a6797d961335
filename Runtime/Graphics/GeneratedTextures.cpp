/*
 * Builds the small textures the engine generates itself and publishes them as pointers, as default
 * textures by dimension and as named slots. PrepareBuiltinTextureValues may start a job for the
 * costly specular table early; InitializeBuiltinTextures then needs the graphics capabilities,
 * waits for that job, creates the textures and binds the slots. Two-dimensional textures go
 * through CreateBuiltinTexture, which calls a fill function for each texel, while cubes, volumes
 * and arrays are written directly. The results live in file-level state, and a dirty flag tells
 * users of the slots that they were bound again.
 */
#include "Runtime/Graphics/GeneratedTextures.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/RenderTextureDesc.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/Texture2DArray.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
constexpr int32_t kBuiltin2DHideFlags = 125;
// For the cubes, volumes and arrays, and for the 2D dither mask, which swaps the other value for
// this one after creation.
constexpr int32_t kBuiltinOtherHideFlags = 61;
constexpr GraphicsFormat kR16UNorm = static_cast<GraphicsFormat>(21);
const uint8_t kDitherPattern[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};

struct BuiltinTextures
{
    // Set at the end of InitializeBuiltinTextures and tested at its start, so repeated calls do
    // nothing until CleanupBuiltinTextures resets it.
    bool created = false;
    Texture2D* normalMap = nullptr;
    Texture2D* white = nullptr;
    Texture2D* black = nullptr;
    Texture2D* randomRotation = nullptr;
    Texture2D* red = nullptr;
    Texture2D* grey = nullptr;
    Texture2D* linearGrey = nullptr;
    Texture2D* grayscaleRamp = nullptr;
    Texture2D* halo = nullptr;
    Texture2D* attenuation = nullptr;
    Cubemap* blackCube = nullptr;
    Texture2D* default2D = nullptr;
    Texture3D* default3D = nullptr;
    Texture2DArray* default2DArray = nullptr;
    CubemapArray* defaultCubeArray = nullptr;
    Cubemap* defaultCube = nullptr;
    Texture2D* ditherMask2D = nullptr;
    Texture3D* ditherMask3D = nullptr;
    Texture2D* nhxRoughness = nullptr;
    // Second references to textures held above, indexed by dimension number. An entry stays null
    // where the device lacks the kind, and entry 0 is not filled.
    Texture* byDimension[kTextureDimensionCount] = {};
};

BuiltinTextures s_Textures;
// One entry per dimension, plus a last one that copies dimension 2 with secondFlag set.
DefaultTexEnv s_DefaultTexEnvs[kTextureDimensionCount + 1];
bool s_SlotsDirty = false;
// The order is a contract with slotTextures in InitializeBuiltinTextures, which pairs textures
// with these names by index alone. Several names share one texture, such as both spellings of
// grey.
BuiltinTextureSlot s_Slots[kBuiltinTextureSlotCount] = {
    {"white", {}, 0},
    {"black", {}, 0},
    {"red", {}, 0},
    {"gray", {}, 0},
    {"grey", {}, 0},
    {"linearGray", {}, 0},
    {"linearGrey", {}, 0},
    {"grayscaleRamp", {}, 0},
    {"greyscaleRamp", {}, 0},
    {"bump", {}, 0},
    {"blackCube", {}, 0},
    {"lightmap", {}, 0},
    {"vuruz_Lightmap", {}, 0},
    {"vuruz_LightmapInd", {}, 0},
    {"vuruz_ShadowMask", {}, 0},
    {"vuruz_DynamicLightmap", {}, 0},
    {"vuruz_DynamicDirectionality", {}, 0},
    {"vuruz_DynamicNormal", {}, 0},
    {"_DitherMaskLOD", {}, 0},
    {"_DitherMaskLOD2D", {}, 0},
    {"vuruz_RandomRotation16", {}, 0},
    {"vuruz_NHxRoughness", {}, 0},
    {"vuruz_SpecCube0", {}, 0},
};

// xorshift128, seeded once per process and kept across re-creations.
uint32_t s_Random[4] = {0, 1, 0x6C078966u, 0x714ACB3Fu};

uint32_t NextRandom()
{
    // Taken before the words move down, because the next line overwrites s_Random[0].
    const uint32_t t = s_Random[0] ^ (s_Random[0] << 11);
    s_Random[0] = s_Random[1];
    s_Random[1] = s_Random[2];
    s_Random[2] = s_Random[3];
    s_Random[3] = s_Random[3] ^ (s_Random[3] >> 19) ^ t ^ (t >> 8);
    return s_Random[3];
}

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The colour sits in the template arguments so that each colour is a plain function of the
// BuiltinPixelFunction type. It writes four bytes, so it fits 4-byte formats only.
template <uint8_t R, uint8_t G, uint8_t B, uint8_t A>
void FillColor(Texture2D*, uint8_t* pixel, int32_t, int32_t, int32_t, int32_t)
{
    pixel[0] = R;
    pixel[1] = G;
    pixel[2] = B;
    pixel[3] = A;
}

// Stores a random 2D rotation as cos, -sin, sin, cos, each mapped from [-1, 1] to a byte. Angle 0
// gives 255, 128, 128, 255.
void FillRandomRotation(Texture2D*, uint8_t* pixel, int32_t, int32_t, int32_t, int32_t)
{
    // The low 23 bits divided by 2^23 lie in [0, 1) and are exact in a float, so the angle covers
    // one turn.
    const float angle = static_cast<float>(NextRandom() & 0x7FFFFF) * (1.0f / 8388608.0f) * 6.2831855f;
    const float s = std::sin(angle), c = std::cos(angle);
    pixel[0] = pixel[3] = ToByte(0.5f + 0.5f * c);
    pixel[1] = ToByte(0.5f - 0.5f * s);
    pixel[2] = ToByte(0.5f + 0.5f * s);
}

void FillRamp(Texture2D*, uint8_t* pixel, int32_t x, int32_t, int32_t, int32_t)
{
    // The value is the column itself, so the ramp needs a width of at most 256; beyond that the
    // byte would wrap to 0.
    pixel[0] = pixel[1] = pixel[2] = pixel[3] = static_cast<uint8_t>(x);
}

void FillHalo(Texture2D*, uint8_t* pixel, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Measured from texel centres, so the halo is symmetric: at width 64, columns 31 and 32 give
    // -1/64 and 1/64. The halving needs a width and height of at least 2.
    const float u = (static_cast<float>(x - width / 2) + 0.5f) / static_cast<float>(width / 2);
    const float v = (static_cast<float>(y - height / 2) + 0.5f) / static_cast<float>(height / 2);
    // Truncated: the centre texels stay just below full alpha (254), which halo shaders rely on.
    pixel[0] = static_cast<uint8_t>((1.0f - std::min(u * u + v * v, 1.0f)) * 255.0f);
}

// Falls off as 1 / (1 + 25t), and from t = 0.64 on is also multiplied by a line that drops from 1
// to 0 at t = 1. For x = 768, t is 0.75, the base 0.0506 and the factor 0.694, giving about 0.035.
float Attenuation(int32_t x)
{
    const float t = static_cast<float>(x) / 1024.0f;
    // The last texel is forced to 0, so that clamped lookups past the end get no light at all.
    if (x >= 1023 || t > 1.0f)
        return 0.0f;
    const float base = 1.0f / (1.0f + 25.0f * t);
    if (t < 0.64000005f)
        return base;
    return base * ((t - 0.64000005f) / -0.35999995f + 1.0f);
}

uint16_t ToHalf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const int32_t exponent = static_cast<int32_t>((bits >> 23) & 0xFF) - 127 + 15;
    const uint32_t mantissa = bits & 0x7FFFFFu;
    if (exponent <= 0)
        return static_cast<uint16_t>(sign);
    if (exponent >= 31)
        return static_cast<uint16_t>(sign | 0x7C00u);
    return static_cast<uint16_t>(sign | (static_cast<uint32_t>(exponent) << 10) | (mantissa >> 13));
}

void FillAttenuation16(Texture2D*, uint8_t* pixel, int32_t x, int32_t, int32_t, int32_t)
{
    const uint16_t value = static_cast<uint16_t>(Attenuation(x) * 65535.0f + 0.5f);
    std::memcpy(pixel, &value, sizeof(value));
}

void FillAttenuationHalf(Texture2D*, uint8_t* pixel, int32_t x, int32_t, int32_t, int32_t)
{
    const uint16_t value = ToHalf(Attenuation(x));
    std::memcpy(pixel, &value, sizeof(value));
}

void FillAttenuationHalf4(Texture2D*, uint8_t* pixel, int32_t x, int32_t, int32_t, int32_t)
{
    const uint16_t value = ToHalf(Attenuation(x));
    for (int32_t i = 0; i < 4; ++i)
        std::memcpy(pixel + 2 * i, &value, sizeof(value));
}

// Serves every attenuation format without a case in AttenuationFill, so those must take one byte
// per texel.
void FillAttenuation8(Texture2D*, uint8_t* pixel, int32_t x, int32_t, int32_t, int32_t)
{
    pixel[0] = static_cast<uint8_t>(Attenuation(x) * 255.0f + 0.5f);
}

// The lookup's column term and row terms are shared by whole columns and rows: worked out once per
// texture rather than per texel, they take two of its four powers and logarithms out of the loop.
struct SpecularTerms
{
    // The size the two vectors were built for; 0 until the first call of GetSpecularTerms.
    int32_t width = 0;
    int32_t height = 0;
    std::vector<float> columns; // n
    std::vector<float> rows;    // r, p and (p + 2) / 2pi, by row
};

// Keeps the terms of one size and rebuilds them in place when another is asked for, which changes
// what an earlier reference shows. Calls that may rebuild must therefore not overlap between
// threads. The width must be at least 2, since width - 1 is a divisor.
const SpecularTerms& GetSpecularTerms(int32_t width, int32_t height)
{
    static SpecularTerms s_Terms;
    if (s_Terms.width == width && s_Terms.height == height)
        return s_Terms;
    s_Terms.width = width;
    s_Terms.height = height;
    s_Terms.columns.resize(static_cast<size_t>(width));
    // The fourth root spends most columns near 1, where the highlight is sharp: at width 256,
    // column 128 already holds about 0.84.
    for (int32_t x = 0; x < width; ++x)
        s_Terms.columns[static_cast<size_t>(x)] =
            std::pow(static_cast<float>(x) / static_cast<float>(width - 1), 0.25f);
    s_Terms.rows.resize(static_cast<size_t>(height) * 3);
    for (int32_t y = 0; y < height; ++y)
    {
        // The half keeps r below 1, and m stays between 0.03 and 0.998, so its logarithm is
        // neither 0 nor infinite. With 64 rows the power p runs from about 3 million in row 0 to
        // about 1.1 in row 63.
        const float r = static_cast<float>(y) / (static_cast<float>(height) - 0.5f);
        const float m = (1.0f - r) * 0.968f + 0.03f;
        const float q = 10.0f / std::log2(m);
        const float p = q * q * 0.25f;
        float* row = &s_Terms.rows[static_cast<size_t>(y) * 3];
        row[0] = r;
        row[1] = p;
        row[2] = (p + 2.0f) / 6.2831855f;
    }
    return s_Terms;
}

// Raises the column term to the row's power, scales it by the row's factor and a fixed divisor,
// clamps to [0, 1] and applies the sRGB encoding curve. A value of 1 skips the curve, which maps 1
// to itself.
float SpecularLookup(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const SpecularTerms& terms = GetSpecularTerms(width, height);
    const float n = terms.columns[static_cast<size_t>(x)];
    const float* row = &terms.rows[static_cast<size_t>(y) * 3];
    const float r = row[0];
    float v = std::pow(n, row[1]) * row[2] / 445.72195f;
    v = std::clamp(v, 0.0f, 1.0f);
    if (v <= 0.0031308f)
        v *= 12.92f;
    else if (v < 1.0f)
        v = 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
    // In the last column n is 1, so the power cannot darken it however large p is. This fades the
    // first rows instead: with 64 rows, row 0 becomes 0, row 3 is scaled by about 0.94 and row 4
    // is left alone.
    if (x == width - 1 && r <= 0.05f)
        v = v * r / 0.05f;
    return v;
}

constexpr int32_t kSpecularWidth = 256;
constexpr int32_t kSpecularHeight = 64;

// The specular texture's values, worked out on a job while the engine starts: the texture itself is
// made once the graphics device is up, on the way to the first frame.
struct SpecularValues
{
    // Stored row by row: texel (x, y) is at y * kSpecularWidth + x.
    float values[kSpecularWidth * kSpecularHeight];
    JobFence fence;
    // True from scheduling until InitializeBuiltinTextures has waited on the fence.
    bool scheduled = false;
    // Set only after that wait, so nobody reads values while the job writes them. It stays true
    // through a cleanup, and a later creation reuses the table.
    bool ready = false;
};
SpecularValues s_SpecularValues;

// Calls SpecularLookup rather than SpecularValue, as it fills the table the latter reads. While it
// runs it also uses the cache in GetSpecularTerms, which the creating thread reaches only after
// the fence.
void ComputeSpecularValues(void*)
{
    for (int32_t y = 0; y < kSpecularHeight; ++y)
        for (int32_t x = 0; x < kSpecularWidth; ++x)
            s_SpecularValues.values[y * kSpecularWidth + x] = SpecularLookup(x, y, kSpecularWidth, kSpecularHeight);
}

// Falls back to computing the texel when no job was scheduled or the size differs; the formula is
// the same, so only the cost changes.
float SpecularValue(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (s_SpecularValues.ready && width == kSpecularWidth && height == kSpecularHeight)
        return s_SpecularValues.values[y * kSpecularWidth + x];
    return SpecularLookup(x, y, width, height);
}

void FillSpecular16(Texture2D*, uint8_t* pixel, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const uint16_t value = static_cast<uint16_t>(SpecularValue(x, y, width, height) * 65535.0f + 0.5f);
    std::memcpy(pixel, &value, sizeof(value));
}

void FillSpecular8(Texture2D*, uint8_t* pixel, int32_t x, int32_t y, int32_t width, int32_t height)
{
    pixel[0] = static_cast<uint8_t>(SpecularValue(x, y, width, height) * 255.0f + 0.5f);
}

// Level n below 8 lights the entries under n, and level 15 - n lights exactly the others. Level 3
// lights entries below 3, level 12 those of 3 and more; level 0 is empty and level 15 full.
uint8_t DitherValue(int32_t level, int32_t index)
{
    const int32_t p = kDitherPattern[index];
    if (level < 8)
        return p < level ? 255 : 0;
    return p >= 15 - level ? 255 : 0;
}

// The 16 levels are stacked as 4x4 tiles down a 4x64 texture: x = 2, y = 13 is level 3, index 1 *
// 4 + 2 = 6.
void FillDither2D(Texture2D*, uint8_t* pixel, int32_t x, int32_t y, int32_t, int32_t)
{
    pixel[0] = DitherValue(y / 4, (y % 4) * 4 + x);
}

// Returns a named object without pixel storage; the caller has to call InitTexture before it
// touches the data. The cast relies on Produce being given T's own type.
template <class T> T* NewBuiltinObject(const char* name)
{
    Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemTexture, kCreateObjectDefault);
    object->ResetFields();
    object->SetName(name);
    return static_cast<T*>(object);
}

void ClampWrap(Texture* texture)
{
    GLTextureSettings& settings = texture->GetSettingsForUpdate();
    settings.m_WrapU = settings.m_WrapV = settings.m_WrapW = 1;
}

Cubemap* CreateCube(const char* name, uint8_t value, bool clamp)
{
    Cubemap* cube = NewBuiltinObject<Cubemap>(name);
    cube->InitTexture(1, 1, kTexFormatRGBA32, 0, 6);
    // A face without writable data is skipped. Otherwise the 4 bytes are its single RGBA32 texel.
    for (int32_t face = 0; face < 6; ++face)
        if (uint8_t* data = cube->GetWritableImageData(face))
            std::memset(data, value, 4);
    cube->SetStoredColorSpace(1);
    if (clamp)
        ClampWrap(cube);
    cube->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    cube->SetHideFlags(kBuiltinOtherHideFlags);
    cube->UploadTexture();
    return cube;
}

// Leaves the texels unwritten: the caller fills GetData and then calls UploadTexture.
Texture3D* Create3D(const char* name, int32_t width, int32_t height, int32_t depth, TextureFormat format,
                    int32_t colorSpace)
{
    Texture3D* texture = NewBuiltinObject<Texture3D>(name);
    texture->InitTexture(width, height, depth, format, false);
    texture->SetStoredColorSpace(colorSpace);
    texture->SetHideFlags(kBuiltinOtherHideFlags);
    return texture;
}

// One element (a slice, or a cube's six faces) of 128s; null, with the texture's refusal logged,
// when the device's limits do not take even that.
template <class T> T* CreateDefaultArray(const char* name)
{
    T* texture = NewBuiltinObject<T>(name);
    if (!texture->InitTexture(1, 1, 1, kTexFormatRGBA32, false))
    {
        // The object exists before the limits are checked, so a refused one must be deleted here
        // or it would stay behind without an owner.
        DeleteObject(texture);
        return nullptr;
    }
    // Filling by GetDataSize lets the same code cover one slice or six faces.
    std::memset(texture->GetData(), 128, texture->GetDataSize());
    texture->SetStoredColorSpace(1);
    texture->SetHideFlags(kBuiltinOtherHideFlags);
    texture->UploadTexture();
    return texture;
}

// A null texture, such as the 3D dither mask on a device without 3D textures, leaves an empty id
// with dimension 0. The dirty flag is raised even if the binding did not change.
void BindSlot(int32_t slot, const Texture* texture)
{
    s_Slots[slot].texture = texture != nullptr ? TextureID(texture->GetTextureID()) : TextureID();
    s_Slots[slot].dimension = texture != nullptr ? texture->GetDimension() : 0;
    s_SlotsDirty = true;
}

TextureFormat AttenuationFormat()
{
    // -1 leaves the choice to the device: 16 bits where that format can be sampled, else 8. Other
    // requests pass only if listed below.
    const int32_t requested = GetRenderTargetCaps().attenuationFormat;
    if (requested == -1)
        return GetGraphicsCaps().IsFormatSupported(kR16UNorm, GraphicsCaps::kFormatUsageSample, 0) ? kTexFormatR16
                                                                                                    : kTexFormatR8;
    switch (requested)
    {
    case 1:
    case 9:
    case 15:
    case 17:
    case 63:
        return static_cast<TextureFormat>(requested);
    default:
        WarningString(
            Format("TextureFormat %d is not supported as attenuation texture, falling back to Alpha8", requested)
                .c_str());
        return kTexFormatAlpha8;
    }
}

// Must stay in step with AttenuationFormat: a wider format accepted there without a case here
// would get only one byte written per texel.
BuiltinPixelFunction AttenuationFill(TextureFormat format)
{
    switch (format)
    {
    case 9:
        return &FillAttenuation16;
    case 15:
        return &FillAttenuationHalf;
    case 17:
        return &FillAttenuationHalf4;
    default:
        return &FillAttenuation8;
    }
}
} // namespace

// Creates the object, runs fill once per texel of mip 0, row by row from the top index 0, and
// uploads. The fill function must write exactly the bytes per pixel of the format, since nothing
// here checks it.
Texture2D* CreateBuiltinTexture(const char* name, int32_t width, int32_t height, TextureFormat format,
                                BuiltinPixelFunction fill, int32_t colorSpace, bool withMips)
{
    Texture2D* texture = NewBuiltinObject<Texture2D>(name);
    texture->SetHideFlags(kBuiltin2DHideFlags);
    texture->InitTexture(width, height, format, withMips ? kTextureCreateMipChain : 0u);
    texture->SetStoredColorSpace(colorSpace);
    texture->GetSettingsForUpdate().m_Aniso = 0;
    ImageReference image;
    if (texture->GetWritableImageReference(image, 0, 0))
    {
        const int32_t bytesPerPixel = GetBytesPerPixel(format);
        for (int32_t y = 0; y < height; ++y)
        {
            // Each row's address comes from the image, so the loop does not assume that rows are
            // packed without gaps.
            uint8_t* row = image.GetRowPtr(y);
            for (int32_t x = 0; x < width; ++x)
                fill(texture, row + static_cast<intptr_t>(x) * bytesPerPixel, x, y, width, height);
        }
    }
    if (withMips)
        texture->UpdateMipmapsAndUpload();
    else
        texture->UploadImageData();
    return texture;
}

// Optional, and useful only before InitializeBuiltinTextures. Repeated calls do nothing, so the
// job is scheduled once.
void PrepareBuiltinTextureValues()
{
    if (s_SpecularValues.scheduled || s_SpecularValues.ready)
        return;
    s_SpecularValues.scheduled = true;
    ScheduleJob(s_SpecularValues.fence, &ComputeSpecularValues, nullptr);
}

// The order matters: the default textures come first, then the table by dimension, the
// environments read from it, and last the slots, which need all textures. After a cleanup it
// builds everything again.
void InitializeBuiltinTextures()
{
    if (s_Textures.created)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    BuiltinTextures& t = s_Textures;
    t.normalMap = CreateBuiltinTexture("VuruzNormalMap", 4, 4, kTexFormatRGBA32, &FillColor<127, 127, 255, 255>, 0,
                                       false);
    t.white = CreateBuiltinTexture("VuruzWhite", 4, 4, kTexFormatRGBA32, &FillColor<255, 255, 255, 255>, 1, false);
    t.black = CreateBuiltinTexture("VuruzBlack", 4, 4, kTexFormatRGBA32, &FillColor<0, 0, 0, 0>, 1, false);
    t.randomRotation =
        CreateBuiltinTexture("VuruzRandomRotation", 16, 16, kTexFormatRGBA32, &FillRandomRotation, 0, false);
    t.red = CreateBuiltinTexture("VuruzRed", 4, 4, kTexFormatRGBA32, &FillColor<255, 0, 0, 0>, 1, true);
    t.grey = CreateBuiltinTexture("VuruzGrey", 4, 4, kTexFormatRGBA32, &FillColor<127, 127, 127, 127>, 1, false);
    // Same bytes as grey, but stored with colour space 0 instead of 1.
    t.linearGrey =
        CreateBuiltinTexture("VuruzLinearGrey", 4, 4, kTexFormatRGBA32, &FillColor<127, 127, 127, 127>, 0, false);
    t.grayscaleRamp = CreateBuiltinTexture("VuruzGrayscaleRamp", 256, 2, kTexFormatRGBA32, &FillRamp, 0, false);
    ClampWrap(t.grayscaleRamp);
    t.halo = CreateBuiltinTexture("VuruzHalo", 64, 64, kTexFormatAlpha8, &FillHalo, 0, false);
    ClampWrap(t.halo);
    // Chosen once and passed on to both the texture and the fill selection, so the two agree.
    const TextureFormat attenuationFormat = AttenuationFormat();
    t.attenuation = CreateBuiltinTexture("VuruzAttenuation", 1024, 1, attenuationFormat,
                                         AttenuationFill(attenuationFormat), 0, false);
    ClampWrap(t.attenuation);
    t.blackCube = CreateCube("VuruzBlackCube", 0, true);
    t.default2D =
        CreateBuiltinTexture("VuruzDefault2D", 16, 16, kTexFormatRGBA32, &FillColor<128, 128, 128, 128>, 1, false);
    if (caps.has3DTextures)
    {
        t.default3D = Create3D("VuruzDefault3D", 1, 1, 1, kTexFormatRGBA32, 1);
        std::memset(t.default3D->GetData(), 128, 4);
        t.default3D->UploadTexture();
    }
    if (Texture2DArray::IsSupported())
        t.default2DArray = CreateDefaultArray<Texture2DArray>("VuruzDefault2DArray");
    if (CubemapArray::IsSupported())
        t.defaultCubeArray = CreateDefaultArray<CubemapArray>("VuruzDefaultCubeArray");
    t.defaultCube = CreateCube("VuruzDefaultCube", 128, true);
    // Filled before the loop below, because GetDefaultTextureIDForDimension reads these entries.
    t.byDimension[2] = t.default2D;
    t.byDimension[3] = t.default3D;
    t.byDimension[4] = t.defaultCube;
    t.byDimension[5] = t.default2DArray;
    t.byDimension[6] = t.defaultCubeArray;
    for (int32_t dimension = 0; dimension < kTextureDimensionCount; ++dimension)
    {
        s_DefaultTexEnvs[dimension].texture = GetDefaultTextureIDForDimension(dimension);
        s_DefaultTexEnvs[dimension].dimension = dimension;
    }
    // Copied after the loop so that it carries the finished texture and dimension of entry 2.
    s_DefaultTexEnvs[kTextureDimensionCount] = s_DefaultTexEnvs[2];
    s_DefaultTexEnvs[kTextureDimensionCount].secondFlag = true;

    t.ditherMask2D = CreateBuiltinTexture("VuruzDitherMask2D", 4, 64, kTexFormatAlpha8, &FillDither2D, 0, false);
    // Filtering between texels would blend on and off into greys and mix neighbouring levels.
    t.ditherMask2D->GetSettingsForUpdate().m_FilterMode = kTexFilterNearest;
    t.ditherMask2D->SetHideFlags(kBuiltinOtherHideFlags);
    if (caps.has3DTextures)
    {
        t.ditherMask3D = Create3D("VuruzDitherMask3D", 4, 4, 16, kTexFormatAlpha8, 0);
        uint8_t* data = t.ditherMask3D->GetData();
        // One 16-byte slice per level, holding the same values that FillDither2D stacks
        // vertically.
        for (int32_t level = 0; level < 16; ++level)
            for (int32_t index = 0; index < 16; ++index)
                data[level * 16 + index] = DitherValue(level, index);
        t.ditherMask3D->GetSettingsForUpdate().m_FilterMode = kTexFilterNearest;
        t.ditherMask3D->UploadTexture();
    }
    const bool sixteenBit = caps.IsFormatSupported(kR16UNorm, GraphicsCaps::kFormatUsageSample, 0);
    // The wait has to come before the specular texture is filled, since ready sends SpecularValue
    // to the table the job writes.
    if (s_SpecularValues.scheduled)
    {
        SyncFence(s_SpecularValues.fence);
        s_SpecularValues.scheduled = false;
        s_SpecularValues.ready = true;
    }
    t.nhxRoughness = CreateBuiltinTexture("VuruzNHxRoughness", kSpecularWidth, kSpecularHeight,
                                          sixteenBit ? kTexFormatR16 : kTexFormatR8,
                                          sixteenBit ? &FillSpecular16 : &FillSpecular8, 0, false);
    ClampWrap(t.nhxRoughness);
    // Set after the loop that filled the environments, so entry 1 is read again on the next line.
    t.byDimension[1] = t.default2D;
    s_DefaultTexEnvs[1].texture = GetDefaultTextureIDForDimension(1);

    // Index for index the textures of s_Slots; adding, removing or moving a slot means changing
    // both lists.
    const Texture* slotTextures[kBuiltinTextureSlotCount] = {
        t.white,         t.black, t.red,   t.grey,  t.grey,  t.linearGrey, t.linearGrey,   t.grayscaleRamp,
        t.grayscaleRamp, t.normalMap, t.blackCube, t.black, t.black,  t.black,      t.white,        t.black,
        t.black,         t.black, t.ditherMask3D, t.ditherMask2D, t.randomRotation, t.nhxRoughness, t.blackCube};
    for (int32_t slot = 0; slot < kBuiltinTextureSlotCount; ++slot)
        BindSlot(slot, slotTextures[slot]);
    t.created = true;
}

// Forgets the pointers without destroying the textures, and clears created so that the next
// initialization runs. The environments lose their ids but keep dimension and secondFlag.
void CleanupBuiltinTextures()
{
    s_Textures = BuiltinTextures();
    for (DefaultTexEnv& env : s_DefaultTexEnvs)
        env.texture = TextureID();
}

// Stays true from the first binding until the user of the slots calls
// ClearBuiltinTextureStateDirty.
bool IsBuiltinTextureStateDirty()
{
    return s_SlotsDirty;
}

void ClearBuiltinTextureStateDirty()
{
    s_SlotsDirty = false;
}

// An index out of range is clamped, so -1 returns the first slot rather than failing.
const BuiltinTextureSlot& GetBuiltinTextureSlot(int32_t slot)
{
    return s_Slots[std::clamp(slot, 0, kBuiltinTextureSlotCount - 1)];
}

// Null before InitializeBuiltinTextures and after CleanupBuiltinTextures, like the other pointer
// getters below.
Texture2D* GetWhiteTexture()
{
    return s_Textures.white;
}

Texture2D* GetBlackTexture()
{
    return s_Textures.black;
}

Texture2D* GetAttenuationTexture()
{
    return s_Textures.attenuation;
}

Texture2D* GetHaloTexture()
{
    return s_Textures.halo;
}

Cubemap* GetBlackCubeTexture()
{
    return s_Textures.blackCube;
}

TextureID GetBlackTextureID()
{
    return s_Textures.black != nullptr ? TextureID(s_Textures.black->GetTextureID()) : TextureID();
}

TextureID GetBlackCubeTextureID()
{
    return s_Textures.blackCube != nullptr ? TextureID(s_Textures.blackCube->GetTextureID()) : TextureID();
}

// Gives an empty id for a dimension out of range and for one without a texture, so callers need no
// support check first.
TextureID GetDefaultTextureIDForDimension(int32_t dimension)
{
    if (dimension < 0 || dimension >= kTextureDimensionCount || s_Textures.byDimension[dimension] == nullptr)
        return TextureID();
    return TextureID(s_Textures.byDimension[dimension]->GetTextureID());
}

// With extraFlag the dimension is ignored and the extra 2D entry is returned; otherwise the
// dimension is clamped into range.
const DefaultTexEnv& GetDefaultTexEnv(int32_t dimension, bool extraFlag)
{
    if (extraFlag)
        return s_DefaultTexEnvs[kTextureDimensionCount];
    return s_DefaultTexEnvs[std::clamp(dimension, 0, kTextureDimensionCount - 1)];
}
