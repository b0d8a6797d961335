#include "Tools/DataTool/Physics2D/PolygonCollider2DWriter.h"
#include "Modules/Physics2D/Public/PolygonCollider2D.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tools/DataTool/Physics2D/StoredCollider2D.h"

namespace
{
struct PolygonFields
{
    template <class TransferFunction> void operator()(PolygonCollider2D& c, TransferFunction& transfer) const
    {
        transfer.Transfer(c.m_Points, "m_Poly");
    }
};
} // namespace

ObjectBody MakePolygonCollider2DBody(PolygonCollider2D& polygon, bool oldName)
{
    if (!oldName)
        return MakeObjectBody(static_cast<Object&>(polygon));
    StoredCollider2D<PolygonCollider2D, PolygonFields> stored{&polygon, "m_Offset", PolygonFields()};
    return MakeObjectBody(stored, TypeRecords::PolygonCollider2D.GetName());
}
