#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/GfxDevice/GpuProgramParametersPrepare.h"

class ShaderPropertySheet;
class ThreadedStreamBuffer;
struct DeviceBuiltinValues;

// The current value of a patch, written at `destination`: patchedCount elements of the kind for
// floats, vectors and matrices (what no source gives is 0, zero vectors or identity matrices), one
// 16-byte texture binding, one 32-bit buffer handle. Sheet look-ups go through the registered
// ShaderPropertyLookup; a null sheet or a missing property gives the no-source value.
void EvaluatePatchValues(const DisplayListPatch& patch, DisplayListPatchKind kind, const ShaderPropertySheet* sheet,
                         const DeviceBuiltinValues& builtins, void* destination);
void EvaluateTexturePatch(const DisplayListPatch& patch, const ShaderPropertySheet* sheet,
                          const DeviceBuiltinValues& builtins, void* destination);
void EvaluateBufferPatch(const DisplayListPatch& patch, const ShaderPropertySheet* sheet, void* destination);

// Bytes a patch of the kind writes.
inline size_t DisplayListPatchBytes(const DisplayListPatch& patch, int32_t kind)
{
    const size_t elements = kind < kDisplayListPatchTexture ? patch.patchedCount : 1u;
    return elements * kDisplayListPatchElementSizes[kind];
}

// A replay's values behind its 10136: one block per non-empty kind, in table order.
void WriteDisplayListPatches(ThreadedStreamBuffer& stream, const DisplayListPatchTables& tables,
                             const ShaderPropertySheet* sheet, const DeviceBuiltinValues& builtins);
// The worker's side: the same blocks, each value copied to its place in the list's bytes.
void ReadDisplayListPatches(ThreadedStreamBuffer& stream, const DisplayListPatchTables& tables, uint8_t* bytes,
                            size_t size);
// Forwarding: every patch evaluated straight into the list's bytes.
void ApplyDisplayListPatchesInPlace(const DisplayListPatchTables& tables, const ShaderPropertySheet* sheet,
                                    const DeviceBuiltinValues& builtins, uint8_t* bytes, size_t size);
