#pragma once
#include <cstdint>
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/ColorRGBAf.h"

struct PreparedGradient;

enum GradientMode : int32_t
{
    kGradientModeBlend = 0,
    kGradientModeFixed = 1,
};

// The key records of the scripting API.
struct GradientColorKey
{
    ColorRGBAf color;
    float time;
};
struct GradientAlphaKey
{
    float alpha;
    float time;
};

// Up to eight colour keys and eight alpha keys over 0..1. Colour key i and alpha key i share the
// record m_Keys[i] (r, g, b and a) but have their own times and counts. Times are 0..65535.
class Gradient
{
public:
    static constexpr int kMaxKeys = 8;

    Gradient();

    // Keys beyond eight are dropped, times clamped to [0, 1]; fewer than two keys become two equal ones.
    void SetColorKeys(const GradientColorKey* keys, int count);
    void SetAlphaKeys(const GradientAlphaKey* keys, int count);
    void EnsureTwoColorKeys();
    void EnsureTwoAlphaKeys();

    // Mode, counts and used times; rgb of the used colour keys and a of the used alpha keys.
    bool Equals(const Gradient& other) const;

    // Four times in 0..1 to packed colours, as the particle kernels compute them.
    void Evaluate4(const float times[4], ColorRGBA32 out[4]) const;
    // Four times by the blend or by the fixed-key kernel, whatever the gradient's mode.
    void Evaluate4Blend(const float times[4], ColorRGBAf out[4]) const;
    void Evaluate4Fixed(const float times[4], ColorRGBAf out[4]) const;
    // Four times by the kernel of the gradient's own mode, unpacked.
    void Evaluate4Float(const float times[4], ColorRGBAf out[4]) const;
    ColorRGBAf Evaluate(float time) const;
    void Prepare(PreparedGradient& table) const;

    ColorRGBAf& GetKey(int i) { return m_Keys[i]; }
    const ColorRGBAf& GetKey(int i) const { return m_Keys[i]; }
    uint16_t GetColorTime(int i) const { return m_ColorTimes[i]; }
    uint16_t GetAlphaTime(int i) const { return m_AlphaTimes[i]; }
    void SetColorTime(int i, uint16_t time) { m_ColorTimes[i] = time; }
    void SetAlphaTime(int i, uint16_t time) { m_AlphaTimes[i] = time; }
    int GetNumColorKeys() const { return m_NumColorKeys; }
    int GetNumAlphaKeys() const { return m_NumAlphaKeys; }
    // Raw counts; the setters, EnsureTwo* and the reads keep them in 2..8.
    void SetNumColorKeys(int count) { m_NumColorKeys = static_cast<uint8_t>(count); }
    void SetNumAlphaKeys(int count) { m_NumAlphaKeys = static_cast<uint8_t>(count); }
    GradientMode GetMode() const { return static_cast<GradientMode>(m_Mode); }
    void SetMode(GradientMode mode) { m_Mode = mode; }

    // Defined in GradientTransfer.h. Reads end with both counts in 2..8.
    static const char* GetTypeString() { return "Gradient"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    ColorRGBAf EvaluateKeys(float time, bool blend) const;

    ColorRGBAf m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
    int32_t m_Mode;
};
