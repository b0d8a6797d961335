/*
 * Works out the current values of a display list's patches from the built-in tables or a property
 * sheet, and puts them either into a command stream or straight into the list's bytes. The stream
 * carries values only, with no count, kind or offset beside them. Writer and reader therefore have
 * to walk the same tables in the same order, with the same skips and stops. Both routes evaluate
 * through EvaluatePatch, so a patch gets its value by the same rules either way.
 */
#include "Runtime/GfxDevice/Threaded/DisplayListPatches.h"
#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Threads/ThreadedStreamBuffer.h"

namespace
{
// Values of the top two bits of a built-in source. A source with 0 there matches no branch below
// and gets the no-source value.
enum : uint32_t
{
    kBuiltinKindVector = 1,
    kBuiltinKindMatrix = 2,
    kBuiltinKindTexture = 3,
};

uint32_t BuiltinKind(int32_t source)
{
    // The unsigned cast makes the shift bring in zeros instead of the sign. Source 0x80000005
    // gives kind 2, a matrix, and index 5.
    return static_cast<uint32_t>(source) >> 30;
}
uint32_t BuiltinIndex(int32_t source)
{
    return static_cast<uint32_t>(source) & 0x3FFFFFFFu;
}

// `count` bytes at `offset` of the sheet's value buffer, or null when they are not all there.
const uint8_t* SheetBytes(ShaderPropertyLookup* lookup, const ShaderPropertySheet* sheet, int32_t offset, size_t count)
{
    if (lookup == nullptr || sheet == nullptr || offset < 0)
        return nullptr;
    const ShaderSheetValueBytes bytes = lookup->GetSheetValueBytes(sheet);
    // The offset is checked against the size first, so the subtraction cannot wrap. The request is
    // all or nothing: a range that runs past the end is refused, not shortened.
    if (bytes.data == nullptr || static_cast<size_t>(offset) > bytes.size || count > bytes.size - offset)
        return nullptr;
    return bytes.data + offset;
}

// Elements of a built-in table from `index` on that fit both the table and the patch.
size_t CopyBuiltin(const void* table, size_t tableBytes, size_t entrySize, uint32_t index, size_t elementSize,
                   size_t elements, uint8_t* out)
{
    // The start counts in table entries but the copy counts in patch elements, so a patch of small
    // elements can read on through an entry. With entrySize 16, tableBytes 64, index 3 and
    // elementSize 4, the start is 48 and at most 4 elements are copied.
    const size_t start = static_cast<size_t>(index) * entrySize;
    if (start >= tableBytes)
        return 0;
    const size_t copied = std::min(elements, (tableBytes - start) / elementSize);
    std::memcpy(out, static_cast<const uint8_t*>(table) + start, copied * elementSize);
    return copied;
}
} // namespace

