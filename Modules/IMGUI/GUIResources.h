#pragma once
#include <cstdint>

#include "Platform/VO2ROD/ScriptingAPI.h"

class Material;
class Texture2D;
namespace TextRendering
{
class Font;
}

// The resources all GUI drawing goes through, made on first use and kept for the run: the 16 x 16
// alpha texture whose transparent outer ring does the clipping, and the two materials that sample it.
Texture2D* GetGUIClipTexture();
// Null while its shader is missing.
Material* GetGUIClipMaterial();
Material* GetGUITextMaterial();
// The built-in skin's managed object; null when the skin is missing, which is logged as an error once
// (again after the skin was found or the resources were forgotten).
ScriptingObjectPtr GetDefaultGUISkin();
// The engine's default font, looked up again whenever the kept one stops resolving; null when missing.
TextRendering::Font* GetBuiltinGUIFont();
// Forgets the cached pointers at engine shut-down; the objects go with the other engine objects.
void ForgetGUIResources();
