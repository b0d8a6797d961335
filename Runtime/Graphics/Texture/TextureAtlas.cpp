/*
 * Packs several textures into one atlas and reports where each landed, as fractions of the atlas
 * size. PackTextures reduces the list to distinct textures, and PackTexturesUnique picks a common
 * format, searches for an atlas size at which everything fits, then creates the atlas and copies
 * the pixels. The search places rectangles in a tree of AtlasNode, which splits free space as
 * items arrive. The nodes belong to that tree, so it has to outlive the copying, which reads
 * positions from them.
 */
#include "Runtime/Graphics/Texture/TextureAtlas.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/CompressedImageHelpers.h"
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// Bits telling which atlas borders a node touches. Insert waives padding at the right and bottom
// borders, as no neighbour follows there.
constexpr uint32_t kEdgeLeft = 1, kEdgeRight = 2, kEdgeTop = 4, kEdgeBottom = 8;
// Counts only rounds that shrink the items; enlarging the atlas is not counted and ends by itself
// at the maximum side.
constexpr int32_t kMaxShrinkRounds = 100;

int32_t NextPowerOfTwo(int32_t value)
{
    // 5 gives 8, 8 stays 8, and anything below 2 gives 1.
    int32_t result = 1;
    while (result < value)
        result <<= 1;
    return result;
}

float RoundUpTo4(float value)
{
    // 13 becomes 16 and 16 stays 16, which keeps cuts on the 4-pixel block grid.
    const int32_t v = static_cast<int32_t>(value);
    return static_cast<float>((v + 3) & ~3);
}

bool IsAtlasCompressed(int32_t format)
{
    return format == kTexFormatDXT1 || format == kTexFormatDXT5 || format == kTexFormatETC_RGB4 ||
           format == kTexFormatETC2_RGB || format == kTexFormatETC2_RGBA8;
}

// How an atlas format takes in one more texture's format.
int32_t MergeAtlasFormat(int32_t atlas, int32_t format)
{
    // Applied to one texture after another. A format changes only to one that CopyCompressedLevel
    // can build from both kinds of blocks: 10 then 12 gives 12, and 34, 45, 47 ends at 47. Pairs
    // without such a path, like 10 and 34, give 4, and from 4 there is no way back.
    switch (atlas)
    {
    case 2:
    case 13: return (format == 2 || format == 13) ? atlas : 4;
    case 10: return format == 10 ? 10 : (format == 12 ? 12 : 4);
    case 12: return (format == 10 || format == 12) ? 12 : 4;
    case 34: return format == 34 ? 34 : ((format == 45 || format == 47) ? format : 4);
    case 45: return (format == 34 || format == 45) ? 45 : (format == 47 ? 47 : 4);
    case 47: return (format == 34 || format == 45 || format == 47) ? 47 : 4;
    default: return 4;
    }
}

// One texture during the search. The size is the one it will have in the atlas, which halving and
// shrinking can make smaller than the texture itself. The node is borrowed from the tree and is
// valid only until the root is reset.
struct Placement
{
    Texture2D* texture;
    int32_t width;
    int32_t height;
    AtlasNode* node;
};

bool PlaceAll(AtlasNode& root, std::vector<Placement>& items, const std::vector<size_t>& order, float atlasWidth,
              float atlasHeight, bool align, float padding)
{
    // Each attempt starts from an empty tree. Reset clears the edge bits, so they are set after
    // it. Only a return of true gives every item a node of this tree; after a failure some items
    // may still point into the deleted one.
    root.Reset();
    root.x = root.y = 0.0f;
    root.width = atlasWidth;
    root.height = atlasHeight;
    root.edges = kEdgeLeft | kEdgeRight | kEdgeTop | kEdgeBottom;
    for (size_t index : order)
    {
        Placement& item = items[index];
        item.node = root.Insert(static_cast<float>(item.width), static_cast<float>(item.height), align, false,
                                padding, padding);
        if (item.node == nullptr)
            return false;
    }
    return true;
}

