#pragma once
#include <cstdint>
#include "Runtime/Math/Rect.h"

namespace TextRendering
{
enum FontStyle : uint32_t
{
    kStyleNormal = 0,
    kStyleBold = 1,
    kStyleItalic = 2,
    kStyleBoldAndItalic = 3
};

// One glyph: where it lies in the font texture and where its quad goes relative to the pen.
struct CharacterInfo
{
    // Remapped character code; all bits set in a record stored without one.
    uint32_t index = 0xFFFFFFFFu;
    // For glyphs of a dynamic font y is the cell's bottom edge and the height negative.
    Rectf uv = {0, 0, 0, 0};
    // y grows upwards, so the height is normally negative.
    Rectf vert = {0, 0, 0, 0};
    float advance = 0;
    // Pixel size the glyph was made for; 0 in stored records until the look-up is rebuilt.
    int32_t size = 0;
    int32_t style = 0;
    float scale = 1.0f;
    int32_t lastUsedFrame = 0;
    // Stored a quarter turn round because it is wider than tall.
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    // Defined in CharacterInfoTransfer.h.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The look-up order: index ascending, size ascending, style descending, scale ascending.
inline bool CharacterKeyLess(const CharacterInfo& a, const CharacterInfo& b)
{
    if (a.index != b.index)
        return a.index < b.index;
    if (a.size != b.size)
        return a.size < b.size;
    if (a.style != b.style)
        return static_cast<uint32_t>(a.style) > static_cast<uint32_t>(b.style);
    return a.scale < b.scale;
}

inline bool CharacterKeyEqual(const CharacterInfo& a, const CharacterInfo& b)
{
    return a.index == b.index && a.size == b.size && a.style == b.style && a.scale == b.scale;
}
} // namespace TextRendering
