#pragma once
#include <cstdint>

// The record every row function takes. Converters read count pixels at src and write count pixels at dst;
// the scaling kernels also read src2 (the next source row) and sample at xStart + k * xStep (16.16 fixed
// point), weighting the two rows by the vertical fraction.
struct ImageRowArgs
{
    uint8_t* dst = nullptr;
    const uint8_t* src = nullptr;
    const uint8_t* src2 = nullptr;
    uint8_t dstBytesPerPixel = 0;
    uint8_t srcBytesPerPixel = 0;
    uint64_t count = 0;
    uint32_t xStart = 0;
    uint32_t xStep = 0;
    uint32_t yFraction = 0;      // 16-bit fixed point, integer kernels
    float yFractionFloat = 0.0f; // [0, 1), float kernels
    // Pixels in a source row: the kernels never read past it (the right neighbour of the last source pixel
    // is the pixel itself, whose weight is then 0).
    uint32_t srcWidth = 0;
};

typedef void (*ImageRowFunction)(const ImageRowArgs& args);

struct ImageConverterEntry
{
    ImageRowFunction scalar;
    ImageRowFunction vector;
    // Low byte: the vector granularity in pixels (4, 8 or 16); high byte: the vector slack in bytes (0, 4
    // or 8), how far past the last pixel of its part the vector function may read or write.
    uint16_t vectorInfo;

    int GetGranularity() const { return vectorInfo & 0xFF; }
    int GetSlack() const { return vectorInfo >> 8; }
};

// {invoke, context}: a converter or kernel ready to run over one row.
struct ImageRowConverter
{
    void (*invoke)(const ImageRowArgs& args, const ImageConverterEntry& entry) = nullptr;
    const ImageConverterEntry* entry = nullptr;

    bool IsEmpty() const { return invoke == nullptr; }
    void operator()(const ImageRowArgs& args) const { invoke(args, *entry); }
};

// The scalar function on the whole row.
void InvokeRowConverter(const ImageRowArgs& args, const ImageConverterEntry& entry);
// The vector function on whole blocks that keep its slack inside the row, the scalar one on the rest.
void InvokeSplitRowConverter(const ImageRowArgs& args, const ImageConverterEntry& entry);
// Empty for an entry without scalar function.
ImageRowConverter MakeImageRowConverter(const ImageConverterEntry& entry);
