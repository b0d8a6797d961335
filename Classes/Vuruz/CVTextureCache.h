#pragma once
#include <cstdint>

class MTLDevice;

// The video framework's texture caches behind one set of functions for either graphics API: pixel
// buffers, and textures made of them. Every object is handed out as an opaque pointer that its
// creator releases with ReleaseCVObject. Main thread.

// None on failure, after printing "Error at CVOpenGLESTextureCacheCreate: %d" (no line feed) on
// either API.
void* NewCVTextureCache();
void FlushCVTextureCache(void* cache);
// A texture of the main display's colour format (Metal) or RGBA from BGRA (OpenGL ES); none on failure.
void* CreateTextureFromCVTextureCache(void* cache, void* image, uint32_t width, uint32_t height);
uint32_t GetGLTextureFromCVTextureCache(void* texture);
// The cache texture's MTLTexture (not retained).
void* GetMetalTextureFromCVTextureCache(void* texture);
// The Metal texture on Metal, else the GL name widened.
void* GetTextureFromCVTextureCache(void* texture);
void* NewPixelBufferForCVTextureCache(uint32_t width, uint32_t height);
void* CreatePixelBufferTextureFromCVTextureCache(void* cache, uint32_t width, uint32_t height, void** pixelBuffer);
// Null does nothing.
void ReleaseCVObject(void* object);

// The shell's Metal device and the main display's colour format, set by the Metal displays.
void SetCVTextureCacheMetalDevice(MTLDevice* device, uint32_t colorFormat);
