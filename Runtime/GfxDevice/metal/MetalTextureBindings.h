#pragma once
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"

#include <cstdint>
#include <map>
#include <memory>

class MTLCommandEncoder;
class MTLSamplerState;
class MTLTexture;

// Which texture and sampler each stage slot should see (stages 0 compute, 1 vertex, 2 fragment), sent to
// an encoder only for the slots that changed.
class MetalTextureBindings
{
public:
    enum
    {
        kStages = 3,
        kTextureSlots = 64,
        kSamplerSlots = 32,
    };
    typedef uint64_t SamplerKey; // filter, wrapU, wrapV, wrapW, aniso, flags in the low six bytes

    // 0 when ID 0 has no entry and nothing was done, else 1. Slot -1: none; mip -1: the whole texture.
    int SetTexture(int stage, int textureSlot, int samplerSlot, int mipLevel, uint32_t id);
    // Encoder type 0 compute, 1 the vertex and 2 the fragment side of a render encoder.
    void Bind(int stage, int type, MTLCommandEncoder* encoder, bool all);
    void BindRenderStages(MTLCommandEncoder* renderEncoder);
    void ResetStages(int first, int last);
    const std::shared_ptr<MTLSamplerState>& GetSamplerState(SamplerKey key);
    const MetalTextureEntry& GetDummyEntry();
    void ClearSamplerCache() { m_SamplerCache.clear(); }

    const std::shared_ptr<MTLTexture>& GetTexture(int stage, int slot) const { return m_Textures[stage][slot]; }
    const std::shared_ptr<MTLSamplerState>& GetSampler(int stage, int slot) const { return m_Samplers[stage][slot]; }

    static SamplerKey KeyOf(const MetalTextureEntry& entry);

private:
    struct Range
    {
        int32_t firstAll = -1, firstNew = -1, lastAll = 0, lastNew = 0;
        void Extend(int32_t slot);
        void ResetNew() { firstNew = -1, lastNew = 0; }
    };

    std::map<SamplerKey, std::shared_ptr<MTLSamplerState>> m_SamplerCache;
    std::shared_ptr<MTLTexture> m_Textures[kStages][kTextureSlots];
    Range m_TextureRanges[kStages];
    std::shared_ptr<MTLSamplerState> m_Samplers[kStages][kSamplerSlots];
    SamplerKey m_SamplerKeys[kStages][kSamplerSlots] = {};
    Range m_SamplerRanges[kStages];
    MetalTextureEntry m_DummyEntry;
};
