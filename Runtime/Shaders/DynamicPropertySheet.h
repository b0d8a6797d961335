#pragma once
#include <cstdint>
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/DynamicArray.h"

// A sheet that takes many float, vector and matrix properties in one go: their values go to the
// value buffer at once, their names and descriptors wait in a pending list until the merge, so the
// kind-grouped arrays are shifted once instead of once per property.
class DynamicPropertySheet : public ShaderPropertySheet
{
public:
    struct PendingProperty
    {
        int32_t kind;
        FastPropertyName name;
        uint32_t descriptor;
    };

    explicit DynamicPropertySheet(MemLabelId label);

    bool HasDynamicProperties() const final { return m_Pending.size() != 0; }

    // Appends storage for count elements of a float, vector or matrix kind and returns it.
    void* AddPendingProperty(FastPropertyName name, ShaderSheetPropertyKind kind, int count);
    // Index of the first pending entry with that kind and name; -1 when absent.
    int FindPendingProperty(FastPropertyName name, ShaderSheetPropertyKind kind) const;
    void MergePendingProperties();

    const dynamic_array<PendingProperty>& GetPendingProperties() const { return m_Pending; }

protected:
    ~DynamicPropertySheet() override {}

private:
    dynamic_array<PendingProperty> m_Pending;
};

// Allocates under the label; release with Release().
DynamicPropertySheet* CreateDynamicPropertySheet(MemLabelId label);
