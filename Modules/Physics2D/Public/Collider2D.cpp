/*
 * Keeps a collider's solver fixtures in step with its transform, rigidbody, material and stored
 * settings. CreateShapes finds the body through FindBodyAndTransform, has the derived class
 * generate shapes in that body's space and makes one fixture per shape; DestroyShapes takes them
 * down, and Recreate runs the two in that order. m_Fixtures is the state the methods share, and
 * while it is empty the collider has nothing in the world. AddToManager has to set m_PhysicsScene
 * before CreateShapes can succeed, and fixtures are neither made nor destroyed while the solver
 * world is locked. CreateShapes also records the matrix and body scale it used, for NeedsRecreate
 * to compare later.
 */
#include "Modules/Physics2D/Public/Collider2D.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Graphics/Renderer.h"
#include <cmath>
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsContacts2D.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Contact.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2Shape.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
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
const bool s_Collider2DHooksSet =
    SetNativeClassHooks(TypeRecords::Collider2D, NativeClassHooks{&AbstractClassFactory, 0, nullptr, nullptr, nullptr});

// The matrix of the inverse planar rotation of a world rotation.
Matrix4x4f InversePlanarRotation(const Quaternionf& rotation)
{
    // A turn by t about z is the quaternion (0, 0, sin(t/2), cos(t/2)), so halving the angle and
    // negating the z part gives the opposite turn. A quarter turn yields z = -0.707 and w = 0.707,
    // a quarter turn back.
    const float a = PlanarAngle2D(rotation) * 0.5f;
    const Quaternionf inverse(-0.0f, -0.0f, -std::sin(a), std::cos(a));
    Matrix4x4f matrix;
    QuaternionToMatrix(inverse, matrix);
    return matrix;
}

// A transform has no hierarchy before its first awake (a load-time repair may wake a collider
// earlier) nor when its loaded parent links form a cycle; then there is no world matrix to place
// shapes from, and its parent links are no chain to walk.
bool HasTransformHierarchy(const GameObject& gameObject)
{
    const Transform* transform = gameObject.QueryComponent<Transform>();
    return transform != nullptr && transform->GetTransformHierarchyNoSync() != nullptr;
}

bool MatricesDiffer(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // The test is a negated <= so that a NaN element counts as a difference; a plain > would be
    // false for it. The tolerance is absolute and applies to each element by itself.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) <= 1e-5f))
            return true;
    return false;
}
} // namespace

