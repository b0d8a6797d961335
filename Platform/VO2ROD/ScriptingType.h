#pragma once
#include <cstdint>

struct ScriptingClass;

// Element-type codes of the metadata standard; scripting_type_get_type reports these.
enum ScriptingTypeKind : uint8_t
{
    kTypeKindEnd = 0x00,
    kTypeKindVoid = 0x01,
    kTypeKindBoolean = 0x02,
    kTypeKindChar = 0x03,
    kTypeKindI1 = 0x04,
    kTypeKindU1 = 0x05,
    kTypeKindI2 = 0x06,
    kTypeKindU2 = 0x07,
    kTypeKindI4 = 0x08,
    kTypeKindU4 = 0x09,
    kTypeKindI8 = 0x0a,
    kTypeKindU8 = 0x0b,
    kTypeKindR4 = 0x0c,
    kTypeKindR8 = 0x0d,
    kTypeKindString = 0x0e,
    kTypeKindPtr = 0x0f,
    kTypeKindValueType = 0x11,
    kTypeKindClass = 0x12,
    kTypeKindVar = 0x13, // a generic class's type parameter
    kTypeKindArray = 0x14,
    kTypeKindGenericInst = 0x15,
    kTypeKindI = 0x18,
    kTypeKindU = 0x19,
    kTypeKindObject = 0x1c,
    kTypeKindSZArray = 0x1d,
    kTypeKindMVar = 0x1e, // a generic method's type parameter
};

// Parameter attribute bit that marks an out parameter.
constexpr uint16_t kParamAttrOut = 0x2;

// A use of a class: by value, by reference, or as an out parameter. Each class owns its three.
struct ScriptingType
{
    ScriptingClass* klass;
    ScriptingTypeKind kind;
    bool byref;
    uint16_t attrs;
};
