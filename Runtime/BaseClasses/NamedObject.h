#pragma once
#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/BaseClasses/EditorExtension.h"

// Base of every asset that carries a name (textures, meshes, materials, clips, fonts ...).
class NamedObject : public EditorExtension
{
public:
    NamedObject(MemLabelId label, ObjectCreationMode mode);
    ~NamedObject() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    const char* GetName() const override;
    // The text is copied under the object's own label, unless it equals the current name.
    void SetName(const char* name) override;
    // "m_Name"; a name read from a file is stored under the label String.
    DECLARE_OBJECT_TRANSFER()

protected:
    ConstantString m_Name;
};
