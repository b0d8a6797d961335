#pragma once
#include "Runtime/Serialize/SerializableManagedRef.h"

// A managed reference whose instance is the host object's own scripting wrapper.
class ObjectStoredSerializableManagedRef : public SerializableManagedRef
{
public:
    bool IsInstanceMissing(const Object& owner) const override;
    bool HasInstance(const Object& owner) const override;
    ScriptingObjectPtr GetInstance(const Object& owner) const override;
    // Null clears the wrapper.
    void SetInstance(Object& owner, ScriptingObjectPtr instance) override;
};
