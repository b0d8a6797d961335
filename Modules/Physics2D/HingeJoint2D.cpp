/*
 * Keeps the settings of a hinge, in degrees, and carries them over to a solver revolute joint,
 * which works in radians. The setters store clamped values first and pass them on only if a joint
 * exists; CreateJoint later reads the same fields, so settings made without a joint are not lost.
 * DestroyJoint and CreateJoint share the kept reference angle, which lets a rebuilt joint measure
 * its angle from the same zero as the one before.
 */
#include "Modules/Physics2D/HingeJoint2D.h"
#include <algorithm>
#include "Modules/Physics2D/AnchoredJoint2DTransfer.h"
#include "Modules/Physics2D/PhysicsScene2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2RevoluteJoint.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace
{
// Runs during static initialisation, so the type record can create hinges and knows their size
// before any is asked for.
const bool s_HingeJoint2DHooksSet = SetNativeClassHooks(
    TypeRecords::HingeJoint2D, NativeClassHooks{&NativeObjectFactory<HingeJoint2D>,
                                                static_cast<int32_t>(sizeof(HingeJoint2D)), nullptr, nullptr, nullptr});

constexpr float kDegreesToRadians = 0.017453292f;

float ClampTo(float value, float low, float high)
{
    // Written as a negated comparison so that NaN, which fails every comparison, becomes the lower
    // bound: a NaN motor force ends up as 0.
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}
} // namespace

HingeJoint2D::HingeJoint2D(MemLabelId label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode), m_Motor{0.0f, 10000.0f}, m_AngleLimits{0.0f, 359.0f}, m_UseMotor(false),
      m_UseLimits(false), m_KeepReferenceAngle(false), m_KeptReferenceAngle(0.0f)
{
    (void)s_HingeJoint2DHooksSet;
}

HingeJoint2D::~HingeJoint2D() = default;

const Vuruz::Type* HingeJoint2D::GetType() const
{
    return &TypeRecords::HingeJoint2D;
}

const Vuruz::Type* HingeJoint2D::GetStaticType()
{
    return &TypeRecords::HingeJoint2D;
}

void HingeJoint2D::ResetFields()
{
    AnchoredJoint2D::ResetFields();
    m_UseMotor = false;
    m_UseLimits = false;
    m_Motor = JointMotor2D{0.0f, 10000.0f};
    m_AngleLimits = JointAngleLimits2D{0.0f, 359.0f};
}

void HingeJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    m_Motor.m_MotorSpeed = ClampTo(m_Motor.m_MotorSpeed, -1000000.0f, 1000000.0f);
    m_Motor.m_MaximumMotorForce = ClampTo(m_Motor.m_MaximumMotorForce, 0.0f, 1000000.0f);
    // The two angles are clamped separately and may stay in reverse order. They are sorted only on
    // the way to the solver, so the stored values remain as they were entered.
    m_AngleLimits.m_LowerAngle = ClampTo(m_AngleLimits.m_LowerAngle, -1000000.0f, 1000000.0f);
    m_AngleLimits.m_UpperAngle = ClampTo(m_AngleLimits.m_UpperAngle, -1000000.0f, 1000000.0f);
}

// The order of these calls is the stored layout and must match existing data. Each lone bool is
// followed by an alignment so that the floats after it start on a four-byte boundary.
template <class TransferFunction> void HingeJoint2D::TransferFields(TransferFunction& transfer)
{
    AnchoredJoint2D::TransferFields(transfer);
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_AngleLimits, "m_AngleLimits");
}

void HingeJoint2D::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}
void HingeJoint2D::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}
void HingeJoint2D::Transfer(PPtrRemapTransfer& transfer)
{
    // Only object references matter to this transfer, and the motor, limits and flags hold none.
    Joint2D::Transfer(transfer);
}
void HingeJoint2D::Transfer(TypeTreeGenerateTransfer& transfer)
{
    TransferAnchoredJointRoot(*this, transfer);
}
void HingeJoint2D::Transfer(ConvertingReadTransfer& transfer)
{
    TransferAnchoredJointRoot(*this, transfer);
}
// The template's body is visible only here, so the forms needed by code elsewhere have to be
// instantiated here.
template void HingeJoint2D::TransferFields(BinaryStreamWriteTransfer&);
template void HingeJoint2D::TransferFields(BinaryStreamReadTransfer&);
template void HingeJoint2D::TransferFields(TypeTreeGenerateTransfer&);
template void HingeJoint2D::TransferFields(ConvertingReadTransfer&);

