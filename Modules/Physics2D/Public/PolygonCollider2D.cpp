/*
 * Turns the polygon paths in m_Points into convex solver shapes with at most eight corners. The
 * base class calls GenerateShapes during a rebuild; it hands the paths to CreatePolygonShapes,
 * which tessellates them, or, when sprite tiling applies, first runs them through the tiling
 * adapter and merges the result with UnionPaths. SetPath and SetFromPolygon2D change m_Points and
 * then call Recreate, so that the fixtures follow the stored paths. Reset fills the paths from the
 * object's sprite or renderer bounds.
 */
#include "Modules/Physics2D/Public/PolygonCollider2D.h"
#include <cmath>
#include <cstdint>
#include <polyclipping/clipper.hpp>
#include "Modules/Physics2D/Solver/p2PolygonShape.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Graphics/RendererBounds.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteLibTess2.h"
#include "Runtime/Graphics/SpriteRenderer.h"

namespace
{
// These two match the values libtess2 gives its odd winding rule and its polygon element type.
constexpr int kTessWindingOdd = 0;
constexpr int kTessPolygons = 0;
// Has to agree with the limit of 8 in IsValidConvexPolygon; it also sizes the local arrays and is
// the stride of the tessellator's element list.
constexpr int kMaxPolygonVertices = 8;
// UnionPaths multiplies by 0.0000001 on the way back, so the two factors must stay inverse to each
// other: 1.5 becomes 15000000 and then 1.5 again.
constexpr float kClipperScale = 10000000.0f;

void OnPolygonTilingPropertyChange(Vuruz::Component* receiver, int32_t, const MessageData& data);

const bool s_PolygonCollider2DHooksSet = SetNativeClassHooks(
    TypeRecords::PolygonCollider2D,
    NativeClassHooks{&NativeObjectFactory<PolygonCollider2D>, static_cast<int32_t>(sizeof(PolygonCollider2D)),
                     &PolygonCollider2D::InitializeClass, nullptr, nullptr});

void OnPolygonTilingPropertyChange(Vuruz::Component* receiver, int32_t, const MessageData& data)
{
    // The cast holds because InitializeClass registers this callback for the PolygonCollider2D
    // type.
    static_cast<PolygonCollider2D*>(receiver)->OnSpriteTilingPropertyChange(
        TilingPropertyFromMessage2D(data.GetPointer()));
}

float SquaredDistance(float ax, float ay, float bx, float by)
{
    const float dx = ax - bx;
    const float dy = ay - by;
    return dx * dx + dy * dy;
}

// Removes rotation noise around zero: the float cosine of a quarter turn is about -0.00000004 and
// becomes exactly 0.
float SnapTiny(float value)
{
    return std::fabs(value) < 1.1920929e-6f ? 0.0f : value;
}

// A coordinate the clipper can hold: finite, and within its range once scaled (checked before the
// conversion to an integer, which is undefined for values out of range).
bool ToClipperCoordinate(float value, ClipperLib::cInt& out)
{
    const float scaled = value * kClipperScale;
    if (!std::isfinite(scaled))
        return false;
    const double limit = static_cast<double>(ClipperLib::hiRange);
    if (std::fabs(static_cast<double>(scaled)) >= limit)
        return false;
    out = static_cast<ClipperLib::cInt>(scaled);
    return true;
}
} // namespace

PolygonCollider2D::PolygonCollider2D(MemLabelId label, ObjectCreationMode mode) : Collider2D(label, mode)
{
    (void)s_PolygonCollider2DHooksSet;
}

PolygonCollider2D::~PolygonCollider2D() = default;

const Vuruz::Type* PolygonCollider2D::GetType() const
{
    return &TypeRecords::PolygonCollider2D;
}

const Vuruz::Type* PolygonCollider2D::GetStaticType()
{
    return &TypeRecords::PolygonCollider2D;
}