// The zero m_BodyScale and the identity matrix are placeholders until CreateShapes records real
// values. A collider on no rigidbody is compared against scale (1, 1, 1), so NeedsRecreate reports
// true for one that has not been built yet.
Collider2D::Collider2D(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Material(), m_Offset(0.0f, 0.0f), m_Density(1.0f), m_IsTrigger(false),
      m_UsedByEffector(false), m_UsedByComposite(false), m_Fixtures(kMemPhysics2D), m_BodyScale(0.0f, 0.0f, 0.0f),
      m_PhysicsScene(nullptr)
{
    (void)s_Collider2DHooksSet;
    m_ColliderTransform.SetIdentity();
}

Collider2D::~Collider2D()
{
    // All fixtures of a collider sit on one body, so the first one is enough to find it. The
    // body's mass is recomputed once, after the last fixture is gone.
    if (!m_Fixtures.empty())
    {
        p2Body* body = m_Fixtures[0]->GetBody();
        if (!body->GetWorld()->IsLocked())
        {
            for (size_t i = m_Fixtures.size(); i-- > 0;)
                body->DestroyFixture(m_Fixtures[i], false);
            body->ResetMassData();
        }
        m_Fixtures.clear_dealloc();
    }
    // The scene refers to this collider in its collider list, its ignored collisions and its
    // contact pairs, and none of these may outlive the object. A Deactivate that already cleared
    // m_PhysicsScene makes this block a no-op.
    if (m_PhysicsScene != nullptr)
    {
        m_PhysicsScene->RemoveCollider(*this);
        m_PhysicsScene->RemoveIgnoredCollisions(*this);
        if (PhysicsContacts2D* contacts = m_PhysicsScene->GetContacts())
            contacts->DestroyPairsOfCollider(*this);
    }
}

const Vuruz::Type* Collider2D::GetType() const
{
    return &TypeRecords::Collider2D;
}

const Vuruz::Type* Collider2D::GetStaticType()
{
    return &TypeRecords::Collider2D;
}

void Collider2D::ResetFields()
{
    Behaviour::ResetFields();
    m_Material = PPtr<PhysicsMaterial2D>();
    m_Offset = Vector2f(0.0f, 0.0f);
    m_Density = 1.0f;
    m_IsTrigger = false;
    m_UsedByEffector = false;
    m_UsedByComposite = false;
}

void Collider2D::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // Written as a negated >= so that NaN becomes 0 as well as negative values. Infinity is caught
    // by the upper clamp and becomes 1000000.
    if (!(m_Density >= 0.0f))
        m_Density = 0.0f;
    if (m_Density > 1000000.0f)
        m_Density = 1000000.0f;
    if (!std::isfinite(m_Offset.x) || !std::isfinite(m_Offset.y))
        m_Offset = Vector2f(0.0f, 0.0f);
    // A collider kind that reports no composite capability cannot keep the flag, whatever the
    // loaded data says.
    if (m_UsedByComposite && GetCompositeCapability() == 0)
        m_UsedByComposite = false;
}

// Reading and writing share this one sequence of calls, so reordering it changes the stored binary
// layout. Align comes after the three flags to pad them before the m_Offset floats.
template <class TransferFunction> void Collider2D::TransferFields(TransferFunction& transfer)
{
    Behaviour::TransferFields(transfer);
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_UsedByEffector, "m_UsedByEffector");
    transfer.Transfer(m_UsedByComposite, "m_UsedByComposite", 0x800000);
    transfer.Align();
    transfer.Transfer(m_Offset, "m_Offset", kTransferUsingFlowMappingStyle);
}

// Does work only for the converting reader, the one that can ask for the version of the stored
// data; for the other transfers the branch is discarded at compile time. The value read lands in
// m_Offset, and the finite check is repeated here for it.
template <class TransferFunction> void Collider2D::TransferOldCenter(TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        if (transfer.IsVersionAtMost(1))
        {
            transfer.Transfer(m_Offset, "m_Center", kTransferUsingFlowMappingStyle);
            if (!std::isfinite(m_Offset.x) || !std::isfinite(m_Offset.y))
                m_Offset = Vector2f(0.0f, 0.0f);
        }
    }
    else
        (void)transfer;
}
template void Collider2D::TransferOldCenter(BinaryStreamWriteTransfer&);
template void Collider2D::TransferOldCenter(BinaryStreamReadTransfer&);
template void Collider2D::TransferOldCenter(TypeTreeGenerateTransfer&);
template void Collider2D::TransferOldCenter(ConvertingReadTransfer&);
template void Collider2D::TransferOldCenter(PPtrRemapTransfer&);

void Collider2D::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}
void Collider2D::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}
// Only object references matter when remapping, so of the fields added by this class just
// m_Material is visited. A new PPtr field has to be listed here as well as in TransferFields.
void Collider2D::Transfer(PPtrRemapTransfer& transfer)
{
    Behaviour::TransferFields(transfer);
    transfer.Transfer(m_Material, "m_Material");
}
void Collider2D::Transfer(TypeTreeGenerateTransfer& transfer)
{
    TransferObjectRoot(*this, transfer);
    TransferFields(transfer);
    transfer.EndTransfer();
}
void Collider2D::Transfer(ConvertingReadTransfer& transfer)
{
    // When the root cannot be entered, the fields keep their present values and EndTransfer is
    // skipped too, since it pairs with a root that was opened.
    if (!TransferObjectRoot(*this, transfer))
        return;
    TransferFields(transfer);
    transfer.EndTransfer();
}
// Derived colliders call this template from their own source files, where its body is not visible.
// These instantiations give the linker the definitions.
template void Collider2D::TransferFields(BinaryStreamWriteTransfer&);
template void Collider2D::TransferFields(BinaryStreamReadTransfer&);
template void Collider2D::TransferFields(TypeTreeGenerateTransfer&);
template void Collider2D::TransferFields(ConvertingReadTransfer&);
template void Collider2D::TransferFields(PPtrRemapTransfer&);

