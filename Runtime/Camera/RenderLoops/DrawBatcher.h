#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/GfxDevice/BuiltinShaderNames.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Utilities/DynamicArray.h"

class DynamicPropertySheet;
class GfxDevice;
class RenderNodeQueue;
class Shader;
class ShaderFormPass;
class ShaderPassContext;
class SharedMaterialData;
struct DeviceBuiltinValues;

// What a node's batch callback receives as its argument: the draws of one run and how the applied
// pass allows them to be merged.
struct DrawBatchRun
{
    const RenderNodeSubset* subsets;
    uint32_t count;
    int32_t passResult;
    bool dynamicBatching;
    bool drawBatchFlag;
    bool mergingAllowed;
    bool perInstanceSH;
};

// The drawing machinery shared by every loop job: applies a pass, collects consecutive draws that
// can be merged, and hands them to the nodes' callbacks. A node's single draw callback gets a
// pointer to the applied pass's channel result (int32_t) as its argument. Per-object values go to
// the device's built-in block and to the batcher's sheet; changing one first draws what is pending.
class DrawBatcher
{
public:
    enum
    {
        kInitialPendingCapacity = 128,
    };
    enum ContinueReason
    {
        kContinue = 0,
        kBreakInstancing = 1,
        kBreakNoInstancingLayout = 12,
        kBreakPropertiesDoNotFit = 13,
    };

    DrawBatcher(GfxDevice& device, const RenderNodeQueue& queue, bool dynamicBatching, bool instancingRequested,
                bool singleDraw);
    ~DrawBatcher();
    DrawBatcher(const DrawBatcher&) = delete;
    DrawBatcher& operator=(const DrawBatcher&) = delete;

    // Applies the pass (the material's keywords joined) for the next draws; a pass that cannot be
    // applied (grab passes, unusable passes) makes the following Adds draw nothing.
    void ApplyPass(ShaderPassContext& context, const SharedMaterialData& material, Shader* shader,
                   ShaderFormPass& pass, int passIndex, uint32_t typeFlags, bool noMerging, GrabPassMap* grabs);
    void Add(uint32_t nodeIndex, uint32_t subMesh);
    // Applies the pass and draws the node at once, without merging.
    void DrawNodeWithPass(ShaderPassContext& context, const SharedMaterialData& material, Shader* shader,
                          ShaderFormPass& pass, int passIndex, uint32_t subMesh, uint32_t nodeIndex, GrabPassMap* grabs);
    // 0 when the node's draw may join the current run without applying the pass again.
    int32_t CanContinueRun(const RenderNode& node, uint32_t subMesh) const;
    void Flush();
    void End() { Flush(); }

    bool HasPending() const { return m_PendingCount != 0; }
    bool IsSingleDraw() const { return m_SingleDraw; }
    int32_t GetPassResult() const { return m_PassResult; }
    GfxDevice& GetDevice() { return m_Device; }
    DeviceBuiltinValues& GetBuiltins() { return m_Builtins; }
    DynamicPropertySheet& GetSheet() { return *m_Sheet; }
    const RenderNodeQueue& GetQueue() const { return m_Queue; }

    // A per-object value to the built-in block and to the sheet of the next draw.
    void WriteVector(BuiltinShaderVector index, const Vector4f& value);
    void WriteMatrix(BuiltinShaderMatrix index, const Matrix4x4f& value);

private:
    bool EnsurePass();
    void DrawRun();
    static uint32_t SheetHashOf(const RenderNode& node, uint32_t subMesh);

    DeviceBuiltinValues& m_Builtins;
    GfxDevice& m_Device;
    DynamicPropertySheet* m_Sheet;
    dynamic_array<RenderNodeSubset> m_Pending;
    uint32_t m_PendingCount;
    const void* m_CurrentDrawNode;
    const void* m_CurrentDrawBatch;
    uint32_t m_CurrentTypeFlags;
    bool m_HasCurrentCallbacks;
    const RenderNodeQueue& m_Queue;
    bool m_DynamicBatching;
    bool m_InstancingAllowed;
    bool m_SingleDraw;
    int32_t m_PassResult;
    uint8_t m_PassFlags;
    uint32_t m_SheetHash;
};
