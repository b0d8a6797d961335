#pragma once
#include <cstdint>

class Texture;

// Texel copies between textures without conversion. When both sides keep CPU pixels the same copy is
// applied to them, so that scripts reading pixels afterwards see it. Each refusal logs one error and
// sends nothing to the device; true when the device copy was sent. Main thread only.
bool CopyTexture(Texture* src, Texture* dst);
// One element (face or slice) with all its mip levels.
bool CopyTextureElement(Texture* src, int32_t srcElement, Texture* dst, int32_t dstElement);
bool CopyTextureElementMip(Texture* src, int32_t srcElement, int32_t srcMip, Texture* dst, int32_t dstElement,
                           int32_t dstMip);
bool CopyTextureRegion(Texture* src, int32_t srcElement, int32_t srcMip, int32_t srcX, int32_t srcY,
                       int32_t srcWidth, int32_t srcHeight, Texture* dst, int32_t dstElement, int32_t dstMip,
                       int32_t dstX, int32_t dstY);
// One element into a texture of another format, drawn through a temporary render target (the
// convertTextureThroughRenderTarget hook; false without it).
bool ConvertTexture(Texture* src, int32_t srcElement, Texture* dst, int32_t dstElement);

// The format a texture's CPU pixels are in (-1 for classes without any).
int32_t GetTextureFormat(const Texture& texture);
// The texture's element count: faces, slices or 1.
int32_t GetTextureImageCount(const Texture& texture);
