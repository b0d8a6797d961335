#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include "Runtime/Shaders/SerializedShader.h"

// The oldest blob entry layout this build reads, and the versions that added to it.
enum : uint32_t
{
    kSubProgramBlobMinimumVersion = 201609010u,
    kSubProgramBlobStructsVersion = 201703279u,   // structure records follow above this
    kSubProgramBlobTextureFlagsVersion = 201708219u, // a flags word follows texture bindings above this
    kSubProgramBlobSamplerIndexVersion = 201802149u, // flags carry dimension and multisampling above this
};

// The GPU program type of an entry; 0 when it is shorter than 8 bytes or too old.
int32_t PeekSubProgramBlobType(const uint8_t* entry, size_t length);

struct SubProgramBlobContents
{
    std::unique_ptr<SerializedSubProgram> program;
    // Where the program's code lies inside the entry.
    size_t codeOffset = 0;
    size_t codeLength = 0;
};

// Parses one blob entry; no program when the entry is truncated anywhere or older than the minimum.
SubProgramBlobContents ReadSubProgramFromBlob(const uint8_t* entry, const uint8_t* end);
