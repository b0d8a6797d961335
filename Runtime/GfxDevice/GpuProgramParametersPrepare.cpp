#include "Runtime/GfxDevice/GpuProgramParametersPrepare.h"
#include <cstring>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"

bool DisplayListPatchTables::IsEmpty() const
{
    for (const dynamic_array<DisplayListPatch>& table : patches)
        if (!table.empty())
            return false;
    return true;
}

void DisplayListPatchTables::Clear()
{
    for (dynamic_array<DisplayListPatch>& table : patches)
        table.clear();
    for (uint64_t& total : elementTotals)
        total = 0;
}

namespace
{
void AddPatch(DisplayListPatchTables& tables, int32_t kind, const DisplayListPatch& patch, uint64_t elements)
{
    tables.patches[kind].push_back(patch);
    tables.elementTotals[kind] += elements;
}

// Byte offset of a texture value inside the sheet's value buffer, -1 when the lookup cannot tell.
int32_t SheetOffsetOf(ShaderPropertyLookup& lookup, const ShaderPropertySheet* sheet, int32_t name)
{
    const ShaderTextureValue* value = lookup.FindTextureInSheet(sheet, name);
    const ShaderSheetValueBytes bytes = lookup.GetSheetValueBytes(sheet);
    const uint8_t* at = reinterpret_cast<const uint8_t*>(value);
    if (value == nullptr || bytes.data == nullptr || at < bytes.data ||
        at + sizeof(ShaderTextureValue) > bytes.data + bytes.size)
        return -1;
    return static_cast<int32_t>(at - bytes.data);
}
} // namespace

// The block is the full writer's, so that every back end walks one format. Its patch list is turned
// into the display list's tables: values and buffers are found again by name at each replay, since
// the sheet of a replay need not have the layout of the sheet recorded with; a texture can only be
// addressed by its place in the sheet. The sheet values it bakes in (the local sheet) stay as they
// are; a texture that fell back to its default cannot be patched, since a replay that finds the
// texture would still bind the default.
void GpuProgramParameters::PrepareValues(const ShaderPropertySheet* localSheet, const ShaderPropertySheet* globalSheet,
                                         dynamic_array<uint8_t>& output, uint64_t baseOffset,
                                         DisplayListPatchTables* patches, bool* cannotPatch) const
{
    ShaderParamsPatchList list;
    bool missingTexture = false;
    const size_t start = output.size();
    WriteFullShaderParamsBlock(*this, localSheet, globalSheet, output, baseOffset, patches != nullptr ? &list : nullptr,
                               &missingTexture);
    if (patches == nullptr)
        return;
    bool unpatchable = missingTexture;

    for (int32_t group = 0; group < kGroupCount; ++group)
    {
        for (const ShaderParamsPatchEntry& entry : list.values[group])
        {
            DisplayListPatch patch = {};
            patch.offset = entry.position;
            patch.source = entry.name;
            patch.sheetOffset = -1;
            patch.sourceCount = entry.availableCount;
            patch.patchedCount = entry.writtenCount;
            AddPatch(*patches, group, patch, entry.writtenCount);
        }
    }

    ShaderPropertyLookup* lookup = GetShaderPropertyLookup();
    for (const ShaderParamsTexturePatch& entry : list.textures)
    {
        DisplayListPatch patch = {};
        patch.offset = entry.position;
        patch.source = entry.name;
        patch.sheetOffset = -1;
        patch.textureUnit = entry.textureUnit;
        patch.samplerUnit = entry.samplerUnit;
        patch.sourceCount = patch.patchedCount = 1;
        // The binding just written holds the flag the parameter asked for.
        int32_t multisampled = 0;
        std::memcpy(&multisampled, output.data() + start + (entry.position - baseOffset) + 8, 4);
        patch.multisampled = multisampled != 0 ? 1 : 0;
        if (!IsBuiltinPropertyName(entry.name))
        {
            patch.sheetOffset = lookup != nullptr ? SheetOffsetOf(*lookup, globalSheet, entry.name) : -1;
            if (patch.sheetOffset < 0)
            {
                unpatchable = true;
                continue;
            }
        }
        AddPatch(*patches, kDisplayListPatchTexture, patch, 1);
    }

    for (const ShaderParamsBufferPatch& entry : list.buffers)
    {
        DisplayListPatch patch = {};
        patch.offset = entry.position;
        patch.source = entry.name;
        patch.sheetOffset = -1;
        patch.sourceCount = patch.patchedCount = 1;
        AddPatch(*patches, kDisplayListPatchBuffer, patch, 1);
    }

    if (cannotPatch != nullptr && unpatchable)
        *cannotPatch = true;
}

void PrepareShadersThreadableData(dynamic_array<uint8_t>& block, GpuProgram** outPrograms,
                                  const GpuProgramParameters** outParameters, const uint8_t** outData,
                                  GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                  const ShaderPropertySheet* localSheet, const ShaderPropertySheet* globalSheet)
{
    // Offsets first: the block may move while later stages are appended.
    size_t offsets[kShaderTypeCount];
    for (int i = 0; i < kShaderTypeCount; ++i)
    {
        outPrograms[i] = programs[i];
        outParameters[i] = programs[i] != nullptr && parameters != nullptr ? parameters[i] : nullptr;
        offsets[i] = block.size();
        if (outParameters[i] == nullptr)
            continue;
        outParameters[i]->PrepareValues(localSheet, globalSheet, block, 0, nullptr, nullptr);
        // Each stage gets its whole block size, zero-padded, as the command stream carries it.
        block.resize_initialized(offsets[i] + outParameters[i]->GetBlockSize());
    }
    for (int i = 0; i < kShaderTypeCount; ++i)
        outData[i] = outParameters[i] != nullptr ? block.data() + offsets[i] : nullptr;
}
