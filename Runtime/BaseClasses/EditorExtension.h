#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"

// The common base of game objects, components and named objects. It adds nothing at run time; it
// exists so that the class tree (and every derived-range test on it) matches the stored class IDs.
class EditorExtension : public Object
{
public:
    explicit EditorExtension(MemLabelId label) : Object(label) {}

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // No fields: derived classes start their transfers here.
    DECLARE_OBJECT_TRANSFER()
};
