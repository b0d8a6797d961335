#include "Tools/DataTool/Physics2D/Collider2DWriter.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/CircleCollider2D.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/VectorTransfer.h"

namespace
{
// The base fields with the offset under its first name, then the kind's own.
template <class Collider, class Fields> struct StoredCollider2D
{
    Collider* collider;
    Fields fields;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Collider& c = *collider;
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
        transfer.Transfer(c.m_Offset, "m_Center");
        fields(c, transfer);
    }
};

struct CircleFields
{
    template <class TransferFunction> void operator()(CircleCollider2D& c, TransferFunction& transfer) const
    {
        transfer.Transfer(c.m_Radius, "m_Radius");
    }
};

struct BoxFields
{
    template <class TransferFunction> void operator()(BoxCollider2D& c, TransferFunction& transfer) const
    {
        transfer.Transfer(c.m_Size, "m_Size");
        transfer.Transfer(c.m_EdgeRadius, "m_EdgeRadius");
    }
};
} // namespace

ObjectBody MakeCircleCollider2DBody(CircleCollider2D& circle, int version)
{
    if (version >= 2)
        return MakeObjectBody(static_cast<Object&>(circle));
    StoredCollider2D<CircleCollider2D, CircleFields> stored{&circle, CircleFields()};
    return MakeObjectBody(stored, TypeRecords::CircleCollider2D.GetName());
}

ObjectBody MakeBoxCollider2DBody(BoxCollider2D& box, int version)
{
    if (version >= 2)
        return MakeObjectBody(static_cast<Object&>(box));
    StoredCollider2D<BoxCollider2D, BoxFields> stored{&box, BoxFields()};
    return MakeObjectBody(stored, TypeRecords::BoxCollider2D.GetName());
}
