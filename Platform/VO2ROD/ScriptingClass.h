#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingField.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Platform/VO2ROD/ScriptingType.h"

struct ScriptingClassDefinition;
struct ScriptingImage;
struct ScriptingObject;

enum ScriptingTypeAttributes : uint32_t
{
    kTypeAttrNotPublic = 0x00000000,
    kTypeAttrPublic = 0x00000001,
    kTypeAttrNestedPublic = 0x00000002,
    kTypeAttrNestedPrivate = 0x00000003,
    kTypeAttrSequentialLayout = 0x00000008,
    kTypeAttrInterface = 0x00000020,
    kTypeAttrAbstract = 0x00000080,
    kTypeAttrSealed = 0x00000100,
    kTypeAttrSerializable = 0x00002000,
    kTypeAttrBeforeFieldInit = 0x00100000,
};

// What a class is, beside its type attribute flags.
enum ScriptingClassKind : uint32_t
{
    kClassKindValueType = 1u << 0,
    kClassKindEnum = 1u << 1,
    kClassKindInterface = 1u << 2,
    kClassKindGenericDefinition = 1u << 3,
    kClassKindInflated = 1u << 4,
    kClassKindArray = 1u << 5,
    kClassKindPrimitive = 1u << 6,
};

struct ScriptingInterfaceOffset
{
    ScriptingClass* interface;
    uint32_t firstSlot; // the interface's methods occupy the class's method table from here
};

// The runtime's record of one managed class, built at start-up from its compiled-in definition.
struct ScriptingClass
{
    const ScriptingClassDefinition* definition; // null for array classes made at run time
    ScriptingImage* image;
    std::string namespaze;
    std::string name;
    std::string fullName; // "NS.Outer/Inner"
    ScriptingClass* parent;
    ScriptingClass* declaringType;
    std::vector<ScriptingClass*> nestedTypes;
    uint32_t flags;
    uint32_t kind;
    uint32_t instanceSize; // including the header
    uint32_t nativeSize;   // the value of a value type, without header
    ScriptingClass* elementClass; // arrays: the element; enums: the underlying type
    uint32_t rank;
    uint32_t elementSize;

    ScriptingType byvalType;
    ScriptingType byrefType;
    ScriptingType outType;

    std::vector<ScriptingField> fields;
    std::vector<ScriptingMethod> methods;
    std::vector<const ScriptingMethod*> vtable;
    std::vector<ScriptingClass*> interfaces; // declared directly
    std::vector<ScriptingInterfaceOffset> interfaceOffsets;
    std::vector<ScriptingClass*> attributes;

    // Generic instances: "List`1", its definition's record (when registered) and the arguments.
    std::string genericDefinitionName;
    ScriptingClass* genericDefinition;
    std::vector<ScriptingClass*> genericArguments;
    // Definitions: their compiled-in instances, in registration order.
    std::vector<ScriptingClass*> genericInstances;
    // Instantiated generic methods declared by this class; not listed among its methods.
    std::vector<ScriptingMethod> inflatedMethods;
    // Type parameter placeholders ("!0", "!!0"): their position.
    uint32_t genericParameterPosition = 0;

    // Static fields live in collector memory that is scanned as a root.
    void* staticFields;
    uint32_t staticFieldsSize;
    void (*classConstructor)();
    std::atomic<int> classConstructorState; // 0 not run, 1 running, 2 done

    // Whether instances may hold references; strings and primitive arrays do not.
    bool hasReferences;
    // Whether a Finalize override exists below System.Object.
    bool hasFinalizer;
    // The class's System.Type object, made on first request and never collected.
    std::atomic<ScriptingObject*> typeObject;

    ScriptingClass();
    ScriptingClass(const ScriptingClass&) = delete;
    ScriptingClass& operator=(const ScriptingClass&) = delete;

    bool IsValueType() const { return (kind & kClassKindValueType) != 0; }
    bool IsInterface() const { return (kind & kClassKindInterface) != 0; }
    // Equal, derived, or implementing the interface other.
    bool IsSubclassOf(const ScriptingClass* other) const;
    // Other is this class or one of its bases.
    bool HasParent(const ScriptingClass* other) const;
    bool ImplementsInterface(const ScriptingClass* interface) const;
    const ScriptingField* FindField(const char* fieldName) const; // searches the bases too
    const ScriptingMethod* FindMethod(const char* methodName, int parameterCount) const; // own methods only
};