bool Collider2D::HasActiveGameObject() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

// Without a game object or transform the scale counts as 1. Mirrored axes count by size, so a
// scale of (-3, 2) gives 3.
float Collider2D::GetLargestPlanarScale() const
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->QueryComponent<Transform>() : nullptr;
    if (transform == nullptr)
        return 1.0f;
    const Vector3f scale = transform->GetWorldScaleLossy();
    return std::fabs(scale.x) > std::fabs(scale.y) ? std::fabs(scale.x) : std::fabs(scale.y);
}

// Looks for the body in a fixed order: the collider's own rigidbody, then the nearest usable one
// up the parent chain, then the scene's ground body. The game object and its transform are used
// without a check, so callers first make sure that HasTransformHierarchy holds. Passing a
// rigidbody as excluded gives the answer as if it were not there. The result is null only when
// there is no scene or the scene has no ground body.
p2Body* Collider2D::FindBodyAndTransform(const Rigidbody2D* excluded, Matrix4x4f& colliderToBody)
{
    Transform* transform = GetGameObjectPtr()->QueryComponent<Transform>();
    const Matrix4x4f local = transform->GetLocalToWorldMatrix();
    // A rigidbody that is inactive or has no solver body is passed over, and the search goes on to
    // the next parent instead of ending there.
    const auto usable = [excluded](Rigidbody2D* rigidbody)
    {
        return rigidbody != nullptr && rigidbody != excluded && rigidbody->GetGameObjectPtr() != nullptr &&
               rigidbody->GetGameObjectPtr()->IsActive() && rigidbody->GetBody() != nullptr;
    };
    Rigidbody2D* own = GetGameObjectPtr()->QueryComponent<Rigidbody2D>();
    if (usable(own))
    {
        // The body shares this transform's position and planar rotation, so both are taken out and
        // the scale stays. With the transform at (5, 0), turned a quarter and scaled by 2, the
        // local point (1, 0) is at (5, 2) in the world, (0, 2) without translation and (2, 0)
        // after turning back.
        Matrix4x4f withoutTranslation = local;
        withoutTranslation.m_Data[12] = withoutTranslation.m_Data[13] = withoutTranslation.m_Data[14] = 0.0f;
        MultiplyMatrices3x4(InversePlanarRotation(transform->GetRotation()), withoutTranslation, colliderToBody);
        return own->GetBody();
    }
    for (Transform* parent = transform->GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        GameObject* up = parent->GetGameObjectPtr();
        Rigidbody2D* rigidbody = up != nullptr ? up->QueryComponent<Rigidbody2D>() : nullptr;
        if (!usable(rigidbody))
            continue;
        // Builds the inverse of the parent's rigid placement: turn back, then subtract the
        // turned-back position. That position must be computed while toBody still has no
        // translation. For a parent at (3, 0) with a quarter turn it is (0, -3), so the
        // translation becomes (0, 3), and a world point (3, 2) maps to (2, -3) + (0, 3) = (2, 0).
        Matrix4x4f toBody = InversePlanarRotation(parent->GetRotation());
        const Vector3f translated = toBody.MultiplyPoint3(parent->GetPosition());
        toBody.m_Data[12] = -translated.x;
        toBody.m_Data[13] = -translated.y;
        toBody.m_Data[14] = -translated.z;
        MultiplyMatrices3x4(toBody, local, colliderToBody);
        return rigidbody->GetBody();
    }
    // With no rigidbody to follow, world space serves as body space.
    colliderToBody = local;
    return m_PhysicsScene != nullptr ? m_PhysicsScene->GetGroundBody() : nullptr;
}

