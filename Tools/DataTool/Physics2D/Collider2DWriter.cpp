#include "Tools/DataTool/Physics2D/Collider2DWriter.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/CircleCollider2D.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tools/DataTool/Physics2D/StoredCollider2D.h"

namespace
{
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
    StoredCollider2D<CircleCollider2D, CircleFields> stored{&circle, "m_Center", CircleFields()};
    return MakeObjectBody(stored, TypeRecords::CircleCollider2D.GetName());
}

ObjectBody MakeBoxCollider2DBody(BoxCollider2D& box, int version)
{
    if (version >= 2)
        return MakeObjectBody(static_cast<Object&>(box));
    StoredCollider2D<BoxCollider2D, BoxFields> stored{&box, "m_Center", BoxFields()};
    return MakeObjectBody(stored, TypeRecords::BoxCollider2D.GetName());
}
