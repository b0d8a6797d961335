#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class GpuProgram;
class GpuProgramParameters;
class ShaderPropertySheet;

// The kinds of values a recorded display list writes anew at each replay, in table order.
enum DisplayListPatchKind : int32_t
{
    kDisplayListPatchFloat = 0,
    kDisplayListPatchVector = 1,
    kDisplayListPatchMatrix = 2,
    kDisplayListPatchTexture = 3,
    kDisplayListPatchBuffer = 4,
    kDisplayListPatchKindCount = 5
};

// Bytes of one element of each kind in the replay data: floats, vectors, matrices, then one
// texture binding or one buffer handle per patch.
constexpr uint32_t kDisplayListPatchElementSizes[kDisplayListPatchKindCount] = {4u, 16u, 64u, 16u, 4u};

// One value inside recorded command bytes and where a replay takes it from. `source` is a tagged
// built-in name (IsBuiltinPropertyName) or a property name id; `sheetOffset` is the value's byte
// offset in the replay sheet's value buffer, or negative to find the property by name.
struct DisplayListPatch
{
    uint64_t offset;
    int32_t source;
    int32_t sheetOffset;
    // Texture patches only: what the sheet's texture resolution needs besides the texture.
    int32_t textureUnit;
    int32_t samplerUnit;
    // Float, vector and matrix patches: elements available at sheetOffset, elements written.
    uint16_t sourceCount;
    uint16_t patchedCount;
    // Texture patches: the binding's multisampling flag (kept in what would be padding).
    uint8_t multisampled;
};
static_assert(sizeof(DisplayListPatch) == 32, "a patch is 32 bytes");

// One table per kind and, per kind, the elements a replay writes: the patched counts summed for
// floats, vectors and matrices, the number of patches for textures and buffers.
struct DisplayListPatchTables
{
    dynamic_array<DisplayListPatch> patches[kDisplayListPatchKindCount];
    uint64_t elementTotals[kDisplayListPatchKindCount] = {0, 0, 0, 0, 0};

    bool IsEmpty() const;
    // Empties the tables and keeps their memory.
    void Clear();
};

// For each of the six stages with a program: its parameter block appended to `block` (through
// GpuProgramParameters::PrepareValues), and the program, its parameter record and a pointer to the
// block's bytes (the record's block size of them, zero-padded); null for the other stages. The
// pointers stay valid while `block` is not changed.
void PrepareShadersThreadableData(dynamic_array<uint8_t>& block, GpuProgram** outPrograms,
                                  const GpuProgramParameters** outParameters, const uint8_t** outData,
                                  GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                  const ShaderPropertySheet* localSheet, const ShaderPropertySheet* globalSheet);
