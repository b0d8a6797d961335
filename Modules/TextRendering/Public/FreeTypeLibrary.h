#pragma once

#include <cstdint>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
struct FT_Bitmap_;

namespace TextRendering
{
// The process-wide FreeType library, allocating through the engine's memory manager under the
// font label. False, with a message, when it cannot be made.
bool InitializeFreeType();
void CleanupFreeType();
// Null before InitializeFreeType and after CleanupFreeType.
FT_Library GetFreeTypeLibrary();
// Receives glyph bitmaps that are not 8-bit gray; initialised on first use, released at shut-down.
FT_Bitmap_* GetConversionBitmap();
// The face's style as font style bits: bold 1, italic 2.
uint32_t GetFaceStyleBits(FT_Face face);
} // namespace TextRendering