void PolygonCollider2D::InitializeClass()
{
    // Lets data stored under the name m_Poly load into m_Points.
    RegisterFieldRename("PolygonCollider2D", "m_Poly", "m_Points");
    GetMessageHandler().RegisterMessageCallback(&TypeRecords::PolygonCollider2D,
                                                EngineMessages::OnSpriteTilingPropertyChange,
                                                &OnPolygonTilingPropertyChange, nullptr);
}

void PolygonCollider2D::CheckConsistency()
{
    Collider2D::CheckConsistency();
    m_Points.ZeroInvalidPoints();
}

void PolygonCollider2D::ResetFields()
{
    Collider2D::ResetFields();
    ResetTiling();
    m_Points.Clear();
}

void PolygonCollider2D::Reset()
{
    Collider2D::Reset();
    GameObject* gameObject = GetGameObjectPtr();
    SpriteRenderer* renderer = gameObject != nullptr ? gameObject->QueryComponent<SpriteRenderer>() : nullptr;
    Sprite* sprite = renderer != nullptr ? PPtr<Sprite>(renderer->GetSpriteID()).operator Sprite*() : nullptr;
    if (sprite != nullptr)
    {
        m_Points.SetFromSpritePhysicsShape(*sprite, Vector2f(0.0f, 0.0f), 200.0f, true, 0.25f);
        // A sprite without a usable physics shape leaves no paths, and the method falls through to
        // the pentagon below.
        if (m_Points.GetPathCount() > 0)
        {
            m_Offset = Vector2f(0.0f, 0.0f);
            CaptureFromSpriteRenderer(gameObject);
            return;
        }
    }
    AABB bounds;
    float radius = 1.0f;
    if (GetRendererBoundsInTransformSpace(gameObject, bounds))
    {
        // The larger half-size serves both axes, so half-sizes of 2 and 1 give a regular pentagon
        // of radius 2. Flat bounds would collapse it, so they fall back to 1.
        const float larger = bounds.extent.x > bounds.extent.y ? bounds.extent.x : bounds.extent.y;
        radius = larger > 0.0f ? larger : 1.0f;
    }
    m_Points.CreateEllipse(5, Vector2f(radius, radius), Vector2f(bounds.center.x, bounds.center.y));
    CaptureFromSpriteRenderer(gameObject);
}

void PolygonCollider2D::SetPath(size_t index, const Polygon2D::Path& points)
{
    // An empty path is ignored without a rebuild, so this method cannot be used to clear a path.
    if (points.empty())
        return;
    m_Points.SetPath(index, points);
    m_Points.ZeroInvalidPoints();
    Recreate(nullptr);
}

void PolygonCollider2D::SetFromPolygon2D(const Polygon2D& polygon)
{
    // Only the first path of the polygon is taken. If it has none, path 0 becomes empty,
    // GenerateShapes then refuses it and the collider is left without fixtures.
    m_Points.SetPath(0, polygon.GetPathCount() > 0 ? polygon.GetPath(0) : Polygon2D::Path());
    m_Points.ZeroInvalidPoints();
    Recreate(nullptr);
}

template <class TransferFunction> void PolygonCollider2D::TransferFields(TransferFunction& transfer)
{
    Collider2D::TransferFields(transfer);
    TransferTiling(transfer);
    transfer.Transfer(m_Points, "m_Points");
}

void PolygonCollider2D::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}
void PolygonCollider2D::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}
void PolygonCollider2D::Transfer(PPtrRemapTransfer& transfer)
{
    // Goes straight to the base class, so the tiling data and m_Points are not visited when
    // references are remapped. That is also why TransferFields has no instantiation for this
    // transfer below.
    Collider2D::Transfer(transfer);
}
void PolygonCollider2D::Transfer(TypeTreeGenerateTransfer& transfer)
{
    TransferObjectRoot(*this, transfer);
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}
void PolygonCollider2D::Transfer(ConvertingReadTransfer& transfer)
{
    if (!TransferObjectRoot(*this, transfer))
        return;
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}
template void PolygonCollider2D::TransferFields(BinaryStreamWriteTransfer&);
template void PolygonCollider2D::TransferFields(BinaryStreamReadTransfer&);
template void PolygonCollider2D::TransferFields(TypeTreeGenerateTransfer&);
template void PolygonCollider2D::TransferFields(ConvertingReadTransfer&);

