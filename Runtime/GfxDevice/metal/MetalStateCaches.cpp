/*
 * Turns the engine's depth and stencil descriptions into Metal state objects and tears down the
 * state caches. A depth-stencil request goes through the lookup cache, and on a miss the
 * description is translated by table, built on gMetalDevice and stored in a list that keeps it
 * alive. The lookup holds only raw pointers, so both Clear methods empty the lookups before they
 * release what those point to.
 */
#include "Runtime/GfxDevice/metal/MetalStateCaches.h"

#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalStates.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalDescriptorClasses.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"

namespace
{
// Indexed by the engine's compare numbering; 0 (disabled) passes always.
const uint8_t kDepthCompare[9] = {7, 0, 4, 2, 6, 1, 5, 3, 7};
// Unlike the depth table, this one keeps the direction of the test: compare 2 gives 1 (less) here
// but 4 (greater) for depth, because only depth is reversed.
const uint8_t kStencilCompare[9] = {7, 0, 1, 2, 3, 4, 5, 6, 7};
const uint8_t kStencilOperation[9] = {0, 1, 2, 3, 4, 5, 6, 7, 0};

// The sign is tested before the cast, so with nine entries both -1 and 9 read entry 0, which is
// "always" in the compare tables.
template <size_t N>
uint32_t Lookup(const uint8_t (&table)[N], int32_t value)
{
    return table[value >= 0 && size_t(value) < N ? value : 0];
}

// Compare function and operations are per face, while both masks come from the shared state, so
// front and back always get equal masks.
std::shared_ptr<MTLStencilDescriptor> MakeStencilDescriptor(const GfxStencilState& state, const GfxStencilFaceState& face)
{
    std::shared_ptr<MTLStencilDescriptor> descriptor = NewMetalDescriptor<MTLStencilDescriptor>(kMetalClassMTLStencilDescriptor);
    if (!descriptor)
        return descriptor;
    descriptor->stencilCompareFunction = MTLCompareFunction(GetMetalStencilCompareFunction(face.comparison));
    descriptor->stencilFailureOperation = MTLStencilOperation(GetMetalStencilOperation(face.failOperation));
    descriptor->depthFailureOperation = MTLStencilOperation(GetMetalStencilOperation(face.depthFailOperation));
    descriptor->depthStencilPassOperation = MTLStencilOperation(GetMetalStencilOperation(face.passOperation));
    descriptor->readMask = state.readMask;
    descriptor->writeMask = state.writeMask;
    return descriptor;
}
} // namespace

uint32_t GetMetalDepthCompareFunction(int32_t compare)
{
    return Lookup(kDepthCompare, compare);
}

uint32_t GetMetalStencilCompareFunction(int32_t compare)
{
    return Lookup(kStencilCompare, compare);
}

uint32_t GetMetalStencilOperation(int32_t operation)
{
    return Lookup(kStencilOperation, operation);
}

// Pointers handed out earlier are dead after this call, including those held in a DepthStencilKey.
void MetalStateCaches::Clear()
{
    m_Blend.Clear();
    m_Depth.Clear();
    m_Stencil.Clear();
    m_Raster.Clear();
    Mutex::AutoLock lock(m_ValuesMutex);
    for (DeviceBlendState* value : m_BlendValues)
        VZ_DELETE(value, kMemGfxDevice);
    for (DeviceDepthState* value : m_DepthValues)
        VZ_DELETE(value, kMemGfxDevice);
    for (DeviceStencilState* value : m_StencilValues)
        VZ_DELETE(value, kMemGfxDevice);
    for (DeviceRasterState* value : m_RasterValues)
        VZ_DELETE(value, kMemGfxDevice);
    m_BlendValues.clear();
    m_DepthValues.clear();
    m_StencilValues.clear();
    m_RasterValues.clear();
}

MTLDepthStencilState* MetalDepthStencilCache::Get(const DepthStencilKey& key)
{
    return m_Cache.Get(key, [this](const DepthStencilKey& wanted) {
        std::shared_ptr<MTLDepthStencilState> state = CreateDepthStencilStateMetal(wanted);
        // Guards only the append; the state object is built before the lock is taken.
        Mutex::AutoLock lock(m_Mutex);
        m_Objects.push_back(state);
        return state.get();
    });
}

void MetalDepthStencilCache::Clear()
{
    m_Cache.Clear();
    Mutex::AutoLock lock(m_Mutex);
    m_Objects.clear();
}

std::shared_ptr<MTLDepthStencilState> CreateDepthStencilStateMetal(const DepthStencilKey& key)
{
    std::shared_ptr<MTLStencilDescriptor> front, back;
    if (key.stencil != nullptr && key.hasStencil)
    {
        const GfxStencilState& stencil = key.stencil->sourceState;
        // A comparison of 0 leaves the face descriptor null, which Metal treats as no stencil test
        // for that face.
        if (stencil.front.comparison != 0)
            front = MakeStencilDescriptor(stencil, stencil.front);
        if (stencil.back.comparison != 0)
            back = MakeStencilDescriptor(stencil, stencil.back);
    }
    std::shared_ptr<MTLDepthStencilDescriptor> descriptor =
        NewMetalDescriptor<MTLDepthStencilDescriptor>(kMetalClassMTLDepthStencilDescriptor);
    if (!descriptor || !gMetalDevice)
        return nullptr;
    // Without a depth state, {0, 0} becomes compare function 7 (always) with writes off, so depth
    // has no effect.
    const GfxDepthState depth = key.depth != nullptr ? key.depth->sourceState : GfxDepthState{0, 0};
    descriptor->depthCompareFunction = MTLCompareFunction(GetMetalDepthCompareFunction(depth.depthFunc));
    // Writing needs both the state's flag and hasDepth; the compare function is set regardless of
    // hasDepth.
    descriptor->depthWriteEnabled = depth.depthWrite != 0 && key.hasDepth != 0;
    // Old systems take the stencil faces by winding, so a flipped projection exchanges them.
    const bool swap = GetGraphicsCapsMetal().metalSwapStencilFaces && key.flip != 0;
    descriptor->frontFaceStencil = swap ? back : front;
    descriptor->backFaceStencil = swap ? front : back;
    descriptor->setLabel("DepthState");
    std::shared_ptr<MTLDepthStencilState> state = gMetalDevice->newDepthStencilStateWithDescriptor(*descriptor);
    if (state)
        state->setLabel("DepthState");
    return state;
}
