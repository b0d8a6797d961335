#pragma once
#include <cstddef>
#include <cstdint>

// Memory layouts of managed objects. The engine reads these at fixed offsets, so they are part of the
// contract with it and never change with the class library.

struct ScriptingClass;
struct ScriptingMonitor;

// Every managed object starts with this header; instance fields follow at once.
struct ScriptingObject
{
    ScriptingClass* klass;
    ScriptingMonitor* monitor;
};

struct ScriptingString
{
    ScriptingObject object;
    int32_t length;     // UTF-16 units, no terminator counted
    uint16_t firstChar; // the units follow, then one zero unit
};

// Multi-dimensional arrays only; one-dimensional arrays have a null bounds pointer.
struct ScriptingArrayBounds
{
    uintptr_t length;
    intptr_t lowerBound;
};

struct ScriptingArray
{
    ScriptingObject object;
    ScriptingArrayBounds* bounds;
    uintptr_t length; // total element count
    // Elements follow, packed at the element size.
};

typedef ScriptingObject* ScriptingObjectPtr;
typedef ScriptingString* ScriptingStringPtr;
typedef ScriptingArray* ScriptingArrayPtr;
typedef ScriptingObject* ScriptingExceptionPtr;

constexpr size_t kScriptingObjectHeaderSize = sizeof(ScriptingObject);
constexpr size_t kScriptingArrayHeaderSize = sizeof(ScriptingArray);

static_assert(sizeof(ScriptingObject) == 16, "object header is two pointers");
static_assert(offsetof(ScriptingString, length) == 16, "string length follows the header");
static_assert(offsetof(ScriptingString, firstChar) == 20, "string units follow the length");
static_assert(sizeof(ScriptingArray) == 32, "array elements start at 32");

inline uint16_t* ScriptingStringChars(ScriptingString* string)
{
    return &string->firstChar;
}

inline char* ScriptingArrayElements(ScriptingArray* array)
{
    return reinterpret_cast<char*>(array) + kScriptingArrayHeaderSize;
}

// The value of a boxed object sits right after the header.
inline void* ScriptingObjectUnbox(ScriptingObject* boxed)
{
    return reinterpret_cast<char*>(boxed) + kScriptingObjectHeaderSize;
}