bool Collider2D::CreateShapes(const Rigidbody2D* excluded)
{
    // A false return here leaves m_Fixtures as it is. The lock test mirrors the one in
    // DestroyShapes: when that kept the old fixtures because of a lock, this method must not
    // overwrite the array that still names them.
    if (!HasActiveGameObject() || !GetEnabled() || !IsAddedToManager() || m_PhysicsScene == nullptr ||
        m_PhysicsScene->GetWorld() == nullptr || m_PhysicsScene->GetWorld()->IsLocked() ||
        !HasTransformHierarchy(*GetGameObjectPtr()))
        return false;
    Matrix4x4f matrix;
    p2Body* body = FindBodyAndTransform(excluded, matrix);
    if (body == nullptr)
        return false;
    ColliderShapes2D shapes;
    if (!GenerateShapes(shapes, matrix) || shapes.empty())
        return false;
    float friction = 0.4f;
    float bounciness = 0.0f;
    GetFrictionAndBounciness(friction, bounciness);
    // A body without user data belongs to no rigidbody. The collider's own density matters only
    // for a dynamic rigidbody that derives its mass from its colliders; in other cases the
    // fixtures get 1.
    const Rigidbody2D* owner = static_cast<const Rigidbody2D*>(body->m_userData);
    const float density =
        owner != nullptr && owner->m_UseAutoMass && owner->m_BodyType == kBodyDynamic ? m_Density : 1.0f;
    // The new entries hold garbage until the loop below has assigned each one, so nothing may
    // leave the method in between.
    m_Fixtures.resize_uninitialized(shapes.size(), true);
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        p2FixtureDef def;
        // The shape stays owned by the local vector, which frees it when this method returns.
        def.shape = shapes[i].get();
        // The back pointer from fixture to collider; it is valid because the collider destroys its
        // fixtures before it goes.
        def.userData = this;
        def.friction = friction;
        def.restitution = bounciness;
        def.density = density;
        def.isSensor = m_IsTrigger;
        def.filter.categoryBits = 1;
        def.filter.maskBits = 0xFFFF;
        def.filter.groupIndex = 0;
        m_Fixtures[i] = body->CreateFixture(&def, false);
    }
    // Fixtures are added without a mass update each, so the body's mass is brought up to date once
    // here.
    body->ResetMassData();
    // These two values are the baseline for NeedsRecreate. They are stored only after a successful
    // build.
    m_ColliderTransform = matrix;
    Transform* ownerTransform = owner != nullptr ? owner->GetTransformPtr() : nullptr;
    m_BodyScale = ownerTransform != nullptr ? ownerTransform->GetLocalScale() : Vector3f(1.0f, 1.0f, 1.0f);
    return true;
}

// Prefers the rigidbody the fixtures really hang on. With search set, it falls back to the nearest
// rigidbody on this object or its parents, and unlike FindBodyAndTransform it does not ask whether
// that one is active or has a solver body. Without search, a collider that has no fixtures or sits
// on the ground body gets null.
Rigidbody2D* Collider2D::GetAttachedRigidbody(bool search) const
{
    if (!m_Fixtures.empty())
        if (Rigidbody2D* owner = static_cast<Rigidbody2D*>(m_Fixtures[0]->GetBody()->m_userData))
            return owner;
    if (!search || GetGameObjectPtr() == nullptr)
        return nullptr;
    if (Rigidbody2D* own = GetGameObjectPtr()->QueryComponent<Rigidbody2D>())
        return own;
    Transform* transform = GetGameObjectPtr()->QueryComponent<Transform>();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
        if (GameObject* up = parent->GetGameObjectPtr())
            if (Rigidbody2D* found = up->QueryComponent<Rigidbody2D>())
                return found;
    return nullptr;
}

