#pragma once
#include "Runtime/GfxDevice/VertexDeclaration.h"

// On Metal the layout goes into each pipeline state, so the declaration only keeps a copy of it.
class VertexDeclarationMetal : public VertexDeclaration
{
public:
    explicit VertexDeclarationMetal(const VertexChannelsInfo& layout) : VertexDeclaration(layout), m_Layout(layout) {}

    const VertexChannelsInfo& GetLayout() const { return m_Layout; }

private:
    VertexChannelsInfo m_Layout;
};
