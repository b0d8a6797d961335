/*
 * Answers the device layer's questions about shader names, values, textures and buffers from the
 * device's built-in tables and from property sheets. A value or texture look-up tries the
 * built-ins first when the name carries a matching tag, then the local sheet, then the global one,
 * and finally reports a default; buffers have no built-in step. The results mostly point straight
 * into a sheet or a built-in table, so they hold only while that storage stays unchanged.
 * Registration installs one shared, stateless object together with the sheet transport.
 */
#include "Runtime/Shaders/ShaderPropertyLookupImpl.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderSheetTransportImpl.h"

namespace
{
// Any kind other than matrix or vector is looked up among the floats.
ShaderSheetPropertyKind SheetKind(ShaderPropertyKind kind)
{
    return kind == kShaderPropertyMatrix ? kSheetMatrix : kind == kShaderPropertyVector ? kSheetVector : kSheetFloat;
}

// Wraps a raw index without touching the name table, unlike building a FastPropertyName from text.
FastPropertyName MakeName(int32_t index)
{
    FastPropertyName name;
    name.index = index;
    return name;
}

// Stands in for a texture that was not found, so FindTexture hands out a non-null value pointer
// with texture ID 0.
const ShaderTextureValue kNoTexture = {0, 0, {1, 0, 0}, -1};

class SheetPropertyLookup : public ShaderPropertyLookup
{
public:
    int32_t ResolveName(const char* name) override { return FastPropertyName(name).index; }
    const char* GetName(int32_t nameID) override { return MakeName(nameID).GetName(); }

    // The tag bits of the name ID choose the built-in table, and the kind argument plays no part
    // in that step. A tagged name whose index is out of range, or any name while no device exists,
    // falls through to the sheets.
    ShaderValueLookup FindValue(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t nameID,
                                ShaderPropertyKind kind) override
    {
        const uint32_t tag = static_cast<uint32_t>(nameID) & FastPropertyName::kTagMask;
        // An ID of -1 has all bits set and would look tagged, so it is excluded before the tag is
        // trusted.
        if (nameID != -1 && tag != 0 && IsGfxDevice())
        {
            const DeviceBuiltinValues& builtins = GetGfxDevice().GetBuiltinValues();
            const int32_t index = static_cast<int32_t>(static_cast<uint32_t>(nameID) & FastPropertyName::kIndexMask);
            // The count is what remains of the table from this entry on, so a reader can continue
            // into the following entries: index 3 in a table of 10 would give 7.
            if (tag == FastPropertyName::kBuiltinVectorTag && index < kShaderVecCount)
                return ShaderValueLookup{&builtins.vectors[index], index, kShaderVecCount - index, kPropertyFromBuiltin};
            if (tag == FastPropertyName::kBuiltinMatrixTag && index < kShaderMatCount)
                return ShaderValueLookup{&builtins.matrices[index], index, kShaderMatCount - index, kPropertyFromBuiltin};
        }
        const ShaderPropertySheet* sheets[2] = {local, global};
        for (int s = 0; s < 2; ++s)
        {
            const ShaderSheetEntry entry = FindInSheet(sheets[s], nameID, kind);
            if (entry.data != nullptr)
                return ShaderValueLookup{entry.data, entry.index, entry.count,
                                         s == 0 ? kPropertyFromLocalSheet : kPropertyFromGlobalSheet};
        }
        // Null data tells the caller to use its default; the source separates an unnamed parameter
        // (-1) from a name that no sheet holds.
        return ShaderValueLookup{nullptr, -1, 1, nameID == -1 ? kPropertyUnnamed : kPropertyDefault};
    }

    // A sheet entry counts only if it has a texture and its dimension fits, with a requested
    // dimension of 1 accepting any. A local entry with ID 0 or the wrong dimension therefore does
    // not hide a usable global one.
    ShaderTextureLookup FindTexture(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t nameID,
                                    int32_t dimension, bool) override
    {
        if (nameID != -1 && (static_cast<uint32_t>(nameID) & FastPropertyName::kTagMask) ==
                                FastPropertyName::kBuiltinTextureTag && IsGfxDevice())
        {
            const int32_t index = static_cast<int32_t>(static_cast<uint32_t>(nameID) & FastPropertyName::kIndexMask);
            if (index < kShaderTexCount)
                return ShaderTextureLookup{&GetGfxDevice().GetBuiltinValues().textures[index], index,
                                           kPropertyFromBuiltin};
        }
        const ShaderPropertySheet* sheets[2] = {local, global};
        for (int s = 0; s < 2; ++s)
        {
            if (sheets[s] == nullptr)
                continue;
            const int index = sheets[s]->FindPropertyIndex(MakeName(nameID), kSheetTexture);
            if (index < 0)
                continue;
            // Reads the sheet's texture entry in place, so ShaderTextureValue has to match the
            // leading fields of that entry.
            const ShaderTextureValue* value = static_cast<const ShaderTextureValue*>(sheets[s]->GetValuePointer(index));
            if (value->textureID != 0 && (value->dimension == dimension || dimension == 1))
                return ShaderTextureLookup{value, index, s == 0 ? kPropertyFromLocalSheet : kPropertyFromGlobalSheet};
        }
        return ShaderTextureLookup{&kNoTexture, -1, kPropertyDefault};
    }

