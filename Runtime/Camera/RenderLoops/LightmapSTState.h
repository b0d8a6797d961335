#pragma once
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class DrawBatcher;
struct RenderNode;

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
    void SetForNode(const RenderNode& node);
    // "vuruz_LightmapMatrix" of the legacy lightmapped vertex pass: scale on the diagonal, offset in
    // the translation column; the identity for nodes without a lightmap or statically batched.
    void SetLightmapMatrix(const RenderNode& node);

private:
    DrawBatcher& m_Batcher;
    Vector4f m_Static;
    Vector4f m_Realtime;
    // The node's extra vertex-stream record the realtime pair belongs to (none yet for any node type).
    const void* m_Stream;
    bool m_Fresh;
    Matrix4x4f m_Matrix;
    bool m_MatrixFresh;
};
