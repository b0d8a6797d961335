#pragma once
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class DrawBatcher;

// The lightmap scale/offset pairs of the draws of one loop job ("vuruz_LightmapST" and
// "vuruz_DynamicLightmapST"), written only when they change.
class LightmapSTState
{
public:
    // Both pairs start as (1, 1, 0, 0) in the device block.
    explicit LightmapSTState(DrawBatcher& batcher);
    LightmapSTState(const LightmapSTState&) = delete;
    LightmapSTState& operator=(const LightmapSTState&) = delete;

    // A node that is not statically batched and has a lightmap writes its own pairs; every other
    // node draws with (1, 1, 0, 0).
    void SetForNode(const RenderNode& node)
    {
        // Most nodes have no lightmap: after one of them the pairs are already (1, 1, 0, 0).
        if (m_WithoutPairs && !HasOwnPair(node))
            return;
        SetForNodeChanged(node);
    }
    // SetForNode leaves the pairs as they are for every node with this lightmap word (see
    // GetRenderNodeLightmapWord): the last node had no pairs, and neither index is a lightmap.
    bool KeepsPairsForLightmapWord(uint32_t lightmapWord) const
    {
        return m_WithoutPairs && (lightmapWord & 0xFFFFu) >= kNoLightmapIndex &&
               (lightmapWord >> 16) >= kNoLightmapIndex;
    }
    // "vuruz_LightmapMatrix" of the legacy lightmapped vertex pass: scale on the diagonal, offset in
    // the translation column; the identity for nodes without a lightmap or statically batched.
    void SetLightmapMatrix(const RenderNode& node);

private:
    static bool HasOwnPair(const RenderNode& node)
    {
        return node.staticBatchSubMeshCount == 0 &&
               (node.lightmapIndex < kNoLightmapIndex || node.realtimeLightmapIndex < kNoLightmapIndex);
    }
    void SetForNodeChanged(const RenderNode& node);

    DrawBatcher& m_Batcher;
    Vector4f m_Static;
    Vector4f m_Realtime;
    // The node's extra vertex-stream record the realtime pair belongs to (none yet for any node type).
    const void* m_Stream;
    bool m_Fresh;
    // The last node had no pairs of its own, so both pairs are (1, 1, 0, 0) and no stream.
    bool m_WithoutPairs;
    Matrix4x4f m_Matrix;
    bool m_MatrixFresh;
};
