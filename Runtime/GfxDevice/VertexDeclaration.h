#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/VertexChannelsInfo.h"

// A back end's object for one vertex layout.
class VertexDeclaration
{
public:
    enum
    {
        kMaxStreams = 4
    };

    explicit VertexDeclaration(const VertexChannelsInfo& layout);
    virtual ~VertexDeclaration() {}
    VertexDeclaration(const VertexDeclaration&) = delete;
    VertexDeclaration& operator=(const VertexDeclaration&) = delete;

    // 1 for every stream that some present channel reads.
    uint8_t streamUsed[kMaxStreams];
};
