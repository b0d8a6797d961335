#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/Graphics/Format/FloatPixelEncodings.h"
#include "Runtime/Math/HalfConversion.h"

// Per-format readers and writers of the converters and kernels: integer formats as four 8-bit channels
// (narrower fields widened by bit replication, channels the format lacks at 255), floating-point formats
// as four floats (lacking components at 1.0).
namespace ImagePixelCodecs
{
struct Rgba8
{
    uint8_t r, g, b, a;
};

struct Rgbaf
{
    float r, g, b, a;
};

// 1/255 rounded to single precision (0x3B808081).
constexpr float kByteToFloat = 0.003921569f;

// The luminance tables: red[i] = i * 0.299, green[i] = i * 0.587, blue[i] = i * 0.114, truncated.
extern uint8_t g_LuminanceRed[256];
extern uint8_t g_LuminanceGreen[256];
extern uint8_t g_LuminanceBlue[256];
void InitLuminanceTables();

inline uint16_t Load16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void Store16(uint8_t* p, uint32_t v)
{
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
}
inline uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store32(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}
inline float LoadFloat(const uint8_t* p, int i)
{
    float v;
    std::memcpy(&v, p + 4 * i, 4);
    return v;
}
inline void StoreFloat(uint8_t* p, int i, float v)
{
    std::memcpy(p + 4 * i, &v, 4);
}
inline float LoadHalf(const uint8_t* p, int i)
{
    return HalfToFloat(Load16(p + 2 * i));
}
inline void StoreHalf(uint8_t* p, int i, float v)
{
    Store16(p + 2 * i, FloatToHalf(v));
}

inline uint8_t Widen1(uint32_t v)
{
    return static_cast<uint8_t>(v * 255);
}
inline uint8_t Widen4(uint32_t v)
{
    return static_cast<uint8_t>(v * 17);
}
inline uint8_t Widen5(uint32_t v)
{
    return static_cast<uint8_t>((v << 3) | (v >> 2));
}
inline uint8_t Widen6(uint32_t v)
{
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// Below 0 or NaN gives 0, above 1 counts as 1, then x * 255 + 0.5 truncated.
inline uint8_t FloatToByte(float x)
{
    if (!(x >= 0.0f))
        return 0;
    if (x > 1.0f)
        x = 1.0f;
    return static_cast<uint8_t>(x * 255.0f + 0.5f);
}

template <int Format>
struct PixelCodec;

// The slots whole-channel formats keep their channels in: bytes, where a lacking channel reads as 255,
// and 32-bit or 16-bit floats, where it reads as 1.0.
struct ByteSlot
{
    using Pixel = Rgba8;
    static constexpr bool kFloat = false;
    static constexpr int kBytes = 1;
    static constexpr uint8_t kLacking = 255;
    static uint8_t Load(const uint8_t* p, int i) { return p[i]; }
    static void Store(uint8_t* p, int i, uint8_t v) { p[i] = v; }
};

struct FloatValueSlot
{
    using Pixel = Rgbaf;
    static constexpr bool kFloat = true;
    static constexpr float kLacking = 1.0f;
};

struct FloatSlot : FloatValueSlot
{
    static constexpr int kBytes = 4;
    static float Load(const uint8_t* p, int i) { return LoadFloat(p, i); }
    static void Store(uint8_t* p, int i, float v) { StoreFloat(p, i, v); }
};

struct HalfSlot : FloatValueSlot
{
    static constexpr int kBytes = 2;
    static float Load(const uint8_t* p, int i) { return LoadHalf(p, i); }
    static void Store(uint8_t* p, int i, float v) { StoreHalf(p, i, v); }
};

// A format of whole channels in one kind of slot: R, G, B and A give each channel's slot, -1 where the
// format lacks it (read as the slot's lacking value, dropped on write).
template <typename Slot, int R, int G, int B, int A> struct ChannelCodec
{
    using Pixel = typename Slot::Pixel;
    using Value = decltype(Pixel::r);
    static constexpr bool kFloat = Slot::kFloat;
    static constexpr int kComponents = (R >= 0) + (G >= 0) + (B >= 0) + (A >= 0);
    static constexpr int kBytes = kComponents * Slot::kBytes;
    static Value Get(const uint8_t* p, int i) { return i < 0 ? Slot::kLacking : Slot::Load(p, i); }
    static void Put(uint8_t* p, int i, Value v)
    {
        if (i >= 0)
            Slot::Store(p, i, v);
    }
    static Pixel Read(const uint8_t* p) { return {Get(p, R), Get(p, G), Get(p, B), Get(p, A)}; }
    static void Write(uint8_t* p, Pixel c)
    {
        Put(p, R, c.r);
        Put(p, G, c.g);
        Put(p, B, c.b);
        Put(p, A, c.a);
    }
};

// A channel stored in bits [Shift, Shift + Bits) of a 16-bit pixel.
template <int Shift, int Bits> struct PackedField
{
    static uint8_t Read(uint32_t v)
    {
        const uint32_t field = (v >> Shift) & ((1u << Bits) - 1);
        if constexpr (Bits == 1)
            return Widen1(field);
        else if constexpr (Bits == 4)
            return Widen4(field);
        else if constexpr (Bits == 5)
            return Widen5(field);
        else
            return Widen6(field);
    }
    static uint32_t Write(uint8_t c) { return static_cast<uint32_t>(c >> (8 - Bits)) << Shift; }
};

// A channel the format lacks: read as 255, dropped on write.
struct LackingField
{
    static uint8_t Read(uint32_t) { return 255; }
    static uint32_t Write(uint8_t) { return 0; }
};

// A 16-bit format of packed channel fields, narrow fields widened by bit replication.
template <class R, class G, class B, class A> struct PackedCodec16
{
    static constexpr bool kFloat = false;
    static constexpr int kBytes = 2;
    static Rgba8 Read(const uint8_t* p)
    {
        const uint32_t v = Load16(p);
        return {R::Read(v), G::Read(v), B::Read(v), A::Read(v)};
    }
    static void Write(uint8_t* p, Rgba8 c)
    {
        Store16(p, A::Write(c.a) | R::Write(c.r) | G::Write(c.g) | B::Write(c.b));
    }
};

// Integer formats ---------------------------------------------------------------------------------------

template <> struct PixelCodec<5> : ChannelCodec<ByteSlot, 1, 2, 3, 0> // A, R, G, B
{
};

template <>
struct PixelCodec<1001> // luminance
{
    static constexpr bool kFloat = false;
    static constexpr int kBytes = 1;
    static Rgba8 Read(const uint8_t* p) { return {p[0], p[0], p[0], 255}; }
    static void Write(uint8_t* p, Rgba8 c)
    {
        p[0] = static_cast<uint8_t>(g_LuminanceRed[c.r] + g_LuminanceGreen[c.g] + g_LuminanceBlue[c.b]);
    }
};

template <>
struct PixelCodec<1> // alpha
{
    static constexpr bool kFloat = false;
    static constexpr int kBytes = 1;
    // Alpha8 reads as black, not as white: its one conversion (to ARGB32) keeps colour 0.
    static Rgba8 Read(const uint8_t* p) { return {0, 0, 0, p[0]}; }
    static void Write(uint8_t* p, Rgba8 c) { p[0] = c.a; }
};

template <>
struct PixelCodec<7> // R5 G6 B5
    : PackedCodec16<PackedField<11, 5>, PackedField<5, 6>, PackedField<0, 5>, LackingField>
{
};

template <> struct PixelCodec<3> : ChannelCodec<ByteSlot, 0, 1, 2, -1> // R, G, B
{
};

template <>
struct PixelCodec<1002> // A1 R5 G5 B5
    : PackedCodec16<PackedField<10, 5>, PackedField<5, 5>, PackedField<0, 5>, PackedField<15, 1>>
{
};

template <>
struct PixelCodec<2> // A4 R4 G4 B4
    : PackedCodec16<PackedField<8, 4>, PackedField<4, 4>, PackedField<0, 4>, PackedField<12, 4>>
{
};

template <> struct PixelCodec<8> : ChannelCodec<ByteSlot, 2, 1, 0, -1> // B, G, R
{
};

template <> struct PixelCodec<1000> : ChannelCodec<ByteSlot, 3, 2, 1, 0> // A, B, G, R
{
};

template <>
struct PixelCodec<13> // R4 G4 B4 A4
    : PackedCodec16<PackedField<12, 4>, PackedField<8, 4>, PackedField<4, 4>, PackedField<0, 4>>
{
};

template <> struct PixelCodec<14> : ChannelCodec<ByteSlot, 2, 1, 0, 3> // B, G, R, A
{
};

template <> struct PixelCodec<4> : ChannelCodec<ByteSlot, 0, 1, 2, 3> // R, G, B, A
{
};

template <> struct PixelCodec<63> : ChannelCodec<ByteSlot, 0, -1, -1, -1> // R
{
};

template <> struct PixelCodec<62> : ChannelCodec<ByteSlot, 0, 1, -1, -1> // R, G
{
};

template <>
struct PixelCodec<9> // R16
{
    static constexpr bool kFloat = false;
    static constexpr int kBytes = 2;
    static Rgba8 Read(const uint8_t* p) { return {static_cast<uint8_t>(Load16(p) >> 8), 255, 255, 255}; }
    static void Write(uint8_t* p, Rgba8 c) { Store16(p, c.r * 257u); }
};

// Floating-point formats --------------------------------------------------------------------------------

template <> struct PixelCodec<18> : ChannelCodec<FloatSlot, 0, -1, -1, -1> // float R
{
};

template <> struct PixelCodec<19> : ChannelCodec<FloatSlot, 0, 1, -1, -1> // float R, G
{
};

template <> struct PixelCodec<23> : ChannelCodec<FloatSlot, 0, 1, 2, -1> // float R, G, B
{
};

template <> struct PixelCodec<20> : ChannelCodec<FloatSlot, 0, 1, 2, 3> // float R, G, B, A
{
};

template <> struct PixelCodec<6> : ChannelCodec<FloatSlot, 1, 2, 3, 0> // float A, R, G, B
{
};

template <> struct PixelCodec<15> : ChannelCodec<HalfSlot, 0, -1, -1, -1> // half R
{
};

template <> struct PixelCodec<16> : ChannelCodec<HalfSlot, 0, 1, -1, -1> // half R, G
{
};

template <> struct PixelCodec<17> : ChannelCodec<HalfSlot, 0, 1, 2, 3> // half R, G, B, A
{
};

template <>
struct PixelCodec<22> // RGB9E5; alpha is dropped on write and reads as 1
{
    static constexpr bool kFloat = true;
    static constexpr int kBytes = 4;
    static constexpr int kComponents = 4;
    static Rgbaf Read(const uint8_t* p)
    {
        Rgbaf c;
        DecodeRGB9E5(Load32(p), c.r, c.g, c.b);
        c.a = 1.0f;
        return c;
    }
    static void Write(uint8_t* p, Rgbaf c) { Store32(p, EncodeRGB9E5(c.r, c.g, c.b)); }
};
} // namespace ImagePixelCodecs
