#include "Tools/DataTool/Physics/RigidbodyWriter.h"
#include "Modules/Physics/Rigidbody.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"

namespace
{
struct StoredRigidbodyVersion1
{
    Rigidbody* body;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Rigidbody& r = *body;
        transfer.SetVersion(1);
        PPtr<GameObject> gameObject(r.GetGameObjectPtr());
        transfer.Transfer(gameObject, "m_GameObject");
        float mass = r.GetMass(), drag = r.GetDrag(), angularDrag = r.GetAngularDrag();
        bool gravity = r.GetUseGravity(), kinematic = r.GetIsKinematic();
        uint8_t interpolate = static_cast<uint8_t>(r.GetInterpolation());
        bool freezeRotation = (r.GetConstraints() & Rigidbody::kFreezeRotation) != 0;
        int32_t detection = r.GetCollisionDetectionMode();
        transfer.Transfer(mass, "m_Mass");
        transfer.Transfer(drag, "m_Drag");
        transfer.Transfer(angularDrag, "m_AngularDrag");
        transfer.Transfer(gravity, "m_UseGravity");
        transfer.Transfer(kinematic, "m_IsKinematic");
        transfer.Transfer(interpolate, "m_Interpolate");
        transfer.Transfer(freezeRotation, "m_FreezeRotation");
        transfer.Align();
        transfer.Transfer(detection, "m_CollisionDetection", 0x800000);
    }
};
} // namespace

ObjectBody MakeRigidbodyBody(Rigidbody& body, int version)
{
    if (version >= Rigidbody::kClassVersion)
        return MakeObjectBody(static_cast<Object&>(body));
    StoredRigidbodyVersion1 stored{&body};
    return MakeObjectBody(stored, TypeRecords::Rigidbody.GetName());
}