// The bytes of an ETC2 RGBA8 block whose alpha half reads 255 everywhere (base 255, multiplier 0).
void WriteOpaqueETC2RGBA8(const uint8_t* colorBlock, uint8_t* destination)
{
    static const uint8_t kOpaqueAlpha[8] = {0xFF, 0x00, 0, 0, 0, 0, 0, 0};
    // The alpha half takes the first 8 bytes of the 16 and the colour half the last 8, so the
    // source block goes in unchanged.
    std::memcpy(destination, kOpaqueAlpha, 8);
    std::memcpy(destination + 8, colorBlock, 8);
}

// Copies one level in rows of 4 x 4 blocks. The position must lie on the block grid, which the
// caller checks for each level, and the format pair must be one that MergeAtlasFormat can produce.
void CopyCompressedLevel(int32_t atlasFormat, int32_t sourceFormat, const uint8_t* source, int32_t sourceWidth,
                         int32_t sourceHeight, uint8_t* atlasLevel, int32_t atlasWidth, int32_t x, int32_t y)
{
    const int32_t sourceBlockBytes = (sourceFormat == 12 || sourceFormat == 47) ? 16 : 8;
    const int32_t atlasBlockBytes = (atlasFormat == 12 || atlasFormat == 47) ? 16 : 8;
    const int32_t blocksX = std::max(1, (sourceWidth + 3) / 4);
    const int32_t blocksY = std::max(1, (sourceHeight + 3) / 4);
    const int32_t atlasBlocksX = std::max(1, atlasWidth / 4);
    for (int32_t by = 0; by < blocksY; ++by)
    {
        const uint8_t* row = source + static_cast<size_t>(by) * blocksX * sourceBlockBytes;
        // Finds the block first, then the byte: in an atlas 64 wide there are 16 blocks a row, so
        // x = 8, y = 4 is block 1 x 16 + 2 = 18, at byte 144 for 8-byte blocks.
        uint8_t* target = atlasLevel + (static_cast<size_t>(y / 4 + by) * atlasBlocksX + x / 4) * atlasBlockBytes;
        // Blocks of format 34 enter a 45 atlas byte for byte, as both take 8 bytes. The other
        // mixed pairs go from 8 to 16 bytes a block and need a conversion.
        if (sourceFormat == atlasFormat || (sourceFormat == 34 && atlasFormat == 45))
            std::memcpy(target, row, static_cast<size_t>(blocksX) * sourceBlockBytes);
        else if (sourceFormat == 10 && atlasFormat == 12)
            ConvertDXT1BlocksToDXT5(row, blocksX * 4, 4, target, atlasWidth);
        else if (atlasFormat == 47)
            for (int32_t bx = 0; bx < blocksX; ++bx)
                WriteOpaqueETC2RGBA8(row + bx * 8, target + bx * 16);
    }
}
} // namespace

void AtlasNode::Reset()
{
    // Nodes handed out by Insert from below this one become invalid here. Position and size are
    // not touched; PlaceAll sets them anew.
    for (AtlasNode*& c : child)
    {
        if (c != nullptr)
            VZ_DELETE(c, kMemTempAlloc);
        c = nullptr;
    }
    used = false;
    edges = 0;
}

