#pragma once
#include <cstdint>

// The block arithmetic of the software PVRTC decoder: twiddled block addressing, the two colours of a
// block, and the bilinear blend of four blocks' colours. Pure functions without tables or state.

// One block colour: red, green and blue on a 5-bit scale (0-31), alpha on a 4-bit scale (0-15).
struct PVRTCColour
{
    int32_t r, g, b, a;
};

// A blended colour, every channel 0-255.
struct PVRTCColour8
{
    int32_t r, g, b, a;
};

// A block: modulation word, then colour word (both little-endian as stored).
struct PVRTCBlock
{
    uint32_t modulation;
    uint32_t colour;
};

// The row and column parts of a block's index in a rows x columns grid (powers of two); the index is
// PVRTCTwiddleY | PVRTCTwiddleX: row bits at even positions, column bits at odd ones over the square
// part, the longer side's remaining bits above.
uint32_t PVRTCTwiddleY(uint32_t rows, uint32_t columns, uint32_t row);
uint32_t PVRTCTwiddleX(uint32_t rows, uint32_t columns, uint32_t column);

// out[0] the low colour (bits 1-15 of the colour word), out[1] the high colour (bits 16-31).
void PVRTCUnpackBlockColours(const PVRTCBlock& block, PVRTCColour out[2]);

// P and R are the left-hand blocks of the window, qMinusP and sMinusR the right-hand ones as
// differences; x and y are the pixel's offset from P's centre (x 0-3 at 4 bpp, 0-7 at 2 bpp; y 0-3).
void PVRTCInterpolate4bpp(const PVRTCColour& p, const PVRTCColour& qMinusP, const PVRTCColour& r,
                          const PVRTCColour& sMinusR, int32_t x, int32_t y, PVRTCColour8& out);
void PVRTCInterpolate2bpp(const PVRTCColour& p, const PVRTCColour& qMinusP, const PVRTCColour& r,
                          const PVRTCColour& sMinusR, int32_t x, int32_t y, PVRTCColour8& out);
