#pragma once
#include <cstdint>
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// What GetShaderConstantsFromPropertySheet reads of a shader property sheet: the sheet's vector
// properties [vectorsBegin, vectorsEnd) of its name and description arrays, and its value buffer.
// A name above 0x3FFFFFFF is built-in, with its built-in index in the low 30 bits; the low 20 bits
// of a description are the byte offset of the property's 16-byte value in the buffer.
struct ShaderPropertySheetVectors
{
    const int32_t* names;
    const uint32_t* descriptions;
    int vectorsBegin;
    int vectorsEnd;
    const uint8_t* valueBuffer;
};

// Third-order spherical harmonics: coefficient k of channel c (0 red, 1 green, 2 blue) at 9c + k.
class SphericalHarmonicsL2
{
public:
    static const int kCoeffCount = 9;
    static const int kFloatCount = 27;
    // Built-in vector indices of "vuruz_SHAr" .. "vuruz_SHC", in GetShaderConstants order.
    static const int kFirstBuiltinVector = 68;
    static const int kShaderConstantCount = 7;

    SphericalHarmonicsL2() { SetZero(); }

    void SetZero();
    void Add(const SphericalHarmonicsL2& other);
    void AddWeighted(const SphericalHarmonicsL2& other, float weight);
    // Unscaled, into coefficient 0 of each channel.
    void AddAmbient(const ColorRGBAf& color);
    void AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color);

    // vuruz_SHAr, SHAg, SHAb, SHBr, SHBg, SHBb, SHC.
    void GetShaderConstants(Vector4f out[kShaderConstantCount]) const;
    // Zero vectors and SHC = (0, 0, 0, 1), replaced by those of the seven the sheet (may be null) holds.
    static void GetShaderConstantsFromPropertySheet(const ShaderPropertySheetVectors* sheet,
                                                    Vector4f out[kShaderConstantCount]);

    float& GetCoefficient(int channel, int k) { return m_Coefficients[channel * kCoeffCount + k]; }
    float GetCoefficient(int channel, int k) const { return m_Coefficients[channel * kCoeffCount + k]; }
    float* GetPtr() { return m_Coefficients; }
    const float* GetPtr() const { return m_Coefficients; }

    bool operator==(const SphericalHarmonicsL2& other) const;
    bool operator!=(const SphericalHarmonicsL2& other) const { return !(*this == other); }

    // The nine basis functions at a unit direction.
    static void EvaluateBasis(const Vector3f& d, float out[kCoeffCount]);

private:
    float m_Coefficients[kFloatCount];
};