void EvaluatePatchValues(const DisplayListPatch& patch, DisplayListPatchKind kind, const ShaderPropertySheet* sheet,
                         const DeviceBuiltinValues& builtins, void* destination)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t size = kDisplayListPatchElementSizes[kind];
    const size_t n = patch.patchedCount;
    ShaderPropertyLookup* lookup = GetShaderPropertyLookup();
    // Counts the elements a source really gave; the end of the function fills the rest, so a
    // branch that finds nothing just leaves it at 0.
    size_t copied = 0;
    if (IsBuiltinPropertyName(patch.source))
    {
        const uint32_t index = BuiltinIndex(patch.source);
        if (BuiltinKind(patch.source) == kBuiltinKindVector)
            copied = CopyBuiltin(builtins.vectors, sizeof(builtins.vectors), sizeof(Vector4f), index, size, n, out);
        else if (BuiltinKind(patch.source) == kBuiltinKindMatrix)
            copied = CopyBuiltin(builtins.matrices, sizeof(builtins.matrices), sizeof(Matrix4x4f), index, size, n, out);
    }
    else if (patch.sheetOffset < 0)
    {
        if (lookup != nullptr && sheet != nullptr)
        {
            // A negative sheetOffset means the place in the sheet is not known, so the property is
            // searched by name. The cast needs both enums to give floats, vectors and matrices the
            // same numbers.
            const ShaderSheetEntry entry =
                lookup->FindInSheet(sheet, patch.source, static_cast<ShaderPropertyKind>(kind));
            if (entry.data != nullptr && entry.count > 0)
            {
                // A sheet array may be shorter than the patch: with patchedCount 8 and an entry of
                // 5, 5 elements are copied and 3 get the default.
                copied = std::min(n, static_cast<size_t>(entry.count));
                std::memcpy(out, entry.data, copied * size);
            }
        }
    }
    else
    {
        // Limited to the source's own count, so the copy doesn't run into whatever follows the
        // property in the sheet.
        const size_t available = std::min<size_t>(n, patch.sourceCount);
        if (const uint8_t* values = SheetBytes(lookup, sheet, patch.sheetOffset, available * size))
        {
            copied = available;
            std::memcpy(out, values, copied * size);
        }
    }

    if (kind == kDisplayListPatchMatrix)
    {
        // Matrices without a source become identity, not zero, which would collapse whatever they
        // transform.
        Matrix4x4f identity;
        identity.SetIdentity();
        for (size_t i = copied; i < n; ++i)
            std::memcpy(out + i * size, &identity, size);
    }
    else if (copied < n)
        std::memset(out + copied * size, 0, (n - copied) * size);
}

void EvaluateTexturePatch(const DisplayListPatch& patch, const ShaderPropertySheet* sheet,
                          const DeviceBuiltinValues& builtins, void* destination)
{
    ShaderPropertyLookup* lookup = GetShaderPropertyLookup();
    const ShaderTextureValue* texture = nullptr;
    // Declared outside the branch because `texture` may point to it until the binding is made.
    ShaderTextureValue fromSheet;
    if (IsBuiltinPropertyName(patch.source))
    {
        if (BuiltinKind(patch.source) == kBuiltinKindTexture && BuiltinIndex(patch.source) < kShaderTexCount)
            texture = &builtins.textures[BuiltinIndex(patch.source)];
    }
    else if (const uint8_t* value = SheetBytes(lookup, sheet, patch.sheetOffset, sizeof(ShaderTextureValue)))
    {
        std::memcpy(&fromSheet, value, sizeof(fromSheet));
        texture = &fromSheet;
    }

    GfxTextureBinding binding = {0, 0, 0, 0u};
    if (texture != nullptr)
    {
        // Filled before the look-up is asked, so that without a registered look-up the patch's
        // units and the plain texture id still stand.
        binding = GfxTextureBinding{patch.textureUnit, patch.samplerUnit, patch.multisampled, texture->textureID};
        if (lookup != nullptr)
            lookup->MakeTextureBinding(*texture, patch.textureUnit, patch.samplerUnit, patch.multisampled != 0,
                                       binding);
    }
    // The block reserves the table's element size for each texture patch, so that entry must equal
    // the size of this binding.
    std::memcpy(destination, &binding, sizeof(binding));
}

void EvaluateBufferPatch(const DisplayListPatch& patch, const ShaderPropertySheet* sheet, void* destination)
{
    ShaderPropertyLookup* lookup = GetShaderPropertyLookup();
    uint32_t handle = 0;
    if (patch.sheetOffset < 0)
    {
        // The handle is set back to 0 on failure, whatever the search left in it.
        if (lookup == nullptr || sheet == nullptr || !lookup->FindBufferInSheet(sheet, patch.source, handle))
            handle = 0;
    }
    else if (const uint8_t* value = SheetBytes(lookup, sheet, patch.sheetOffset, sizeof(handle)))
        std::memcpy(&handle, value, sizeof(handle));
    std::memcpy(destination, &handle, sizeof(handle));
}