// Finds a free leaf for the rectangle, splitting space on the way, and returns the node it
// occupies or null if it does not fit. The sizes exclude padding.
AtlasNode* AtlasNode::Insert(float w, float h, bool align, bool shrink, float padX, float padY)
{
    // A node with children is only a divider and holds no item itself. The two children are
    // created together, so testing the first is enough.
    if (child[0] != nullptr)
    {
        if (AtlasNode* placed = child[0]->Insert(w, h, align, shrink, padX, padY))
            return placed;
        return child[1]->Insert(w, h, align, shrink, padX, padY);
    }
    if (used)
        return nullptr;
    if (shrink)
    {
        // Scaling applies on an axis only where the node spans the whole atlas. The smaller factor
        // is used for both sides to keep the proportions: 1024 x 256 in a node 512 wide becomes
        // 512 x 128.
        const float fx = ((edges & (kEdgeLeft | kEdgeRight)) == (kEdgeLeft | kEdgeRight) && width < w) ? width / w : 1.0f;
        const float fy = ((edges & (kEdgeTop | kEdgeBottom)) == (kEdgeTop | kEdgeBottom) && height < h) ? height / h : 1.0f;
        const float f = std::min(fx, fy);
        w *= f;
        h *= f;
    }
    // Half a pixel of slack absorbs rounding. With padding 2, a 64-wide item does not fit a
    // 64-wide node inside the atlas (64 > 62.5), but at the right border the padding drops to 0
    // and it does.
    if (w > width - padX + 0.5f)
    {
        // At the atlas edge the padding is not needed.
        if ((edges & kEdgeRight) != 0 && w <= width)
            padX = width - w;
        else
            return nullptr;
    }
    if (h > height - padY + 0.5f)
    {
        if ((edges & kEdgeBottom) != 0 && h <= height)
            padY = height - h;
        else
            return nullptr;
    }
    const float spareX = width - w;
    const float spareY = height - h;
    // A node is taken whole when the leftover is no more than two paddings on both axes: with
    // padding 2, a 64 x 64 item claims a 68 x 67 node. The tiny constant stands in for a padding
    // of 0, so float error does not cause another split. Aligned nodes also accept leftovers under
    // 4, which could not hold a block.
    if ((spareX <= std::max(2.0f * padX, 0.00001f) && spareY <= std::max(2.0f * padY, 0.00001f)) ||
        (align && spareX < 4.0f && spareY < 4.0f))
    {
        used = true;
        return this;
    }
    child[0] = VZ_NEW(AtlasNode, kMemTempAlloc)();
    child[1] = VZ_NEW(AtlasNode, kMemTempAlloc)();
    AtlasNode& first = *child[0];
    AtlasNode& second = *child[1];
    // The cut goes across the axis with more room left, which keeps the larger remainder in one
    // piece. A 32 x 32 item without padding in a 128 x 64 node leaves 96 and 32, so the node is
    // cut into 32 x 64 and 96 x 64; the recursion then cuts the first one to 32 x 32.
    if (spareX <= spareY)
    {
        // The root starts at 0 and aligned cuts are multiples of 4, so the start of each node is
        // on the block grid.
        const float cut = align ? RoundUpTo4(h + padY) : h + padY;
        first.x = x, first.y = y, first.width = width, first.height = cut;
        // Each half loses the border on the side of the cut, so padding is still demanded between
        // the two.
        first.edges = edges & (kEdgeLeft | kEdgeRight | kEdgeTop);
        second.x = x, second.y = y + cut, second.width = width, second.height = height - cut;
        second.edges = edges & (kEdgeLeft | kEdgeRight | kEdgeBottom);
    }
    else
    {
        const float cut = align ? RoundUpTo4(w + padX) : w + padX;
        first.x = x, first.y = y, first.width = cut, first.height = height;
        first.edges = edges & (kEdgeTop | kEdgeBottom | kEdgeLeft);
        second.x = x + cut, second.y = y, second.width = width - cut, second.height = height;
        second.edges = edges & (kEdgeTop | kEdgeBottom | kEdgeRight);
    }
    return first.Insert(w, h, align, shrink, padX, padY);
}

