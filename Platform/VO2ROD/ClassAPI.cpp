/*
 * Answers questions about classes, methods, fields and types by reading the metadata records that
 * ClassRegistry hands out. Lookups return pointers into those records, and most of the functions
 * change nothing. The exceptions are type objects, which are made on first request and published
 * once per class, and class constructors, which scripting_runtime_class_init runs on demand.
 * Access to static fields goes through that initialisation first. Generic lookups search the
 * instances already listed and do not create new ones.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/GarbageCollector.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingImage.h"

ScriptingClassPtr scripting_class_from_name(const ScriptingImage* image, const char* namespaze, const char* name)
{
    return ClassRegistry::Get().FindClass(image, namespaze, name);
}

const char* scripting_class_get_name(ScriptingClassPtr klass)
{
    return klass->name.c_str();
}

const char* scripting_class_get_namespace(ScriptingClassPtr klass)
{
    return klass->namespaze.c_str();
}

ScriptingClassPtr scripting_class_get_parent(ScriptingClassPtr klass)
{
    return klass->parent;
}

ScriptingClassPtr scripting_class_get_declaring_type(ScriptingClassPtr klass)
{
    return klass->declaringType;
}

ScriptingImage* scripting_class_get_image(ScriptingClassPtr klass)
{
    return klass->image;
}

bool scripting_class_is_subclass_of(ScriptingClassPtr klass, ScriptingClassPtr other)
{
    return klass != nullptr && klass->IsSubclassOf(other);
}

bool scripting_class_has_parent(ScriptingClassPtr klass, ScriptingClassPtr other)
{
    return klass != nullptr && klass->HasParent(other);
}

// The kind is a set of bits, so this test and the ones below are independent and one class can
// pass several of them.
bool scripting_class_is_valuetype(ScriptingClassPtr klass)
{
    return (klass->kind & kClassKindValueType) != 0;
}

bool scripting_class_is_enum(ScriptingClassPtr klass)
{
    return (klass->kind & kClassKindEnum) != 0;
}

bool scripting_class_is_interface(ScriptingClassPtr klass)
{
    return (klass->kind & kClassKindInterface) != 0;
}

bool scripting_class_is_generic(ScriptingClassPtr klass)
{
    return (klass->kind & kClassKindGenericDefinition) != 0;
}

bool scripting_class_is_inflated(ScriptingClassPtr klass)
{
    return (klass->kind & kClassKindInflated) != 0;
}

bool scripting_class_flag_bit7(ScriptingClassPtr klass)
{
    return (klass->flags & 0x80) != 0;
}

uint32_t scripting_class_get_flags(ScriptingClassPtr klass)
{
    return klass->flags;
}

// An enum keeps its underlying type in elementClass. Other classes give null, even when their
// elementClass is set, as it is for arrays.
ScriptingTypePtr scripting_class_enum_basetype(ScriptingClassPtr klass)
{
    return (klass->kind & kClassKindEnum) != 0 && klass->elementClass != nullptr ? &klass->elementClass->byvalType
                                                                                  : nullptr;
}

uint32_t scripting_class_instance_size(ScriptingClassPtr klass)
{
    return klass->instanceSize;
}

// The size of a variable of this class, not of the object: a reference type takes one pointer (8
// bytes on a 64-bit target) however large its instances are.
uint32_t scripting_class_value_size(ScriptingClassPtr klass)
{
    return klass->IsValueType() ? klass->nativeSize : static_cast<uint32_t>(sizeof(void*));
}

ScriptingTypePtr scripting_class_get_type(ScriptingClassPtr klass)
{
    return &klass->byvalType;
}

// Gives the one type object of a class, making it on first use without a lock. Null comes back for
// a null class or when the allocation fails, and a failed allocation publishes nothing, so a later
// call can try again.
ScriptingObjectPtr scripting_class_get_type_object(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    // The acquire load pairs with the exchange below, so a thread that sees the pointer also sees
    // the header and _impl written before it.
    ScriptingObject* existing = klass->typeObject.load(std::memory_order_acquire);
    if (existing != nullptr)
        return existing;
    // Type objects are compared by identity, so exactly one may ever be published; they are roots.
    ScriptingClass* runtimeType = VO2ROD_CLASS(System_RuntimeType);
    System_RuntimeType* made = static_cast<System_RuntimeType*>(GarbageCollector::AllocateRoot(runtimeType->instanceSize));
    if (made == nullptr)
        return nullptr;
    made->base.header.klass = runtimeType;
    // The link back to the class: scripting_class_from_type_object reads this address as a
    // ScriptingType and takes its klass.
    made->_impl = reinterpret_cast<intptr_t>(&klass->byvalType);
    ScriptingObject* expected = nullptr;
    // If two threads both get here, one exchange succeeds. The other fails and writes the winner's
    // pointer into expected, so the loser frees its own object and returns the winner's.
    if (klass->typeObject.compare_exchange_strong(expected, &made->base.header, std::memory_order_acq_rel))
        return &made->base.header;
    GarbageCollector::FreeRoot(made);
    return expected;
}

// Undoes scripting_class_get_type_object. The object is neither checked for null nor for its
// class, so it must be a real type object; scripting_class_from_reflection_type accepts null.
ScriptingClassPtr scripting_class_from_type_object(ScriptingObjectPtr typeObject)
{
    const System_RuntimeType* runtimeType = reinterpret_cast<const System_RuntimeType*>(typeObject);
    return reinterpret_cast<const ScriptingType*>(runtimeType->_impl)->klass;
}

ScriptingClassPtr scripting_class_from_reflection_type(ScriptingObjectPtr typeObject)
{
    if (typeObject == nullptr)
        return nullptr;
    ScriptingClassPtr klass = scripting_class_from_type_object(typeObject);
    // Unlike the plain conversion above, this may run the class constructor, and so managed code,
    // before it returns.
    scripting_runtime_class_init(klass);
    return klass;
}

ScriptingClassPtr scripting_class_from_type(ScriptingTypePtr type)
{
    return type->klass;
}

bool scripting_class_has_attribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass)
{
    // An attribute also counts when HasParent relates its class to the one asked for, so the match
    // isn't limited to the exact class. Null entries are skipped.
    for (ScriptingClass* attribute : klass->attributes)
        if (attribute != nullptr && attribute->HasParent(attributeClass))
            return true;
    return false;
}

// Appends to out without clearing it. The pointers refer to the elements inside klass->methods, so
// they hold only while that container keeps its elements in place. Inherited methods are not
// included.
void scripting_class_collect_methods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& out)
{
    for (const ScriptingMethod& method : klass->methods)
        out.push_back(&method);
}

void scripting_class_get_fields(ScriptingClassPtr klass, std::vector<ScriptingFieldPtr>& out)
{
    for (const ScriptingField& field : klass->fields)
        out.push_back(&field);
}

void scripting_class_get_nested_types(ScriptingClassPtr klass, std::vector<ScriptingClassPtr>& out)
{
    // An inflated generic class reports no nested types, even if its list has entries.
    if ((klass->kind & kClassKindInflated) != 0)
        return;
    out.insert(out.end(), klass->nestedTypes.begin(), klass->nestedTypes.end());
}

ScriptingFieldPtr scripting_class_get_field_from_name(ScriptingClassPtr klass, const char* name)
{
    return klass != nullptr && name != nullptr ? klass->FindField(name) : nullptr;
}

ScriptingMethodPtr scripting_class_get_method_from_name(ScriptingClassPtr klass, const char* name, int parameterCount)
{
    return scripting_class_get_method_from_name_ex(klass, name, parameterCount, 0, nullptr);
}

// The filter bits add up, so a method must satisfy each one that is set; asking for instance-only
// and static-only together rejects everything. kMethodFilterThisClassOnly is not tested here,
// since it limits the walk over parents in the lookup below.
static bool PassesFilter(const ScriptingMethod& method, int filter)
{
    const bool isStatic = (method.flags & kMethodAttrStatic) != 0;
    if ((filter & kMethodFilterInstanceOnly) != 0 && isStatic)
        return false;
    if ((filter & kMethodFilterStaticOnly) != 0 && !isStatic)
        return false;
    if ((filter & kMethodFilterNoParameters) != 0 && !method.parameters.empty())
        return false;
    return true;
}

// Searches the class first and then its parents, so a matching method in a derived class hides one
// further up. Within a class the first match in list order wins, which matters when the count is
// -1 and there are overloads. A null class finds nothing, and isInstance is written only on
// success.
ScriptingMethodPtr scripting_class_get_method_from_name_ex(ScriptingClassPtr klass, const char* name,
                                                           int parameterCount, int filter, bool* isInstance)
{
    if (name == nullptr)
        return nullptr;
    for (ScriptingClassPtr current = klass; current != nullptr; current = current->parent)
    {
        for (const ScriptingMethod& method : current->methods)
        {
            if (std::strcmp(method.name, name) != 0)
                continue;
            // A count of -1 accepts any number of parameters; 0 accepts only methods without
            // parameters.
            if (parameterCount != -1 && method.parameters.size() != static_cast<size_t>(parameterCount))
                continue;
            // A generic definition has no body to call; its instances are found through it.
            if (method.genericParameterCount != 0)
                continue;
            if (!PassesFilter(method, filter))
                continue;
            if (isInstance != nullptr)
                *isInstance = (method.flags & kMethodAttrStatic) == 0;
            return &method;
        }
        // Tested after the class's own methods, so the starting class is searched in full before
        // the walk stops.
        if ((filter & kMethodFilterThisClassOnly) != 0)
            break;
    }
    return nullptr;
}

// Takes any parameter count, so for overloads the first one that passes the filter is returned.
// The filter can still stop the search at the class itself.
ScriptingMethodPtr scripting_class_get_method_from_name_inherited(ScriptingClassPtr klass, const char* name, int filter)
{
    return scripting_class_get_method_from_name_ex(klass, name, -1, filter, nullptr);
}

ScriptingClassPtr scripting_array_class_get(ScriptingClassPtr elementClass, uint32_t rank)
{
    return ClassRegistry::Get().GetArrayClass(elementClass, rank);
}

uint32_t scripting_array_element_size(ScriptingClassPtr arrayClass)
{
    return arrayClass->elementSize;
}

namespace
{
// Recursive because a running class constructor may initialise another class on the same thread,
// which would deadlock on a plain mutex.
std::recursive_mutex s_ClassConstructorMutex;
}

// Runs the class constructor at most once. The state goes from 0 (not started) through 1 (running)
// to 2 (done). Only state 2 returns without the lock, so another thread that finds state 1 waits
// for the constructor to end.
void scripting_runtime_class_init(ScriptingClassPtr klass)
{
    if (klass == nullptr || klass->classConstructorState.load(std::memory_order_acquire) == 2)
        return;
    if (klass->classConstructor == nullptr)
    {
        // With no constructor to run, threads that race here all store the same value, so no lock
        // is needed.
        klass->classConstructorState.store(2, std::memory_order_release);
        return;
    }
    // One lock for all class constructors: they may touch each other's classes, and a constructor
    // that reaches its own class again on the same thread sees it as initialised (state 1).
    std::lock_guard<std::recursive_mutex> lock(s_ClassConstructorMutex);
    // Looked at again under the lock: another thread may have finished while this one waited
    // (state 2), or this thread may already be inside the constructor (state 1).
    if (klass->classConstructorState.load(std::memory_order_acquire) != 0)
        return;
    klass->classConstructorState.store(1, std::memory_order_release);
    // Sets state 2 on the way out, also when the constructor throws, so a failed constructor is
    // not run again. Declared after the lock, it is destroyed before it, and the state changes
    // while the lock is still held.
    struct MarkDone
    {
        ScriptingClass* klass;
        ~MarkDone() { klass->classConstructorState.store(2, std::memory_order_release); }
    } markDone{klass};
    klass->classConstructor();
}

void* scripting_class_get_static_fields(ScriptingClassPtr klass)
{
    return klass->staticFields;
}

const char* scripting_method_get_name(ScriptingMethodPtr method)
{
    return method->name;
}

uint32_t scripting_method_get_param_count(ScriptingMethodPtr method)
{
    return static_cast<uint32_t>(method->parameters.size());
}

// An index past the last parameter gives null.
ScriptingTypePtr scripting_method_get_param_type(ScriptingMethodPtr method, uint32_t index)
{
    return index < method->parameters.size() ? method->parameters[index] : nullptr;
}

ScriptingClassPtr scripting_method_get_class(ScriptingMethodPtr method)
{
    return method->klass;
}

ScriptingTypePtr scripting_method_get_return_type(ScriptingMethodPtr method)
{
    return method->returnType;
}

ScriptingClass* MethodReturnClass(const ScriptingMethod* method)
{
    return method->returnType->klass;
}

bool scripting_method_is_instance(ScriptingMethodPtr method)
{
    return (method->flags & kMethodAttrStatic) == 0;
}

bool scripting_method_has_attribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass)
{
    for (ScriptingClass* attribute : method->attributes)
        if (attribute != nullptr && attribute->HasParent(attributeClass))
            return true;
    return false;
}

// Finds the method that a call on this object really reaches. When there is nothing to dispatch,
// the method that was passed in comes back unchanged.
ScriptingMethodPtr scripting_object_get_virtual_method(ScriptingObjectPtr object, ScriptingMethodPtr method)
{
    // A negative slot means that the method has no place in the vtable.
    if (object == nullptr || method == nullptr || method->slot < 0)
        return method;
    const ScriptingClass* klass = object->klass;
    if (method->klass->IsInterface())
    {
        // Interface slots count from the start of that interface's block in the class's vtable.
        // With firstSlot 5 and slot 2, the implementation is at vtable[7]. If the class doesn't
        // list the interface, the interface method itself is returned.
        for (const ScriptingInterfaceOffset& offset : klass->interfaceOffsets)
            if (offset.interface == method->klass)
                return klass->vtable[offset.firstSlot + method->slot];
        return method;
    }
    // The bounds test keeps a slot beyond this class's table from being read.
    if ((method->flags & kMethodAttrVirtual) == 0 || static_cast<size_t>(method->slot) >= klass->vtable.size())
        return method;
    return klass->vtable[method->slot];
}

const char* scripting_field_get_name(ScriptingFieldPtr field)
{
    return field->name;
}

uint32_t scripting_field_get_flags(ScriptingFieldPtr field)
{
    return field->flags;
}

ScriptingClassPtr scripting_field_get_parent(ScriptingFieldPtr field)
{
    return field->parent;
}

ScriptingTypePtr scripting_field_get_type(ScriptingFieldPtr field)
{
    return field->type;
}

uint32_t scripting_field_get_offset(ScriptingFieldPtr field)
{
    return field->offset;
}

bool scripting_field_has_attribute(ScriptingClassPtr, ScriptingFieldPtr field, ScriptingClassPtr attributeClass)
{
    for (ScriptingClass* attribute : field->attributes)
        if (attribute != nullptr && attribute->HasParent(attributeClass))
            return true;
    return false;
}

int32_t scripting_type_get_type(ScriptingTypePtr type)
{
    return type->kind;
}

// Returns a malloc copy that the caller must free, or null when the allocation fails. A
// by-reference use of a class with the full name N.C gives "N.C&".
char* scripting_type_get_name(ScriptingTypePtr type)
{
    std::string name = type->klass->fullName;
    if (type->byref)
        name += '&';
    // One byte more than the length, so that the copy takes the terminating zero along.
    char* copy = static_cast<char*>(std::malloc(name.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

bool scripting_type_is_byref(ScriptingTypePtr type)
{
    return type->byref;
}

// Both conditions are needed: the out attribute on a parameter that isn't by reference doesn't
// count.
bool scripting_type_is_out_param(ScriptingTypePtr type)
{
    return type->byref && (type->attrs & kParamAttrOut) != 0;
}

const char* scripting_class_get_full_name(ScriptingClassPtr klass)
{
    return klass->fullName.c_str();
}

ScriptingClassPtr scripting_class_from_full_name(const char* fullName)
{
    // The empty string has to be turned away here, because the test of the last character below
    // would otherwise index before the start.
    if (fullName == nullptr || *fullName == '\0' || fullName[0] == '!')
        return nullptr;
    // By-reference and out forms are parameter uses, not classes.
    const size_t length = std::strlen(fullName);
    if (fullName[length - 1] == '&' || std::strncmp(fullName, "out ", 4) == 0)
        return nullptr;
    const ScriptingType* type = ClassRegistry::Get().ParseType(fullName);
    return type != nullptr ? type->klass : nullptr;
}

// Tells whether a value of class other can be stored in a variable of class klass; the order of
// the arguments matters. Null on either side gives false.
bool scripting_class_is_assignable_from(ScriptingClassPtr klass, ScriptingClassPtr other)
{
    if (klass == nullptr || other == nullptr)
        return false;
    // System_Object accepts any class, value types and interfaces included.
    if (other->IsSubclassOf(klass) || klass == VO2ROD_CLASS(System_Object))
        return true;
    // Arrays of references are covariant; arrays of values only match themselves (handled above).
    if ((klass->kind & kClassKindArray) != 0 && (other->kind & kClassKindArray) != 0 && klass->rank == other->rank &&
        !klass->elementClass->IsValueType() && !other->elementClass->IsValueType())
        return scripting_class_is_assignable_from(klass->elementClass, other->elementClass);
    return false;
}

// The array test matters because elementClass is used for enums too; an enum gives null here, and
// its underlying type comes from scripting_class_enum_basetype.
ScriptingClassPtr scripting_class_get_element_class(ScriptingClassPtr klass)
{
    return klass != nullptr && (klass->kind & kClassKindArray) != 0 ? klass->elementClass : nullptr;
}

uint32_t scripting_class_get_rank(ScriptingClassPtr klass)
{
    return klass != nullptr ? klass->rank : 0;
}

void scripting_class_get_interfaces(ScriptingClassPtr klass, std::vector<ScriptingClassPtr>& out)
{
    out.insert(out.end(), klass->interfaces.begin(), klass->interfaces.end());
}

ScriptingClassPtr scripting_class_get_generic_definition(ScriptingClassPtr klass)
{
    return klass != nullptr ? klass->genericDefinition : nullptr;
}

uint32_t scripting_class_get_generic_argument_count(ScriptingClassPtr klass)
{
    return klass != nullptr ? static_cast<uint32_t>(klass->genericArguments.size()) : 0;
}

ScriptingClassPtr scripting_class_get_generic_argument(ScriptingClassPtr klass, uint32_t index)
{
    return klass != nullptr && index < klass->genericArguments.size() ? klass->genericArguments[index] : nullptr;
}

// The sizes are compared first, so std::equal never reads past count entries of arguments. With a
// count of 0 the array isn't touched and may be null. Order counts: the pair (A, B) does not match
// (B, A).
static bool SameArguments(const std::vector<ScriptingClass*>& have, ScriptingClassPtr const* arguments, uint32_t count)
{
    return have.size() == count && (count == 0 || std::equal(have.begin(), have.end(), arguments));
}

// Returns an instance already listed on the definition, or null if there is none with exactly
// these arguments. Arguments are compared as class pointers, not by name.
ScriptingClassPtr scripting_class_get_generic_instance(ScriptingClassPtr definition, ScriptingClassPtr const* arguments,
                                                       uint32_t count)
{
    if (definition == nullptr || (count != 0 && arguments == nullptr))
        return nullptr;
    for (ScriptingClass* instance : definition->genericInstances)
        if (SameArguments(instance->genericArguments, arguments, count))
            return instance;
    return nullptr;
}

// The bytes a field of this type takes in its storage.
static uint32_t StorageSizeOf(const ScriptingType* type)
{
    // A by-reference type is stored as an address, so the size of the class behind it doesn't
    // matter.
    return type->byref ? static_cast<uint32_t>(sizeof(void*)) : scripting_class_value_size(type->klass);
}

// Copies the field's raw bytes out, so value must have room for StorageSizeOf bytes: the whole
// value for a value type, one pointer for a reference. For an instance field, or a class without
// static storage, the buffer is left as it was.
void scripting_field_static_get_value(ScriptingFieldPtr field, void* value)
{
    if (field == nullptr || value == nullptr || (field->flags & kFieldAttrStatic) == 0)
        return;
    // Initialised before the read, so that the caller sees what the class constructor stored in
    // the field.
    scripting_runtime_class_init(field->parent);
    const char* storage = static_cast<const char*>(field->parent->staticFields);
    if (storage != nullptr)
        std::memcpy(value, storage + field->offset, StorageSizeOf(field->type));
}

// For a reference field, value points to the variable that holds the reference, not to the object,
// since the bytes at value are copied as they are.
void scripting_field_static_set_value(ScriptingFieldPtr field, const void* value)
{
    if (field == nullptr || value == nullptr || (field->flags & kFieldAttrStatic) == 0)
        return;
    // Must come before the write; a class constructor that ran later could overwrite the new
    // value.
    scripting_runtime_class_init(field->parent);
    char* storage = static_cast<char*>(field->parent->staticFields);
    if (storage != nullptr)
        std::memcpy(storage + field->offset, value, StorageSizeOf(field->type));
}

uint32_t scripting_method_get_flags(ScriptingMethodPtr method)
{
    return method->flags;
}

// True for an open definition, which scripting_class_get_method_from_name_ex passes over. An
// instance made from a definition is recognised by scripting_method_is_inflated through its link
// back.
bool scripting_method_is_generic(ScriptingMethodPtr method)
{
    return method != nullptr && method->genericParameterCount != 0;
}

bool scripting_method_is_inflated(ScriptingMethodPtr method)
{
    return method != nullptr && method->genericMethodDefinition != nullptr;
}

ScriptingMethodPtr scripting_method_get_generic_definition(ScriptingMethodPtr method)
{
    return method != nullptr ? method->genericMethodDefinition : nullptr;
}

uint32_t scripting_method_get_generic_argument_count(ScriptingMethodPtr method)
{
    return method != nullptr ? static_cast<uint32_t>(method->genericMethodArguments.size()) : 0;
}

ScriptingClassPtr scripting_method_get_generic_argument(ScriptingMethodPtr method, uint32_t index)
{
    return method != nullptr && index < method->genericMethodArguments.size() ? method->genericMethodArguments[index]
                                                                               : nullptr;
}

// The counterpart of scripting_class_get_generic_instance for methods: it finds an existing
// instance and makes none. A method without generic parameters gives null at once.
ScriptingMethodPtr scripting_method_get_generic_instance(ScriptingMethodPtr definition,
                                                         ScriptingClassPtr const* arguments, uint32_t count)
{
    if (definition == nullptr || definition->genericParameterCount == 0 || (count != 0 && arguments == nullptr))
        return nullptr;
    // The class keeps the instances of its generic methods in one list, so the definition has to
    // be compared as well as the arguments.
    for (const ScriptingMethod& instance : definition->klass->inflatedMethods)
        if (instance.genericMethodDefinition == definition && SameArguments(instance.genericMethodArguments, arguments, count))
            return &instance;
    return nullptr;
}
