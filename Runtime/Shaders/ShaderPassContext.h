#pragma once
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

// What pass application reads beyond the material: the active keywords and the global properties.
// One process-wide context holds the global state; a draw may work on a copy.
class ShaderPassContext
{
public:
    ShaderPassContext();
    ShaderPassContext(const ShaderPassContext& other);
    ShaderPassContext& operator=(const ShaderPassContext&) = delete;
    ~ShaderPassContext();

    // The global properties; the context holds the only reference, so they are written in place.
    ShaderPropertySheet& GetProperties() { return *m_Properties; }
    const ShaderPropertySheet& GetProperties() const { return *m_Properties; }

    ShaderKeywordSet keywords;
    // Set: pass application sets the stencil state object; clear: only the reference reaches the device.
    bool stencilEnabled = true;

private:
    ShaderPropertySheet* m_Properties;
};

// The process-wide context; made on first use (graphics start-up makes it), gone after the destroy.
ShaderPassContext& GetDefaultPassContext();
void CreateDefaultPassContext();
void DestroyDefaultPassContext();

// ORs extra keywords into a context's set for one scope and restores the set afterwards, also when
// the scope unwinds.
class ScopedPassContextKeywords
{
public:
    ScopedPassContextKeywords(ShaderPassContext& context, const ShaderKeywordSet& extra)
        : m_Context(context), m_Saved(context.keywords)
    {
        m_Context.keywords.Union(extra);
    }
    ~ScopedPassContextKeywords() { m_Context.keywords = m_Saved; }
    ScopedPassContextKeywords(const ScopedPassContextKeywords&) = delete;
    ScopedPassContextKeywords& operator=(const ScopedPassContextKeywords&) = delete;

private:
    ShaderPassContext& m_Context;
    ShaderKeywordSet m_Saved;
};