void HingeJoint2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Joint2D::AwakeFromLoad(mode);
    if ((mode & 16) == 0)
        return;
    // SetMotor and SetLimits switch their feature on as a side effect, so the loaded flags are
    // saved first and put back afterwards. A hinge loaded with its motor off is briefly on after
    // SetMotor and off again below, both in the field and in the joint.
    const bool useMotor = m_UseMotor;
    const bool useLimits = m_UseLimits;
    SetMotor(m_Motor);
    SetLimits(m_AngleLimits);
    m_UseMotor = useMotor;
    m_UseLimits = useLimits;
    if (p2RevoluteJoint* joint = static_cast<p2RevoluteJoint*>(m_Joint))
    {
        joint->EnableMotor(useMotor);
        joint->EnableLimit(useLimits);
    }
}

void HingeJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor.m_MotorSpeed = ClampTo(motor.m_MotorSpeed, -1000000.0f, 1000000.0f);
    m_Motor.m_MaximumMotorForce = ClampTo(motor.m_MaximumMotorForce, 0.0f, 1000000.0f);
    // Giving a motor also turns it on; a caller that wants it off must clear the flag afterwards.
    m_UseMotor = true;
    if (p2RevoluteJoint* joint = static_cast<p2RevoluteJoint*>(m_Joint))
    {
        joint->EnableMotor(true);
        // The speed is converted from degrees to radians per second, so 180 becomes about 3.14;
        // the torque needs no conversion.
        joint->SetMotorSpeed(m_Motor.m_MotorSpeed * kDegreesToRadians);
        joint->SetMaxMotorTorque(m_Motor.m_MaximumMotorForce);
    }
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& limits)
{
    m_AngleLimits.m_LowerAngle = ClampTo(limits.m_LowerAngle, -1000000.0f, 1000000.0f);
    m_AngleLimits.m_UpperAngle = ClampTo(limits.m_UpperAngle, -1000000.0f, 1000000.0f);
    m_UseLimits = true;
    if (p2RevoluteJoint* joint = static_cast<p2RevoluteJoint*>(m_Joint))
    {
        joint->EnableLimit(true);
        // The solver expects lower not to exceed upper: stored limits of 90 and -30 reach it as
        // -30 to 90 degrees.
        const float lower = std::min(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle);
        const float upper = std::max(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle);
        joint->SetLimits(lower * kDegreesToRadians, upper * kDegreesToRadians);
    }
}

void HingeJoint2D::DestroyJoint(bool forgetReference)
{
    if (forgetReference)
        m_KeepReferenceAngle = false;
    else if (m_Joint != nullptr)
    {
        // The angle has to be read before the base class destroys the joint. If there is no joint,
        // an angle kept earlier stays in force.
        m_KeptReferenceAngle = static_cast<p2RevoluteJoint*>(m_Joint)->m_referenceAngle;
        m_KeepReferenceAngle = true;
    }
    Joint2D::DestroyJoint(forgetReference);
}

void HingeJoint2D::CreateJoint()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    Rigidbody2D* connected = ResolveConnectedBody();
    // Having no connected body is allowed and passes this test; a connected body on an inactive
    // object stops the creation.
    if (connected != nullptr &&
        (connected->GetGameObjectPtr() == nullptr || !connected->GetGameObjectPtr()->IsActive()))
        return;
    Rigidbody2D* own = gameObject->QueryComponent<Rigidbody2D>();
    float referenceAngle = m_KeptReferenceAngle;
    if (!m_KeepReferenceAngle)
    {
        // The bodies must exist before their angles are read, otherwise they would count as 0.
        if (own != nullptr)
            own->Create();
        if (connected != nullptr)
            connected->Create();
        const float connectedAngle =
            connected != nullptr && connected->GetBody() != nullptr ? connected->GetBody()->GetAngle() : 0.0f;
        const float ownAngle = own != nullptr && own->GetBody() != nullptr ? own->GetBody()->GetAngle() : 0.0f;
        // The difference at creation becomes the joint's zero: a connected body at 30 degrees and
        // an own body at 10 give 20 degrees, held in radians.
        referenceAngle = connectedAngle - ownAngle;
    }
    Vector2f anchorA;
    Vector2f anchorB;
    if (!ComputeAnchors(anchorA, anchorB))
    {
        // Without anchors a default definition still goes through the shared creation step, and
        // none of the hinge's settings are applied.
        p2RevoluteJointDef failing;
        CreateJointFromDefinition(failing);
        return;
    }
    p2RevoluteJointDef def;
    def.localAnchorA = p2Vec2(anchorA.x, anchorA.y);
    def.localAnchorB = p2Vec2(anchorB.x, anchorB.y);
    def.referenceAngle = referenceAngle;
    def.enableLimit = m_UseLimits;
    // The same sorting and conversion as in SetLimits, so a joint gets equal limits whether they
    // were set before or after its creation.
    def.lowerAngle = std::min(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kDegreesToRadians;
    def.upperAngle = std::max(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kDegreesToRadians;
    def.enableMotor = m_UseMotor;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    CreateJointFromDefinition(def);
}
