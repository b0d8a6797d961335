/*
 * Gives each pass context a property sheet of its own and manages the single process-wide context.
 */
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
ShaderPassContext* s_DefaultContext = nullptr;
}

ShaderPassContext::ShaderPassContext() : m_Properties(CreatePropertySheet(kMemShader)) {}

ShaderPassContext::ShaderPassContext(const ShaderPassContext& other)
    : keywords(other.keywords), stencilEnabled(other.stencilEnabled), m_Properties(CreatePropertySheet(kMemShader))
{
    // Copying the contents rather than sharing the sheet keeps writes to the copy out of the
    // original.
    m_Properties->CopyFrom(*other.m_Properties);
}

ShaderPassContext::~ShaderPassContext()
{
    m_Properties->Release();
}

ShaderPassContext& GetDefaultPassContext()
{
    if (s_DefaultContext == nullptr)
        CreateDefaultPassContext();
    return *s_DefaultContext;
}

void CreateDefaultPassContext()
{
    if (s_DefaultContext == nullptr)
        s_DefaultContext = new ShaderPassContext();
}

void DestroyDefaultPassContext()
{
    delete s_DefaultContext;
    // Null lets a later create or get build a fresh context.
    s_DefaultContext = nullptr;
}