// The first material found wins, in the order collider, rigidbody, project default, and both
// values come from that same material. A reference that is set but does not resolve counts as
// none, so the next candidate is tried. During a rebuild the fixtures are usually gone, which is
// why the rigidbody is looked up with search on.
void Collider2D::GetFrictionAndBounciness(float& friction, float& bounciness) const
{
    const auto take = [&](PPtr<PhysicsMaterial2D> reference)
    {
        if (reference.IsNull())
            return false;
        const PhysicsMaterial2D* material = reference.Dereference();
        if (material == nullptr)
            return false;
        friction = material->friction;
        bounciness = material->bounciness;
        return true;
    };
    if (take(m_Material))
        return;
    if (const Rigidbody2D* rigidbody = GetAttachedRigidbody(true))
        if (take(rigidbody->GetMaterial()))
            return;
    if (const Physics2DSettings* settings = GetPhysics2DSettingsPtr())
        if (take(settings->m_DefaultMaterial))
            return;
    friction = 0.4f;
    bounciness = 0.0f;
}

// Changes the values on the existing fixtures, so no rebuild is needed and the contacts survive.
// The fixtures must be written before RefreshFixtureProperties, which reads them back to mix the
// contact values.
void Collider2D::RefreshMaterial()
{
    float friction = 0.4f;
    float bounciness = 0.0f;
    GetFrictionAndBounciness(friction, bounciness);
    for (p2Fixture* fixture : m_Fixtures)
    {
        fixture->m_friction = friction;
        fixture->m_restitution = bounciness;
    }
    RefreshFixtureProperties();
}

