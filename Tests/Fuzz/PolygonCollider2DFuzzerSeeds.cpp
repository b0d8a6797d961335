// Writes the seed corpus of PolygonCollider2DFuzzer into the folder given: the data tool's stored
// polygon collider with its default path, with a concave path and a hole, and in the older layout.
#include "Modules/Physics2D/Public/PolygonCollider2D.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tools/DataTool/Physics2D/PolygonCollider2DWriter.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    StartFuzzTypeSystem();
    PolygonCollider2D* polygon =
        static_cast<PolygonCollider2D*>(ProduceResetObject(PolygonCollider2D::GetStaticType(), kMemDefault));
    if (polygon == nullptr)
        return false;
    polygon->m_Points.CreateDefaultBox();
    corpus.Add("default", MakePolygonCollider2DBody(*polygon, false).bytes);
    corpus.Add("default-old-layout", MakePolygonCollider2DBody(*polygon, true).bytes);
    const Polygon2D::Path concave = {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}};
    const Polygon2D::Path hole = {{1, 0.5f}, {1.5f, 0.5f}, {1.5f, 1}};
    polygon->m_Points.SetPaths({concave, hole});
    polygon->m_Offset = Vector2f(0.5f, -1);
    corpus.Add("concave-with-hole", MakePolygonCollider2DBody(*polygon, false).bytes);
    DeleteObject(polygon);
    return true;
}