    // Handle 0 means no buffer, so a local property holding 0 falls through to the global sheet.
    ShaderBufferLookup FindBuffer(const ShaderPropertySheet* local, const ShaderPropertySheet* global,
                                  int32_t nameID) override
    {
        const ShaderPropertySheet* sheets[2] = {local, global};
        for (int s = 0; s < 2; ++s)
        {
            if (sheets[s] == nullptr)
                continue;
            const int index = sheets[s]->FindPropertyIndex(MakeName(nameID), kSheetBuffer);
            const uint32_t handle = index >= 0 ? sheets[s]->GetBuffer(index) : 0;
            if (handle != 0)
                return ShaderBufferLookup{handle, index, s == 0 ? kPropertyFromLocalSheet : kPropertyFromGlobalSheet};
        }
        return ShaderBufferLookup{0, -1, kPropertyDefault};
    }

    void MakeTextureBinding(const ShaderTextureValue& texture, int32_t textureUnit, int32_t samplerUnit,
                            bool multisampled, GfxTextureBinding& binding) override
    {
        binding = GfxTextureBinding{textureUnit, samplerUnit, multisampled ? 1 : 0, texture.textureID};
    }

    // The element count is unpacked from the descriptor: an array of four vectors returns the
    // address of its first element and count 4. A missing sheet or property gives null data and
    // count 0.
    ShaderSheetEntry FindInSheet(const ShaderPropertySheet* sheet, int32_t nameID, ShaderPropertyKind kind) override
    {
        if (sheet != nullptr)
        {
            const int index = sheet->FindPropertyIndex(MakeName(nameID), SheetKind(kind));
            if (index >= 0)
                return ShaderSheetEntry{sheet->GetValuePointer(index), index,
                                        static_cast<int32_t>((sheet->GetDescriptor(index) >>
                                                              ShaderPropertySheet::kCountShift) &
                                                             ShaderPropertySheet::kCountMask)};
        }
        return ShaderSheetEntry{nullptr, -1, 0};
    }

    // Unlike FindTexture, returns the entry as it is, even with texture ID 0 or another dimension.
    const ShaderTextureValue* FindTextureInSheet(const ShaderPropertySheet* sheet, int32_t nameID) override
    {
        if (sheet == nullptr)
            return nullptr;
        const int index = sheet->FindPropertyIndex(MakeName(nameID), kSheetTexture);
        return index < 0 ? nullptr : static_cast<const ShaderTextureValue*>(sheet->GetValuePointer(index));
    }

    // Success means the property exists, so the handle may be 0; on failure the handle is left
    // untouched.
    bool FindBufferInSheet(const ShaderPropertySheet* sheet, int32_t nameID, uint32_t& handle) override
    {
        if (sheet == nullptr)
            return false;
        const int index = sheet->FindPropertyIndex(MakeName(nameID), kSheetBuffer);
        if (index < 0)
            return false;
        handle = sheet->GetBuffer(index);
        return true;
    }

    // A missing sheet and one without values look the same to the caller: null and zero bytes.
    ShaderSheetValueBytes GetSheetValueBytes(const ShaderPropertySheet* sheet) override
    {
        if (sheet == nullptr || sheet->GetValueByteCount() == 0)
            return ShaderSheetValueBytes{nullptr, 0};
        return ShaderSheetValueBytes{sheet->GetValueBytes(), sheet->GetValueByteCount()};
    }
};

// The device layer keeps this object's address, so it needs static storage.
SheetPropertyLookup s_Lookup;
} // namespace

void RegisterShaderPropertyLookup()
{
    SetShaderPropertyLookup(&s_Lookup);
    RegisterShaderSheetTransport();
}

void UnregisterShaderPropertyLookup()
{
    // Clears the slot only while it still holds this object, so a look-up installed later by
    // someone else survives.
    if (GetShaderPropertyLookup() == &s_Lookup)
        SetShaderPropertyLookup(nullptr);
    UnregisterShaderSheetTransport();
}
