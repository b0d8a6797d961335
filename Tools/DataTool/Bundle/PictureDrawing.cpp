/*
 * Turns a JSON list of shapes into RGBA pixels. DrawPicture checks the size, makes a transparent
 * canvas, then reads each entry with ReadShape and passes it straight to Paint, so the list's
 * order is the drawing order. ReadShape turns each kind of shape into closures over its numbers
 * and a bounding box, which lets Paint work without knowing the kinds. A bad value throws Error
 * with its JSON path from any depth. All drawing goes into a local picture, and the caller's is
 * replaced only when the whole document succeeded.
 */
#include "Tools/DataTool/Bundle/PictureDrawing.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include "Tools/DataTool/JsonReading.h"

namespace
{
using namespace JsonReading;

// Samples along each side of a pixel, so coverage goes in steps of a sixteenth. Samples lie at
// 0.125, 0.375, 0.625 and 0.875, the farthest about 0.53 from the centre; kHalfDiagonal must stay
// above that distance.
const int kSamples = 4;
// A little over half a pixel's diagonal: every sample lies nearer its pixel's centre than this.
const float kHalfDiagonal = 0.75f;
// Bounds the memory of one picture: 2048 x 2048 pixels of four bytes are 16 MiB.
const int kMaxSide = 2048;

// Block letters five columns by seven rows, top row first.
struct Glyph
{
    char character;
    // '#' is a filled block. Every row must hold five characters, as the text shape indexes
    // columns 0 to 4 unchecked.
    const char* rows[7];
};

const Glyph kGlyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
    {'*', {".....", "#.#.#", ".###.", "#####", ".###.", "#.#.#", "....."}},
    {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
};

// Gives null for a character without a glyph, which ReadShape reports as an error. The search goes
// byte by byte, so a UTF-8 character of several bytes is refused at its first byte.
const Glyph* FindGlyph(char c)
{
    if (c >= 'a' && c <= 'z')
        c = char(c - 'a' + 'A');
    for (const Glyph& glyph : kGlyphs)
        if (glyph.character == c)
            return &glyph;
    return nullptr;
}

// Straight alpha, not multiplied into the colour. ReadColour keeps every channel within 0..1, and
// Paint relies on that when it turns channels into bytes.
struct Colour
{
    float r, g, b, a;
};

// Whether a point (in pixels, y down) is inside the shape.
using Inside = std::function<bool(float, float)>;
// How far a point lies from the shape's edge, at least; a pixel whose centre is farther than half its
// diagonal is wholly in or out, so only pixels on an edge are sampled. Null for shapes that always are.
using EdgeDistance = std::function<float(float, float)>;

// The closures hold copies of the numbers they need, so a shape doesn't depend on the JSON value
// it was read from.
struct Shape
{
    Inside inside;
    // Left empty for text, so Paint samples every pixel in a text's box. An estimate may be too
    // small, which only costs extra sampling; one that is too large would leave an edge
    // unsmoothed.
    EdgeDistance edgeDistance;
    Colour colour;
    // The pixels the shape may touch, so that a small shape on a big canvas stays cheap.
    float left, top, right, bottom;
};

// The element's index goes into the path, so an error points at the single bad number and not just
// at its array.
std::vector<float> Numbers(const rapidjson::Value& value, const std::string& path)
{
    const rapidjson::Value& array = Array(value, path);
    std::vector<float> numbers;
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i)
        numbers.push_back(Number(array[i], Index(path, i)));
    return numbers;
}

std::vector<float> Exactly(const rapidjson::Value& value, const std::string& path, size_t count)
{
    std::vector<float> numbers = Numbers(value, path);
    // The shapes index the result without looking at its size, so a wrong count has to stop here.
    if (numbers.size() != count)
        throw Error(path, "expected " + std::to_string(count) + " numbers");
    return numbers;
}

