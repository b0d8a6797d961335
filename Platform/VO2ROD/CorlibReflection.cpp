/*
 * Looks up methods by name on a managed type and reports the attributes of the method found,
 * working from the method records held by each ScriptingClass. A lookup puts every record through
 * a name test, a binding-flag test and a signature test, walking from the requested class up
 * through parent, and wraps the survivor in a MethodInfo object. That object carries only a
 * pointer to the record, and the name and attribute queries read through it. The signature test
 * serves both sides: the lookup uses it to drop overridden base methods, the attribute query to
 * find them.
 */
#include "Platform/VO2ROD/CorlibReflection.h"
#include <cctype>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibAttribute.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingMethod.h"

namespace
{
bool SameName(const char* a, const std::string& b, bool ignoreCase)
{
    if (!ignoreCase)
        return b == a;
    // Equal lengths are settled first, so the loop below can index both texts by b.size().
    if (std::strlen(a) != b.size())
        return false;
    // The casts to unsigned char are needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 0x7F may be.
    for (size_t i = 0; i < b.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Parameters must agree in number, class and byref, so (int) and (ref int) differ. The return type
// and the name are not compared; callers match the name themselves.
bool SameSignature(const ScriptingMethod& a, const ScriptingMethod& b)
{
    if (a.parameters.size() != b.parameters.size())
        return false;
    for (size_t i = 0; i < a.parameters.size(); ++i)
        if (a.parameters[i]->klass != b.parameters[i]->klass || a.parameters[i]->byref != b.parameters[i]->byref)
            return false;
    return true;
}

// The flags must name one of each pair: static or instance, and public or non-public.
// kBindingPublic alone (0x10) selects nothing; with kBindingInstance (0x14) it selects public
// instance methods.
bool Selected(const ScriptingMethod& method, int32_t flags, bool inherited)
{
    const bool isStatic = (method.flags & kMethodAttrStatic) != 0;
    if ((flags & (isStatic ? kBindingStatic : kBindingInstance)) == 0)
        return false;
    // The low three bits hold one access value, not separate flags, so they are compared whole.
    // Whatever is not exactly public counts as non-public.
    const uint32_t access = method.flags & 0x7;
    if (inherited && access == kMethodAttrPrivate)
        return false;
    return (flags & (access == kMethodAttrPublic ? kBindingPublic : kBindingNonPublic)) != 0;
}

System_Reflection_MethodInfo* MethodInfoFor(const ScriptingMethod* method)
{
    auto* info = reinterpret_cast<System_Reflection_MethodInfo*>(
        scripting_object_new(VO2ROD_CLASS(System_Reflection_MethodInfo)));
    if (info == nullptr)
        RaiseOutOfMemory();
    // The object borrows the record from the class's method list. That list must stay in place
    // while the object is in use, also because the attribute query recognises the method by this
    // address.
    info->m_Method = method;
    return info;
}

ScriptingString* MethodInfo_get_Name(System_Reflection_MethodInfo* self)
{
    return scripting_string_new(self->m_Method->name);
}
} // namespace

System_Reflection_MethodInfo* Type_GetMethod(ScriptingObject* type, ScriptingString* name, int32_t flags)
{
    if (name == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("name"));
    ScriptingClass* klass = scripting_class_from_type_object(type);
    const std::string wanted = scripting_string_to_utf8(name);
    std::vector<const ScriptingMethod*> found;
    // Derived classes come first, so an override is already in the list when the method it
    // overrides turns up. With kBindingDeclaredOnly the walk ends after the requested class.
    for (ScriptingClass* declaring = klass; declaring != nullptr;
         declaring = (flags & kBindingDeclaredOnly) != 0 ? nullptr : declaring->parent)
    {
        for (const ScriptingMethod& method : declaring->methods)
        {
            if (!SameName(method.name, wanted, (flags & kBindingIgnoreCase) != 0) ||
                !Selected(method, flags, declaring != klass))
                continue;
            // Foo(int) in a base is dropped when a derived Foo(int) was taken, leaving one result.
            // Foo(int) and Foo(string) both stay and make the lookup ambiguous.
            bool hidden = false;
            for (const ScriptingMethod* lower : found)
                hidden = hidden || SameSignature(*lower, method);
            if (!hidden)
                found.push_back(&method);
        }
    }
    if (found.empty())
        return nullptr;
    if (found.size() > 1)
        RaiseCorlibException("System.Reflection", "AmbiguousMatchException", "Ambiguous match found.");
    return MethodInfoFor(found[0]);
}

ScriptingArray* MethodInfo_GetCustomAttributes(System_Reflection_MethodInfo* self, bool inherit)
{
    const ScriptingMethod* own = self->m_Method;
    // An attribute class with its recorded arguments, which still belong to the method record.
    struct Found
    {
        ScriptingClass* klass;
        const ScriptingAttributeArguments* arguments;
    };
    // Attributes are gathered first and built afterwards, since the managed array needs its final
    // length up front. The walk starts at the class that declares the method, not at the type it
    // was looked up on.
    std::vector<Found> found;
    for (const ScriptingClass* owner = own->klass; owner != nullptr; owner = inherit ? owner->parent : nullptr)
    {
        for (const ScriptingMethod& method : owner->methods)
        {
            // The method itself, then the virtual methods of its bases that it overrides.
            const bool match = &method == own || ((own->flags & kMethodAttrVirtual) != 0 &&
                                                  (method.flags & kMethodAttrVirtual) != 0 &&
                                                  std::strcmp(method.name, own->name) == 0 && SameSignature(method, *own));
            if (!match)
                continue;
            for (size_t i = 0; i < method.attributes.size(); ++i)
            {
                ScriptingClass* attribute = method.attributes[i];
                // The inherited setting matters only for attributes found on an overridden method;
                // those on the method itself are always taken. Null entries are skipped.
                if (attribute == nullptr || (&method != own && !AttributeUsageOf(attribute).inherited))
                    continue;
                // attributes and attributeArguments run in parallel, but the second may be
                // shorter; an attribute past its end gets a null arguments pointer.
                found.push_back({attribute, i < method.attributeArguments.size() ? &method.attributeArguments[i] : nullptr});
            }
        }
    }
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(void*), found.size());
    for (size_t i = 0; i < found.size(); ++i)
        reinterpret_cast<ScriptingObject**>(ScriptingArrayElements(array))[i] =
            NewAttributeInstance(found[i].klass, found[i].arguments);
    return array;
}

void DescribeTypeReflectionMethods(ClassBuilder& builder)
{
    // The flags enum reaches Type_GetMethod as its underlying int32_t.
    VO2ROD_METHOD("GetMethod", Type_GetMethod, "System.Reflection.MethodInfo",
                  "System.String,System.Reflection.BindingFlags", kMethodAttrPublic);
}

namespace
{
// Supplies the layout of the enum's single value field for the registration below.
struct System_Reflection_BindingFlags
{
    int32_t value__;
};
} // namespace

VO2ROD_ENUM_BEGIN(System_Reflection_BindingFlags, VO2ROD_CORLIB, "System.Reflection", "BindingFlags",
                  kTypeAttrPublic | kTypeAttrSerializable)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(System_Reflection_MethodInfo, VO2ROD_CORLIB, "System.Reflection", "MethodInfo",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSerializable)
    VO2ROD_FIELD(m_Method, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_METHOD("get_Name", MethodInfo_get_Name, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetCustomAttributes", MethodInfo_GetCustomAttributes, "System.Object[]", "System.Boolean",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
