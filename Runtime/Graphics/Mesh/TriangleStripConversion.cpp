/*
 * Turns triangle strips with 16-bit or 32-bit indices into 32-bit triangle lists. The exported
 * functions are thin wrappers over three templates, where Append counts the triangles, grows the
 * array by exactly that much and lets Convert fill the new part.
 */
#include "Runtime/Graphics/Mesh/TriangleStripConversion.h"

namespace
{
template <typename T> uint32_t CountTriangles(const T* s, uint32_t count)
{
    uint32_t n = 0;
    // Written as j + 2 < count because count - 2 would wrap for strips of fewer than two indices;
    // those give no triangles.
    for (uint32_t j = 0; j + 2 < count; ++j)
        if (s[j] != s[j + 1] && s[j] != s[j + 2] && s[j + 1] != s[j + 2])
            ++n;
    return n;
}

template <typename T> void Convert(const T* s, uint32_t count, uint32_t* out)
{
    // Must skip exactly what CountTriangles skips, since out needs room for three indices per
    // counted triangle. The strip 0 1 2 3 gives 0 1 2 and then 2 1 3.
    for (uint32_t j = 0; j + 2 < count; ++j)
    {
        const uint32_t a = s[j], b = s[j + 1], c = s[j + 2];
        if (a == b || a == c || b == c)
            continue;
        *out++ = (j & 1) ? b : a;
        *out++ = (j & 1) ? a : b;
        *out++ = c;
    }
}

template <typename T> void Append(const T* s, uint32_t count, dynamic_array<uint32_t>& out)
{
    const uint32_t triangles = CountTriangles(s, count);
    if (triangles == 0)
        return;
    const size_t start = out.size();
    out.resize_uninitialized(start + size_t(triangles) * 3);
    Convert(s, count, out.data() + start);
}
} // namespace

uint32_t CountTrianglesInStrip16(const uint16_t* strip, uint32_t count) { return CountTriangles(strip, count); }
uint32_t CountTrianglesInStrip32(const uint32_t* strip, uint32_t count) { return CountTriangles(strip, count); }
void ConvertStripToTriangles16(const uint16_t* strip, uint32_t count, uint32_t* out) { Convert(strip, count, out); }
void ConvertStripToTriangles32(const uint32_t* strip, uint32_t count, uint32_t* out) { Convert(strip, count, out); }
void AppendStripAsTriangles16(const uint16_t* strip, uint32_t count, dynamic_array<uint32_t>& out)
{
    Append(strip, count, out);
}
void AppendStripAsTriangles32(const uint32_t* strip, uint32_t count, dynamic_array<uint32_t>& out)
{
    Append(strip, count, out);
}