namespace
{
void EvaluatePatch(const DisplayListPatch& patch, int32_t kind, const ShaderPropertySheet* sheet,
                   const DeviceBuiltinValues& builtins, uint8_t* destination)
{
    if (kind == kDisplayListPatchTexture)
        EvaluateTexturePatch(patch, sheet, builtins, destination);
    else if (kind == kDisplayListPatchBuffer)
        EvaluateBufferPatch(patch, sheet, destination);
    else
        EvaluatePatchValues(patch, static_cast<DisplayListPatchKind>(kind), sheet, builtins, destination);
}

// The bytes of one kind's block in the stream; both sides size it from the same table.
size_t KindBlockBytes(const DisplayListPatchTables& tables, int32_t kind)
{
    // Value kinds come before textures in the enum and may hold several elements per patch, so
    // their block is sized by elementTotals, which must be the sum of patchedCount. Patches of 3
    // and 1 elements need a total of 4.
    if (kind < kDisplayListPatchTexture)
        return static_cast<size_t>(tables.elementTotals[kind]) * kDisplayListPatchElementSizes[kind];
    return tables.patches[kind].size() * kDisplayListPatchElementSizes[kind];
}

bool FitsIn(const DisplayListPatch& patch, size_t bytes, size_t size)
{
    // Comparing the offset first keeps the subtraction from wrapping. With size 100 and offset 96,
    // 8 bytes are refused because only 4 remain.
    return patch.offset <= size && bytes <= size - patch.offset;
}
} // namespace

void WriteDisplayListPatches(ThreadedStreamBuffer& stream, const DisplayListPatchTables& tables,
                             const ShaderPropertySheet* sheet, const DeviceBuiltinValues& builtins)
{
    for (int32_t kind = 0; kind < kDisplayListPatchKindCount; ++kind)
    {
        // An empty kind takes no block at all; the reader skips it by the same test.
        if (tables.patches[kind].empty())
            continue;
        const size_t total = KindBlockBytes(tables, kind);
        uint8_t* out = static_cast<uint8_t*>(stream.GetWriteDataPointer(static_cast<int32_t>(total)));
        if (out == nullptr)
            return;
        size_t used = 0;
        for (const DisplayListPatch& patch : tables.patches[kind])
        {
            const size_t bytes = DisplayListPatchBytes(patch, kind);
            // Keeps the values inside the reserved block. The reader makes the same test on the
            // same numbers, so both stop at the same patch.
            if (bytes > total - used)
                break;
            EvaluatePatch(patch, kind, sheet, builtins, out + used);
            used += bytes;
        }
    }
}

void ReadDisplayListPatches(ThreadedStreamBuffer& stream, const DisplayListPatchTables& tables, uint8_t* bytes,
                            size_t size)
{
    for (int32_t kind = 0; kind < kDisplayListPatchKindCount; ++kind)
    {
        if (tables.patches[kind].empty())
            continue;
        const size_t total = KindBlockBytes(tables, kind);
        const uint8_t* in = static_cast<const uint8_t*>(stream.GetReadDataPointer(static_cast<int32_t>(total)));
        // Kinds already read stay applied; this one and the later ones leave the list's bytes as
        // they were.
        if (in == nullptr)
            return;
        size_t used = 0;
        for (const DisplayListPatch& patch : tables.patches[kind])
        {
            const size_t count = DisplayListPatchBytes(patch, kind);
            if (count > total - used)
                break;
            if (FitsIn(patch, count, size))
                std::memcpy(bytes + patch.offset, in + used, count);
            // Advances even when the patch did not fit in the list, since its value is in the
            // stream anyway and the next one lies behind it.
            used += count;
        }
    }
}

void ApplyDisplayListPatchesInPlace(const DisplayListPatchTables& tables, const ShaderPropertySheet* sheet,
                                    const DeviceBuiltinValues& builtins, uint8_t* bytes, size_t size)
{
    // The range tested is exactly what EvaluatePatch writes. A patch that does not fit is passed
    // over without affecting the others, as each has its own offset.
    for (int32_t kind = 0; kind < kDisplayListPatchKindCount; ++kind)
        for (const DisplayListPatch& patch : tables.patches[kind])
            if (FitsIn(patch, DisplayListPatchBytes(patch, kind), size))
                EvaluatePatch(patch, kind, sheet, builtins, bytes + patch.offset);
}