void Collider2D::RefreshFixtureProperties()
{
    if (m_Fixtures.empty())
        return;
    for (p2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
    p2Body* body = m_Fixtures[0]->GetBody();
    body->Wake();
    // A contact keeps its own mixed friction and bounciness, so changing a fixture alone would not
    // reach contacts that already exist. The list belongs to the body and may include contacts of
    // other colliders on it; for those the mix is simply computed again from their fixtures.
    for (p2ContactEdge* edge = body->m_contactList; edge != nullptr; edge = edge->next)
    {
        p2Contact* contact = edge->contact;
        contact->m_friction = MixFriction2D(contact->GetFixtureA()->m_friction, contact->GetFixtureB()->m_friction);
        contact->m_restitution =
            MixRestitution2D(contact->GetFixtureA()->m_restitution, contact->GetFixtureB()->m_restitution);
    }
}

// The reason decides what becomes of the contact pairs. A plain rebuild keeps them marked, so that
// they can carry over to the new fixtures; deactivation and a rebuild without the rigidbody drop
// them; disabling processes them only when m_CallbacksOnDisable is set. In a locked world the
// method returns with nothing changed, so callers cannot assume that the fixtures are gone.
void Collider2D::DestroyShapes(int32_t reason, bool sendMessages)
{
    PhysicsContacts2D* contacts = m_PhysicsScene != nullptr ? m_PhysicsScene->GetContacts() : nullptr;
    if (!m_Fixtures.empty())
    {
        p2Body* body = m_Fixtures[0]->GetBody();
        if (body->GetWorld()->IsLocked())
            return;
        // Has to come before the fixtures are destroyed, while the pairs still match live
        // fixtures.
        if (reason == kColliderRebuild && contacts != nullptr)
            contacts->MarkPairsForRebuild(*this);
        for (size_t i = m_Fixtures.size(); i-- > 0;)
            body->DestroyFixture(m_Fixtures[i], false);
        body->ResetMassData();
        m_Fixtures.clear_dealloc();
        if (m_PhysicsScene != nullptr)
            if (PhysicsManager2D* manager = GetPhysicsManager2D())
                manager->ResetContactsWhenStopped(m_PhysicsScene->GetHandle());
    }
    // Runs even when there were no fixtures, since pairs may remain from an earlier build.
    // sendMessages has an effect only in the disabled case.
    if (contacts != nullptr)
    {
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        if (reason == kColliderDisabled && settings != nullptr && settings->m_CallbacksOnDisable)
            contacts->ProcessContacts(this, sendMessages);
        else if (reason == kColliderDeactivated || reason == kColliderRebuildWithoutRigidbody)
            contacts->DestroyPairsOfCollider(*this);
    }
    m_ColliderTransform.SetIdentity();
}

void Collider2D::Recreate(const Rigidbody2D* excluded)
{
    // Bodies touching this one are woken before the fixtures go, because destroying a fixture also
    // removes its contacts from this list. A sleeping body resting on the collider would otherwise
    // not react to the changed shape.
    if (!m_Fixtures.empty())
    {
        p2Body* body = m_Fixtures[0]->GetBody();
        for (p2ContactEdge* edge = body->m_contactList; edge != nullptr; edge = edge->next)
        {
            p2Contact* contact = edge->contact;
            if ((contact->m_flags & p2Contact::e_userDisabledFlag) != 0)
                continue;
            contact->GetFixtureA()->GetBody()->Wake();
            contact->GetFixtureB()->GetBody()->Wake();
        }
    }
    DestroyShapes(excluded != nullptr ? kColliderRebuildWithoutRigidbody : kColliderRebuild, true);
    // Pairs marked for a rebuild are waiting for new fixtures. If none were made, for example
    // because the collider is disabled or its shape is degenerate, they are dropped here.
    if (!CreateShapes(excluded) && m_PhysicsScene != nullptr)
        if (PhysicsContacts2D* contacts = m_PhysicsScene->GetContacts())
            contacts->DestroyPairsOfCollider(*this);
    if (!m_Fixtures.empty())
        if (Rigidbody2D* owner = static_cast<Rigidbody2D*>(m_Fixtures[0]->GetBody()->m_userData))
            owner->SetAsleep(false);
}

void Collider2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    if (!HasActiveGameObject())
        return;
    // With the low four bits clear, only mode 0 or a set 0x10 bit leads to a rebuild: 0x10
    // rebuilds, 0x20 returns without touching the fixtures. A mode with a low bit set, such as
    // 0x1, goes on to the build below.
    if ((mode & 0xF) == 0)
    {
        if (mode == 0 || (mode & 0x10) != 0)
        {
            if (!GetEnabled())
                DestroyShapes(kColliderDisabled, true);
            else
                Recreate(nullptr);
        }
        return;
    }
    if (!m_Fixtures.empty())
        DestroyShapes(kColliderRebuild, true);
    CreateShapes(nullptr);
}

// The enabled flag changes at opposite ends of the two paths. Disabling tears the fixtures down
// first; enabling sets the flag first, because CreateShapes refuses a collider that is not
// enabled.
void Collider2D::SetEnabled(bool enabled)
{
    if (GetEnabled() == enabled)
        return;
    if (!enabled)
    {
        DestroyShapes(kColliderDisabled, true);
        Behaviour::SetEnabled(false);
        return;
    }
    Behaviour::SetEnabled(true);
    if (HasActiveGameObject())
        CreateShapes(nullptr);
}

void Collider2D::Deactivate(DeactivateOperation operation)
{
    if (m_PhysicsScene != nullptr)
        m_PhysicsScene->RemoveIgnoredCollisions(*this);
    // Must run while m_PhysicsScene is still set, since the contact pairs are reached through it.
    // A collider that was merely made inactive keeps its scene and its place in the collider list;
    // for the other operations both are given up below.
    DestroyShapes(kColliderDeactivated, operation != kDeactivateGameObjectDestroyed);
    Behaviour::Deactivate(operation);
    if (operation != kDeactivateMadeInactive && m_PhysicsScene != nullptr)
    {
        m_PhysicsScene->RemoveCollider(*this);
        m_PhysicsScene = nullptr;
    }
}

