/*
 * Expands one list of pixel layouts into two parallel tables, the packed records and the formats
 * they belong to, then finds a record by searching the second table and indexing the first.
 */
#include "Runtime/Graphics/Format/ImagePixelFormatDesc.h"

namespace
{
struct ChannelLayout
{
    uint32_t count;
    uint32_t shift;
    uint32_t mask;
};

// Fields are combined without masking, so bit counts, shifts and bytes per pixel must stay below
// 32 and the type below 8, or they would spill into neighbouring fields.
constexpr ImagePixelFormatDesc MakeDesc(uint32_t type, uint32_t bytes, ChannelLayout a, ChannelLayout r,
                                        ChannelLayout g, ChannelLayout b)
{
    // The luminance slot stays zero in every record.
    return ImagePixelFormatDesc{
        type | (bytes << 3) | (a.count << 13) | (r.count << 18) | (g.count << 23),
        b.count | (a.shift << 10) | (r.shift << 15) | (g.shift << 20) | (b.shift << 25),
        {0, a.mask, r.mask, g.mask, b.mask}};
}

#define CHANNEL(count, shift, mask) ChannelLayout{count, shift, mask}
#define NO_CHANNEL ChannelLayout{0, 0, 0}

constexpr ImagePixelFormatDesc kImagePixelFormatDescs[] = {
#define IMAGE_PIXEL_FORMAT(format, type, bytes, a, r, g, b) MakeDesc(type, bytes, a, r, g, b),
#include "Runtime/Graphics/Format/ImagePixelFormatTable.inc"
#undef IMAGE_PIXEL_FORMAT
};

constexpr int32_t kImagePixelFormatOfRecord[] = {
#define IMAGE_PIXEL_FORMAT(format, type, bytes, a, r, g, b) format,
#include "Runtime/Graphics/Format/ImagePixelFormatTable.inc"
#undef IMAGE_PIXEL_FORMAT
};

#undef CHANNEL
#undef NO_CHANNEL

// The search below uses 24 as its bound, so both must change together when a layout is added.
static_assert(sizeof(kImagePixelFormatDescs) / sizeof(kImagePixelFormatDescs[0]) == 24, "24 pixel layouts");
} // namespace

const ImagePixelFormatDesc& GetImagePixelFormatDesc(TextureFormat format)
{
    // Starts at 1 because record 0 is the fallback returned when nothing matches.
    for (int i = 1; i < 24; ++i)
        if (kImagePixelFormatOfRecord[i] == format)
            return kImagePixelFormatDescs[i];
    return kImagePixelFormatDescs[0];
}
