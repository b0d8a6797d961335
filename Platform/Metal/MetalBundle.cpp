/*
 * Keeps the descriptor classes that can be found by name and the set of optional protocol methods,
 * both filled by Reset. A class is visible only while its name is in m_Present; the MTLClass
 * itself stays in m_Classes, so hiding and showing it again keeps the same pointer. Nothing here
 * locks, so changes must not run alongside lookups on another thread.
 */
#include "Platform/Metal/MetalBundle.h"

#include "Platform/Metal/MetalDescriptors.h"

namespace
{
// Casting to MTLObject gives every factory one signature; MTLNew casts back to the concrete type.
// T must derive from MTLObject and have a default constructor.
template <typename T>
MTLClass::Factory FactoryOf()
{
    return [] { return std::static_pointer_cast<MTLObject>(std::make_shared<T>()); };
}

std::string MethodKey(const std::string& protocol, const std::string& selector)
{
    // Neither a protocol name nor a selector contains a space, so two different pairs cannot share
    // a key: "MTLFunction setLabel:".
    return protocol + " " + selector;
}
} // namespace

MTLBundle::MTLBundle()
{
    Reset();
}

MTLBundle& MTLBundle::MetalFramework()
{
    // Built on the first call; the language makes that initialization happen once even when
    // threads race for it.
    static MTLBundle bundle;
    return bundle;
}

const MTLClass* MTLBundle::classNamed(const std::string& name) const
{
    auto it = m_Classes.find(name);
    // A name must be both known and present; a removed class is still in m_Classes but gives null.
    return it == m_Classes.end() || !m_Present.count(name) ? nullptr : it->second.get();
}

void MTLBundle::AddClass(const std::string& name, MTLClass::Factory factory)
{
    // A name seen before keeps its MTLClass and its first factory, and the new factory is ignored.
    // Replacing the object would leave earlier classNamed pointers dangling.
    std::unique_ptr<MTLClass>& cls = m_Classes[name];
    if (!cls)
        cls.reset(new MTLClass(name, std::move(factory)));
    m_Present.insert(name);
}

void MTLBundle::RemoveClass(const std::string& name)
{
    m_Present.erase(name);
}

bool MTLBundle::ProtocolDeclaresMethod(const std::string& protocol, const std::string& selector) const
{
    return m_Methods.count(MethodKey(protocol, selector)) != 0;
}

void MTLBundle::SetProtocolMethod(const std::string& protocol, const std::string& selector, bool declared)
{
    if (declared)
        m_Methods.insert(MethodKey(protocol, selector));
    else
        m_Methods.erase(MethodKey(protocol, selector));
}

void MTLBundle::Reset()
{
    // Clearing only the names hides classes added beyond the list below, while the AddClass calls
    // bring removed ones back as the same objects.
    m_Present.clear();
    AddClass("MTLDepthStencilDescriptor", FactoryOf<MTLDepthStencilDescriptor>());
    AddClass("MTLStencilDescriptor", FactoryOf<MTLStencilDescriptor>());
    AddClass("MTLRenderPipelineDescriptor", FactoryOf<MTLRenderPipelineDescriptor>());
    AddClass("MTLComputePipelineDescriptor", FactoryOf<MTLComputePipelineDescriptor>());
    AddClass("MTLRenderPipelineColorAttachmentDescriptor", FactoryOf<MTLRenderPipelineColorAttachmentDescriptor>());
    AddClass("MTLRenderPassDescriptor", FactoryOf<MTLRenderPassDescriptor>());
    AddClass("MTLRenderPassAttachmentDescriptor", FactoryOf<MTLRenderPassAttachmentDescriptor>());
    AddClass("MTLRenderPassColorAttachmentDescriptor", FactoryOf<MTLRenderPassColorAttachmentDescriptor>());
    AddClass("MTLRenderPassDepthAttachmentDescriptor", FactoryOf<MTLRenderPassDepthAttachmentDescriptor>());
    AddClass("MTLRenderPassStencilAttachmentDescriptor", FactoryOf<MTLRenderPassStencilAttachmentDescriptor>());
    AddClass("MTLSamplerDescriptor", FactoryOf<MTLSamplerDescriptor>());
    AddClass("MTLVertexDescriptor", FactoryOf<MTLVertexDescriptor>());
    AddClass("MTLVertexAttributeDescriptor", FactoryOf<MTLVertexAttributeDescriptor>());
    AddClass("MTLVertexBufferLayoutDescriptor", FactoryOf<MTLVertexBufferLayoutDescriptor>());
    AddClass("MTLTextureDescriptor", FactoryOf<MTLTextureDescriptor>());
    AddClass("MTLCompileOptions", FactoryOf<MTLCompileOptions>());
    AddClass("MTLStageInputOutputDescriptor", FactoryOf<MTLStageInputOutputDescriptor>());
    AddClass("MTLHeapDescriptor", FactoryOf<MTLHeapDescriptor>());
    AddClass("MTLBufferLayoutDescriptor", FactoryOf<MTLBufferLayoutDescriptor>());
    AddClass("MTLAttributeDescriptor", FactoryOf<MTLAttributeDescriptor>());

    // Methods that arrived after the first Metal release; a current system declares them all.
    m_Methods.clear();
    // Lookups compare the whole string, so selectors must be spelled exactly, colons included.
    SetProtocolMethod("MTLRenderCommandEncoder", "setVertexBufferOffset:atIndex:", true);
    SetProtocolMethod("MTLRenderCommandEncoder", "setFragmentBufferOffset:atIndex:", true);
    SetProtocolMethod("MTLTexture", "newTextureViewWithPixelFormat:textureType:levels:slices:", true);
    SetProtocolMethod("MTLFunction", "setLabel:", true);
    SetProtocolMethod("MTLCommandBuffer", "GPUStartTime", true);
    SetProtocolMethod("MTLCommandBuffer", "GPUEndTime", true);
}
