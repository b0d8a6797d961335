/*
 * Packs glyph cells into square blocks of m_Extent pixels a side, one block at a time. Place has
 * PlaceInBlock search from the cursor, retries from the first corner, then moves to the next
 * block, and turns the block position into a texture position. The placed cells, corners and
 * cursor describe only the current block, so gaps left in earlier blocks stay unused until Reset.
 */
#include "Modules/TextRendering/Public/FontGlyphPacker.h"

namespace TextRendering
{
FontGlyphPacker::FontGlyphPacker() : m_BlockIndex(0), m_Extent(1)
{
    StartBlock();
}

void FontGlyphPacker::Reset()
{
    m_BlockIndex = 0;
    StartBlock();
}

void FontGlyphPacker::StartBlock()
{
    m_Placed.clear();
    m_Corners.clear();
    m_Cursor = m_Corners.insert(Corner{0, 0}).first;
}

bool FontGlyphPacker::Fits(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    // The 64-bit sums cannot overflow, and the negative test stops the slides in PlaceInBlock at
    // the block's edge.
    if (x < 0 || y < 0 || int64_t(x) + width > m_Extent || int64_t(y) + height > m_Extent)
        return false;
    for (const Cell& cell : m_Placed)
        if (x < cell.x + cell.width && cell.x < x + width && y < cell.y + cell.height && cell.y < y + height)
            return false;
    return true;
}

bool FontGlyphPacker::PlaceInBlock(int32_t width, int32_t height, int32_t& outX, int32_t& outY)
{
    for (CornerSet::iterator corner = m_Cursor; corner != m_Corners.end(); ++corner)
    {
        int32_t x = corner->x;
        int32_t y = corner->y;
        if (!Fits(x, y, width, height))
            continue;
        while (Fits(x - 1, y, width, height))
            --x;
        while (Fits(x, y - 1, width, height))
            --y;
        m_Placed.push_back(Cell{x, y, width, height});
        // Taken before the erase, which invalidates corner. New corners that sort before the
        // cursor wait until Place wraps round.
        CornerSet::iterator next = corner;
        ++next;
        m_Corners.erase(corner);
        m_Cursor = next;
        if (x + width < m_Extent)
            m_Corners.insert(Corner{x + width, y});
        if (y + height < m_Extent)
            m_Corners.insert(Corner{x, y + height});
        outX = x;
        outY = y;
        return true;
    }
    return false;
}

bool FontGlyphPacker::Place(int32_t width, int32_t height, uint32_t textureWidth, uint32_t textureHeight,
                            int32_t& outX, int32_t& outY)
{
    if (m_Extent <= 0 || textureWidth == 0)
        return false;
    const int64_t blockCount = int64_t(textureHeight / uint32_t(m_Extent)) * int64_t(textureWidth / uint32_t(m_Extent));
    for (;;)
    {
        // Tells a full search from a partial one. After a block's first cell the cursor is at the
        // end, so the next search finds nothing and has to start over from the first corner.
        const bool fromFirst = m_Cursor == m_Corners.begin();
        int32_t x = 0, y = 0;
        if (PlaceInBlock(width, height, x, y))
        {
            // With extent 64 and texture width 256, block 5 has origin 320, which gives x offset
            // 320 % 256 = 64 and y offset 64 * (320 / 256) = 64.
            const int64_t origin = int64_t(m_Extent) * m_BlockIndex;
            outX = x + int32_t(origin % textureWidth);
            outY = y + int32_t(m_Extent * (origin / textureWidth));
            return true;
        }
        if (!fromFirst)
        {
            m_Cursor = m_Corners.begin();
            continue;
        }
        if (m_BlockIndex + 1 >= blockCount)
            return false;
        ++m_BlockIndex;
        StartBlock();
    }
}
} // namespace TextRendering
