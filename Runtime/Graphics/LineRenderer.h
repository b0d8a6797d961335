#pragma once
#include <cstdint>
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/SharedPointBlock.h"
#include "Runtime/Graphics/StripGeometry.h"
#include "Runtime/Math/Vector3.h"

class LineParameters;
struct LineGeometryJobData;
struct RendererListContext;
struct RendererUpdateJobData;
struct TransformAccess;

typedef SharedPointBlock<Vector3f> LinePositionBlock;

// A ribbon through a list of positions, local or world, open or closed, drawn from the strip the
// line geometry jobs build each time the visible lines are prepared. Main thread, except the jobs,
// which read the positions and the parameters through their own references.
class LineRenderer : public Renderer
{
public:
    LineRenderer(MemLabelId label, ObjectCreationMode mode);
    ~LineRenderer() override;

    static const Vuruz::Type* GetStaticType();
    const Vuruz::Type* GetType() const override;
    static void InitializeClass();
    static void CleanupClass();

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    DECLARE_OBJECT_TRANSFER()

    int32_t AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request) override;

    const LineParameters& GetParameters() const { return *m_Parameters; }
    // The parameters to write: made this renderer's own first.
    LineParameters& GetWritableParameters();
    // The record itself, for holders that unshare it themselves.
    LineParameters*& GetParametersPointer() { return m_Parameters; }

    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool worldSpace);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    const dynamic_array<Vector3f>& GetPositions() const { return m_Positions->points; }
    void SetPositions(const Vector3f* positions, size_t count);

    // Sets the first colour and alpha keys (start) or the last ones (end), adding a second key at
    // time 1 when there is only one. The colour is quantised to bytes first.
    void SetStartColor(const ColorRGBAf& color);
    void SetEndColor(const ColorRGBAf& color);

    const LineRenderNodeData& GetNodeData() const { return m_NodeData; }

    // The geometry preparation of the visible lines of a view (renderer type 6).
    static void BuildGeometry(BaseRenderer** renderers, uint32_t count, RendererListContext* context);
    static void UpdateTransform(RendererUpdateJobData* job, const TransformAccess* entries, const uint64_t* masks,
                                uint32_t count);

private:
    void PositionsChanged();
    static void BuildStrip(const LineGeometryJobData& job, uint8_t* out);
    static void ReleaseJob(LineGeometryJobData& job);
    static AABB UpdateBounds(Renderer& renderer, const Matrix4x4f& world, uint64_t changeMask,
                             const RendererUpdateJobData& job);
    AABB LocalPositionBounds() const;

    bool m_UseWorldSpace;
    bool m_Loop;
    LineParameters* m_Parameters;
    LinePositionBlock* m_Positions;
    LineRenderNodeData m_NodeData;
};