// Reads x, y pairs into one flat list. `least` counts points, not numbers: a polygon asks for 3
// and so needs at least 6 numbers, and 7 fail because the last x has no y.
std::vector<float> Points(const rapidjson::Value& value, const std::string& path, size_t least)
{
    std::vector<float> numbers = Numbers(value, path);
    if (numbers.size() % 2 != 0 || numbers.size() < least * 2)
        throw Error(path, "expected pairs of numbers, at least " + std::to_string(least));
    return numbers;
}

Colour ReadColour(const rapidjson::Value& shape, const std::string& path)
{
    const std::string at = Key(path, "color");
    std::vector<float> c = Numbers(Require(shape, "color", path), at);
    if (c.size() == 3)
        c.push_back(1);
    if (c.size() != 4)
        throw Error(at, "expected 3 or 4 numbers");
    // Values out of range are clamped, not refused: 1.5 counts as 1.
    for (float& channel : c)
        channel = std::clamp(channel, 0.0f, 1.0f);
    return {c[0], c[1], c[2], c[3]};
}

// Projects the point onto the segment and measures to that spot. For the segment (0,0)-(10,0), the
// point (3,4) gives t = 0.3 and distance 4; the point (13,4) gives t = 1.3, clamped to 1, and
// distance 5 from the end. This clamping is what gives drawn lines round ends.
float DistanceToSegment(float x, float y, float x0, float y0, float x1, float y1)
{
    const float dx = x1 - x0, dy = y1 - y0;
    // The squared length, which makes t a fraction of the segment. It is zero when both ends
    // coincide; t is then 0 and the result is the distance to that point.
    const float length = dx * dx + dy * dy;
    const float t = length > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / length, 0.0f, 1.0f) : 0.0f;
    const float px = x0 + t * dx - x, py = y0 + t * dy - y;
    return std::sqrt(px * px + py * py);
}

