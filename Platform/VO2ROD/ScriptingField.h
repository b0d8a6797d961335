#pragma once
#include <cstdint>
#include <vector>

struct ScriptingClass;
struct ScriptingType;

enum ScriptingFieldAttributes : uint32_t
{
    kFieldAttrPrivate = 0x0001,
    kFieldAttrFamily = 0x0004,
    kFieldAttrPublic = 0x0006,
    kFieldAttrStatic = 0x0010,
    kFieldAttrInitOnly = 0x0020,
    kFieldAttrLiteral = 0x0040,
    kFieldAttrNotSerialized = 0x0080,
};

struct ScriptingField
{
    const char* name;
    const ScriptingType* type;
    ScriptingClass* parent;
    // Instance fields: from the start of the object, header included. Static fields: into the
    // class's static storage.
    uint32_t offset;
    uint32_t flags;
    std::vector<ScriptingClass*> attributes;
};
