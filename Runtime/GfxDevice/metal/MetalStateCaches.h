#pragma once
#include "Runtime/GfxDevice/GfxDoubleCache.h"
#include "Runtime/GfxDevice/metal/MetalStateRecords.h"
#include "Runtime/Threads/Mutex.h"

#include <cstring>
#include <memory>
#include <vector>

class MTLDepthStencilState;

// A state description widened to whole 64-bit words for the cache, with the added bytes zero, so
// that no real key equals the cache's marker keys.
template <typename Record>
struct MetalStateKey
{
    uint8_t bytes[(sizeof(Record) + 7) / 8 * 8];

    explicit MetalStateKey(const Record& record)
    {
        std::memset(bytes, 0, sizeof(bytes));
        std::memcpy(bytes, &record, sizeof(Record));
    }
    MetalStateKey() { std::memset(bytes, 0, sizeof(bytes)); }
};

// The depth-stencil description a draw asks for; alignment bytes are zeroed by the constructor.
struct DepthStencilKey
{
    const DeviceDepthState* depth;
    const DeviceStencilState* stencil;
    uint8_t flip;
    uint8_t hasDepth;
    uint8_t hasStencil;
    uint8_t padding[5];

    DepthStencilKey() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};
static_assert(sizeof(DepthStencilKey) == 24, "depth-stencil key is 24 bytes");

// The device's four caches of shared state copies. The values are device memory owned here.
class MetalStateCaches
{
public:
    MetalStateCaches() = default;
    ~MetalStateCaches() { Clear(); }
    MetalStateCaches(const MetalStateCaches&) = delete;
    MetalStateCaches& operator=(const MetalStateCaches&) = delete;

    DeviceBlendState* GetBlend(const GfxBlendState& state) { return Get(m_Blend, m_BlendValues, state); }
    DeviceDepthState* GetDepth(const GfxDepthState& state) { return Get(m_Depth, m_DepthValues, state); }
    DeviceStencilState* GetStencil(const GfxStencilState& state) { return Get(m_Stencil, m_StencilValues, state); }
    DeviceRasterState* GetRaster(const GfxRasterState& state) { return Get(m_Raster, m_RasterValues, state); }

    size_t GetDepthBucketCount() const { return m_Depth.GetBucketCount(); }
    size_t GetStencilBucketCount() const { return m_Stencil.GetBucketCount(); }

    // Frees every value; later requests make new ones.
    void Clear();

private:
    template <typename Record, typename Value>
    using Cache = GfxDoubleCache<MetalStateKey<Record>, Value>;

    template <typename Record, typename Value>
    Value* Get(Cache<Record, Value>& cache, std::vector<Value*>& values, const Record& state)
    {
        return cache.Get(MetalStateKey<Record>(state), [&](const MetalStateKey<Record>&) {
            Value* value = VZ_NEW(Value, kMemGfxDevice)();
            value->sourceState = state;
            Mutex::AutoLock lock(m_ValuesMutex);
            values.push_back(value);
            return value;
        });
    }

    Cache<GfxBlendState, DeviceBlendState> m_Blend;
    Cache<GfxDepthState, DeviceDepthState> m_Depth;
    Cache<GfxStencilState, DeviceStencilState> m_Stencil;
    Cache<GfxRasterState, DeviceRasterState> m_Raster;
    Mutex m_ValuesMutex;
    std::vector<DeviceBlendState*> m_BlendValues;
    std::vector<DeviceDepthState*> m_DepthValues;
    std::vector<DeviceStencilState*> m_StencilValues;
    std::vector<DeviceRasterState*> m_RasterValues;
};

// The device's MTLDepthStencilState objects by description; the cache holds a strong reference to each.
class MetalDepthStencilCache
{
public:
    MTLDepthStencilState* Get(const DepthStencilKey& key);
    void Clear();

private:
    GfxDoubleCache<DepthStencilKey, MTLDepthStencilState> m_Cache;
    Mutex m_Mutex;
    std::vector<std::shared_ptr<MTLDepthStencilState>> m_Objects;
};

// Builds the state object of a description on gMetalDevice; labelled "DepthState".
std::shared_ptr<MTLDepthStencilState> CreateDepthStencilStateMetal(const DepthStencilKey& key);
// Metal's compare function for a depth compare of the engine (the depth buffer is reversed) and for
// a stencil compare, and the stencil operation; values outside the tables count as 0.
uint32_t GetMetalDepthCompareFunction(int32_t compare);
uint32_t GetMetalStencilCompareFunction(int32_t compare);
uint32_t GetMetalStencilOperation(int32_t operation);
