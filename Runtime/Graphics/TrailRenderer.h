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

// A world position the trail passed and when; emitting 0 draws the stretch from it with no width.
struct TrailPoint
{
    Vector3f position;
    float time;
    uint8_t emitting;
};
typedef SharedPointBlock<TrailPoint> TrailPointRing;

// The ribbon a moving object leaves: its transform's world positions recorded with their times in a
// ring that grows when full, dropped once older than m_Time, and drawn from the object's current
// position back to the oldest point, whose end slides towards the next one as it expires. Main
// thread, except the bounds jobs (each trail's own fields) and the geometry jobs, which read the ring
// and the parameters through their own references.
class TrailRenderer : public Renderer
{
public:
    TrailRenderer(MemLabelId label, ObjectCreationMode mode);
    ~TrailRenderer() override;

    static const Vuruz::Type* GetStaticType();
    const Vuruz::Type* GetType() const override;
    static void InitializeClass();
    static void CleanupClass();

    void CheckConsistency() override;
    void Reset() override;
    void AddToProbeAnchorManager() override;
    void RemoveFromProbeAnchorManager() override;
    DECLARE_OBJECT_TRANSFER()

    int32_t AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request) override;

    const LineParameters& GetParameters() const { return *m_Parameters; }
    LineParameters& GetWritableParameters();
    LineParameters*& GetParametersPointer() { return m_Parameters; }

    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    void SetAutodestruct(bool autodestruct) { m_Autodestruct = autodestruct; }
    bool GetEmitting() const { return m_Emitting; }
    void SetEmitting(bool emitting) { m_Emitting = emitting; }
    // The width at the start (first key) and end (last key) of the curve times the multiplier; 0
    // for a curve without keys. Setting divides by the multiplier; the end adds a key at time 1 when
    // the curve has fewer than two.
    float GetStartWidth() const;
    float GetEndWidth() const;
    void SetStartWidth(float width);
    void SetEndWidth(float width);

    void AddPoint(const Vector3f& position, float time);
    void AddPointIfFarEnough(const Vector3f& position, float time);
    // Drops the points whose following point has expired, and a last point once it has; with
    // destroyWhenEmpty an emptied trail that had points destroys its game object in play mode.
    void RemoveExpiredPoints(float now, bool destroyWhenEmpty);
    int32_t GetPointCount() const { return m_Count; }
    // Oldest first.
    TrailPoint GetPoint(int32_t index) const;
    void ClearPoints();

    // The job data of this trail's strip for a camera (with its references taken), as the geometry
    // preparation queues it; false when the trail has no points.
    bool MakeJobData(float now, const Matrix4x4f& worldToCamera, LineGeometryJobData& job);
    // The strip's points from a job: the current position first, then newest to oldest, with the
    // oldest slid towards the next as it expires; widthScales gets 1 or 0 per point.
    static void AssembleTrailPoints(const LineGeometryJobData& job, Vector3f* positions, float* widthScales);
    static void ReleaseJob(LineGeometryJobData& job);

    const LineRenderNodeData& GetNodeData() const { return m_NodeData; }

    static void BuildGeometry(BaseRenderer** renderers, uint32_t count, RendererListContext* context);
    static void UpdateTransform(RendererUpdateJobData* job, const TransformAccess* entries, const uint64_t* masks,
                                uint32_t count);

private:
    static void BuildStrip(const LineGeometryJobData& job, uint8_t* out);
    static AABB UpdateBounds(Renderer& renderer, const Matrix4x4f& world, uint64_t changeMask,
                             const RendererUpdateJobData& job);
    void SetAddPointInterest(bool interested);
    void RecomputePointBounds();

    uint8_t m_BoundsDirty;
    uint8_t m_HadPoints;
    TrailPointRing* m_Points;
    int32_t m_Head;
    int32_t m_Tail;
    int32_t m_Count;
    Vector3f m_PointsMin;
    Vector3f m_PointsMax;
    LineParameters* m_Parameters;
    float m_Time;
    float m_MinVertexDistance;
    bool m_Autodestruct;
    bool m_Emitting;
    LineRenderNodeData m_NodeData;
};
