#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/DynamicArray.h"

class Shader;

// The built state of a material: what renderers, render nodes and pass application read. Shared by
// reference; the material writes only a copy it alone holds, so a holder on another thread keeps a
// fixed snapshot. Allocated under "Material".
class SharedMaterialData : public ThreadSharedObject
{
public:
    enum Flags : uint32_t
    {
        kPropertiesBuilt = 1u << 0,
        kInstancingVariants = 1u << 1,
        kHashesPending = 1u << 2,
    };
    // Override tags, sorted by tag id, at most one pair per id.
    typedef std::vector<std::pair<ShaderTagID, ShaderTagID>> TagMap;

    // The sheet lives inside the snapshot and goes with it; its own count is never used.
    class EmbeddedSheet : public ShaderPropertySheet
    {
    public:
        explicit EmbeddedSheet(MemLabelId label) : ShaderPropertySheet(label) {}
        EmbeddedSheet(MemLabelId label, const ShaderPropertySheet& other) : ShaderPropertySheet(label, other) {}
        ~EmbeddedSheet() override {}
    };

    explicit SharedMaterialData(MemLabelId label);
    // The copy for copy-on-write and per-renderer instances: everything but the count, which is 1.
    SharedMaterialData(MemLabelId label, const SharedMaterialData& other);

    static SharedMaterialData* Create();
    static SharedMaterialData* CreateCopy(const SharedMaterialData& other);

    bool HasFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }

    ShaderTagID GetTag(ShaderTagID tag) const;
    // A value of 0 or less removes the tag.
    void SetTag(ShaderTagID tag, ShaderTagID value);
    bool IsPassDisabled(ShaderTagID lightMode) const;

    const ShaderPropertySheet& GetProperties() const { return m_Properties; }
    ShaderPropertySheet& GetPropertiesForUpdate() { return m_Properties; }

    Shader* m_ShaderObject = nullptr;
    EmbeddedSheet m_Properties;
    ShaderKeywordSet m_Keywords;
    uint32_t m_ShadowCasterHash = 0;
    uint32_t m_StatePropertiesHash = 0;
    uint32_t m_Flags = 0;
    int32_t m_OwnerInstanceID = 0;
    dynamic_array<ShaderTagID> m_DisabledPassTags;
    TagMap m_TagMap;

protected:
    ~SharedMaterialData() override {}
};
