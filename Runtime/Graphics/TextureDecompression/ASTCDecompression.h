#pragma once
#include <cstdint>

// Decodes ceil(width / blockWidth) x ceil(height / blockHeight) 16-byte ASTC blocks through the ASTC codec
// into RGBA32: min(dstHeight, height) rows of min(width, dstWidth) pixels, rows dstWidth x 4 bytes apart.
void DecompressASTC(const uint8_t* data, int width, int height, int dstWidth, int dstHeight, uint8_t* dst,
                    int blockWidth, int blockHeight);

// Sets up the codec's decoding tables once per process (a flag tested before and after taking a lock).
void InitAstcDecoderOnce();

// The codec's internal-error report: prints "ASTCenc: Internal error: File=%s Line=%d\n" to the console.
void AstcInternalErrorCallback(const char* file, int line);
