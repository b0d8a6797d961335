#include "Tools/DataTool/Physics2D/PolygonCollider2DWriter.h"
#include "Modules/Physics2D/Public/PolygonCollider2D.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/VectorTransfer.h"

namespace
{
struct StoredPolygonCollider2D
{
    PolygonCollider2D* collider;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        PolygonCollider2D& c = *collider;
        transfer.SetVersion(1);
        PPtr<GameObject> gameObject(c.GetGameObjectPtr());
        transfer.Transfer(gameObject, "m_GameObject");
        uint8_t enabled = c.GetEnabled() ? 1 : 0;
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Align();
        transfer.Transfer(c.m_Density, "m_Density");
        transfer.Transfer(c.m_Material, "m_Material");
        transfer.Transfer(c.m_IsTrigger, "m_IsTrigger");
        transfer.Transfer(c.m_UsedByEffector, "m_UsedByEffector");
        transfer.Transfer(c.m_UsedByComposite, "m_UsedByComposite");
        transfer.Align();
        transfer.Transfer(c.m_Offset, "m_Offset");
        transfer.Transfer(c.m_Points, "m_Poly");
    }
};
} // namespace

ObjectBody MakePolygonCollider2DBody(PolygonCollider2D& polygon, bool oldName)
{
    if (!oldName)
        return MakeObjectBody(static_cast<Object&>(polygon));
    StoredPolygonCollider2D stored{&polygon};
    return MakeObjectBody(stored, TypeRecords::PolygonCollider2D.GetName());
}
