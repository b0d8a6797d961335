#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/GfxDevice/BuiltinShaderNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/InstancingProperties.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/DynamicPropertySheet.h"
#include "Runtime/Utilities/DynamicArray.h"

class GfxDevice;
class RenderNodeQueue;
class Shader;
class ShaderFormPass;
class ShaderFormSubProgram;
class ShaderPassContext;
class ShaderPropertySheet;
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
    // Instanced runs only (layout null otherwise): the pass's per-instance layout, the sheet whose
    // values stand in where a node has none (the material's), and the built-ins each draw carried,
    // vectorsPerDraw of them per draw in draw order (see DrawBatcher::GetCarriedVectorOffset).
    const InstancingProperties* layout;
    const ShaderPropertySheet* layoutSheet;
    const Vector4f* instanceVectors;
    uint32_t vectorsPerDraw;
    uint32_t carriedBuiltins;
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
        // Node type flag: the node's draws may merge into one.
        kTypeFlagMergeable = 1u << 0,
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
    // perInstanceSH: the caller wants the SH coefficients carried per instance when the layout has them.
    void ApplyPass(ShaderPassContext& context, const SharedMaterialData& material, Shader* shader, ShaderFormPass& pass,
                   int passIndex, uint32_t typeFlags, bool noMerging, GrabPassMap* grabs, bool perInstanceSH = false);
    void Add(uint32_t nodeIndex, uint32_t subMesh);
    // Add for a node the caller holds. Inline for the loops' runs of plain draws: with nothing pending
    // and no value written since the last draw, a node whose draw goes alone without a layout is drawn
    // at once, its callbacks the run's as Add makes them; any other node goes through Add.
    void AddNode(const RenderNode& node, uint32_t nodeIndex, uint32_t subMesh)
    {
        if (DrawsAtOnce() && !node.HasPropertySheetArray() &&
            (m_DrawsAlone || (node.typeFlags & kTypeFlagMergeable) == 0 ||
             (m_AloneWithLODFade && node.lodFade != 0.0f)))
        {
            m_SheetHash = node.propertySheetsInfo >> 1;
            DrawAtOnce(node, nodeIndex, subMesh);
            return;
        }
        Add(nodeIndex, subMesh);
    }
    // AddNode draws a node without a sheet array at once: nothing is pending, no value was written
    // since the last draw and the applied pass draws without a layout. Only Add, ApplyPass, Flush and
    // the value writes change that, not the draws themselves.
    bool DrawsAtOnce() const
    {
        return m_PendingCount == 0 && m_DrawsWithoutLayout && m_Sheet->GetPropertyCount() == 0 &&
               !m_Sheet->HasDynamicProperties();
    }
    // Whether the applied pass draws mergeable nodes alone too (nodes without a LOD fade).
    bool DrawsMergeableAlone() const { return m_DrawsAlone; }
    // AddNode's draw at once, for a node whose sheet hashes as the run's: its callbacks become the
    // run's, as Add makes them.
    void DrawAtOnce(const RenderNode& node, uint32_t nodeIndex, uint32_t subMesh)
    {
        TakeCallbacksOf(node);
        DrawOne(node, nodeIndex, static_cast<int32_t>(subMesh));
    }
    // DrawAtOnce for the nodes of a run drawn one after another: nothing reads the run's callbacks
    // between its draws, so the caller has the last node's taken once, after the run. singleDraw is
    // IsSingleDraw, passed by a caller that knows it for the whole run.
    void DrawInRunAtOnce(const RenderNode& node, uint32_t nodeIndex, uint32_t subMesh, bool singleDraw)
    {
        DrawOne(node, nodeIndex, static_cast<int32_t>(subMesh), singleDraw);
    }
    void TakeCallbacksOf(const RenderNode& node)
    {
        m_CurrentDrawNode = reinterpret_cast<const void*>(node.drawNode);
        m_CurrentDrawBatch = reinterpret_cast<const void*>(node.drawBatch);
        m_CurrentTypeFlags = node.typeFlags;
        m_HasCurrentCallbacks = true;
    }
    // Applies the pass and draws the node at once, without merging.
    void DrawNodeWithPass(ShaderPassContext& context, const SharedMaterialData& material, Shader* shader,
                          ShaderFormPass& pass, int passIndex, uint32_t subMesh, uint32_t nodeIndex,
                          GrabPassMap* grabs);
    // 0 when the node's draw may join the current run without applying the pass again. Under an
    // instancing layout it remembers the node's second sheet word and whether that sheet fits.
    // Inline for the loops' common case, asked for every draw: no instancing, and a node with one
    // sheet that hashes as the run's.
    int32_t CanContinueRun(const RenderNode& node, uint32_t subMesh)
    {
        if (ContinuesRunPlainly(node))
            return kContinue;
        return CanContinueRunChecked(node, subMesh);
    }
    // That common case alone: true when CanContinueRun answers kContinue without looking further.
    bool ContinuesRunPlainly(const RenderNode& node) const
    {
        return !IsInstancing() && !node.HasPropertySheetArray() && (node.propertySheetsInfo >> 1) == m_SheetHash;
    }
    // The applied pass draws instanced (the node's sheet then decides more than its hash).
    bool IsInstancing() const { return (m_StateBits & (kStateInstancing | kStateProceduralInstancing)) != 0; }
    uint32_t GetSheetHash() const { return m_SheetHash; }
    void Flush();
    void End() { Flush(); }

    bool HasPending() const { return m_PendingCount != 0; }
    bool IsSingleDraw() const { return m_SingleDraw; }
    int32_t GetPassResult() const { return m_PassResult; }
    GfxDevice& GetDevice() { return m_Device; }
    DeviceBuiltinValues& GetBuiltins() { return m_Builtins; }
    DynamicPropertySheet& GetSheet() { return *m_Sheet; }
    const RenderNodeQueue& GetQueue() const { return m_Queue; }
    // The layout of the applied pass, or null when its draws are not instanced.
    const InstancingProperties* GetInstancingLayout() const { return m_HasLayout ? &m_Layout : nullptr; }
    // Whether the applied layout reads any of these built-ins (instancing built-in bits) per instance:
    // then a draw carries its own values and changing them does not end the run.
    bool CarriesPerInstance(uint32_t builtinMask) const;
    bool HasPerInstanceSH() const { return (m_StateBits & kStatePerInstanceSH) != 0; }
    // The node's property sheet for the sub-mesh (its per-material one when it keeps one per material).
    static const ShaderPropertySheet* SheetOf(const RenderNode& node, uint32_t subMesh);
    // Where a carried built-in sits among one draw's carried vectors; -1 when not carried.
    static int32_t GetCarriedVectorOffset(uint32_t carriedBuiltins, uint32_t builtin);

    // A per-object value to the built-in block and to the sheet of the next draw.
    void WriteVector(BuiltinShaderVector index, const Vector4f& value);
    void WriteMatrix(BuiltinShaderMatrix index, const Matrix4x4f& value);

