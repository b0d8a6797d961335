#include "Tools/DataTool/Physics2D/HingeJoint2DWriter.h"
#include "Modules/Physics2D/HingeJoint2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Math/VectorTransfer.h"

namespace
{
struct StoredHingeJoint2D
{
    HingeJoint2D& j;
    int version;
    bool oldCollisionName;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        j.Behaviour::TransferFields(transfer);
        transfer.Transfer(j.m_EnableCollision, oldCollisionName ? "m_CollideConnected" : "m_EnableCollision");
        transfer.Align();
        transfer.Transfer(j.m_ConnectedRigidBody, "m_ConnectedRigidBody");
        transfer.Transfer(j.m_BreakForce, "m_BreakForce", kHideInEditorMask);
        transfer.Transfer(j.m_BreakTorque, "m_BreakTorque", kHideInEditorMask);
        if (version >= 4)
        {
            transfer.Transfer(j.m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor");
            transfer.Align();
        }
        transfer.Transfer(j.m_Anchor, "m_Anchor", kTransferUsingFlowMappingStyle);
        transfer.Transfer(j.m_ConnectedAnchor, "m_ConnectedAnchor", 0xA00000);
        transfer.Transfer(j.m_UseMotor, "m_UseMotor");
        transfer.Align();
        transfer.Transfer(j.m_Motor, "m_Motor");
        transfer.Transfer(j.m_UseLimits, "m_UseLimits");
        transfer.Align();
        transfer.Transfer(j.m_AngleLimits, "m_AngleLimits");
    }
};
} // namespace

ObjectBody MakeHingeJoint2DBody(HingeJoint2D& joint, int version, bool oldCollisionName)
{
    if (version >= 4 && !oldCollisionName)
        return MakeObjectBody(static_cast<Object&>(joint));
    StoredHingeJoint2D stored{joint, version, oldCollisionName};
    return MakeObjectBody(stored, TypeRecords::HingeJoint2D.GetName());
}
