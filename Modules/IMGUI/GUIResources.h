#pragma once
#include <cstdint>

class Material;
class Texture2D;

// The resources all GUI drawing goes through, made on first use and kept for the run: the 16 x 16
// alpha texture whose transparent outer ring does the clipping, and the two materials that sample it.
Texture2D* GetGUIClipTexture();
// Null while its shader is missing.
Material* GetGUIClipMaterial();
Material* GetGUITextMaterial();
// Forgets the cached pointers at engine shut-down; the objects go with the other engine objects.
void ForgetGUIResources();
