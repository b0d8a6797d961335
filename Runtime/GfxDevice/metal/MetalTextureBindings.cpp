/*
 * Remembers the textures and samplers chosen for each stage and sends them to Metal encoders.
 * SetTexture resolves a texture ID, stores the texture and a sampler made from its settings, and
 * widens the stage's dirty ranges when a slot changes. Bind then sends either the slots changed
 * since the last matching bind or everything set since the stage was reset. Samplers are shared
 * through a cache keyed by their packed settings.
 */
#include "Runtime/GfxDevice/metal/MetalTextureBindings.h"

#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalResources.h"
#include "Platform/Metal/MetalStates.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"

#include <algorithm>
#include <cstdio>

// Grows two inclusive spans, where -1 means empty: slots new since the last ResetNew, and all
// slots since the whole range was reset. Setting slots 3 and 6 makes both 3 to 6; after ResetNew,
// setting slot 1 makes the new span 1 to 1 and the full span 1 to 6. Slots in between are covered
// even if nobody set them.
void MetalTextureBindings::Range::Extend(int32_t slot)
{
    if (firstNew == -1)
        firstNew = lastNew = slot;
    else
    {
        firstNew = std::min(firstNew, slot);
        lastNew = std::max(lastNew, slot);
    }
    if (firstAll == -1)
    {
        firstAll = firstNew;
        lastAll = lastNew;
    }
    else
    {
        firstAll = std::min(firstAll, firstNew);
        lastAll = std::max(lastAll, lastNew);
    }
}

// Packs one setting per byte, widening each before its shift so the high bytes survive. Filter 2,
// all wraps 1, aniso 4 and flags 0 give 0x401010102. GetSamplerState unpacks the same layout, so
// the two must change together; it ignores flags, which still separate cache entries.
MetalTextureBindings::SamplerKey MetalTextureBindings::KeyOf(const MetalTextureEntry& entry)
{
    return SamplerKey(entry.filter) | SamplerKey(entry.wrapU) << 8 | SamplerKey(entry.wrapV) << 16 |
           SamplerKey(entry.wrapW) << 24 | SamplerKey(entry.aniso) << 32 | SamplerKey(entry.flags) << 40;
}

// Made on first use, once a device exists. Until then the entry has no texture, and each call
// tries again.
const MetalTextureEntry& MetalTextureBindings::GetDummyEntry()
{
    if (!m_DummyEntry.texture && GetMetalDevice() != nullptr)
    {
        MTLTextureDescriptor desc;
        desc.pixelFormat = MTLPixelFormatRGBA8Unorm;
        desc.width = desc.height = 4;
        m_DummyEntry.texture = GetMetalDevice()->newTextureWithDescriptor(desc);
        // Four texels of 4 bytes make a 16-byte row, and four rows make the 64 bytes passed below.
        const uint8_t zeros[64] = {};
        MTLRegion region;
        region.size = MTLSize{4, 4, 1};
        if (m_DummyEntry.texture)
            m_DummyEntry.texture->replaceRegion(region, 0, 0, zeros, 16, 64);
        m_DummyEntry.filter = 0;
        m_DummyEntry.wrapU = m_DummyEntry.wrapV = m_DummyEntry.wrapW = 1;
    }
    return m_DummyEntry;
}

// Returns 0 only when ID 0 has no entry, leaving the slots as they were. Other cases return 1,
// even when the stage or a slot is out of range; an unknown nonzero ID binds the dummy entry
// instead.
int MetalTextureBindings::SetTexture(int stage, int textureSlot, int samplerSlot, int mipLevel, uint32_t id)
{
    const MetalTextureEntry* entry = nullptr;
    if (id > MetalTextureMap::kMaxID)
    {
        MetalTextureMap::Lookup(id); // reports the ID
        entry = &GetDummyEntry();
    }
    else
    {
        entry = MetalTextureMap::Lookup(id);
        if (entry == nullptr)
        {
            if (id == 0)
                return 0;
            entry = &GetDummyEntry();
        }
    }
    if (stage < 0 || stage >= kStages)
        return 1;
    // An out-of-range texture slot, such as -1, skips just the texture, so a call can set the
    // sampler alone.
    if (textureSlot >= 0 && textureSlot < kTextureSlots)
    {
        std::shared_ptr<MTLTexture> texture = entry->texture;
        // A shader-writable texture with a mip level of 0 or more is bound as a view of that
        // single level, covering all its slices. For a 2D array of 8 slices and level 2, the view
        // takes levels {2, 1} and slices {0, 8}; a cube takes 6 slices. A negative level binds the
        // whole texture.
        if (texture && mipLevel >= 0 && (texture->usage() & MTLTextureUsageShaderWrite) != 0 &&
            GetGraphicsCapsMetal().metalTextureViews)
        {
            uint32_t slices = texture->textureType() == MTLTextureType2DArray || texture->textureType() == MTLTextureType1DArray
                                  ? texture->arrayLength()
                                  : texture->textureType() == MTLTextureTypeCube ? 6 : 1;
            texture = texture->newTextureViewWithPixelFormat(texture->pixelFormat(), texture->textureType(),
                                                             MTLRange{uint32_t(mipLevel), 1}, MTLRange{0, slices});
        }
        if (texture != m_Textures[stage][textureSlot])
        {
            m_Textures[stage][textureSlot] = texture;
            m_TextureRanges[stage].Extend(textureSlot);
        }
    }
    if (samplerSlot < 0 || samplerSlot >= kSamplerSlots)
        return 1;
    const SamplerKey key = KeyOf(*entry);
    // An equal key is not enough: ResetStages drops the samplers but leaves their keys, so an
    // empty slot must be filled again.
    if (m_SamplerKeys[stage][samplerSlot] == key && m_Samplers[stage][samplerSlot])
        return 1;
    m_SamplerKeys[stage][samplerSlot] = key;
    m_Samplers[stage][samplerSlot] = GetSamplerState(key);
    m_SamplerRanges[stage].Extend(samplerSlot);
    return 1;
}

