#pragma once
#include <cstdint>

// The Crunch decoder's calls as the engine makes them. Debian has no Crunch decoder, so this build has
// none: unpacking cannot begin and the texture information cannot be read. A backend can be installed
// (tests drive the loader's later steps with a scripted one).

// Filled by the decoder; the caller sets structSize to 40 before asking.
struct CrunchTextureInfo
{
    uint32_t structSize;
    uint32_t width;
    uint32_t height;
    uint32_t levels;
    uint32_t faces;
    uint32_t bytesPerBlock;
    uint32_t userData0; // 1 for data of the current encoder
    uint32_t userData1;
    uint32_t format; // 0 DXT1, 1 DXT3, 2 DXT5, ..., 10 ETC1, 12 ETC2 RGBA
    uint32_t reserved;
};

static_assert(sizeof(CrunchTextureInfo) == 40, "the information record is 40 bytes");

typedef void* CrunchUnpackContext;

class CrunchDecoderBackend
{
public:
    virtual ~CrunchDecoderBackend() = default;
    virtual CrunchUnpackContext UnpackBegin(const void* data, uint32_t size) = 0;
    virtual bool GetTextureInfo(const void* data, uint32_t size, CrunchTextureInfo* info) = 0;
    // Writes one level of every face: destinations[i] receives face i with the given row pitch.
    virtual bool UnpackLevel(CrunchUnpackContext context, void** destinations, uint32_t destinationCount,
                             uint32_t destinationSize, uint32_t rowPitch, uint32_t level) = 0;
    virtual bool UnpackEnd(CrunchUnpackContext context) = 0;
};

// Null restores "no decoder". The backend must outlive its use.
void SetCrunchDecoderBackend(CrunchDecoderBackend* backend);

// Null when unpacking cannot begin.
CrunchUnpackContext CrunchUnpackBegin(const void* data, uint32_t size);
bool CrunchGetTextureInfo(const void* data, uint32_t size, CrunchTextureInfo* info);
bool CrunchUnpackLevel(CrunchUnpackContext context, void** destinations, uint32_t destinationCount,
                       uint32_t destinationSize, uint32_t rowPitch, uint32_t level);
bool CrunchUnpackEnd(CrunchUnpackContext context);
