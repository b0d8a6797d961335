#include "Tools/DataTool/Physics2D/Rigidbody2DWriter.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"

namespace
{
struct StoredRigidbody2D
{
    Rigidbody2D* body;
    int version;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Rigidbody2D& r = *body;
        transfer.SetVersion(version);
        PPtr<GameObject> gameObject(r.GetGameObjectPtr());
        transfer.Transfer(gameObject, "m_GameObject");
        bool isKinematic = r.m_BodyType == kBodyKinematic;
        bool fixedAngle = (r.m_Constraints & kFreezeRotation) != 0;
        int32_t constraints = version <= 1 ? (r.m_Constraints & ~kFreezeRotation) : r.m_Constraints;
        transfer.Transfer(isKinematic, "m_IsKinematic");
        if (version <= 1)
            transfer.Transfer(fixedAngle, "m_FixedAngle");
        transfer.Transfer(r.m_Simulated, "m_Simulated");
        transfer.Transfer(r.m_UseAutoMass, "m_UseAutoMass");
        transfer.Align();
        transfer.Transfer(r.m_Mass, "m_Mass");
        transfer.Transfer(r.m_LinearDrag, "m_LinearDrag");
        transfer.Transfer(r.m_AngularDrag, "m_AngularDrag");
        transfer.Transfer(r.m_GravityScale, "m_GravityScale");
        transfer.Transfer(r.m_Material, "m_Material");
        transfer.Transfer(r.m_Interpolate, "m_Interpolate");
        transfer.Transfer(r.m_SleepingMode, "m_SleepingMode");
        transfer.Transfer(r.m_CollisionDetection, "m_CollisionDetection");
        transfer.Transfer(constraints, "m_Constraints");
    }
};
} // namespace

ObjectBody MakeRigidbody2DBody(Rigidbody2D& rigidbody, int version)
{
    if (version >= 4)
        return MakeObjectBody(static_cast<Object&>(rigidbody));
    StoredRigidbody2D stored{&rigidbody, version};
    return MakeObjectBody(stored, TypeRecords::Rigidbody2D.GetName());
}
