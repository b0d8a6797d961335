#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

// The class SerializedFileFuzzer reads and its seed writer stores. Class id 1, so that small inputs
// name it: a few fields of each kind the reads handle.
class SerializedFileFuzzObject : public Object
{
public:
    static constexpr int32_t kClassID = 1;

    SerializedFileFuzzObject(MemLabelId label, ObjectCreationMode) : Object(label), m_Int(0), m_Short(0), m_Float(0) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
    // Registers the class once the static initialisers have run, and builds the class id remap.
    static void Register();
    DECLARE_OBJECT_TRANSFER()

    int32_t m_Int;
    int16_t m_Short;
    float m_Float;
    core::string m_Name;
    dynamic_array<int32_t> m_Values;
};