private:
    enum StateBits : uint8_t
    {
        kStateInstancing = 1 << 0,
        kStateProceduralInstancing = 1 << 1,
        kStateDrawBatchFlag = 1 << 2,
        kStatePerInstanceSH = 1 << 3,
        kStateRequestShift = 4,
        kStatePropertiesFit = 1 << 6,
    };

    // Whether the applied pass draws; the per-object values written since the last draw go out first.
    bool EnsurePass()
    {
        if (m_PassResult != -1 && m_Sheet->GetPropertyCount() == 0 && !m_Sheet->HasDynamicProperties())
            return true;
        return EnsurePassWithValues();
    }
    bool EnsurePassWithValues();
    int32_t CanContinueRunChecked(const RenderNode& node, uint32_t subMesh);
    void DrawRun();
    // The draw of a run of one node without an instancing layout. Inline: AddNode's draws make no
    // call of their own before the device's.
    // singleDraw: m_SingleDraw, or what a caller that knows it for a whole run passes.
    void DrawOne(const RenderNode& node, uint32_t nodeIndex, int32_t subMesh)
    {
        DrawOne(node, nodeIndex, subMesh, m_SingleDraw);
    }
    void DrawOne(const RenderNode& node, uint32_t nodeIndex, int32_t subMesh, bool singleDraw)
    {
        int32_t passResult = m_PassResult;
        m_Device.SetWorldMatrixAndType(node.worldMatrix, node.transformType);
        RenderNodeDrawFunction draw = node.drawNode;
        if (singleDraw && (node.rendererFlags & RenderNode::kUseAlternativeDraw) != 0 &&
            node.drawNodeAlternative != nullptr)
            draw = node.drawNodeAlternative;
        if (draw != nullptr)
            draw(m_Queue, nodeIndex, subMesh, &passResult);
    }
    void UpdateLayout(const SharedMaterialData& material, ShaderFormSubProgram* const* programs, bool perInstanceSH);
    void AppendDraw(uint32_t nodeIndex, uint32_t subMesh);
    static uint32_t SheetHashOf(const RenderNode& node, uint32_t subMesh);
    static uint32_t SheetInfo2Of(const RenderNode& node, uint32_t subMesh);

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
    // The layout is rebuilt only when the applied programs change.
    ShaderFormSubProgram* m_LayoutPrograms[6];
    InstancingProperties m_Layout;
    bool m_LayoutBuilt;
    bool m_HasLayout;
    const ShaderPropertySheet* m_LayoutSheet;
    uint32_t m_CarriedBuiltins;
    uint32_t m_VectorsPerDraw;
    dynamic_array<Vector4f> m_InstanceVectors;
    uint32_t m_SheetInfo2;
    uint8_t m_StateBits;
    // Set by ApplyPass: every draw of the pass goes alone; or those with a LOD fade do.
    bool m_DrawsAlone;
    bool m_AloneWithLODFade;
    // The applied pass draws (a result other than -1) without an instancing layout.
    bool m_DrawsWithoutLayout;
};
