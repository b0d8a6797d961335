#pragma once
#include <vector>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

// What a scene's shared-assets file (or the global managers' assets file) needs loaded first: the
// file carries it at local file ID 1.
class PreloadData : public NamedObject
{
public:
    PreloadData(MemLabelId label, ObjectCreationMode mode);
    ~PreloadData() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    bool GetFlagSlotB() const override { return true; }
    DECLARE_OBJECT_TRANSFER()

    // The objects to load before the scene file.
    dynamic_array<PPtr<Object>> m_Assets;
    // Asset bundles whose preload objects are needed too.
    std::vector<core::string> m_Dependencies;
    bool m_ExplicitDataLayout;
};
