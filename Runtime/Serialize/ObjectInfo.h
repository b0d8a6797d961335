#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// One object entry of a serialized file, as the reader keeps it.
struct ObjectInfo
{
    int64_t localIdentifierInFile;
    // The data offset is already added; the base offset is not.
    uint32_t byteStart;
    uint32_t byteSize;
    // Index into the file's types.
    uint32_t typeID;
};

// The script object that objects of a script type point at: file index 0 is the file itself,
// n the n-th external entry.
struct ScriptReference
{
    int32_t fileIndex;
    int64_t localIdentifierInFile;
};

// Another serialized file this one references; PPtr file index n names the n-th entry from 1.
struct ExternalReference
{
    core::string pathName;
    int32_t type;
    uint32_t guid[4];
};
