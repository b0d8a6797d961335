#pragma once
#include "Runtime/GfxDevice/VertexDeclaration.h"

// The OpenGL ES back end needs no GL object per layout: its declaration only keeps the layout, which the
// draw-time attribute set-up reads.
class VertexDeclarationGLES : public VertexDeclaration
{
public:
    explicit VertexDeclarationGLES(const VertexChannelsInfo& layout) : VertexDeclaration(layout), channels(layout) {}

    VertexChannelsInfo channels;
    // Unique among the declarations of a cache (never 0), so that a draw can tell its layout from the
    // last one without comparing channels, even when a destroyed declaration's memory is reused.
    uint32_t serial = 0;
};
