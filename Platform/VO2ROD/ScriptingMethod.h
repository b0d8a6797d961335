#pragma once
#include <cstdint>
#include <vector>

struct ScriptingClass;
struct ScriptingMethod;
struct ScriptingObject;
struct ScriptingType;

enum ScriptingMethodAttributes : uint32_t
{
    kMethodAttrPrivate = 0x0001,
    kMethodAttrFamily = 0x0004,
    kMethodAttrPublic = 0x0006,
    kMethodAttrStatic = 0x0010,
    kMethodAttrFinal = 0x0020,
    kMethodAttrVirtual = 0x0040,
    kMethodAttrHideBySig = 0x0080,
    kMethodAttrNewSlot = 0x0100,
    kMethodAttrAbstract = 0x0400,
    kMethodAttrSpecialName = 0x0800,
    // Set on methods whose body is an internal call resolved by name.
    kMethodAttrInternalCall = 0x1000,
};

// What an attribute's constructor is called with: nothing (the parameterless constructor), or one
// int32 array (a params list, possibly empty).
struct ScriptingAttributeArguments
{
    bool hasIntArray = false;
    std::vector<int32_t> intArray;
};

// Calls the method's native function: receiver is the object, or the address of an unboxed value for
// value-type methods; each argument is the address of its value, or the reference itself for
// reference and by-reference parameters. Returns the result, boxed for value results.
typedef ScriptingObject* (*ScriptingInvoker)(const ScriptingMethod* method, void* receiver, void** args);

struct ScriptingMethod
{
    const char* name;
    ScriptingClass* klass;
    const ScriptingType* returnType;
    std::vector<const ScriptingType*> parameters;
    uint32_t flags;
    void* nativeFunction;
    ScriptingInvoker invoker;
    // Index into the method table for virtual methods, -1 otherwise.
    int32_t slot;
    std::vector<ScriptingClass*> attributes;
    // The constructor arguments of attributes[i], when it was given any.
    std::vector<ScriptingAttributeArguments> attributeArguments;

    // Generic methods: the definition counts its type parameters and has no body; every
    // instantiation that is compiled in is a record of its own, pointing at its definition.
    uint32_t genericParameterCount = 0;
    const ScriptingMethod* genericMethodDefinition = nullptr;
    std::vector<ScriptingClass*> genericMethodArguments;
};
