#pragma once
#include <cstdint>

namespace TextRendering
{
// One recognised rich-text tag, in text order. The layout scans them; the glyph cache applies them
// to know which sizes and styles a text needs.
struct RichTextTag
{
    enum : int32_t
    {
        kBold = 1,
        kItalic = 2,
        kColor = 4,
        kSize = 8,
        kMaterial = 16,
        kQuad = 32,
        kClosing = 0x8000
    };
    // Index of "<".
    int32_t start = 0;
    // Characters up to and including ">"; 0 for the closing record of a quad.
    int32_t length = 0;
    uint32_t color = 0xFFFFFFFFu;
    int32_t size = 0;
    int32_t material = 0;
    float quadX = 0, quadY = 0, quadWidth = 1, quadHeight = 1;
    int32_t flags = 0;
};
} // namespace TextRendering
