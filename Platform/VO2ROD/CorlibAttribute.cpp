/*
 * Answers which attribute classes apply to a class and creates attribute instances, for the
 * managed System.Attribute methods and for C++ callers. Managed calls turn type objects into class
 * records, then share one collecting walk over the class and, on request, its bases. What a base
 * passes on is decided by usage entries that registrars link into a list during static
 * initialisation. Instances are made afresh per request, and their constructor runs through the
 * method invoker.
 */
#include "Platform/VO2ROD/CorlibAttribute.h"
#include <algorithm>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"

namespace
{
// Linked during static initialisation; read only after start-up.
const AttributeUsageEntry* s_FirstUsage = nullptr;

// Maps a managed type object to its class record. Null and an object without a record raise
// different exceptions, so callers can use the result unchecked; the parameter name goes into the
// null case.
ScriptingClass* ClassOfType(ScriptingObject* type, const char* parameter)
{
    if (type == nullptr)
        scripting_raise_exception(scripting_exception_argument_null(parameter));
    ScriptingClass* klass = scripting_class_from_type_object(type);
    if (klass == nullptr)
        RaiseCorlibException("System", "ArgumentException", "Type must be a type provided by the runtime.");
    return klass;
}

ScriptingClass* RequireAttributeType(ScriptingObject* type)
{
    ScriptingClass* klass = ClassOfType(type, "attributeType");
    if (!klass->HasParent(VO2ROD_CLASS(System_Attribute)))
        RaiseCorlibException("System", "ArgumentException", "Type passed in must be derived from System.Attribute or System.Attribute itself.");
    return klass;
}

bool Attribute_IsDefined(ScriptingObject* element, ScriptingObject* attributeType, bool inherit)
{
    // The element is checked before the attribute type, so when both are null the exception names
    // the element.
    ScriptingClass* klass = ClassOfType(element, "element");
    return ClassHasAttribute(klass, RequireAttributeType(attributeType), inherit);
}

ScriptingObject* Attribute_GetCustomAttribute(ScriptingObject* element, ScriptingObject* attributeType, bool inherit)
{
    ScriptingClass* klass = ClassOfType(element, "element");
    std::vector<ScriptingClass*> found;
    CollectClassAttributes(klass, RequireAttributeType(attributeType), inherit, found);
    if (found.empty())
        return nullptr;
    // The count covers classes derived from the requested type too, so asking for a base attribute
    // can be ambiguous although no attribute is applied twice.
    if (found.size() > 1)
    {
        // The reflection library's exception when it is compiled in.
        const char* message = "Multiple custom attributes of the same type found.";
        if (scripting_class_from_name(scripting_get_corlib(), "System.Reflection", "AmbiguousMatchException") != nullptr)
            RaiseCorlibException("System.Reflection", "AmbiguousMatchException", message);
        RaiseCorlibException("System", "InvalidOperationException", message);
    }
    return NewAttributeInstance(found[0], nullptr);
}

ScriptingArray* Attribute_GetCustomAttributes(ScriptingObject* element, ScriptingObject* attributeType, bool inherit)
{
    ScriptingClass* klass = ClassOfType(element, "element");
    std::vector<ScriptingClass*> found;
    CollectClassAttributes(klass, RequireAttributeType(attributeType), inherit, found);
    // The array's element class is System.Attribute whatever type was asked for, and no match
    // gives an empty array, not null.
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(System_Attribute), sizeof(void*), found.size());
    for (size_t i = 0; i < found.size(); ++i)
        reinterpret_cast<ScriptingObject**>(ScriptingArrayElements(array))[i] = NewAttributeInstance(found[i], nullptr);
    return array;
}

// Turns inheritance on by default. These instance values are separate from the AttributeUsageEntry
// list, which is what the collecting walk reads.
void AttributeUsage_ctor(System_AttributeUsageAttribute* self, int32_t validOn)
{
    self->m_attributeTarget = validOn;
    self->m_inherited = true;
}

int32_t AttributeUsage_get_ValidOn(System_AttributeUsageAttribute* self)
{
    return self->m_attributeTarget;
}

bool AttributeUsage_get_AllowMultiple(System_AttributeUsageAttribute* self)
{
    return self->m_allowMultiple;
}

void AttributeUsage_set_AllowMultiple(System_AttributeUsageAttribute* self, bool value)
{
    self->m_allowMultiple = value;
}

bool AttributeUsage_get_Inherited(System_AttributeUsageAttribute* self)
{
    return self->m_inherited;
}

void AttributeUsage_set_Inherited(System_AttributeUsageAttribute* self, bool value)
{
    self->m_inherited = value;
}
} // namespace

AttributeUsageRegistrar::AttributeUsageRegistrar(AttributeUsageEntry& entry)
{
    // Pushing at the head needs no allocation. The entry itself is the list node, so it must live
    // as long as the list is read. If a class had two entries, the one registered last would be
    // found first.
    entry.next = s_FirstUsage;
    s_FirstUsage = &entry;
}

AttributeUsageEntry AttributeUsageOf(const ScriptingClass* attributeClass)
{
    // The nearest class with an entry wins: an attribute class without its own entry is answered
    // by its parent's. The result is a copy, so changing it does not alter the list.
    for (const ScriptingClass* klass = attributeClass; klass != nullptr; klass = klass->parent)
        for (const AttributeUsageEntry* entry = s_FirstUsage; entry != nullptr; entry = entry->next)
            if (entry->attribute->klass == klass)
                return *entry;
    return {nullptr, kAttributeTargetsAll, false, true, nullptr};
}

