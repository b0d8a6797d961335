/*
 * Manages a renderer's property blocks, one for the whole renderer and optionally one per material
 * slot, and puts per-renderer material instances into the slots. Incoming blocks are copied into
 * sheets held here, and the copy is skipped when the hashes match. The per-material array stays
 * empty until a slot first gets a block and is emptied again when the last one is cleared.
 */
#include "Runtime/Shaders/MaterialRendererSlots.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/Format.h"

RendererMaterialSlots::RendererMaterialSlots() : m_PropertyBlock(nullptr), m_PerMaterialPropertyBlocks(kMemRenderer) {}

RendererMaterialSlots::~RendererMaterialSlots()
{
    ReleasePropertySheets();
}

Material* RendererMaterialSlots::GetInstantiatedMaterial(int index)
{
    if (index < 0)
        return nullptr;
    Material* current =
        index < GetMaterialCount() ? PPtrResolveTyped<Material>(GetMaterialSlot(index).GetInstanceID(), false) : nullptr;
    Material* instance = Material::GetInstanceForRenderer(current, *this, false);
    // The slot is written only when a different material came back, so asking again for an
    // instance already in place does not set it anew.
    if (instance != current)
        SetMaterialSlot(index, PPtr<Material>(instance));
    return instance;
}

bool RendererMaterialSlots::IsValidMaterialIndex(int index) const
{
    if (index >= 0 && index < GetMaterialCount())
        return true;
    ErrorString(FormatString("MaterialPropertyBlock index %d is out of range", index).c_str());
    return false;
}

void RendererMaterialSlots::CopyInto(ShaderPropertySheet*& held, ShaderPropertySheet& block)
{
    // The hash must be brought up to date before the comparison, because the caller may have
    // changed the block since it was last computed.
    block.ComputeHash();
    if (held != nullptr && held->GetHash() == block.GetHash())
        return;
    // Unsharing comes before the copy so that another holder of the old sheet does not see it
    // change. It also has to supply a sheet when held is null, as for the first block.
    UnsharePropertySheet(held, kMemShader)->CopyFrom(block);
}

void RendererMaterialSlots::SetPropertyBlock(ShaderPropertySheet* block)
{
    if (block == nullptr)
    {
        ReleasePropertySheet();
        return;
    }
    CopyInto(m_PropertyBlock, *block);
}

ShaderPropertySheet& RendererMaterialSlots::GetOrCreatePropertySheet()
{
    return *UnsharePropertySheet(m_PropertyBlock, kMemShader);
}

void RendererMaterialSlots::ReleasePropertySheet()
{
    if (m_PropertyBlock != nullptr)
        m_PropertyBlock->Release();
    // Nulling the pointer makes a second release harmless, for example an explicit one followed by
    // the destructor's.
    m_PropertyBlock = nullptr;
}

void RendererMaterialSlots::ReleasePropertySheets()
{
    ReleasePropertySheet();
    for (ShaderPropertySheet* block : m_PerMaterialPropertyBlocks)
        if (block != nullptr)
            block->Release();
    m_PerMaterialPropertyBlocks.clear();
}

void RendererMaterialSlots::GetPropertyBlock(ShaderPropertySheet& destination) const
{
    if (m_PropertyBlock != nullptr)
        destination.CopyFrom(*m_PropertyBlock);
    else
        destination.Clear(true);
}

void RendererMaterialSlots::SetPropertyBlockMaterialIndex(ShaderPropertySheet* block, int index)
{
    if (!IsValidMaterialIndex(index))
        return;
    if (block == nullptr)
        ClearPropertyBlockForMaterial(index);
    else
        SetPropertyBlockForMaterial(index, *block);
}

// The index is tested against the array, not the material count, since the array may be empty or
// shorter.
void RendererMaterialSlots::ClearPropertyBlockForMaterial(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_PerMaterialPropertyBlocks.size())
        return;
    if (m_PerMaterialPropertyBlocks[index] != nullptr)
        m_PerMaterialPropertyBlocks[index]->Release();
    m_PerMaterialPropertyBlocks[index] = nullptr;
    // The array is dropped once no block is left. With three slots and a block only in slot 1,
    // clearing slot 1 empties it; a block in slot 2 would keep all three entries.
    for (ShaderPropertySheet* remaining : m_PerMaterialPropertyBlocks)
        if (remaining != nullptr)
            return;
    m_PerMaterialPropertyBlocks.clear();
}

// The index must already be below the material count, which SetPropertyBlockMaterialIndex checks.
// The first block sizes the array: three materials and index 1 give null, the copy, null.
void RendererMaterialSlots::SetPropertyBlockForMaterial(int index, ShaderPropertySheet& block)
{
    if (m_PerMaterialPropertyBlocks.empty())
        m_PerMaterialPropertyBlocks.resize_with_value(static_cast<size_t>(GetMaterialCount()), nullptr);
    else if (static_cast<size_t>(index) >= m_PerMaterialPropertyBlocks.size())
        // The material list grew without the renderer telling us: keep the array as long as it.
        ResizePerMaterialPropertyBlocks();
    CopyInto(m_PerMaterialPropertyBlocks[index], block);
}

void RendererMaterialSlots::GetPropertyBlockMaterialIndex(ShaderPropertySheet& destination, int index) const
{
    // A bad index is reported and leaves the destination untouched, whereas a valid slot without a
    // block clears it.
    if (!IsValidMaterialIndex(index))
        return;
    if (const ShaderPropertySheet* block = GetPropertyBlockForMaterial(index))
        destination.CopyFrom(*block);
    else
        destination.Clear(true);
}

ShaderPropertySheet* RendererMaterialSlots::GetPropertyBlockForMaterial(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_PerMaterialPropertyBlocks.size())
        return nullptr;
    return m_PerMaterialPropertyBlocks[index];
}

bool RendererMaterialSlots::HasPropertyBlock() const
{
    if (m_PropertyBlock != nullptr)
        return true;
    const int count = GetMaterialCount();
    // Stops at the shorter of the two lengths, so a block beyond the current material count does
    // not count.
    for (int i = 0; i < count && static_cast<size_t>(i) < m_PerMaterialPropertyBlocks.size(); ++i)
        if (m_PerMaterialPropertyBlocks[i] != nullptr)
            return true;
    return false;
}

void RendererMaterialSlots::ResizePerMaterialPropertyBlocks()
{
    // Empty means no per-material blocks, so the array is not filled with nulls just to match the
    // count.
    if (m_PerMaterialPropertyBlocks.empty())
        return;
    const size_t count = static_cast<size_t>(GetMaterialCount() < 0 ? 0 : GetMaterialCount());
    // Entries about to be cut off give up their references first, as resizing only drops the
    // pointers. Going from four materials to two releases entries 2 and 3; growing adds nulls
    // instead.
    for (size_t i = count; i < m_PerMaterialPropertyBlocks.size(); ++i)
        if (m_PerMaterialPropertyBlocks[i] != nullptr)
            m_PerMaterialPropertyBlocks[i]->Release();
    m_PerMaterialPropertyBlocks.resize_with_value(count, nullptr);
}
