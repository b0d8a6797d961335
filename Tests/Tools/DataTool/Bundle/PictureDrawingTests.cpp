/*
 * Draws small pictures from JSON descriptions with DrawPicture and checks single pixels or error
 * texts. Drawn wraps a list of shapes in a complete description and At reads one pixel back, so
 * the drawing tests deal only in shapes and coordinates. The error test calls DrawPicture
 * directly, since there a failure is the expected result.
 */
#include "Tools/DataTool/Bundle/PictureDrawing.h"
#include <gtest/gtest.h>

namespace
{
// Channels are widened to int so that differences can be negative and failure messages print
// numbers, not characters.
struct Pixel
{
    int r, g, b, a;
};

// Pixels are stored row by row from the top, four bytes each in the order r, g, b, a. In a picture
// 40 wide, (9, 4) starts at byte (4 * 40 + 9) * 4 = 676. There is no range check, so x and y must
// lie inside the picture.
Pixel At(const Picture& picture, int x, int y)
{
    const uint8_t* p = &picture.pixels[(size_t(y) * size_t(picture.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Takes the shapes as comma-separated JSON objects without the enclosing brackets, which are added
// here.
Picture Drawn(const std::string& shapes, int width = 40, int height = 40)
{
    Picture picture;
    std::string error;
    const std::string json =
        "{\"size\": [" + std::to_string(width) + ", " + std::to_string(height) + "], \"shapes\": [" + shapes + "]}";
    EXPECT_TRUE(DrawPicture(json, picture, error)) << error;
    return picture;
}

// One pixel and the alpha expected there: 255 where the shape covers it, 0 where nothing was
// painted.
struct Probe
{
    const char* shapes;
    int x, y;
    int alpha;
};

TEST(PictureDrawingTest, EachShapeCoversWhatItDescribesFromTheTopLeft)
{
    // Most shapes have one probe inside and one outside, some right at the border. The 10 by 5
    // rectangle fills rows 0 to 4, so (9, 4) is its last pixel and (9, 5) is just below it. For
    // the circle, the centre of pixel (12, 12) is 7.5 away on both axes, about 10.6 in all, which
    // is beyond the radius of 10.
    const Probe probes[] = {
        {R"({"rect": [0, 0, 10, 5], "color": [1, 0, 0]})", 9, 4, 255},
        {R"({"rect": [0, 0, 10, 5], "color": [1, 0, 0]})", 9, 5, 0},
        {R"({"rect": [0, 0, 20, 20], "radius": 8, "color": [1, 0, 0]})", 0, 0, 0},
        {R"({"rect": [0, 0, 20, 20], "radius": 8, "color": [1, 0, 0]})", 10, 0, 255},
        {R"({"circle": [20, 20, 10], "color": [1, 0, 0]})", 20, 11, 255},
        {R"({"circle": [20, 20, 10], "color": [1, 0, 0]})", 12, 12, 0},
        {R"({"ring": [20, 20, 10], "width": 4, "color": [1, 0, 0]})", 20, 20, 0},
        {R"({"ring": [20, 20, 10], "width": 4, "color": [1, 0, 0]})", 29, 20, 255},
        {R"({"polygon": [0, 0, 40, 0, 0, 40], "color": [1, 0, 0]})", 5, 5, 255},
        {R"({"polygon": [0, 0, 40, 0, 0, 40], "color": [1, 0, 0]})", 30, 30, 0},
        {R"({"line": [0, 20, 40, 20], "width": 4, "color": [1, 0, 0]})", 30, 19, 255},
        {R"({"line": [0, 20, 40, 20], "width": 4, "color": [1, 0, 0]})", 30, 24, 0},
        // "1" in blocks of 5 pixels from (10, 5): its stem is the third column, its foot the bottom row.
        {R"({"text": "1", "at": [22.5, 22.5], "height": 35, "color": [1, 0, 0]})", 22, 20, 255},
        {R"({"text": "1", "at": [22.5, 22.5], "height": 35, "color": [1, 0, 0]})", 12, 20, 0},
        {R"({"text": "1", "at": [22.5, 22.5], "height": 35, "color": [1, 0, 0]})", 17, 37, 255},
        {R"({"text": "1", "at": [22.5, 22.5], "height": 35, "color": [1, 0, 0]})", 17, 32, 0},
    };
    for (const Probe& probe : probes)
    {
        const Picture picture = Drawn(probe.shapes);
        EXPECT_EQ(At(picture, probe.x, probe.y).a, probe.alpha) << probe.shapes << " at " << probe.x << "," << probe.y;
    }
}

TEST(PictureDrawingTest, LaterShapesPaintOverEarlierOnesAndEdgesAreSmoothed)
{
    const Picture picture = Drawn(R"({"rect": [0, 0, 40, 40], "color": [0, 0, 1]},
                                     {"rect": [0, 0, 40, 20], "color": [1, 0, 0, 0.5]},
                                     {"rect": [0, 30, 10.5, 10], "color": [0, 1, 0]})");
    // Half-transparent red over opaque blue gives 0.5 * 255 = 127.5 for both channels, so a
    // tolerance of 1 accepts either rounding. Alpha stays 255 because the blue below is opaque.
    const Pixel half = At(picture, 5, 5);
    EXPECT_EQ(half.a, 255);
    EXPECT_NEAR(half.r, 128, 1);
    EXPECT_NEAR(half.b, 128, 1);
    // Row 25 lies below the red rectangle, which ends after row 19, so the blue is unchanged.
    EXPECT_EQ(At(picture, 5, 25).b, 255);
    // The green rectangle ends half way through column 10.
    const Pixel edge = At(picture, 10, 35);
    EXPECT_NEAR(edge.g, 128, 1);
    EXPECT_NEAR(edge.b, 128, 1);
}

TEST(PictureDrawingTest, BadDescriptionsNameTheValue)
{
    // Each error is only the beginning of the expected message: the path of the offending value,
    // then the complaint. The last case shows that keys are checked per shape, as "width" is
    // accepted for a line or a ring but not for a rect.
    const struct
    {
        const char* json;
        const char* error;
    } cases[] = {
        {"[", "$: not valid JSON"},
        {R"({"size": [0, 4], "shapes": []})", "$.size: expected whole numbers"},
        {R"({"size": [4, 4], "shapes": [{"oval": [1, 1], "color": [1, 1, 1]}]})", "$.shapes[0]: expected one of"},
        {R"({"size": [4, 4], "shapes": [{"circle": [1, 1], "color": [1, 1, 1]}]})", "$.shapes[0].circle: expected 3 numbers"},
        {R"({"size": [4, 4], "shapes": [{"circle": [1, 1, 1]}]})", "$.shapes[0].color: missing"},
        {R"({"size": [4, 4], "shapes": [{"text": "~", "at": [1, 1], "color": [1, 1, 1]}]})", "$.shapes[0].text: no letter for '~'"},
        {R"({"size": [4, 4], "shapes": [{"line": [1, 1, 2], "color": [1, 1, 1]}]})", "$.shapes[0].line: expected pairs"},
        {R"({"size": [4, 4], "shapes": [{"rect": [0, 0, 1, 1], "width": 2, "color": [1, 1, 1]}]})", "$.shapes[0].width: unknown key"},
    };
    for (const auto& c : cases)
    {
        Picture picture;
        std::string error;
        EXPECT_FALSE(DrawPicture(c.json, picture, error)) << c.json;
        // rfind with position 0 can match only at the start, which makes this a "starts with"
        // test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.json << " gave " << error;
        // A failed description leaves no half-drawn picture behind, even when its size was valid.
        EXPECT_TRUE(picture.pixels.empty());
    }
}
} // namespace
