#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Platform/VO2ROD/MethodInvoker.h"
#include "Platform/VO2ROD/ScriptingClass.h"

// The compiled-in description of one managed class. It is constant data plus a describe function
// that lists the fields and methods; start-up turns every definition into a ScriptingClass.
struct ScriptingClassDefinition
{
    const char* imageName;
    const char* namespaze;
    const char* name;
    const ScriptingClassDefinition* parent;
    uint32_t flags;
    uint32_t kind;
    uint32_t structSize; // sizeof the struct: the whole object, or the value of a value type
    void (*describe)(ClassBuilder& builder);
    ScriptingClass* klass;            // set at start-up
    ScriptingClassDefinition* next;   // registration chain
};

// Links a definition into the chain that start-up reads. Runs during static initialisation.
class ClassRegistrar
{
public:
    explicit ClassRegistrar(ScriptingClassDefinition& definition);
};

ScriptingClassDefinition* GetFirstClassDefinition();

// Declared next to the struct in its header.
#define VO2ROD_DECLARE_CLASS(S) extern ScriptingClassDefinition S##_Definition
#define VO2ROD_DEF(S) (&S##_Definition)
// The class record; valid after start-up.
#define VO2ROD_CLASS(S) (S##_Definition.klass)
#define VO2ROD_STATICS(S) (static_cast<S##_StaticFields*>(VO2ROD_CLASS(S)->staticFields))

#define VO2ROD_DEFINE_CLASS_(Token, Struct, image, ns, name, parent, flags, kind, size)                          \
    static void Token##_Describe(ClassBuilder& builder);                                                         \
    ScriptingClassDefinition Token##_Definition = {image, ns, name, parent, flags, kind, size, &Token##_Describe,  \
                                                   nullptr, nullptr};                                            \
    static const ClassRegistrar Token##_Registrar(Token##_Definition);                                           \
    static void Token##_Describe(ClassBuilder& builder)                                                          \
    {                                                                                                            \
        typedef Struct ThisStruct;                                                                               \
        (void)sizeof(ThisStruct);                                                                                \
        (void)builder;

// In a .cpp: VO2ROD_CLASS_BEGIN(...) field and method lines VO2ROD_CLASS_END()
#define VO2ROD_CLASS_BEGIN(S, image, ns, name, parent, flags) \
    VO2ROD_DEFINE_CLASS_(S, S, image, ns, name, parent, flags, 0u, static_cast<uint32_t>(sizeof(S)))
#define VO2ROD_VALUETYPE_BEGIN(S, image, ns, name, flags)                                                   \
    VO2ROD_DEFINE_CLASS_(S, S, image, ns, name, VO2ROD_DEF(System_ValueType), (flags) | kTypeAttrSealed,   \
                         kClassKindValueType, static_cast<uint32_t>(sizeof(S)))
#define VO2ROD_ENUM_BEGIN(S, image, ns, name, flags)                                                   \
    VO2ROD_DEFINE_CLASS_(S, S, image, ns, name, VO2ROD_DEF(System_Enum), (flags) | kTypeAttrSealed,   \
                         kClassKindValueType | kClassKindEnum, static_cast<uint32_t>(sizeof(S)))
#define VO2ROD_INTERFACE_BEGIN(Token, image, ns, name, flags)                                                 \
    VO2ROD_DEFINE_CLASS_(Token, ScriptingObject, image, ns, name, nullptr,                                   \
                         (flags) | kTypeAttrInterface | kTypeAttrAbstract, kClassKindInterface,               \
                         static_cast<uint32_t>(sizeof(ScriptingObject)))
#define VO2ROD_CLASS_END() }

// One instantiation of a generic class template: the struct is the instantiation (a typedef when
// it has commas), the arguments are full names separated by commas, and Describe is a function
// template over the struct that lists the members, naming argument types "!0", "!1" ...
#define VO2ROD_GENERIC_INSTANCE(Token, Struct, image, ns, definitionName, parent, flags, arguments, Describe)  \
    VO2ROD_DEFINE_CLASS_(Token, Struct, image, ns, definitionName, parent, flags, 0u,                       \
                         static_cast<uint32_t>(sizeof(Struct)))                                           \
        builder.GenericInstance(definitionName, arguments);                                                 \
        Describe<Struct>(builder);                                                                          \
    VO2ROD_CLASS_END()

#define VO2ROD_FIELD(member, type, flags) \
    builder.Field(#member, type, static_cast<uint32_t>(offsetof(ThisStruct, member)), flags)
// In a generic member list: the struct is the template parameter.
#define VO2ROD_FIELD_OF(S, member, type, flags) \
    builder.Field(#member, type, static_cast<uint32_t>(offsetof(S, member)), flags)
// Statics live in a struct S_StaticFields; each field is listed with its offset in it.
#define VO2ROD_STATIC_FIELD(Statics, member, type, flags)                                                     \
    builder.StaticField(#member, type, static_cast<uint32_t>(offsetof(Statics, member)),                      \
                        static_cast<uint32_t>(sizeof(Statics)), flags)
// Instance methods take the receiver as their first C++ parameter.
#define VO2ROD_METHOD(name, function, returnType, parameterTypes, flags)                                      \
    builder.Method(name, returnType, parameterTypes, flags, reinterpret_cast<void*>(&function),              \
                   &MethodInvoker<decltype(&function), &function, ((flags) & kMethodAttrStatic) == 0>::Invoke)
// A generic method definition: no body; its types may name its type parameters "!!0", "!!1" ...
#define VO2ROD_GENERIC_METHOD(name, returnType, parameterTypes, flags, typeParameterCount) \
    builder.Method(name, returnType, parameterTypes, flags, nullptr, nullptr);            \
    builder.GenericMethodDefinition(typeParameterCount)
// One compiled instantiation of the generic method of that name listed before it; the arguments are
// full names separated by commas, the types are the instantiated ones (or "!!0" ...).
#define VO2ROD_GENERIC_METHOD_INSTANCE(name, function, returnType, parameterTypes, flags, arguments) \
    VO2ROD_METHOD(name, function, returnType, parameterTypes, flags);                               \
    builder.GenericMethodInstance(arguments)
// A virtual method without body of its own here (abstract, or an interface member).
#define VO2ROD_ABSTRACT_METHOD(name, returnType, parameterTypes, flags) \
    builder.Method(name, returnType, parameterTypes, (flags) | kMethodAttrAbstract | kMethodAttrVirtual, nullptr, nullptr)
