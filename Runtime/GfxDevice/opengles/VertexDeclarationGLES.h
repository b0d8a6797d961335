#pragma once
#include "Runtime/GfxDevice/VertexDeclaration.h"

// The OpenGL ES back end needs no GL object per layout: its declaration only keeps the layout, which the
// draw-time attribute set-up reads.
class VertexDeclarationGLES : public VertexDeclaration
{
public:
    explicit VertexDeclarationGLES(const VertexChannelsInfo& layout) : VertexDeclaration(layout), channels(layout) {}

    VertexChannelsInfo channels;
};
