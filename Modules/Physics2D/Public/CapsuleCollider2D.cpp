/*
 * Turns a size and a direction into one solver capsule, given by two cap centres and a radius.
 * GenerateShapes maps the midpoints of the box sides into body space and measures there, so
 * rotation and uneven scale are already included in the lengths it uses. CheckConsistency repairs
 * loaded values before they are used for shapes, and Reset takes size and offset from the renderer
 * bounds.
 */
#include "Modules/Physics2D/Public/CapsuleCollider2D.h"
#include <cmath>
#include "Modules/Physics2D/Solver/p2CapsuleShape.h"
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
// Registers the factory and instance size during static initialisation; this class has no class
// initialiser to pass.
const bool s_CapsuleCollider2DHooksSet = SetNativeClassHooks(
    TypeRecords::CapsuleCollider2D, NativeClassHooks{&NativeObjectFactory<CapsuleCollider2D>,
                                                    static_cast<int32_t>(sizeof(CapsuleCollider2D)), nullptr, nullptr,
                                                    nullptr});

Vector2f ClampSize(const Vector2f& size)
{
    // One non-finite component replaces the whole size with (1, 1), which differs from the (0.5,
    // 1) default of a new capsule. Finite components are raised separately, so (0, 3) becomes
    // (0.0001, 3).
    if (!std::isfinite(size.x) || !std::isfinite(size.y))
        return Vector2f(1.0f, 1.0f);
    return Vector2f(size.x > 0.0001f ? size.x : 0.0001f, size.y > 0.0001f ? size.y : 0.0001f);
}

// Length and direction; a length below FLT_EPSILON counts as none and leaves the direction as it is.
float Normalise(Vector2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Avoids a division by zero. Callers read the returned 0 as a collapsed axis.
    if (length < 1.1920929e-7f)
        return 0.0f;
    v = Vector2f(v.x / length, v.y / length);
    return length;
}
} // namespace

CapsuleCollider2D::CapsuleCollider2D(MemLabelId label, ObjectCreationMode mode)
    : Collider2D(label, mode), m_Size(0.5f, 1.0f), m_Direction(kCapsuleVertical)
{
    (void)s_CapsuleCollider2DHooksSet;
}

CapsuleCollider2D::~CapsuleCollider2D() = default;

const Vuruz::Type* CapsuleCollider2D::GetType() const
{
    return &TypeRecords::CapsuleCollider2D;
}

const Vuruz::Type* CapsuleCollider2D::GetStaticType()
{
    return &TypeRecords::CapsuleCollider2D;
}

void CapsuleCollider2D::CheckConsistency()
{
    Collider2D::CheckConsistency();
    m_Size = ClampSize(m_Size);
    // The direction is stored as a plain integer, so loaded data can hold a value outside the
    // enum; such a value becomes vertical.
    if (m_Direction != kCapsuleVertical && m_Direction != kCapsuleHorizontal)
        m_Direction = kCapsuleVertical;
}

void CapsuleCollider2D::ResetFields()
{
    Collider2D::ResetFields();
    m_Size = Vector2f(0.5f, 1.0f);
    m_Direction = kCapsuleVertical;
}

void CapsuleCollider2D::Reset()
{
    Collider2D::Reset();
    AABB bounds;
    if (!GetRendererBoundsInTransformSpace(GetGameObjectPtr(), bounds))
        return;
    // The bounds store half sizes, hence the doubling: extents of (0.25, 1) give a size of (0.5,
    // 2).
    m_Size = Vector2f(2.0f * bounds.extent.x, 2.0f * bounds.extent.y);
    m_Offset = Vector2f(bounds.center.x, bounds.center.y);
}

// Base fields go first and the same sequence serves every stream type instantiated below, so a
// change here alters reading and writing together.
template <class TransferFunction> void CapsuleCollider2D::TransferFields(TransferFunction& transfer)
{
    Collider2D::TransferFields(transfer);
    transfer.Transfer(m_Size, "m_Size", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_Direction, "m_Direction");
}

