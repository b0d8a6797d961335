/*
 * Keeps one FreeType library, one conversion bitmap and the memory record that routes FreeType's
 * allocations to the engine's font label. InitializeFreeType fills the record and then builds the
 * library on it; CleanupFreeType takes them down in the opposite order and resets the state, so
 * either call can be repeated and the library can be started again.
 */
#include "Modules/TextRendering/Public/FreeTypeLibrary.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H
#include "Runtime/Allocator/MemoryMacros.h"
#include "Modules/TextRendering/Public/CharacterInfo.h"
#include "Runtime/Logging/LogAssert.h"

namespace TextRendering
{
namespace
{
FT_Library s_Library = nullptr;
FT_Memory s_Memory = nullptr;
FT_Bitmap s_ConversionBitmap;
bool s_ConversionBitmapInitialized = false;

void* FreeTypeAlloc(FT_Memory, long size)
{
    return VZ_MALLOC(kMemFont, static_cast<size_t>(size));
}

void FreeTypeFree(FT_Memory, void* block)
{
    VZ_FREE(kMemFont, block);
}

void* FreeTypeRealloc(FT_Memory, long, long newSize, void* block)
{
    return VZ_REALLOC(kMemFont, block, static_cast<size_t>(newSize));
}
} // namespace

bool InitializeFreeType()
{
    if (s_Library != nullptr)
        return true;
    // FreeType keeps this pointer and calls through it until FT_Done_Library, so the record must
    // outlive the library.
    s_Memory = static_cast<FT_Memory>(VZ_MALLOC(kMemFont, sizeof(*s_Memory)));
    if (s_Memory == nullptr)
    {
        ErrorString("FT_Init_FreeType: cannot allocate memory manager");
        ErrorString("Could not initialize FreeType");
        return false;
    }
    s_Memory->user = nullptr;
    s_Memory->alloc = &FreeTypeAlloc;
    s_Memory->free = &FreeTypeFree;
    s_Memory->realloc = &FreeTypeRealloc;
    if (FT_New_Library(s_Memory, &s_Library) != 0)
    {
        VZ_FREE(kMemFont, s_Memory);
        s_Memory = nullptr;
        s_Library = nullptr;
        ErrorString("Could not initialize FreeType");
        return false;
    }
    // FT_New_Library registers no modules, unlike FT_Init_FreeType. Without this call there would
    // be no font drivers and faces would not open.
    FT_Add_Default_Modules(s_Library);
    return true;
}

void CleanupFreeType()
{
    // The bitmap's pixels belong to the library's allocator, so they are released while the
    // library still exists.
    if (s_ConversionBitmapInitialized && s_Library != nullptr)
        FT_Bitmap_Done(s_Library, &s_ConversionBitmap);
    s_ConversionBitmapInitialized = false;
    if (s_Library != nullptr)
        FT_Done_Library(s_Library);
    s_Library = nullptr;
    if (s_Memory != nullptr)
        VZ_FREE(kMemFont, s_Memory);
    s_Memory = nullptr;
}

FT_Library GetFreeTypeLibrary()
{
    return s_Library;
}

FT_Bitmap_* GetConversionBitmap()
{
    if (!s_ConversionBitmapInitialized)
    {
        FT_Bitmap_Init(&s_ConversionBitmap);
        s_ConversionBitmapInitialized = true;
    }
    return &s_ConversionBitmap;
}

uint32_t GetFaceStyleBits(FT_Face face)
{
    uint32_t style = 0;
    if ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0)
        style |= kStyleBold;
    if ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0)
        style |= kStyleItalic;
    return style;
}
} // namespace TextRendering
