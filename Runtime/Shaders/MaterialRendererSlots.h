#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/DynamicArray.h"

class Material;
class ShaderPropertySheet;

// What materials and property blocks need of a renderer: its material slots, its instance id and the
// property blocks it keeps. The renderer component derives from this; tests use a small stand-in.
// The renderer's blocks are its own copies (label "Shader"), never a caller's sheet. Main thread.
class RendererMaterialSlots
{
public:
    RendererMaterialSlots();
    virtual ~RendererMaterialSlots();
    RendererMaterialSlots(const RendererMaterialSlots&) = delete;
    RendererMaterialSlots& operator=(const RendererMaterialSlots&) = delete;

    virtual int32_t GetRendererInstanceID() const = 0;
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Material> GetMaterialSlot(int index) const = 0;
    // An index beyond the slots grows the list to index + 1 first.
    virtual void SetMaterialSlot(int index, PPtr<Material> material) = 0;

    // renderer.material: this renderer's own instance of the slot's material (of the default material
    // for an empty slot or one beyond the list, which then grows), made on first use and stored in the
    // slot. Null for a negative index.
    Material* GetInstantiatedMaterial(int index);

    // Null releases the renderer's block. A block equal (by hash) to the held one changes nothing.
    void SetPropertyBlock(ShaderPropertySheet* block);
    void GetPropertyBlock(ShaderPropertySheet& destination) const;
    // The scripting form: the index is checked (an error when out of range) and null clears.
    void SetPropertyBlockMaterialIndex(ShaderPropertySheet* block, int index);
    void GetPropertyBlockMaterialIndex(ShaderPropertySheet& destination, int index) const;
    bool HasPropertyBlock() const;

    // The renderer's own block to write into, made on first use; shared with a node that still
    // holds it, it is copied first. Recompute its hash after writing.
    ShaderPropertySheet& GetOrCreatePropertySheet();
    // The per-material blocks come into being (one empty entry per slot) with the first one set; a
    // block equal (by hash) to the held one changes nothing. 0 <= index < material count.
    void SetPropertyBlockForMaterial(int index, ShaderPropertySheet& block);
    // Clearing the last one drops the per-material list.
    void ClearPropertyBlockForMaterial(int index);
    void ReleasePropertySheet();
    // The renderer's block and every per-material one.
    void ReleasePropertySheets();

    // What render nodes take (add a reference to keep one); null when none.
    ShaderPropertySheet* GetRendererPropertyBlock() const { return m_PropertyBlock; }
    ShaderPropertySheet* GetPropertyBlockForMaterial(int index) const;
    // Keeps the per-material blocks as long as the material list (call when the list changes length).
    void ResizePerMaterialPropertyBlocks();

private:
    bool IsValidMaterialIndex(int index) const;
    static void CopyInto(ShaderPropertySheet*& held, ShaderPropertySheet& block);

    ShaderPropertySheet* m_PropertyBlock;
    dynamic_array<ShaderPropertySheet*> m_PerMaterialPropertyBlocks;
};