void CapsuleCollider2D::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}
void CapsuleCollider2D::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}
void CapsuleCollider2D::Transfer(PPtrRemapTransfer& transfer)
{
    // Neither the size nor the direction refers to an object, so only the base class has anything
    // to remap.
    Collider2D::Transfer(transfer);
}
void CapsuleCollider2D::Transfer(TypeTreeGenerateTransfer& transfer)
{
    TransferObjectRoot(*this, transfer);
    TransferFields(transfer);
    transfer.EndTransfer();
}
void CapsuleCollider2D::Transfer(ConvertingReadTransfer& transfer)
{
    // A false result leaves the fields as they were and skips EndTransfer.
    if (!TransferObjectRoot(*this, transfer))
        return;
    TransferFields(transfer);
    transfer.EndTransfer();
}
template void CapsuleCollider2D::TransferFields(BinaryStreamWriteTransfer&);
template void CapsuleCollider2D::TransferFields(BinaryStreamReadTransfer&);
template void CapsuleCollider2D::TransferFields(TypeTreeGenerateTransfer&);
template void CapsuleCollider2D::TransferFields(ConvertingReadTransfer&);

bool CapsuleCollider2D::GenerateShapes(ColliderShapes2D& shapes, const Matrix4x4f& m)
{
    if (!HasActiveGameObject())
        return false;
    // Maps a point of the collider's plane into body space and drops the resulting z.
    const auto map = [&m](float x, float y)
    {
        const Vector3f p = m.MultiplyPoint3(Vector3f(x, y, 0.0f));
        return Vector2f(p.x, p.y);
    };
    const float w = m_Size.x;
    const float h = m_Size.y;
    // The four side midpoints are mapped one by one instead of scaling the size, so each axis
    // picks up its own scale and rotation.
    const Vector2f left = map(m_Offset.x - w * 0.5f, m_Offset.y);
    const Vector2f right = map(m_Offset.x + w * 0.5f, m_Offset.y);
    const Vector2f bottom = map(m_Offset.x, m_Offset.y - h * 0.5f);
    const Vector2f top = map(m_Offset.x, m_Offset.y + h * 0.5f);
    Vector2f u(right.x - left.x, right.y - left.y);
    Vector2f v(top.x - bottom.x, top.y - bottom.y);
    // Each call yields the mapped length and also turns the vector into a unit direction, which
    // the insets below depend on.
    const float width = Normalise(u);
    const float height = Normalise(v);
    Vector2f from;
    Vector2f to;
    float radius;
    if (m_Direction == kCapsuleVertical)
    {
        radius = width * 0.5f;
        // The limit is a radius of 0.0025, so a mapped width under 0.005 yields no shape.
        if (radius * radius < 6.25e-6f)
            return false;
        // Moves each cap centre inward by the radius so that the caps end at the box. For size
        // (0.5, 1) without transform the radius is 0.25 and the centres are (0, -0.25) and (0,
        // 0.25). When the height does not exceed the width, that inset would make the centres meet
        // or cross, so they are kept 0.0001 apart instead. Size (2, 1) gives an inset of 0.49995
        // and nearly a circle of radius 1.
        const float inset = height > width ? radius : (height - 0.0001f) * 0.5f;
        from = Vector2f(bottom.x + inset * v.x, bottom.y + inset * v.y);
        to = Vector2f(top.x - inset * v.x, top.y - inset * v.y);
    }
    else
    {
        radius = height * 0.5f;
        if (radius * radius < 6.25e-6f)
            return false;
        // The same rule with the axes swapped: size (3, 1) gives a radius of 0.5 and centres at
        // (-1, 0) and (1, 0).
        const float inset = width > height ? radius : (width - 0.0001f) * 0.5f;
        from = Vector2f(left.x + inset * u.x, left.y + inset * u.y);
        to = Vector2f(right.x - inset * u.x, right.y - inset * u.y);
    }
    std::unique_ptr<p2CapsuleShape> capsule(new p2CapsuleShape());
    capsule->Set(p2Vec2(from.x, from.y), p2Vec2(to.x, to.y), radius);
    // Ownership moves into the list, and a capsule adds exactly one shape.
    shapes.push_back(std::move(capsule));
    return true;
}
