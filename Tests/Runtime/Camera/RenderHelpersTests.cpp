/*
 * Checks how render state overrides are merged, how culling results own and reset their data, and
 * which render nodes count as plain mesh shadow casters. Device states and property sheets are
 * made-up addresses that the tests only compare, so no graphics device is needed. Two pieces of
 * state outlive a single test: the allocator behind the temp job label and the shadow caster
 * hooks. Each test that swaps one puts it back, or leaves that to the fixture, so the tests do not
 * depend on their order.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/Camera/RenderStateOverride.h"
#include "Runtime/Camera/PlainMeshShadowCaster.h"

namespace
{
// Turns a number into a typed pointer that serves purely as an identity. Nothing lives at that
// address, so the result may be compared but not dereferenced.
template <typename T> const T* Handle(uintptr_t value)
{
    return reinterpret_cast<const T*>(value);
}
} // namespace

TEST(RenderStateOverride, ReplacesExactlyTheMaskedStates)
{
    // Override handles are the original ones plus 0x100, so a mismatch shows at once which side a
    // state came from.
    const RenderStateOverride stateOverride = {Handle<DeviceBlendState>(0x110), Handle<DeviceDepthState>(0x120),
                                               Handle<DeviceRasterState>(0x130), Handle<DeviceStencilState>(0x140),
                                               77, 0};
    struct Case
    {
        uint32_t mask;
        uintptr_t blend, depth, raster, stencil;
        int32_t stencilRef;
    };
    // Bit 1 selects blend, 2 raster, 4 depth and 8 stencil, so the bit order differs from the
    // column order, where depth precedes raster. Mask 6 is 2 + 4 and replaces raster and depth
    // while blend and stencil stay. The reference value follows the stencil bit: 5 becomes 77 only
    // for masks 8 and 15. Mask 0xF0 shows that higher bits change nothing.
    const Case cases[] = {
        {0, 0x10, 0x20, 0x30, 0x40, 5},     {1, 0x110, 0x20, 0x30, 0x40, 5},   {2, 0x10, 0x20, 0x130, 0x40, 5},
        {4, 0x10, 0x120, 0x30, 0x40, 5},    {8, 0x10, 0x20, 0x30, 0x140, 77},  {6, 0x10, 0x120, 0x130, 0x40, 5},
        {15, 0x110, 0x120, 0x130, 0x140, 77}, {0xF0, 0x10, 0x20, 0x30, 0x40, 5},
    };
    for (const Case& c : cases)
    {
        RenderStateOverride masked = stateOverride;
        masked.mask = c.mask;
        PassDeviceStates states = {Handle<DeviceBlendState>(0x10), Handle<DeviceDepthState>(0x20),
                                   Handle<DeviceRasterState>(0x30), Handle<DeviceStencilState>(0x40)};
        int32_t stencilRef = 5;
        ApplyRenderStateOverride(masked, states, stencilRef);
        EXPECT_EQ(states.blendState, Handle<DeviceBlendState>(c.blend)) << "mask " << c.mask;
        EXPECT_EQ(states.depthState, Handle<DeviceDepthState>(c.depth)) << "mask " << c.mask;
        EXPECT_EQ(states.rasterState, Handle<DeviceRasterState>(c.raster)) << "mask " << c.mask;
        EXPECT_EQ(states.stencilState, Handle<DeviceStencilState>(c.stencil)) << "mask " << c.mask;
        EXPECT_EQ(stencilRef, c.stencilRef) << "mask " << c.mask;
    }
}

TEST(CullResults, DeleteOfNullDoesNothing)
{
    // There is no expectation to check: the test passes by returning without a crash.
    DeleteCullResults(nullptr);
}

namespace
{
// Stands in for the job label's allocator so that the test sees which blocks it hands out and gets back.
class RecordingAllocator : public BaseAllocator
{
public:
    RecordingAllocator() : BaseAllocator("Recording") {}
    void* Allocate(size_t size, size_t alignment) override
    {
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up: 20 bytes at alignment 16 become (20 + 15) / 16 * 16 = 32.
        void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
        m_Live.insert(p);
        return p;
    }
    void* Reallocate(void*, size_t, size_t) override { return nullptr; }
    void Deallocate(void* p) override
    {
        // Freed addresses stay listed after the memory is gone, so they are good for comparison
        // only.
        m_Freed.push_back(p);
        m_Live.erase(p);
        std::free(p);
    }
    bool Contains(const void* p) const override { return m_Live.count(const_cast<void*>(p)) != 0; }
    size_t GetPtrSize(const void*) const override { return 0; }

    std::set<void*> m_Live;
    std::vector<void*> m_Freed;
};
} // namespace

TEST(CullResults, DeleteFreesTheBlockUnderTheJobLabel)
{
    // Until start-up the boot allocator serves every label and no label routing happens.
    MemoryManager& manager = GetMemoryManager();
    if (!manager.IsInitialized())
        manager.ThreadInitialize(1 << 20);
    // Asserted before the label is rerouted, since a failed ASSERT leaves the test at once and
    // would skip the restore below.
    ASSERT_TRUE(manager.IsActive());
    BaseAllocator* previous = manager.GetAllocator(kMemTempJobAlloc);
    RecordingAllocator recording;
    manager.SetLabelAllocator(kMemTempJobAlloc, &recording);
    CullResults* results = VZ_NEW(CullResults, kMemTempJobAlloc)();
    // Has to be read before the delete, because Deallocate removes the block from the live set.
    const bool allocatedThere = recording.Contains(results);
    DeleteCullResults(results);
    // The manager holds a pointer to a local object, so the old allocator must be back before this
    // scope ends.
    manager.SetLabelAllocator(kMemTempJobAlloc, previous);
    EXPECT_TRUE(allocatedThere);
    // Comparing the whole list demands exactly one free through the label, that of the results
    // block itself.
    EXPECT_EQ(recording.m_Freed, std::vector<void*>{results});
}

namespace
{
// A request that adds no nodes and hands the running count back unchanged. Release only counts
// calls and deletes nothing, which lets the test keep the object on the stack.
class CountedCullData : public IRenderNodeRequest
{
public:
    uint32_t GetNodeCount() const override { return 0; }
    uint32_t AddRenderNodes(RenderNodeQueue&, uint32_t currentCount, const LODOutput*, const LightProbeContext*,
                            PageAllocatorCursor&) override
    {
        return currentCount;
    }
    void Release() override { ++releases; }
    int32_t releases = 0;
};
} // namespace

TEST(CullResults, TheResultsFreeTheirLightCullingBlockAndReleaseTheirCustomCullData)
{
    MemoryManager& manager = GetMemoryManager();
    if (!manager.IsInitialized())
        manager.ThreadInitialize(1 << 20);
    BaseAllocator* previous = manager.GetAllocator(kMemTempJobAlloc);
    RecordingAllocator recording;
    manager.SetLabelAllocator(kMemTempJobAlloc, &recording);
    CountedCullData custom;
    void* block = nullptr;
    {
        // The inner scope makes the destructor run while the recording allocator still serves the
        // label; otherwise its frees would go unseen.
        CullResults results;
        EXPECT_EQ(nullptr, results.lightCullingInfo);
        EXPECT_EQ(nullptr, results.extensionHandle);
        EXPECT_EQ(-1.0f, results.reservedFloat);
        results.lightCullingInfo = VZ_NEW(LightCullingInfo, kMemTempJobAlloc)();
        block = results.lightCullingInfo;
        results.customCullData.push_back(&custom);
    }
    manager.SetLabelAllocator(kMemTempJobAlloc, previous);
    EXPECT_EQ(1, custom.releases);
    // Counts this one block instead of comparing the list, so other blocks freed through the label
    // do not matter. The empty live set then shows that nothing allocated there was left behind.
    EXPECT_EQ(1u, std::count(recording.m_Freed.begin(), recording.m_Freed.end(), block));
    EXPECT_TRUE(recording.m_Live.empty());
}

TEST(CullResults, IndexListsTakeTheirSourcesCountsAndLightOutputsStartCleared)
{
    CullResults results;
    const uint64_t counts[kRendererSourceCount] = {0, 7, 3, 0, 1, 0};
    // The pointers are null, so the lists have to be sized from the count alone. Sources with a
    // count of 0 must end up with a null index array, and FreeIndexList is called on those too.
    for (int i = 0; i < kRendererSourceCount; ++i)
        results.sources[i] = RendererSourceList{nullptr, nullptr, counts[i]};
    VisibleIndexList lists[kRendererSourceCount];
    AllocateIndexLists(lists, results.sources);
    for (int i = 0; i < kRendererSourceCount; ++i)
    {
        EXPECT_EQ(static_cast<int32_t>(counts[i]), lists[i].capacity) << i;
        EXPECT_EQ(0, lists[i].size) << i;
        EXPECT_EQ(counts[i] == 0, lists[i].indices == nullptr) << i;
        FreeIndexList(lists[i]);
    }
    // Everything is set to a non-default value first, so that the checks below can tell a reset
    // from a field that was never touched. The address of the results is just a handy non-null
    // pointer.
    results.visibleLights.hasMainLight = true;
    results.visibleLights.directionalCount = 2;
    results.visibleLights.offScreenPointCount = 4;
    results.visibleLights.localShadowmask = true;
    results.occlusionVisibility = &results;
    results.PrepareLightOutputs(nullptr);
    EXPECT_FALSE(results.visibleLights.hasMainLight);
    EXPECT_EQ(0u, results.visibleLights.directionalCount);
    EXPECT_EQ(0u, results.visibleLights.offScreenPointCount);
    EXPECT_FALSE(results.visibleLights.localShadowmask);
    EXPECT_EQ(nullptr, results.occlusionVisibility);
}

namespace
{
// The two callbacks do nothing and are told apart by address: one is registered as the hook, the
// other stands for any different draw function.
void StandardMeshDraw(const RenderNodeQueue&, uint32_t, int32_t, void*) {}
void OtherDraw(const RenderNodeQueue&, uint32_t, int32_t, void*) {}

struct FakeShader
{
    ShaderFormShader form;
};
// The cast is valid only because the fixture's TheShader makes its reference from a FakeShader; a
// real Shader must not be passed here.
const ShaderFormShader* GetForm(const Shader& shader)
{
    return &reinterpret_cast<const FakeShader&>(shader).form;
}
const ShaderFormShader* GetNoForm(const Shader&)
{
    return nullptr;
}

const ShaderPropertySheet* Sheet()
{
    return reinterpret_cast<const ShaderPropertySheet*>(uintptr_t(0x1000));
}

class ShadowCasterTest : public ::testing::Test
{
protected:
    // Installed anew for each test and cleared afterwards, so a test may replace the hooks without
    // affecting the next one.
    void SetUp() override { SetShadowCasterHooks({&StandardMeshDraw, &GetForm}); }
    void TearDown() override { SetShadowCasterHooks({}); }

    const Shader& TheShader() const { return reinterpret_cast<const Shader&>(m_Shader); }

    // Entry 1 is flagged, entries 0 and 2 are not.
    const ShaderFormEntry m_Entries[3] = {{0}, {0x10}, {0}};
    const FakeShader m_Shader = {{m_Entries}};
};
} // namespace

TEST_F(ShadowCasterTest, PlainMeshCasterNeedsEveryCondition)
{
    // Materials 3 to 5 of the renderer; material 4 has its own properties.
    const PerMaterialCustomProperties perMaterial[3] = {{nullptr, 0, 0}, {Sheet(), 0, 0}, {nullptr, 0, 0}};
    struct Case
    {
        const char* name;
        uint32_t rendererFlags;
        int entry;
        bool perMaterialSheets;
        const ShaderPropertySheet* sheet;
        int material;
        RenderNodeDrawFunction callback;
        bool expected;
    };
    // Each rejected row spoils one condition of the accepted first row. Types 1 and 12 pass while
    // 2 and 13 fail, and bit 0x40 is not part of the type. In the field starting at bit 15, value
    // 4 is refused but 3 and 5 are accepted, so testing a single bit of it would not be enough.
    const Case cases[] = {
        {"mesh renderer", 1, 0, false, nullptr, 0, &StandardMeshDraw, true},
        {"type 12", 12, 2, false, nullptr, 0, &StandardMeshDraw, true},
        {"type with higher bits", 1 | 0x40 | (3u << 15) | (1u << 18), 0, false, nullptr, 0, &StandardMeshDraw, true},
        {"other type", 2, 0, false, nullptr, 0, &StandardMeshDraw, false},
        {"type 13", 13, 0, false, nullptr, 0, &StandardMeshDraw, false},
        {"field value 4", 1 | (4u << 15), 0, false, nullptr, 0, &StandardMeshDraw, false},
        {"field value 5", 1 | (5u << 15), 0, false, nullptr, 0, &StandardMeshDraw, true},
        {"flagged shader entry", 1, 1, false, nullptr, 0, &StandardMeshDraw, false},
        {"single custom sheet", 1, 0, false, Sheet(), 0, &StandardMeshDraw, false},
        {"per-material sheet of another material", 1, 0, true, nullptr, 5, &StandardMeshDraw, true},
        {"per-material sheet of this material", 1, 0, true, nullptr, 4, &StandardMeshDraw, false},
        {"other draw callback", 1, 0, false, nullptr, 0, &OtherDraw, false},
        {"no draw callback", 1, 0, false, nullptr, 0, nullptr, false},
    };
    for (const Case& c : cases)
    {
        RenderNode node = {};
        node.rendererFlags = c.rendererFlags;
        // Material numbers are relative to this first one: material 4 maps to entry 4 - 3 = 1,
        // which has a sheet, and material 5 to entry 2, which has none.
        node.staticBatchFirstSubMesh = 3;
        node.propertySheetsInfo = c.perMaterialSheets ? uint32_t(RenderNode::kPropertySheetArray) : 0u;
        // The flag set above tells which member holds the sheets, so only the matching one is
        // filled in.
        if (c.perMaterialSheets)
            node.perMaterialPropertySheets = perMaterial;
        else
            node.propertySheets = c.sheet;
        node.drawNode = c.callback;
        EXPECT_EQ(IsPlainMeshShadowCaster(node, TheShader(), c.entry, c.material), c.expected) << c.name;
    }
}

TEST_F(ShadowCasterTest, WithoutTheRenderersAndShadersNothingIsAPlainCaster)
{
    RenderNode node = {};
    node.rendererFlags = 1;
    // With empty hooks the registered draw function is null as well, so a bare comparison would
    // take this node for a match. It still has to be refused.
    node.drawNode = nullptr;
    SetShadowCasterHooks({});
    EXPECT_FALSE(IsPlainMeshShadowCaster(node, TheShader(), 0, 0));
    // Now the callback matches, and the missing shader form alone must lead to the refusal.
    SetShadowCasterHooks({&StandardMeshDraw, &GetNoForm});
    node.drawNode = &StandardMeshDraw;
    EXPECT_FALSE(IsPlainMeshShadowCaster(node, TheShader(), 0, 0));
}
