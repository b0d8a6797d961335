// Reads one input as a stored polygon collider with both readers (the binary reader, and the converting
// read against the current tree and against the older tree with the paths under "m_Poly"), then checks
// it and cuts its paths into shapes as a rebuild would.
#include <cstdint>
#include <memory>
#include <vector>
#include "Modules/Physics2D/Public/PolygonCollider2D.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Modules/Physics2D/Solver/p2Shape.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Fuzz/EveryStoredReader.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Tools/DataTool/Physics2D/PolygonCollider2DWriter.h"

namespace
{
struct Trees
{
    std::shared_ptr<TypeTree> current;
    std::shared_ptr<TypeTree> old;
};

const Trees& GetTrees()
{
    static const Trees trees = []
    {
        StartFuzzTypes();
        RegisterFieldRename("PolygonCollider2D", "m_Poly", "m_Points");
        PolygonCollider2D* polygon = MakeFuzzObject<PolygonCollider2D>(kMemDefault);
        polygon->m_Points.CreateDefaultBox();
        Trees made;
        made.current = MakePolygonCollider2DBody(*polygon, false).tree;
        made.old = MakePolygonCollider2DBody(*polygon, true).tree;
        DeleteObject(polygon);
        return made;
    }();
    return trees;
}

volatile size_t g_Sink;

void Use(PolygonCollider2D& polygon)
{
    polygon.CheckConsistency();
    const std::vector<Polygon2D::Path>& paths = polygon.GetPolygon().GetPaths();
    size_t points = 0;
    for (const Polygon2D::Path& path : paths)
        points += path.size();
    // Keep the tessellator's work bounded for the fuzzer's time limit.
    if (points <= 512)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        ColliderShapes2D shapes;
        PolygonCollider2D::CreatePolygonShapes(shapes, paths, identity, polygon.m_Offset, 0.0025f);
        std::vector<Polygon2D::Path> merged;
        PolygonCollider2D::UnionPaths(paths, merged);
        points += shapes.size() + merged.size();
    }
    g_Sink = points;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const Trees& trees = GetTrees();
    const std::vector<uint8_t> bytes(data, data + size);
    ReadWithEveryReader<PolygonCollider2D>(bytes, {trees.current, trees.old}, kMemDefault, Use);
    return 0;
}
