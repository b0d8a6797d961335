/*
 * Answers ancestry and member lookups for a class record by walking its parent links and member
 * lists. Nothing here changes a record, and the pointers returned point into its vectors, so they
 * hold only while those vectors are not resized.
 */
#include "Platform/VO2ROD/ScriptingClass.h"
#include <cstring>

// The three embedded type records point back at this object, so they stay right only while it
// keeps its address.
ScriptingClass::ScriptingClass()
    : definition(nullptr), image(nullptr), parent(nullptr), declaringType(nullptr), flags(0), kind(0),
      instanceSize(0), nativeSize(0), elementClass(nullptr), rank(0), elementSize(0),
      byvalType{this, kTypeKindClass, false, 0}, byrefType{this, kTypeKindClass, true, 0},
      outType{this, kTypeKindClass, true, kParamAttrOut}, genericDefinition(nullptr), staticFields(nullptr), staticFieldsSize(0),
      classConstructor(nullptr), classConstructorState(0), hasReferences(true), hasFinalizer(false),
      typeObject(nullptr)
{
}

bool ScriptingClass::HasParent(const ScriptingClass* other) const
{
    for (const ScriptingClass* klass = this; klass != nullptr; klass = klass->parent)
        if (klass == other)
            return true;
    return false;
}

// If C declares IB and IB extends IA, asking C for IA succeeds through the recursive call on IB.
bool ScriptingClass::ImplementsInterface(const ScriptingClass* interface) const
{
    for (const ScriptingInterfaceOffset& offset : interfaceOffsets)
        if (offset.interface == interface)
            return true;
    // An interface record lists what it extends but has no method table of its own.
    for (const ScriptingClass* klass = this; klass != nullptr; klass = klass->parent)
        for (const ScriptingClass* declared : klass->interfaces)
            if (declared == interface || declared->ImplementsInterface(interface))
                return true;
    return false;
}

bool ScriptingClass::IsSubclassOf(const ScriptingClass* other) const
{
    // The last line reads other's kind, so null must leave here.
    if (other == nullptr)
        return false;
    if (HasParent(other))
        return true;
    return other->IsInterface() && ImplementsInterface(other);
}

const ScriptingField* ScriptingClass::FindField(const char* fieldName) const
{
    // Derived classes come first, so a field hides a base field of the same name.
    for (const ScriptingClass* klass = this; klass != nullptr; klass = klass->parent)
        for (const ScriptingField& field : klass->fields)
            if (std::strcmp(field.name, fieldName) == 0)
                return &field;
    return nullptr;
}

const ScriptingMethod* ScriptingClass::FindMethod(const char* methodName, int parameterCount) const
{
    // With overloads of one and two parameters, 2 picks the second, while a negative count takes
    // whichever is listed first.
    for (const ScriptingMethod& method : methods)
        if (std::strcmp(method.name, methodName) == 0 &&
            (parameterCount < 0 || method.parameters.size() == static_cast<size_t>(parameterCount)))
            return &method;
    return nullptr;
}