namespace
{
// Expects at least one texture, no nulls and one rect for each texture. The atlas is first touched
// by InitTexture, so a search that finds no arrangement leaves it unchanged.
bool PackTexturesUnique(Texture2D& atlas, int32_t limit, const std::vector<Texture2D*>& textures,
                        std::vector<AtlasRect>& rects, int32_t padding)
{
    // The largest atlas side, at least 8 and rounded up to a power of two: 1000 gives 1024.
    const int32_t maxSide = NextPowerOfTwo(std::max(limit, 8));
    const int32_t first = textures[0]->GetTextureFormat();
    int32_t format = (first == 2 || first == 10 || first == 12 || first == 13 || first == 34 || first == 45 ||
                      first == 47)
                         ? first
                         : 4;
    std::vector<Placement> items;
    bool anyMips = false, allMips = true;
    for (Texture2D* texture : textures)
    {
        format = MergeAtlasFormat(format, texture->GetTextureFormat());
        Placement item{texture, texture->GetDataWidth(), texture->GetDataHeight(), nullptr};
        bool halved = false;
        // Halves oversized sides, each axis by itself: 5000 against a limit of 2048 goes to 2500
        // and then 1250.
        if (item.width > maxSide && item.width > 4)
        {
            do
            {
                item.width /= 2;
                halved = true;
            } while (item.width > maxSide && item.width > 9);
        }
        if (item.height > maxSide && item.height > 4)
        {
            do
            {
                item.height /= 2;
                halved = true;
            } while (item.height > maxSide && item.height > 9);
        }
        // A resized texture has to be resampled, which block copying cannot do, so the whole atlas
        // turns to format 4.
        if (halved)
            format = 4;
        anyMips |= texture->HasMipMap();
        allMips &= texture->HasMipMap();
        items.push_back(item);
    }
    // Compressed levels are only copied, not generated, so a texture without mips would leave gaps
    // in the chain. In format 4 the chain can be rebuilt afterwards.
    if (anyMips && !allMips && IsAtlasCompressed(format))
        format = 4;

    int64_t area = 0;
    int32_t maxW = 0, maxH = 0;
    for (const Placement& item : items)
    {
        area += int64_t(item.width) * item.height;
        maxW = std::max(maxW, item.width);
        maxH = std::max(maxH, item.height);
    }
    // The first guess is roughly square and at least as large as the largest item. Two 100 x 100
    // textures have area 20000 and root 141, so the width is 256; 20000 / 256 is 78, the item
    // needs 100, so the height is 128.
    int32_t atlasWidth = std::min(maxSide, NextPowerOfTwo(std::max<int32_t>(maxW, int32_t(std::sqrt(double(area))))));
    int32_t atlasHeight = std::min(maxSide, NextPowerOfTwo(std::max<int32_t>(maxH, int32_t(area / atlasWidth))));

    std::vector<size_t> order(items.size());
    AtlasNode root;
    bool placed = false;
    // At each size three orders are tried. If all fail, the atlas grows, and only when both sides
    // are at the maximum do the items shrink.
    for (int32_t round = 0; round < kMaxShrinkRounds && !placed;)
    {
        // Asked again on each pass, because shrinking can turn the format to 4, and the block grid
        // is then no longer needed.
        const bool align = IsAtlasCompressed(format);
        for (int32_t sort = 0; sort < 3 && !placed; ++sort)
        {
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            // Largest first, by area, then by width, then by height. Only indices are sorted, so
            // items keep the positions that match the rects. Equal items compare false both ways,
            // as std::sort requires.
            std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                const Placement& l = items[a];
                const Placement& r = items[b];
                if (sort == 0)
                    return int64_t(l.width) * l.height > int64_t(r.width) * r.height;
                if (sort == 1)
                    return l.width != r.width ? l.width > r.width : l.height > r.height;
                return l.height != r.height ? l.height > r.height : l.width > r.width;
            });
            placed = PlaceAll(root, items, order, float(atlasWidth), float(atlasHeight), align, float(padding));
        }
        if (placed)
            break;
        // The shorter side doubles, the height on a tie: 256 x 128 goes to 256 x 256, then 256 x
        // 512, then 512 x 512. Once one side is at the maximum, only the other grows.
        if (atlasWidth < maxSide || atlasHeight < maxSide)
        {
            if (atlasWidth == maxSide)
                atlasHeight *= 2;
            else if (atlasHeight == maxSide)
                atlasWidth *= 2;
            else if (atlasWidth < atlasHeight)
                atlasWidth *= 2;
            else
                atlasHeight *= 2;
            continue;
        }
        // Takes a quarter off both sides, 100 x 40 becoming 75 x 30. Items with a side of 4 or
        // less keep their size.
        for (Placement& item : items)
            if (item.width > 4 && item.height > 4)
            {
                item.width = item.width * 3 / 4;
                item.height = item.height * 3 / 4;
            }
        if (IsAtlasCompressed(format))
            format = 4;
        ++round;
    }
    if (!placed)
        return false;

    // Rects cover the item without its padding. An item 100 wide at x = 0 in an atlas 256 wide
    // gets a width of 0.390625.
    const float w = float(atlasWidth), h = float(atlasHeight);
    for (size_t i = 0; i < items.size(); ++i)
    {
        const Placement& item = items[i];
        AtlasRect& rect = rects[i];
        rect.x = item.node->x / w;
        rect.y = item.node->y / h;
        rect.width = (item.node->x + item.width) / w - rect.x;
        rect.height = (item.node->y + item.height) / h - rect.y;
    }

    // These two formats depend on what the device can sample: 2 is preferred, then 13, and 4 is
    // the fallback.
    if (format == 2 || format == 13)
    {
        const GraphicsCaps& caps = GetGraphicsCaps();
        auto sampleable = [&](int32_t f) {
            return caps.IsFormatSupported(GetGraphicsFormatFromTextureFormat(static_cast<TextureFormat>(f), false), 0, 0);
        };
        format = sampleable(2) ? 2 : (sampleable(13) ? 13 : 4);
    }
    if (!atlas.InitTexture(atlasWidth, atlasHeight, static_cast<TextureFormat>(format),
                           anyMips ? kTextureCreateMipChain : 0u))
    {
        ErrorStringObject("Unable to init atlas texture", atlas.GetInstanceID());
        return false;
    }
    uint8_t* atlasPixels = atlas.GetWritableImageData(0);
    if (atlasPixels == nullptr)
        return true;
    // Space between the items and padding is not written later, so it has to be cleared here.
    std::memset(atlasPixels, 0, static_cast<size_t>(atlas.GetTextureData()->GetImageSize()));

    const TextureFormat atlasFormat = static_cast<TextureFormat>(format);
    for (size_t index : order)
    {
        const Placement& item = items[index];
        Texture2D& texture = *item.texture;
        const int32_t levels = std::min(atlas.GetMipmapCount(), texture.GetMipmapCount());
        const int32_t nodeX = static_cast<int32_t>(item.node->x);
        const int32_t nodeY = static_cast<int32_t>(item.node->y);
        if (IsAtlasCompressed(format))
        {
            const uint8_t* source = texture.GetWritableImageData(0);
            if (source == nullptr)
            {
                ErrorStringObject(Format("Could not read texture data for texture '%s'. Make sure that Read/Write "
                                         "access is enabled in the texture importer advanced settings\n",
                                         texture.GetName())
                                      .c_str(),
                                  texture.GetInstanceID());
                continue;
            }
            const TextureFormat sourceFormat = texture.GetTextureFormat();
            int32_t x = nodeX, y = nodeY;
            size_t sourceOffset = 0, atlasOffset = 0;
            for (int32_t level = 0; level < levels; ++level)
            {
                // A level is copied only while its position is on the block grid and both sides
                // are at least 8. An item 32 wide at x = 0 can copy its levels of 32, 16 and 8;
                // one at x = 4 stops after level 0, since 4 / 2 is off the grid.
                if (x % 4 != 0 || y % 4 != 0 || (item.width >> level) < 8 || (item.height >> level) < 8)
                    break;
                const int32_t sw = std::max(4, texture.GetDataWidth() >> level);
                const int32_t sh = std::max(4, texture.GetDataHeight() >> level);
                const int32_t aw = std::max(4, atlasWidth >> level);
                const int32_t ah = std::max(4, atlasHeight >> level);
                CopyCompressedLevel(format, sourceFormat, source + sourceOffset, sw, sh, atlasPixels + atlasOffset, aw,
                                    x, y);
                // Both offsets advance by the full size of their own level, with sides held at 4
                // or more, because a compressed level cannot be smaller than one block.
                sourceOffset += static_cast<size_t>(CalculateImageSize(sw, sh, sourceFormat));
                atlasOffset += static_cast<size_t>(CalculateImageSize(aw, ah, atlasFormat));
                x /= 2;
                y /= 2;
            }
            continue;
        }
        for (int32_t level = 0; level < levels; ++level)
        {
            const int32_t width = item.width >> level;
            const int32_t height = item.height >> level;
            if (width < 1 || height < 1)
                break;
            ImageReference atlasLevel;
            if (!atlas.GetWritableImageReference(atlasLevel, 0, level))
                break;
            // The target is a window into the atlas level, so blitting writes straight into the
            // atlas. A node at x = 100 begins at 25 on level 2.
            const ImageReference target = atlasLevel.ClipImage(nodeX >> level, nodeY >> level, width, height);
            ImageReference source;
            // When the texture offers no direct view of its pixels, they are extracted into a
            // temporary image. That image already has the item's size at this level, so a plain
            // copy is enough.
            if (texture.GetWritableImageReference(source, 0, level))
            {
                const bool same = source.GetWidth() == target.GetWidth() && source.GetHeight() == target.GetHeight();
                BlitImage(source, target, same ? kImageBlitCopy : kImageBlitBilinear);
                continue;
            }
            ImageBuffer extracted(width, height, kTexFormatRGBA32, kMemTempAlloc);
            if (texture.ExtractImage(extracted, kImageBlitBilinear, true, 0))
                BlitImage(extracted, target, kImageBlitCopy);
        }
    }
    return true;
}
} // namespace

