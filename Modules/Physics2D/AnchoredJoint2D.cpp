/*
 * Holds the two anchor points of a 2D joint and turns them into the body-local points the solver
 * joint is built from. The anchors are stored without scale; ComputeAnchors applies the world
 * scale and, when the connected anchor is to be derived, places it where the own anchor currently
 * lies and stores the result. Changing an anchor recreates a live joint. Loading and saving go
 * through one field list shared by the transfer types.
 */
#include "Modules/Physics2D/AnchoredJoint2D.h"
#include <cmath>
#include "Modules/Physics2D/AnchoredJoint2DTransfer.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Initialised for its side effect of registering the class hooks, with the abstract factory in
// place of a real one.
const bool s_AnchoredJoint2DHooksSet = SetNativeClassHooks(
    TypeRecords::AnchoredJoint2D, NativeClassHooks{&AbstractClassFactory, 0, nullptr, nullptr, nullptr});

bool Finite(const Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

AnchoredJoint2D::AnchoredJoint2D(MemLabelId label, ObjectCreationMode mode)
    : Joint2D(label, mode), m_Anchor(0.0f, 0.0f), m_ConnectedAnchor(0.0f, 0.0f), m_AutoConfigureConnectedAnchor(true)
{
    (void)s_AnchoredJoint2DHooksSet;
}

AnchoredJoint2D::~AnchoredJoint2D() = default;

const Vuruz::Type* AnchoredJoint2D::GetType() const
{
    return &TypeRecords::AnchoredJoint2D;
}

const Vuruz::Type* AnchoredJoint2D::GetStaticType()
{
    return &TypeRecords::AnchoredJoint2D;
}

void AnchoredJoint2D::ResetFields()
{
    Joint2D::ResetFields();
    m_Anchor = Vector2f(0.0f, 0.0f);
    m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
    m_AutoConfigureConnectedAnchor = true;
}

// One NaN or infinite component resets that whole anchor: (NaN, 3) becomes (0, 0), while the other
// anchor keeps its value.
void AnchoredJoint2D::CheckConsistency()
{
    Joint2D::CheckConsistency();
    if (!Finite(m_Anchor))
        m_Anchor = Vector2f(0.0f, 0.0f);
    if (!Finite(m_ConnectedAnchor))
        m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

// The order is the stored layout: base fields, the flag, padding, then the two anchors. Binary
// reading and writing share it, so reordering fields or dropping the Align would misread existing
// data.
template <class TransferFunction> void AnchoredJoint2D::TransferFields(TransferFunction& transfer)
{
    Joint2D::TransferFields(transfer);
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor");
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", 0xA00000);
}

void AnchoredJoint2D::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}
void AnchoredJoint2D::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}
// The fields added here hold no object references, so remapping needs only the base class.
void AnchoredJoint2D::Transfer(PPtrRemapTransfer& transfer)
{
    Joint2D::Transfer(transfer);
}
void AnchoredJoint2D::Transfer(TypeTreeGenerateTransfer& transfer)
{
    TransferAnchoredJointRoot(*this, transfer);
}
void AnchoredJoint2D::Transfer(ConvertingReadTransfer& transfer)
{
    TransferAnchoredJointRoot(*this, transfer);
}
// The template's body is in this source file, so these instantiations are what other source files
// link against.
template void AnchoredJoint2D::TransferFields(BinaryStreamWriteTransfer&);
template void AnchoredJoint2D::TransferFields(BinaryStreamReadTransfer&);
template void AnchoredJoint2D::TransferFields(TypeTreeGenerateTransfer&);
template void AnchoredJoint2D::TransferFields(ConvertingReadTransfer&);
template void AnchoredJoint2D::TransferFields(PPtrRemapTransfer&);

// Without a live joint the value is merely stored, to be picked up when ComputeAnchors next runs.
void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    m_Anchor = anchor;
    if (m_Joint != nullptr)
        ReCreate(false);
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    m_ConnectedAnchor = anchor;
    if (m_Joint != nullptr)
        ReCreate(false);
}

// Returns false when a body needed for deriving the connected anchor is missing; localAnchorA is
// already written by then, but localAnchorB and the stored anchor are untouched.
bool AnchoredJoint2D::ComputeAnchors(Vector2f& localAnchorA, Vector2f& localAnchorB)
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
    // Anchor (1, 2) under world scale (2, 3) becomes (2, 6). A missing transform counts as scale
    // 1.
    localAnchorA = Vector2f(m_Anchor.x * scale.x, m_Anchor.y * scale.y);
    Rigidbody2D* connected = ResolveConnectedBody();
    Transform* connectedTransform = connected != nullptr ? connected->GetTransformPtr() : nullptr;
    const Vector3f connectedScale =
        connectedTransform != nullptr ? connectedTransform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
    // A given connected anchor only needs scaling, so this path creates neither body. With no
    // connected body the scale is 1 and the anchor is used as it stands, as a world point.
    if (!m_AutoConfigureConnectedAnchor || m_ConnectedAnchorSet)
    {
        localAnchorB = Vector2f(m_ConnectedAnchor.x * connectedScale.x, m_ConnectedAnchor.y * connectedScale.y);
        return true;
    }
    Rigidbody2D* own = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody2D>() : nullptr;
    if (own == nullptr)
        return false;
    // The solver body may not exist yet, and its pose is needed to place the anchor in the world,
    // so it is created first and then checked.
    own->Create();
    if (own->GetBody() == nullptr)
        return false;
    const p2Vec2 world = own->GetBody()->GetWorldPoint(p2Vec2(localAnchorA.x, localAnchorA.y));
    if (connected != nullptr)
    {
        connected->Create();
        if (connected->GetBody() == nullptr)
            return false;
        const p2Vec2 local = connected->GetBody()->GetLocalPoint(world);
        localAnchorB = Vector2f(local.x, local.y);
        // Dividing by the scale undoes the multiplication in the branch for given anchors, so the
        // stored value leads back to the same local point: 4 at scale 2 is stored as 2. An axis
        // with zero scale stores 0 instead of dividing by zero.
        m_ConnectedAnchor = Vector2f(connectedScale.x != 0.0f ? local.x / connectedScale.x : 0.0f,
                                     connectedScale.y != 0.0f ? local.y / connectedScale.y : 0.0f);
    }
    else
    {
        // Without a connected body the joint is tied to the world, so the world point serves as
        // both the solver's anchor and the stored one.
        localAnchorB = Vector2f(world.x, world.y);
        m_ConnectedAnchor = localAnchorB;
    }
    return true;
}