// Even-odd fill, so a polygon may cross itself.
bool InsidePolygon(const std::vector<float>& p, float x, float y)
{
    bool inside = false;
    const size_t count = p.size() / 2;
    // j trails i by one and starts at the last point, so the closing edge is tested without
    // repeating the first point in the list.
    for (size_t i = 0, j = count - 1; i < count; j = i++)
    {
        const float xi = p[i * 2], yi = p[i * 2 + 1], xj = p[j * 2], yj = p[j * 2 + 1];
        // Counts the edges crossed by a ray going right from the point. The first test skips level
        // edges, so the division is never by zero, and counts a corner shared by two edges
        // consistently. In a square from (0,0) to (10,10), the point (4,5) crosses only the edge
        // at x = 10, so it is inside.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// The limits start inverted, so the first point sets all four. `pad` is what a shape reaches
// beyond its points, such as a circle's radius or half a line's width; too small a pad would cut
// the shape off in Paint.
void Bounds(const std::vector<float>& points, float pad, Shape& shape)
{
    shape.left = shape.top = 1e9f;
    shape.right = shape.bottom = -1e9f;
    for (size_t i = 0; i + 1 < points.size(); i += 2)
    {
        shape.left = std::min(shape.left, points[i] - pad);
        shape.right = std::max(shape.right, points[i] + pad);
        shape.top = std::min(shape.top, points[i + 1] - pad);
        shape.bottom = std::max(shape.bottom, points[i + 1] + pad);
    }
}

// The first kind of key found decides how the object is read, and its other keys are then checked
// against that kind's own list. The colour is read before that, so every kind needs one.
Shape ReadShape(const rapidjson::Value& value, const std::string& path)
{
    if (!value.IsObject())
        throw Error(path, "expected an object");
    Shape shape;
    shape.colour = ReadColour(value, path);
    if (const rapidjson::Value* rect = Find(value, "rect"))
    {
        CheckKeys(value, path, {"rect", "radius", "color"});
        const std::vector<float> r = Exactly(*rect, Key(path, "rect"), 4);
        const float radius = std::clamp(OptionalNumber(value, "radius", path, 0), 0.0f, std::min(r[2], r[3]) / 2);
        const float x0 = r[0], y0 = r[1], x1 = r[0] + r[2], y1 = r[1] + r[3];
        shape.inside = [=](float x, float y) {
            if (x < x0 || x > x1 || y < y0 || y > y1)
                return false;
            // The nearest point of the rectangle shrunk by the radius. Beside the straight sides
            // it shares x or y with the tested point; only near a corner do both differ. With a
            // 100 x 20 rectangle at the origin and radius 10, (2,2) has squared distance 128 from
            // (10,10), over 100, so it is cut off, while (4,4) has 72 and stays.
            const float cx = std::clamp(x, x0 + radius, x1 - radius), cy = std::clamp(y, y0 + radius, y1 - radius);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
        };
        // The nearest side, or nearer still a rounded corner's circle.
        shape.edgeDistance = [=](float x, float y) {
            const float cx = std::clamp(x, x0 + radius, x1 - radius), cy = std::clamp(y, y0 + radius, y1 - radius);
            const float sides = std::min(std::min(std::fabs(x - x0), std::fabs(x1 - x)), std::min(std::fabs(y - y0), std::fabs(y1 - y)));
            // Away from the corner squares the rounding plays no part. Outside the rectangle,
            // `sides` measures to the sides' endless lines and may fall short of the true
            // distance, which edgeDistance allows.
            if (radius <= 0 || (x == cx || y == cy))
                return sides;
            return std::min(sides, std::fabs(std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - radius));
        };
        Bounds({x0, y0, x1, y1}, 0, shape);
    }
    else if (const rapidjson::Value* circle = Find(value, "circle"))
    {
        CheckKeys(value, path, {"circle", "color"});
        const std::vector<float> c = Exactly(*circle, Key(path, "circle"), 3);
        shape.inside = [=](float x, float y) { return (x - c[0]) * (x - c[0]) + (y - c[1]) * (y - c[1]) <= c[2] * c[2]; };
        shape.edgeDistance = [=](float x, float y) {
            // The absolute value makes the distance hold on both sides of the circle.
            return std::fabs(std::sqrt((x - c[0]) * (x - c[0]) + (y - c[1]) * (y - c[1])) - c[2]);
        };
        Bounds({c[0], c[1]}, c[2], shape);
    }
    else if (const rapidjson::Value* ring = Find(value, "ring"))
    {
        CheckKeys(value, path, {"ring", "width", "color"});
        const std::vector<float> c = Exactly(*ring, Key(path, "ring"), 3);
        // The radius runs to the middle of the band: radius 20 and width 6 fill from 17 to 23.
        // Without a width the band is 4 pixels.
        const float half = OptionalNumber(value, "width", path, 4) / 2;
        shape.inside = [=](float x, float y) {
            const float d = std::sqrt((x - c[0]) * (x - c[0]) + (y - c[1]) * (y - c[1]));
            return std::fabs(d - c[2]) <= half;
        };
        shape.edgeDistance = [=](float x, float y) {
            const float d = std::sqrt((x - c[0]) * (x - c[0]) + (y - c[1]) * (y - c[1]));
            // Distance to the nearer rim. At 19 from the centre of that ring it is |1 - 3| = 2,
            // the way to the inner rim at 17.
            return std::fabs(std::fabs(d - c[2]) - half);
        };
        Bounds({c[0], c[1]}, c[2] + half, shape);
    }
    else if (const rapidjson::Value* polygon = Find(value, "polygon"))
    {
        CheckKeys(value, path, {"polygon", "color"});
        const std::vector<float> p = Points(*polygon, Key(path, "polygon"), 3);
        shape.inside = [p](float x, float y) { return InsidePolygon(p, x, y); };
        shape.edgeDistance = [p](float x, float y) {
            float nearest = 1e30f;
            const size_t count = p.size() / 2;
            // Includes the closing edge, just as InsidePolygon does; without it the pixels along
            // that edge would be taken as whole and come out jagged.
            for (size_t i = 0, j = count - 1; i < count; j = i++)
                nearest = std::min(nearest, DistanceToSegment(x, y, p[j * 2], p[j * 2 + 1], p[i * 2], p[i * 2 + 1]));
            return nearest;
        };
        Bounds(p, 0, shape);
    }
    else if (const rapidjson::Value* line = Find(value, "line"))
    {
        CheckKeys(value, path, {"line", "width", "color"});
        const std::vector<float> p = Points(*line, Key(path, "line"), 2);
        const float half = OptionalNumber(value, "width", path, 4) / 2;
        // A point is on the line when any segment is within half the width. Neighbouring segments
        // overlap at their shared point, which makes the joints round, and the overlap isn't
        // blended twice because the line is one shape.
        shape.inside = [p, half](float x, float y) {
            for (size_t i = 0; i + 3 < p.size(); i += 2)
                if (DistanceToSegment(x, y, p[i], p[i + 1], p[i + 2], p[i + 3]) <= half)
                    return true;
            return false;
        };
        shape.edgeDistance = [p, half](float x, float y) {
            float nearest = 1e30f;
            for (size_t i = 0; i + 3 < p.size(); i += 2)
                nearest = std::min(nearest, DistanceToSegment(x, y, p[i], p[i + 1], p[i + 2], p[i + 3]));
            // The edge lies where the distance to the nearest segment equals half the width, so
            // the difference works inside and outside.
            return std::fabs(nearest - half);
        };
        Bounds(p, half, shape);
    }
    else if (const rapidjson::Value* text = Find(value, "text"))
    {
        CheckKeys(value, path, {"text", "at", "height", "color"});
        const std::string characters = String(*text, Key(path, "text"));
        std::vector<const Glyph*> glyphs;
        for (char c : characters)
        {
            const Glyph* glyph = FindGlyph(c);
            // One unknown character fails the whole picture, so no text is drawn with a letter
            // left out.
            if (glyph == nullptr)
                throw Error(Key(path, "text"), std::string("no letter for '") + c + "'");
            glyphs.push_back(glyph);
        }
        const std::vector<float> at = Exactly(Require(value, "at", path), Key(path, "at"), 2);
        const float height = OptionalNumber(value, "height", path, 14);
        // The block size derived from the height is a divisor in the inside test, so zero can't
        // pass.
        if (!(height > 0))
            throw Error(Key(path, "height"), "expected a positive number");
        // A block is a seventh of the height; letters are five blocks wide with one between.
        const float block = height / 7;
        // Each letter takes six blocks, less the gap after the last. Two letters at height 14 have
        // blocks of 2 and a width of 11 blocks, 22 pixels. Empty text is handled apart, as 0 * 6 -
        // 1 would wrap round in unsigned arithmetic.
        const float width = glyphs.empty() ? 0 : (glyphs.size() * 6 - 1) * block;
        const float left = at[0] - width / 2, top = at[1] - height / 2;
        shape.inside = [=](float x, float y) {
            // Column / 6 is the letter and column % 6 the column inside it, 5 being the gap. With
            // blocks of 2, a point 15 pixels from the left is in column 7: the second letter, its
            // second column.
            const int column = int(std::floor((x - left) / block)), row = int(std::floor((y - top) / block));
            // These tests must come before the lookup below, which indexes glyphs and rows
            // unchecked. Empty text fails here for every point.
            if (x < left || y < top || row >= 7 || column < 0 || column / 6 >= int(glyphs.size()) || column % 6 == 5)
                return false;
            return glyphs[size_t(column / 6)]->rows[row][column % 6] == '#';
        };
        Bounds({left, top, left + width, top + height}, 0, shape);
    }
    else
        throw Error(path, "expected one of rect, circle, ring, polygon, line, text");
    return shape;
}

// Blends a shape over the picture, with the covered share of each pixel scaling the shape's alpha.
void Paint(const Shape& shape, Picture& picture)
{
    // What an opaque shape leaves where it covers a whole pixel, whatever was there.
    const uint8_t opaque[4] = {uint8_t(std::lround(shape.colour.r * 255)), uint8_t(std::lround(shape.colour.g * 255)),
                               uint8_t(std::lround(shape.colour.b * 255)), 255};
    // The box is cut to the canvas, so a shape may hang over the edge, and one wholly outside
    // leaves the loops empty. The right and bottom limits are exclusive.
    const int x0 = std::max(0, int(std::floor(shape.left))), x1 = std::min(picture.width, int(std::ceil(shape.right)) + 1);
    const int y0 = std::max(0, int(std::floor(shape.top))), y1 = std::min(picture.height, int(std::ceil(shape.bottom)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            int covered = 0;
            // Far from an edge the centre speaks for all sixteen samples, so one inside test is
            // enough.
            if (shape.edgeDistance && shape.edgeDistance(x + 0.5f, y + 0.5f) > kHalfDiagonal)
                covered = shape.inside(x + 0.5f, y + 0.5f) ? kSamples * kSamples : 0;
            else
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        covered += shape.inside(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples) ? 1 : 0;
            uint8_t* at = &picture.pixels[(size_t(y) * size_t(picture.width) + size_t(x)) * 4];
            // Blending would give the same bytes here; the copy only saves the arithmetic for the
            // inner pixels of opaque shapes.
            if (covered == kSamples * kSamples && shape.colour.a >= 1)
            {
                std::copy_n(opaque, 4, at);
                continue;
            }
            // A colour of alpha 0.5 that covers 8 of the 16 samples counts as 0.25.
            const float a = shape.colour.a * float(covered) / (kSamples * kSamples);
            // Besides saving work, this keeps `out` above zero for the division below.
            if (a <= 0)
                continue;
            const float below = at[3] / 255.0f;
            const float out = a + below * (1 - a);
            const float source[3] = {shape.colour.r, shape.colour.g, shape.colour.b};
            for (int i = 0; i < 3; ++i)
            {
                // Dividing by the resulting alpha keeps the stored colour straight. Over an empty
                // pixel the result is the shape's own colour, so smoothed edges get no dark
                // fringe. White at half alpha over opaque black gives 0.5, stored as 128.
                const float mixed = (source[i] * a + at[i] / 255.0f * below * (1 - a)) / out;
                at[i] = uint8_t(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255));
            }
            at[3] = uint8_t(std::lround(out * 255));
        }
}
} // namespace

bool DrawPicture(const std::string& json, Picture& picture, std::string& error)
{
    Picture drawn;
    const bool read = ReadDocument<Error>(json, ParseErrorWording::kNotValidJson, [&](const rapidjson::Value& root) {
        if (!root.IsObject())
            throw Error("$", "expected an object");
        CheckKeys(root, "$", {"size", "shapes"});
        const std::vector<float> size = Exactly(Require(root, "size", "$"), "$.size", 2);
        // Whole sides of at least 1 are required before the casts and the allocation below, so
        // neither sees a fraction, a negative or an oversized number.
        for (float side : size)
            if (!(side >= 1 && side <= kMaxSide) || side != std::floor(side))
                throw Error("$.size", "expected whole numbers from 1 to " + std::to_string(kMaxSide));
        drawn.width = int(size[0]);
        drawn.height = int(size[1]);
        drawn.pixels.assign(size_t(drawn.width) * size_t(drawn.height) * 4, 0);
        const rapidjson::Value& shapes = Array(Require(root, "shapes", "$"), "$.shapes");
        for (rapidjson::SizeType i = 0; i < shapes.Size(); ++i)
            Paint(ReadShape(shapes[i], Index("$.shapes", i)), drawn);
    }, error);
    if (read)
        picture = std::move(drawn);
    return read;
}