void CollectClassAttributes(ScriptingClass* klass, ScriptingClass* attributeClass, bool inherit,
                            std::vector<ScriptingClass*>& out)
{
    // Without inherit the step yields null, and the loop ends after the class itself.
    for (ScriptingClass* owner = klass; owner != nullptr; owner = inherit ? owner->parent : nullptr)
    {
        for (ScriptingClass* attribute : owner->attributes)
        {
            if (attribute == nullptr || !attribute->HasParent(attributeClass))
                continue;
            if (owner != klass)
            {
                // Usage is looked up for the attribute found, not for the class asked for, and it
                // filters bases only; the class's own attributes go in unfiltered.
                AttributeUsageEntry usage = AttributeUsageOf(attribute);
                if (!usage.inherited)
                    continue;
                // Suppose a class and its base both carry A. A single-use A is taken once, from
                // the class; with allowMultiple it is added twice. The search covers all of out,
                // including what the caller left in it.
                if (!usage.allowMultiple && std::find(out.begin(), out.end(), attribute) != out.end())
                    continue;
            }
            out.push_back(attribute);
        }
    }
}

ScriptingObject* NewAttributeInstance(ScriptingClass* klass, const ScriptingAttributeArguments* arguments)
{
    ScriptingObject* attribute = scripting_object_new(klass);
    if (attribute == nullptr)
        RaiseOutOfMemory();
    const bool intArray = arguments != nullptr && arguments->hasIntArray;
    // The constructor is chosen by parameter count alone: 1 for an integer array, else 0.
    const ScriptingMethod* ctor = klass->FindMethod(".ctor", intArray ? 1 : 0);
    if (ctor == nullptr)
    {
        if (intArray)
            RaiseCorlibException("System", "MissingMethodException", "The attribute has no constructor for its arguments.");
        // Without a constructor and without arguments, the object is returned as allocated.
        return attribute;
    }
    ScriptingArray* values = nullptr;
    void* argumentList[1] = {nullptr};
    if (intArray)
    {
        // The integers are copied into a managed Int32 array to be passed as one argument: {3, 7}
        // becomes an Int32[] of length 2.
        values = scripting_array_new(VO2ROD_CLASS(System_Int32), sizeof(int32_t), arguments->intArray.size());
        std::copy(arguments->intArray.begin(), arguments->intArray.end(),
                  reinterpret_cast<int32_t*>(ScriptingArrayElements(values)));
        argumentList[0] = values;
    }
    // The invoker reports a throw through this pointer; it is raised again here so that callers do
    // not receive an attribute whose constructor failed.
    ScriptingObject* exception = nullptr;
    scripting_method_invoke(ctor, attribute, intArray ? argumentList : nullptr, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return attribute;
}

// Uses the full collecting walk, so it agrees with GetCustomAttributes, and creates no instance.
bool ClassHasAttribute(ScriptingClass* klass, ScriptingClass* attributeClass, bool inherit)
{
    std::vector<ScriptingClass*> found;
    CollectClassAttributes(klass, attributeClass, inherit, found);
    return !found.empty();
}

void DescribeAttributeMethods(ClassBuilder& builder)
{
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("IsDefined", Attribute_IsDefined, "System.Boolean", "System.Type,System.Type,System.Boolean", shared);
    VO2ROD_METHOD("GetCustomAttribute", Attribute_GetCustomAttribute, "System.Attribute",
                  "System.Type,System.Type,System.Boolean", shared);
    VO2ROD_METHOD("GetCustomAttributes", Attribute_GetCustomAttributes, "System.Attribute[]",
                  "System.Type,System.Type,System.Boolean", shared);
}

VO2ROD_CLASS_BEGIN(System_AttributeUsageAttribute, VO2ROD_CORLIB, "System", "AttributeUsageAttribute",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrSerializable)
    VO2ROD_FIELD(m_attributeTarget, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_allowMultiple, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_inherited, "System.Boolean", kFieldAttrPrivate);
    const uint32_t pub = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", AttributeUsage_ctor, "System.Void", "System.Int32", pub);
    VO2ROD_METHOD("get_ValidOn", AttributeUsage_get_ValidOn, "System.Int32", "", pub);
    VO2ROD_METHOD("get_AllowMultiple", AttributeUsage_get_AllowMultiple, "System.Boolean", "", pub);
    VO2ROD_METHOD("set_AllowMultiple", AttributeUsage_set_AllowMultiple, "System.Void", "System.Boolean", pub);
    VO2ROD_METHOD("get_Inherited", AttributeUsage_get_Inherited, "System.Boolean", "", pub);
    VO2ROD_METHOD("set_Inherited", AttributeUsage_set_Inherited, "System.Void", "System.Boolean", pub);
VO2ROD_CLASS_END()
VO2ROD_ATTRIBUTE_USAGE(System_AttributeUsageAttribute, kAttributeTargetsClass, false, true);

// The compiler marks a fixed-size buffer field of a structure with it; the field's type is a
// generated structure that holds "FixedElementField".
namespace
{
struct System_Runtime_CompilerServices_FixedBufferAttribute
{
    // The base comes first, so that a pointer to the object is also a pointer to its header.
    System_Object base;
    ScriptingObject* elementType; // System.Type
    int32_t length;
};
} // namespace

VO2ROD_CLASS_BEGIN(System_Runtime_CompilerServices_FixedBufferAttribute, VO2ROD_CORLIB,
                   "System.Runtime.CompilerServices", "FixedBufferAttribute", VO2ROD_DEF(System_Attribute),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(elementType, "System.Type", kFieldAttrPrivate);
    VO2ROD_FIELD(length, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()
VO2ROD_ATTRIBUTE_USAGE(System_Runtime_CompilerServices_FixedBufferAttribute, kAttributeTargetsField, false, false);
