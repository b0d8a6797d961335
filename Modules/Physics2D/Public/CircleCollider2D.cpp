/*
 * Turns a radius and an offset into one solver circle. The radius is kept between 0.0001 and
 * 1000000 by a single clamp that loading, fitting to the renderer, SetRadius and shape generation
 * all pass through. The stored radius is unscaled; the transform's scale enters only when
 * GenerateShapes builds the circle.
 */
#include "Modules/Physics2D/Public/CircleCollider2D.h"
#include <cmath>
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Graphics/RendererBounds.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace
{
// Fills in the type record's factory and instance size during static initialisation.
const bool s_CircleCollider2DHooksSet = SetNativeClassHooks(
    TypeRecords::CircleCollider2D, NativeClassHooks{&NativeObjectFactory<CircleCollider2D>,
                                                    static_cast<int32_t>(sizeof(CircleCollider2D)), nullptr, nullptr,
                                                    nullptr});

float ClampRadius(float radius)
{
    // The negated comparison also sends NaN to the minimum, so NaN and -3 both become 0.0001,
    // while infinity ends at 1000000 below.
    if (!(radius >= 0.0001f))
        return 0.0001f;
    return radius > 1000000.0f ? 1000000.0f : radius;
}
} // namespace

CircleCollider2D::CircleCollider2D(MemLabelId label, ObjectCreationMode mode) : Collider2D(label, mode), m_Radius(0.5f)
{
    (void)s_CircleCollider2DHooksSet;
}

CircleCollider2D::~CircleCollider2D() = default;

const Vuruz::Type* CircleCollider2D::GetType() const
{
    return &TypeRecords::CircleCollider2D;
}

const Vuruz::Type* CircleCollider2D::GetStaticType()
{
    return &TypeRecords::CircleCollider2D;
}

void CircleCollider2D::CheckConsistency()
{
    Collider2D::CheckConsistency();
    m_Radius = ClampRadius(m_Radius);
}

void CircleCollider2D::ResetFields()
{
    Collider2D::ResetFields();
    m_Radius = 0.5f;
}

void CircleCollider2D::Reset()
{
    Collider2D::Reset();
    AABB bounds;
    if (!GetRendererBoundsInTransformSpace(GetGameObjectPtr(), bounds))
        return;
    // Takes the larger half size: extents of (0.5, 2) give a radius of 2. The circle spans the
    // bounds along both axes, though the corners, about 2.06 from the centre, stay outside.
    m_Radius = ClampRadius(bounds.extent.x > bounds.extent.y ? bounds.extent.x : bounds.extent.y);
    m_Offset = Vector2f(bounds.center.x, bounds.center.y);
}

void CircleCollider2D::SetRadius(float radius)
{
    // There is no comparison with the old radius, so setting the same value still asks for a
    // rebuild.
    m_Radius = ClampRadius(radius);
    Recreate(nullptr);
}

// Reading, writing and type tree generation go through this one sequence, so they stay in step
// when a field is added.
template <class TransferFunction> void CircleCollider2D::TransferFields(TransferFunction& transfer)
{
    Collider2D::TransferFields(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    TransferOldCenter(transfer);
}

void CircleCollider2D::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}
void CircleCollider2D::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}
void CircleCollider2D::Transfer(PPtrRemapTransfer& transfer)
{
    // The radius holds no object reference, so the remap pass stops at the base class.
    Collider2D::Transfer(transfer);
}
void CircleCollider2D::Transfer(TypeTreeGenerateTransfer& transfer)
{
    TransferObjectRoot(*this, transfer);
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}
void CircleCollider2D::Transfer(ConvertingReadTransfer& transfer)
{
    // On false the current radius is kept and the transfer is not ended here.
    if (!TransferObjectRoot(*this, transfer))
        return;
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}
template void CircleCollider2D::TransferFields(BinaryStreamWriteTransfer&);
template void CircleCollider2D::TransferFields(BinaryStreamReadTransfer&);
template void CircleCollider2D::TransferFields(TypeTreeGenerateTransfer&);
template void CircleCollider2D::TransferFields(ConvertingReadTransfer&);

bool CircleCollider2D::GenerateShapes(ColliderShapes2D& shapes, const Matrix4x4f& m)
{
    if (!HasActiveGameObject())
        return false;
    // Only the centre goes through the matrix, so rotation and uneven scale move the circle
    // without distorting it.
    const Vector3f centre = m.MultiplyPoint3(Vector3f(m_Offset.x, m_Offset.y, 0.0f));
    std::unique_ptr<p2CircleShape> circle(new p2CircleShape());
    circle->m_p = p2Vec2(centre.x, centre.y);
    // A circle cannot stretch, so the largest planar scale is used: radius 0.5 at scales 1 and 3
    // gives 1.5. The second clamp is needed because scaling can leave the range; a scale of 0
    // still yields 0.0001.
    circle->m_radius = ClampRadius(m_Radius * GetLargestPlanarScale());
    // The list takes ownership, and the clamp above means no circle is rejected for being too
    // small.
    shapes.push_back(std::move(circle));
    return true;
}
