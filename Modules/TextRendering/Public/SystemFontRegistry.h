#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

typedef struct FT_FaceRec_* FT_Face;

namespace TextRendering
{
// Where installed faces live: {family, style bits} -> {file, face index}, built from the platform's
// font list on first use and filled in as files are scanned. An empty path records a known absence,
// so each missing family asks the platform once.
// True when the key names a file; face is then the opened face, null when FreeType could not open
// it. False when the font is not installed.
bool FindSystemFontFace(const core::string& family, uint32_t style, FT_Face& face);
// Forgets the registry and the scanned files.
void CleanupSystemFontRegistry();
} // namespace TextRendering
