#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A picture the game's art is drawn from: a JSON list of filled shapes over a transparent canvas,
// in pixels with the origin at the top left, painted in order, each shape over what is below it.
//   {"size": [128, 128], "shapes": [
//     {"rect": [x, y, w, h], "radius": 8, "color": [r, g, b, a]},
//     {"circle": [cx, cy, r], "color": [r, g, b]},
//     {"ring": [cx, cy, r], "width": 6, "color": ...},
//     {"polygon": [x0, y0, x1, y1, x2, y2, ...], "color": ...},
//     {"line": [x0, y0, x1, y1, ...], "width": 6, "color": ...},
//     {"text": "A1", "at": [cx, cy], "height": 40, "color": ...}]}
// Colours are 0..1 as in the scenes, alpha 1 when left out. Text is the tool's own block letters
// (digits, A to Z, and + - = ? ! . : / < > * # ( ) and space), centred on "at"; lower case draws as
// upper case. Edges are smoothed by 4 x 4 samples a pixel.
struct Picture
{
    int width = 0;
    int height = 0;
    // RGBA, straight alpha, top row first.
    std::vector<uint8_t> pixels;
};

// False with a message that starts with the JSON path of the bad value ("$.shapes[2].circle:
// expected 3 numbers").
bool DrawPicture(const std::string& json, Picture& picture, std::string& error);