void Collider2D::AddToManager()
{
    PhysicsManager2D* manager = GetPhysicsManager2D();
    PhysicsScene2D* scene = manager != nullptr ? manager->GetPhysicsSceneForGameObject(GetGameObjectPtr()) : nullptr;
    // When the game object has changed scene, the collider leaves the old scene's list before the
    // pointer to it is overwritten.
    if (scene != m_PhysicsScene && m_PhysicsScene != nullptr)
        m_PhysicsScene->RemoveCollider(*this);
    m_PhysicsScene = scene;
    if (scene != nullptr)
        scene->AddCollider(*this);
    if (manager != nullptr)
        manager->AddColliderTransformInterest(*this);
}

// Ends only the interest in transform changes. m_PhysicsScene and the scene's collider list are
// left to Deactivate and the destructor.
void Collider2D::RemoveFromManager()
{
    if (PhysicsManager2D* manager = GetPhysicsManager2D())
        manager->RemoveColliderTransformInterest(*this);
}

void Collider2D::SetOffset(const Vector2f& offset)
{
    const float dx = offset.x - m_Offset.x;
    const float dy = offset.y - m_Offset.y;
    // The limit is a squared distance, about 0.00001 units. A smaller change is not stored at all,
    // so the next call is still compared with the old offset.
    if (dx * dx + dy * dy <= 9.9999994e-11f)
        return;
    m_Offset = offset;
    Recreate(nullptr);
}

void Collider2D::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    Recreate(nullptr);
}

// Compares the rigidbody the fixtures hang on with the one the hierarchy now gives. The old one is
// passed as excluded, so the rebuild cannot pick it again and its contact pairs are dropped.
void Collider2D::ReattachToRigidbody()
{
    Rigidbody2D* current =
        m_Fixtures.empty() ? nullptr : static_cast<Rigidbody2D*>(m_Fixtures[0]->GetBody()->m_userData);
    Rigidbody2D* target = Rigidbody2D::FindAttachedRigidbody(GetGameObjectPtr(), nullptr);
    if (current != target)
        Recreate(current);
}

void Collider2D::AttachToRigidbody()
{
    if (GetEnabled())
        Recreate(nullptr);
}

bool Collider2D::OverlapPoint(const Vector2f& point)
{
    // Pending transform changes are applied before the loop, because they can replace the fixtures
    // it walks. The point is in world space; the body's transform places each shape there.
    if (PhysicsManager2D* manager = GetPhysicsManager2D())
        manager->AutoSyncTransforms();
    for (p2Fixture* fixture : m_Fixtures)
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->m_xf, p2Vec2(point.x, point.y)))
            return true;
    return false;
}

// Repeats the search of CreateShapes without building anything. For a collider on its own
// rigidbody the matrix holds neither position nor planar rotation, so moving or turning the object
// is no reason to rebuild, while rescaling it is.
bool Collider2D::NeedsRecreate()
{
    if (!GetEnabled() || GetGameObjectPtr() == nullptr || m_PhysicsScene == nullptr ||
        !HasTransformHierarchy(*GetGameObjectPtr()))
        return false;
    Matrix4x4f matrix;
    p2Body* body = FindBodyAndTransform(nullptr, matrix);
    const Rigidbody2D* owner = body != nullptr ? static_cast<const Rigidbody2D*>(body->m_userData) : nullptr;
    Transform* ownerTransform = owner != nullptr ? owner->GetTransformPtr() : nullptr;
    const Vector3f scale = ownerTransform != nullptr ? ownerTransform->GetLocalScale() : Vector3f(1.0f, 1.0f, 1.0f);
    const float dx = scale.x - m_BodyScale.x;
    const float dy = scale.y - m_BodyScale.y;
    const float dz = scale.z - m_BodyScale.z;
    return dx * dx + dy * dy + dz * dz > 9.9999994e-11f || MatricesDiffer(matrix, m_ColliderTransform);
}