// Expects rects to have room for count entries. Null textures keep a default rect, and if packing
// fails all of them do.
bool PackTextures(Texture2D& atlas, int32_t maximumAtlasSize, int32_t count, Texture2D* const* textures,
                  AtlasRect* rects, int32_t padding, bool apply, bool makeNoLongerReadable)
{
    const int32_t limit = std::min(maximumAtlasSize, GetGraphicsCaps().maxTextureSize);
    std::vector<Texture2D*> distinct;
    std::vector<int32_t> slot(static_cast<size_t>(std::max(count, 0)), -1);
    for (int32_t i = 0; i < count; ++i)
    {
        rects[i] = AtlasRect();
        if (textures[i] == nullptr)
            continue;
        // For a new texture the search ends at the list's end, whose distance is the index it is
        // about to get. The textures A, B, A therefore give slots 0, 1, 0, and both As share one
        // place in the atlas.
        const auto found = std::find(distinct.begin(), distinct.end(), textures[i]);
        slot[i] = static_cast<int32_t>(found - distinct.begin());
        if (found == distinct.end())
            distinct.push_back(textures[i]);
    }
    if (!distinct.empty())
    {
        std::vector<AtlasRect> placed(distinct.size());
        if (!PackTexturesUnique(atlas, limit, distinct, placed, padding))
            return false;
        for (int32_t i = 0; i < count; ++i)
            if (slot[i] >= 0)
                rects[i] = placed[static_cast<size_t>(slot[i])];
    }
    if (apply)
    {
        // A compressed atlas already received its levels by block copy, and its mips cannot be
        // rebuilt from pixels.
        if (!IsCompressedTextureFormat(atlas.GetTextureFormat()))
            atlas.RebuildMipMap();
        // Comes before AwakeFromLoad so that the call already sees the new flag.
        if (makeNoLongerReadable)
            atlas.SetIsReadable(false);
        atlas.AwakeFromLoad(kAwakeFromLoadInactive);
    }
    return true;
}

bool PackTexturesFromScript(Texture2D& atlas, int32_t count, Texture2D* const* textures, AtlasRect* rects,
                            int32_t padding, int32_t maximumAtlasSize, bool makeNoLongerReadable)
{
    // Works on a copy, so the caller's array is not changed. Unusable textures are replaced by
    // null rather than removed, which keeps each rect at the index of its texture.
    std::vector<Texture2D*> usable(textures, textures + std::max(count, 0));
    for (Texture2D*& texture : usable)
    {
        if (texture == nullptr)
            continue;
        if (!texture->IsReadable())
        {
            ErrorStringObject("Texture atlas needs textures to have Readable flag set!", texture->GetInstanceID());
            texture = nullptr;
        }
        else if (texture->GetDataWidth() < 1 || texture->GetDataHeight() < 1)
            texture = nullptr;
    }
    return PackTextures(atlas, maximumAtlasSize, count, usable.data(), rects, padding, true, makeNoLongerReadable);
}
