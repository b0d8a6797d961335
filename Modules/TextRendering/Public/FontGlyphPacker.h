#pragma once
#include <cstdint>
#include <set>
#include <vector>

namespace TextRendering
{
// Places glyph cells in the square blocks of a font texture: in the current block, at the first
// free corner from the cursor on that holds the cell, slid left and up as far as it goes.
class FontGlyphPacker
{
public:
    struct Cell
    {
        int32_t x, y, width, height;
    };

    FontGlyphPacker();

    // Forgets every cell and starts again at block 0.
    void Reset();
    // The texture position of a cell of the size, or false when no block has room.
    bool Place(int32_t width, int32_t height, uint32_t textureWidth, uint32_t textureHeight, int32_t& outX,
               int32_t& outY);

    int32_t GetExtent() const { return m_Extent; }
    void SetExtent(int32_t extent) { m_Extent = extent; }
    int32_t GetBlockIndex() const { return m_BlockIndex; }

private:
    struct Corner
    {
        int32_t x, y;
        bool operator<(const Corner& other) const
        {
            const int64_t a = int64_t(x) + y, b = int64_t(other.x) + other.y;
            return a != b ? a < b : x < other.x;
        }
    };
    typedef std::set<Corner> CornerSet;

    bool Fits(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // Searches the current block from the cursor to the end; true with the cell's block position.
    bool PlaceInBlock(int32_t width, int32_t height, int32_t& outX, int32_t& outY);
    void StartBlock();

    std::vector<Cell> m_Placed;
    CornerSet m_Corners;
    CornerSet::iterator m_Cursor;
    int32_t m_BlockIndex;
    int32_t m_Extent;
};
} // namespace TextRendering