const std::shared_ptr<MTLSamplerState>& MetalTextureBindings::GetSamplerState(SamplerKey key)
{
    auto found = m_SamplerCache.find(key);
    if (found != m_SamplerCache.end())
        return found->second;
    const int filter = int(key & 0xff), wrapU = int(key >> 8 & 0xff), wrapV = int(key >> 16 & 0xff),
              wrapW = int(key >> 24 & 0xff), aniso = int(key >> 32 & 0xff);
    MTLSamplerDescriptor desc;
    const uint32_t kNearest = 0, kLinear = 1;
    // Filter 0 is nearest throughout, 1 is linear within a level but nearest between levels, and 2
    // is linear in both.
    desc.minFilter = desc.magFilter = filter == 0 ? kNearest : kLinear;
    desc.mipFilter = filter == 2 ? 2 : 1; // mip filters: 1 nearest, 2 linear
    if (aniso != 0)
        desc.maxAnisotropy = uint32_t(std::min(aniso, 16));
    auto address = [](int wrap) -> uint32_t { return wrap == 0 ? 2u : wrap == 1 ? 0u : 3u; }; // repeat, clamp, mirror
    desc.sAddressMode = address(wrapU);
    desc.tAddressMode = address(wrapV);
    desc.rAddressMode = address(wrapW);
    char label[64];
    std::snprintf(label, sizeof(label), "Sampler_flt%i_wrap%i%i%i", filter, wrapU, wrapV, wrapW);
    std::shared_ptr<MTLSamplerState> state =
        GetMetalDevice() != nullptr ? GetMetalDevice()->newSamplerStateWithDescriptor(desc) : nullptr;
    if (state)
        state->setLabel(label);
    return m_SamplerCache[key] = state;
}

// The stage picks which stored slots to send, while type picks the encoder call: 0 compute, 1
// vertex, anything else fragment. The casts are unchecked, so the encoder must be of the kind that
// type implies.
void MetalTextureBindings::Bind(int stage, int type, MTLCommandEncoder* encoder, bool all)
{
    if (encoder == nullptr || stage < 0 || stage >= kStages)
        return;
    const Range& textures = m_TextureRanges[stage];
    const Range& samplers = m_SamplerRanges[stage];
    const int32_t t = all ? textures.firstAll : textures.firstNew;
    // The spans are inclusive: first 2 and last 5 give 4 slots. An empty span gives a count of 0,
    // so its loop never indexes with -1.
    const int32_t nt = t == -1 ? 0 : (all ? textures.lastAll : textures.lastNew) - t + 1;
    const int32_t s = all ? samplers.firstAll : samplers.firstNew;
    const int32_t ns = s == -1 ? 0 : (all ? samplers.lastAll : samplers.lastNew) - s + 1;
    if (nt == 0 && ns == 0)
        return;
    // The stand-in has single-slot calls only; a range is sent slot by slot.
    for (int32_t i = t; i < t + nt; ++i)
    {
        if (type == 0)
            static_cast<MTLComputeCommandEncoder*>(encoder)->setTexture(m_Textures[stage][i], uint32_t(i));
        else if (type == 1)
            static_cast<MTLRenderCommandEncoder*>(encoder)->setVertexTexture(m_Textures[stage][i], uint32_t(i));
        else
            static_cast<MTLRenderCommandEncoder*>(encoder)->setFragmentTexture(m_Textures[stage][i], uint32_t(i));
    }
    for (int32_t i = s; i < s + ns; ++i)
    {
        if (type == 0)
            static_cast<MTLComputeCommandEncoder*>(encoder)->setSamplerState(m_Samplers[stage][i], uint32_t(i));
        else if (type == 1)
            static_cast<MTLRenderCommandEncoder*>(encoder)->setVertexSamplerState(m_Samplers[stage][i], uint32_t(i));
        else
            static_cast<MTLRenderCommandEncoder*>(encoder)->setFragmentSamplerState(m_Samplers[stage][i], uint32_t(i));
    }
    // The new spans are cleared only when a stage is sent as its own type. Sending its slots as
    // another type leaves them pending for the stage's own bind.
    if (type == stage)
    {
        m_TextureRanges[stage].ResetNew();
        m_SamplerRanges[stage].ResetNew();
    }
}

// Sends the full spans because a fresh render encoder starts with no bindings, so earlier binds do
// not carry over.
void MetalTextureBindings::BindRenderStages(MTLCommandEncoder* renderEncoder)
{
    Bind(1, 1, renderEncoder, true);
    Bind(2, 2, renderEncoder, true);
}

// Both bounds are inclusive and clamped to 0 to 2. Clearing the ranges along with the slots means
// a later full bind does not resend the emptied slots.
void MetalTextureBindings::ResetStages(int first, int last)
{
    for (int stage = std::max(first, 0); stage <= std::min(last, 2); ++stage)
    {
        for (std::shared_ptr<MTLTexture>& texture : m_Textures[stage])
            texture.reset();
        for (std::shared_ptr<MTLSamplerState>& sampler : m_Samplers[stage])
            sampler.reset();
        m_TextureRanges[stage] = Range();
        m_SamplerRanges[stage] = Range();
    }
}
