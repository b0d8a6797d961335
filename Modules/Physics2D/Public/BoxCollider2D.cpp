/*
 * Keeps the size and edge radius of a box collider and turns them into convex polygon shapes for
 * the solver. Loaded values pass through CheckConsistency, while SetSize clamps a new size itself
 * and asks for a rebuild. GenerateShapes starts from one quad, lets the tiling adapter replace it
 * with several, then maps and checks each quad separately. The tiling state comes from
 * ColliderTilingExtension and is kept up to date by a message callback registered in
 * InitializeClass.
 */
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include <cmath>
#include "Modules/Physics2D/Solver/p2PolygonShape.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace
{
// Runs during static initialisation, giving the type record its factory, instance size and class
// initialiser.
const bool s_BoxCollider2DHooksSet = SetNativeClassHooks(
    TypeRecords::BoxCollider2D, NativeClassHooks{&NativeObjectFactory<BoxCollider2D>,
                                                    static_cast<int32_t>(sizeof(BoxCollider2D)),
                                                    &BoxCollider2D::InitializeClass, nullptr, nullptr});

// The cast relies on the registration in InitializeClass, which ties this callback to the
// BoxCollider2D type.
void OnBoxTilingPropertyChange(Vuruz::Component* receiver, int32_t, const MessageData& data)
{
    static_cast<BoxCollider2D*>(receiver)->OnSpriteTilingPropertyChange(
        TilingPropertyFromMessage2D(data.GetPointer()));
}

bool FiniteSize(const Vector2f& size)
{
    return std::isfinite(size.x) && std::isfinite(size.y);
}

// Written so that a NaN component fails the comparison and becomes 0.0001. Infinity passes, which
// is why CheckConsistency tests for finite values first.
Vector2f ClampSize(Vector2f size)
{
    size.x = size.x > 0.0001f ? size.x : 0.0001f;
    size.y = size.y > 0.0001f ? size.y : 0.0001f;
    return size;
}
} // namespace

BoxCollider2D::BoxCollider2D(MemLabelId label, ObjectCreationMode mode)
    : Collider2D(label, mode), m_Size(1.0f, 1.0f), m_EdgeRadius(0.0f)
{
    (void)s_BoxCollider2DHooksSet;
}

BoxCollider2D::~BoxCollider2D() = default;

const Vuruz::Type* BoxCollider2D::GetType() const
{
    return &TypeRecords::BoxCollider2D;
}

const Vuruz::Type* BoxCollider2D::GetStaticType()
{
    return &TypeRecords::BoxCollider2D;
}

void BoxCollider2D::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(&TypeRecords::BoxCollider2D,
                                                EngineMessages::OnSpriteTilingPropertyChange,
                                                &OnBoxTilingPropertyChange, nullptr);
}

void BoxCollider2D::CheckConsistency()
{
    Collider2D::CheckConsistency();
    // One non-finite component discards both, so (NaN, 3) becomes (1, 1), while the finite (-2, 3)
    // becomes (0.0001, 3).
    m_Size = FiniteSize(m_Size) ? ClampSize(m_Size) : Vector2f(1.0f, 1.0f);
    // The negated comparison catches NaN as well as negative values. Infinity also ends at 0 here,
    // whereas a finite 2000000 is cut to 1000000 below.
    if (!(m_EdgeRadius >= 0.0f) || !std::isfinite(m_EdgeRadius))
        m_EdgeRadius = 0.0f;
    if (m_EdgeRadius > 1000000.0f)
        m_EdgeRadius = 1000000.0f;
}

void BoxCollider2D::ResetFields()
{
    Collider2D::ResetFields();
    ResetTiling();
    m_Size = Vector2f(1.0f, 1.0f);
    m_EdgeRadius = 0.0f;
}

void BoxCollider2D::Reset()
{
    Collider2D::Reset();
    CaptureFromSpriteRenderer(GetGameObjectPtr());
    Vector2f centre;
    Vector2f extents;
    if (!GetRendererBounds(*this, centre, extents))
        return;
    // Extents are half sizes, so extents of (0.5, 2) give a size of (1, 4).
    m_Size = Vector2f(2.0f * extents.x, 2.0f * extents.y);
    m_Offset = centre;
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    const float dx = size.x - m_Size.x;
    const float dy = size.y - m_Size.y;
    // Compares squared lengths, the limit being about 1e-5 squared. Going from (1, 1) to
    // (1.000005, 1) gives roughly 2.5e-11 and skips the rebuild.
    if (dx * dx + dy * dy <= 9.9999994e-11f)
        return;
    m_Size = ClampSize(size);
    Recreate(nullptr);
}

