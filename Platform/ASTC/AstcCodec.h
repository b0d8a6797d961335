#pragma once
#include <cstdint>

// The ASTC codec's decoding calls as the engine makes them: decoding tables set up once, a codec image of 8
// bits per channel, and per block physical-to-symbolic, symbolic-to-image-block and image-block-to-image.
// Over Debian's libastcenc; every block is decoded by the library.

enum AstcDecodeMode : int
{
    kAstcDecodeLDRSRGB = 0,
    kAstcDecodeLDR = 1,
    kAstcDecodeHDR = 2,
};

struct AstcBlockSize
{
    int x;
    int y;
    int z;
};

// Channel sources of the written texels: 0-3 R, G, B, A; 4 zero; 5 one.
struct AstcSwizzle
{
    uint8_t r, g, b, a;
};

constexpr AstcSwizzle kAstcSwizzleIdentity = {0, 1, 2, 3};

// The symbolic form of a block: libastcenc unpacks the physical block itself, so this holds the 16 bytes and
// the block size they belong to.
struct AstcSymbolicBlock
{
    AstcBlockSize size;
    uint8_t physical[16];
};

// One decoded block of RGBA8 texels, rows of size.x texels.
struct AstcImageBlock
{
    static constexpr int kMaxTexels = 12 * 12;
    AstcBlockSize size;
    uint8_t texels[kMaxTexels * 4];
    bool valid;
};

// An RGBA8 image of the codec, width x height x depth texels, rows tightly packed.
struct AstcCodecImage
{
    int width;
    int height;
    int depth;
    uint8_t* data;
};

// Sets up the decoding tables of the calling process; later calls do nothing.
void InitAstcDecoderTables();

// bitness must be 8 (the only one the engine asks for); padding must be 0. Null on a bad request.
AstcCodecImage* AllocateAstcImage(int bitness, int width, int height, int depth, int padding);
void FreeAstcImage(AstcCodecImage* image);

void AstcPhysicalToSymbolic(const AstcBlockSize& size, const uint8_t physical[16], AstcSymbolicBlock& out);
// Decodes the block; an error block decodes to the codec's error colour (magenta).
void AstcDecompressSymbolicBlock(AstcDecodeMode mode, const AstcBlockSize& size, int x, int y, int z,
                                 const AstcSymbolicBlock& block, AstcImageBlock& out);
// Writes the block's texels at (x, y, z) of the image, clipped to it.
void AstcWriteImageBlock(AstcCodecImage& image, const AstcImageBlock& block, const AstcBlockSize& size, int x, int y,
                         int z, AstcSwizzle swizzle);

// Internal errors of the codec are reported here (file and line of the failing call); null restores the
// default, which ignores them.
typedef void (*AstcErrorReporter)(const char* file, int line);
void SetAstcInternalErrorCallback(AstcErrorReporter reporter);