// Welds the points, wraps a convex hull around what is left and checks the hull's edges and area.
// The limit of 8 points is also the size of the local arrays. Input order does not matter, and
// points inside the hull are ignored, not rejected.
bool IsValidConvexPolygon(const Vector2f* points, int count, float squaredWeldDistance)
{
    if (count < 3 || count > 8)
        return false;
    Vector2f accepted[8];
    int acceptedCount = 0;
    for (int i = 0; i < count; ++i)
    {
        // A point is kept only if it is finite and far enough from every point kept before it.
        // With a squared weld distance of 0.00000625, a point 0.002 away from a kept one gives
        // 0.000004 and is dropped.
        bool unique = std::isfinite(points[i].x) && std::isfinite(points[i].y);
        for (int j = 0; j < acceptedCount && unique; ++j)
        {
            const float dx = points[i].x - accepted[j].x;
            const float dy = points[i].y - accepted[j].y;
            unique = dx * dx + dy * dy >= squaredWeldDistance;
        }
        if (unique)
            accepted[acceptedCount++] = points[i];
    }
    if (acceptedCount < 3)
        return false;
    // The rightmost point, the lower one on a tie, is certain to be a corner of the hull, so the
    // wrap can start and end there.
    int start = 0;
    for (int i = 1; i < acceptedCount; ++i)
        if (accepted[i].x > accepted[start].x ||
            (accepted[i].x == accepted[start].x && accepted[i].y < accepted[start].y))
            start = i;
    int hull[8];
    int hullCount = 0;
    int current = start;
    for (;;)
    {
        // Rounding can keep the wrap from coming back to its start; this stops it before hull
        // overflows.
        if (hullCount == 8)
            return false;
        hull[hullCount++] = current;
        int candidate = 0;
        for (int j = 1; j < acceptedCount; ++j)
        {
            if (candidate == current)
            {
                candidate = j;
                continue;
            }
            const Vector2f r(accepted[candidate].x - accepted[current].x, accepted[candidate].y - accepted[current].y);
            const Vector2f v(accepted[j].x - accepted[current].x, accepted[j].y - accepted[current].y);
            // A negative cross product means j lies clockwise of the candidate, so the last
            // candidate has the rest on its left and the hull runs counter-clockwise. For points
            // in line the farther one wins: from (2, 0), the point (2, 2) beats (2, 1), which
            // leaves the middle point out.
            const float cross = r.x * v.y - r.y * v.x;
            if (cross < 0.0f || (cross == 0.0f && v.x * v.x + v.y * v.y > r.x * r.x + r.y * r.y))
                candidate = j;
        }
        current = candidate;
        if (current == start)
            break;
    }
    if (hullCount < 3)
        return false;
    // Measuring from the centre keeps the products small for a polygon far from the origin, where
    // float precision would spoil the area. For a square of side 2 each edge adds 2, and half of
    // the sum of 8 is 4.
    Vector2f centre(0.0f, 0.0f);
    for (int i = 0; i < hullCount; ++i)
    {
        centre.x += accepted[hull[i]].x;
        centre.y += accepted[hull[i]].y;
    }
    centre = Vector2f(centre.x / hullCount, centre.y / hullCount);
    float area = 0.0f;
    for (int i = 0; i < hullCount; ++i)
    {
        const Vector2f& a = accepted[hull[i]];
        const Vector2f& b = accepted[hull[(i + 1) % hullCount]];
        const float ex = b.x - a.x;
        const float ey = b.y - a.y;
        // Negated so that a NaN length fails as well as an edge that is too short.
        if (!(ex * ex + ey * ey > 1.4210855e-14f))
            return false;
        area += (a.x - centre.x) * (b.y - centre.y) - (a.y - centre.y) * (b.x - centre.x);
    }
    area *= 0.5f;
    return std::isfinite(area) && area > 1.1920929e-7f;
}