// Merges overlapping paths into outlines that no longer overlap, working in the integer
// coordinates Clipper needs. merged is cleared first, so it is empty whenever the result is false.
bool PolygonCollider2D::UnionPaths(const std::vector<Polygon2D::Path>& paths, std::vector<Polygon2D::Path>& merged)
{
    merged.clear();
    ClipperLib::Paths subject;
    subject.reserve(paths.size());
    for (const Polygon2D::Path& path : paths)
    {
        ClipperLib::Path converted;
        converted.reserve(path.size());
        bool usable = true;
        for (const Vector2f& point : path)
        {
            ClipperLib::IntPoint p;
            if (!ToClipperCoordinate(point.x, p.X) || !ToClipperCoordinate(point.y, p.Y))
            {
                // One coordinate out of range discards its whole path, since leaving out a single
                // corner would change the outline. The other paths are still merged.
                usable = false;
                break;
            }
            converted.push_back(p);
        }
        if (usable && !converted.empty())
            subject.push_back(std::move(converted));
    }
    if (subject.empty())
        return false;
    ClipperLib::Paths solution;
    try
    {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(subject, ClipperLib::ptSubject, true);
        // Under the nonzero rule, an area covered by two paths of the same direction has winding 2
        // and stays solid; an even-odd rule would cut it out as a hole.
        if (!clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
            return false;
        // The distance is in scaled integer units, roughly 0.00000014 in collider units. Cleaning
        // can reduce a path to nothing, which is why empty ones are skipped below.
        ClipperLib::CleanPolygons(solution, 1.415);
    }
    catch (const ClipperLib::clipperException&)
    {
        return false;
    }
    for (const ClipperLib::Path& path : solution)
    {
        if (path.empty())
            continue;
        Polygon2D::Path out;
        out.reserve(path.size());
        for (const ClipperLib::IntPoint& p : path)
            out.push_back(Vector2f(static_cast<float>(p.X) * 0.0000001f, static_cast<float>(p.Y) * 0.0000001f));
        merged.push_back(std::move(out));
    }
    return !merged.empty();
}

bool PolygonCollider2D::GenerateShapes(ColliderShapes2D& shapes, const Matrix4x4f& m)
{
    if (!HasActiveGameObject())
        return false;
    const std::vector<Polygon2D::Path>& paths = m_Points.GetPaths();
    // Only the first path decides whether there is anything to build; later paths that are too
    // short are skipped one by one in CreatePolygonShapes.
    if (paths.empty() || paths[0].size() < 3)
        return false;
    TilingPathsAdapter2D adapter = GetTilingPathsAdapter2D();
    if (IsActive() && adapter != nullptr)
    {
        std::vector<Polygon2D::Path> adapted;
        adapter(m_SpriteTilingProperty, 3, paths, 0.0025f, adapted);
        std::vector<Polygon2D::Path> merged;
        // Repeated tiles may overlap, and the odd winding rule used in CreatePolygonShapes would
        // turn a doubly covered area into a hole. If the merge fails, no shapes are made; the
        // untiled paths are not used in its place.
        if (!UnionPaths(adapted, merged))
            return false;
        return CreatePolygonShapes(shapes, merged, m, m_Offset, 0.0025f);
    }
    return CreatePolygonShapes(shapes, paths, m, m_Offset, 0.0025f);
}

// Moves each path into body space, tessellates all of them together and keeps the convex pieces
// that pass the polygon test. Shapes are appended, and what the caller already had in the vector
// stays.
bool PolygonCollider2D::CreatePolygonShapes(ColliderShapes2D& shapes, const std::vector<Polygon2D::Path>& paths,
                                            const Matrix4x4f& m, const Vector2f& offset, float weldDistance)
{
    const float w = weldDistance * weldDistance;
    TESStesselator* tess = tessNewTess(nullptr);
    if (tess == nullptr)
        return false;
    int contours = 0;
    std::vector<float> buffer;
    for (const Polygon2D::Path& path : paths)
    {
        if (path.size() < 3)
            continue;
        buffer.clear();
        bool dropped = false;
        for (const Vector2f& p : path)
        {
            // The offset is added before the matrix, so it scales and turns with the collider.
            const Vector3f q = m.MultiplyPoint3(Vector3f(p.x + offset.x, p.y + offset.y, 0.0f));
            // The limit is a squared length, so a point more than 1000000 units from the body's
            // origin drops its whole path.
            if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) ||
                q.x * q.x + q.y * q.y + q.z * q.z > 1000000000000.0f)
            {
                dropped = true;
                break;
            }
            const float x = SnapTiny(q.x);
            const float y = SnapTiny(q.y);
            const size_t count = buffer.size() / 2;
            // Points are compared only with the last one kept. With a weld distance of 0.0025, w
            // is 0.00000625, and a point 0.002 further on gives 0.000004 and is skipped.
            if (count > 0 && SquaredDistance(x, y, buffer[buffer.size() - 2], buffer[buffer.size() - 1]) <= w)
                continue;
            buffer.push_back(x);
            buffer.push_back(y);
        }
        if (dropped || buffer.size() / 2 < 3)
            continue;
        tessAddContour(tess, 2, buffer.data(), static_cast<int>(2 * sizeof(float)), static_cast<int>(buffer.size() / 2));
        ++contours;
    }
    // With the odd rule a path nested inside another cuts a hole whichever way it runs, because
    // the inner area is enclosed an even number of times.
    if (contours == 0 || !tessTesselate(tess, kTessWindingOdd, kTessPolygons, kMaxPolygonVertices, 2, nullptr))
    {
        tessDeleteTess(tess);
        return false;
    }
    const int elementCount = tessGetElementCount(tess);
    const int vertexCount = tessGetVertexCount(tess);
    // These arrays belong to the tessellator, so tessDeleteTess must wait until the loop has read
    // them.
    const float* vertices = tessGetVertices(tess);
    const int* elements = tessGetElements(tess);
    const size_t before = shapes.size();
    for (int e = 0; e < elementCount; ++e)
    {
        Vector2f collected[kMaxPolygonVertices];
        int count = 0;
        for (int i = 0; i < kMaxPolygonVertices; ++i)
        {
            const int index = elements[e * kMaxPolygonVertices + i];
            // A piece with fewer than eight corners is padded with an undefined index: a triangle
            // has three real entries, and the fourth ends the loop.
            if (index < 0 || index >= vertexCount)
                break;
            const Vector2f v(vertices[index * 2], vertices[index * 2 + 1]);
            if (count > 0 && SquaredDistance(v.x, v.y, collected[count - 1].x, collected[count - 1].y) <= w)
                continue;
            collected[count++] = v;
        }
        // A degenerate piece is left out by itself, so a thin sliver does not cost the collider
        // its other shapes and does not reach Set.
        if (count < 3 || !IsValidConvexPolygon(collected, count, w))
            continue;
        p2Vec2 points[kMaxPolygonVertices];
        for (int i = 0; i < count; ++i)
            points[i] = p2Vec2(collected[i].x, collected[i].y);
        std::unique_ptr<p2PolygonShape> polygon(new p2PolygonShape());
        polygon->Set(points, count);
        shapes.push_back(std::move(polygon));
    }
    tessDeleteTess(tess);
    // Compared with the size on entry, because shapes that were already in the vector do not count
    // as a result.
    return shapes.size() > before;
}
