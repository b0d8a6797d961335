#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/DynamicArray.h"

class GfxDevice;
class GpuProgramParameters;
class ShaderPropertySheet;

// The stream of 32-bit words that carries a program's values and bindings: value sections (loose,
// then one per constant buffer, each ended by kEndOfValues), the textures (count, 16-byte bindings),
// the buffers ((index, handle) pairs ended by kEndOfBuffers) and the samplers (count, 8-byte entries).
enum : uint32_t
{
    kShaderParamsEndOfValues = 0x0000FFFFu,
    kShaderParamsEndOfBuffers = 0xFFFFFFFFu,
};

// Where the full writer took values from shared sources, so that a recorded display list can patch
// them when it replays.
struct ShaderParamsPatchEntry
{
    uint64_t position;
    int32_t name;
    int32_t sourceIndex;
    uint64_t reserved;
    uint16_t availableCount;
    uint16_t writtenCount;
    uint32_t extra;
};
struct ShaderParamsTexturePatch
{
    uint64_t position;
    int32_t name; // a built-in texture: its index with the two top bits set
    int32_t sourceIndex;
    int32_t textureUnit;
    int32_t samplerUnit;
    uint32_t marker; // 0x00010001
    uint32_t padding;
};
struct ShaderParamsBufferPatch
{
    uint64_t position; // of the handle word
    int32_t name;
    int32_t sourceIndex;
    uint64_t reserved;
    uint32_t marker; // 0x00010001
    uint32_t padding;
};
static_assert(sizeof(ShaderParamsPatchEntry) == 32 && sizeof(ShaderParamsTexturePatch) == 32 &&
                  sizeof(ShaderParamsBufferPatch) == 32,
              "patch entries are 32 bytes");

struct ShaderParamsPatchList
{
    dynamic_array<ShaderParamsPatchEntry> values[3]; // scalars, vectors, matrices
    dynamic_array<ShaderParamsTexturePatch> textures;
    dynamic_array<ShaderParamsBufferPatch> buffers;
    uint64_t valueTotals[3] = {0, 0, 0};
    uint64_t textureCount = 0;
    uint64_t bufferCount = 0;
};

// The complete block for binding a program: missing values are zero-filled, missing textures bound
// as the default of their dimension (setting *missingTexture). Appends to output.
void WriteFullShaderParamsBlock(const GpuProgramParameters& params, const ShaderPropertySheet* localSheet,
                                const ShaderPropertySheet* globalSheet, dynamic_array<uint8_t>& output,
                                uint64_t baseOffset, ShaderParamsPatchList* patches, bool* missingTexture);
// The block that applies one sheet over the bound program: only what the sheet holds.
void WriteShaderParamsBlock(const GpuProgramParameters& params, const ShaderPropertySheet* sheet,
                            dynamic_array<uint8_t>& output);

// Readers for the back ends walking a block: bind the section and answer the position after it.
const uint8_t* ApplyTextureBindings(const uint8_t* section, GfxDevice& device, ShaderType stage);
// The base device binds no inline samplers, so the section is only stepped over.
const uint8_t* ApplySamplerBindings(const uint8_t* section, GfxDevice& device, ShaderType stage);