// Writing, reading and type tree generation share this one sequence, so reordering or adding a
// field affects the serialized layout in all of them.
template <class TransferFunction> void BoxCollider2D::TransferFields(TransferFunction& transfer)
{
    Collider2D::TransferFields(transfer);
    TransferTiling(transfer);
    transfer.Transfer(m_Size, "m_Size", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_EdgeRadius, "m_EdgeRadius");
    TransferOldCenter(transfer);
}

void BoxCollider2D::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}
void BoxCollider2D::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}
void BoxCollider2D::Transfer(PPtrRemapTransfer& transfer)
{
    // Size and edge radius are plain numbers with no object reference to remap, so the base class
    // handles this pass alone.
    Collider2D::Transfer(transfer);
}
void BoxCollider2D::Transfer(TypeTreeGenerateTransfer& transfer)
{
    TransferObjectRoot(*this, transfer);
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}
void BoxCollider2D::Transfer(ConvertingReadTransfer& transfer)
{
    // When the root call returns false, the fields keep their current values and EndTransfer is
    // not called.
    if (!TransferObjectRoot(*this, transfer))
        return;
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}
// The template body lives in this source file, so these instantiations make it linkable from
// elsewhere. The remap transfer needs none because it bypasses TransferFields.
template void BoxCollider2D::TransferFields(BinaryStreamWriteTransfer&);
template void BoxCollider2D::TransferFields(BinaryStreamReadTransfer&);
template void BoxCollider2D::TransferFields(TypeTreeGenerateTransfer&);
template void BoxCollider2D::TransferFields(ConvertingReadTransfer&);

bool BoxCollider2D::GenerateShapes(ColliderShapes2D& shapes, const Matrix4x4f& m)
{
    if (!HasActiveGameObject())
        return false;
    const float hx = m_Size.x * 0.5f;
    const float hy = m_Size.y * 0.5f;
    // Corners run counter-clockwise from the lower left. Size (2, 1) with offset (1, 0) gives (0,
    // -0.5), (2, -0.5), (2, 0.5), (0, 0.5). Corners 0 and 2 are therefore the minimum and maximum
    // that the tiling branch needs.
    std::vector<Polygon2D::Path> quads(
        1, Polygon2D::Path{Vector2f(m_Offset.x - hx, m_Offset.y - hy), Vector2f(m_Offset.x + hx, m_Offset.y - hy),
                           Vector2f(m_Offset.x + hx, m_Offset.y + hy), Vector2f(m_Offset.x - hx, m_Offset.y + hy)});
    TilingBoxAdapter2D adapter = GetTilingBoxAdapter2D();
    if (IsActive() && adapter != nullptr)
    {
        // Both corners are copied by value because the list they come from is cleared before the
        // adapter fills it again.
        const Vector2f rectMin = quads[0][0];
        const Vector2f rectMax = quads[0][2];
        quads.clear();
        adapter(m_SpriteTilingProperty, rectMin, rectMax, 0.0025f, quads);
    }
    // The caller's list may already hold shapes, so success is judged by growth and not by the
    // list being non-empty.
    const size_t before = shapes.size();
    for (const Polygon2D::Path& quad : quads)
    {
        // The arrays below hold exactly four points, so a path of another length is skipped.
        if (quad.size() != 4)
            continue;
        Vector2f mapped[4];
        p2Vec2 points[4];
        for (int i = 0; i < 4; ++i)
        {
            const Vector3f p = m.MultiplyPoint3(Vector3f(quad[i].x, quad[i].y, 0.0f));
            mapped[i] = Vector2f(p.x, p.y);
            points[i] = p2Vec2(p.x, p.y);
        }
        // The test runs on the mapped corners, since a matrix with a tiny scale can flatten a
        // sound quad. A rejected quad is dropped alone and the remaining ones still become shapes.
        if (!IsValidConvexPolygon(mapped, 4, 6.25e-6f))
            continue;
        std::unique_ptr<p2PolygonShape> polygon(new p2PolygonShape());
        polygon->Set(points, 4);
        // The edge radius comes on top of the solver's own polygon radius, so an edge radius of 0
        // still leaves p2_polygonRadius. It is added as stored, without the scale in m.
        polygon->m_radius = m_EdgeRadius + p2_polygonRadius;
        shapes.push_back(std::move(polygon));
    }
    return shapes.size() > before;
}
