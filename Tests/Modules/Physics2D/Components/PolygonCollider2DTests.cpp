/*
 * Follows a polygon collider from its paths to its fixtures. Paths set through SetPath, or written
 * into m_Points and followed by Recreate, are cut into convex solver shapes, which the tests judge
 * mainly by summed area and point overlap. With auto tiling on and a draw mode other than plain,
 * the paths first go through a tiling adapter and a union; the box collider has an adapter of its
 * own. Both adapters are global, so tests can swap in fakes and the fixture puts the engine's
 * back. Tiling changes arrive as engine messages.
 */
#include <algorithm>
#include <cmath>
#include <vector>
#include "Modules/Physics2D/ColliderTilingExtension.h"
#include "Modules/Physics2D/PhysicsQuery2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/PolygonCollider2D.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Tests/Modules/Physics2D/Components/Physics2DTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Physics2D/PolygonCollider2DWriter.h"

namespace
{
typedef Polygon2D::Path Path;

// Counter-clockwise from the lower left corner; the area is 4 times half squared.
Path Square(float half, float cx = 0.0f, float cy = 0.0f)
{
    return Path{Vector2f(cx - half, cy - half), Vector2f(cx + half, cy - half), Vector2f(cx + half, cy + half),
                Vector2f(cx - half, cy + half)};
}

// Area from the cross products of neighbouring corners. For a square from -1 to 1 each of the four
// edges adds 2, giving 0.5 * 8 = 4; the absolute value makes the winding irrelevant.
float ShapeArea(const p2PolygonShape& shape)
{
    float area = 0.0f;
    for (int i = 0; i < shape.m_count; ++i)
    {
        const p2Vec2& a = shape.m_vertices[i];
        const p2Vec2& b = shape.m_vertices[(i + 1) % shape.m_count];
        area += a.x * b.y - a.y * b.x;
    }
    return 0.5f * std::fabs(area);
}

// Pieces are simply added up, so overlapping ones would count twice and show as too large an area.
// The cast requires that each shape is a polygon.
float TotalArea(const ColliderShapes2D& shapes)
{
    float area = 0.0f;
    for (const std::unique_ptr<p2Shape>& shape : shapes)
        area += ShapeArea(static_cast<const p2PolygonShape&>(*shape));
    return area;
}

float FixtureArea(const Collider2D& collider)
{
    float area = 0.0f;
    for (p2Fixture* fixture : collider.GetFixtures())
        area += ShapeArea(static_cast<const p2PolygonShape&>(*fixture->GetShape()));
    return area;
}

// What the fake sprite-side adapters were last given and hand back.
struct FakeTiling
{
    // Static, since the adapters are plain functions without a user pointer; the tests therefore
    // share these values.
    static std::vector<Path> s_Returned;
    static int s_Calls;
    static int s_Mode;
    static void Paths(const ColliderTilingProperty2D&, int mode, const std::vector<Path>&, float,
                      std::vector<Path>& adapted)
    {
        ++s_Calls;
        s_Mode = mode;
        adapted = s_Returned;
    }
    static void Boxes(const ColliderTilingProperty2D&, const Vector2f&, const Vector2f&, float,
                      std::vector<Path>& quads)
    {
        ++s_Calls;
        quads = s_Returned;
    }
};
std::vector<Path> FakeTiling::s_Returned;
int FakeTiling::s_Calls = 0;
int FakeTiling::s_Mode = 0;

class Polygons2D : public Physics2DTest
{
protected:
    // The tiling message handlers go into the table before it is built, as the engine's start-up
    // initialises the classes before the message handler.
    void RegisterMessageHandlers(MessageHandler&) override
    {
        BoxCollider2D::InitializeClass();
        PolygonCollider2D::InitializeClass();
    }
    void TearDown() override
    {
        // The adapters are global, so the engine's own go back before the rest is torn down.
        SetTilingPathsAdapter2D(m_EnginePaths);
        SetTilingBoxAdapter2D(m_EngineBoxes);
        FakeTiling::s_Returned.clear();
        FakeTiling::s_Calls = 0;
        Physics2DTest::TearDown();
    }

    // Read when the fixture object is constructed, before a test body can install a fake.
    const TilingPathsAdapter2D m_EnginePaths = GetTilingPathsAdapter2D();
    const TilingBoxAdapter2D m_EngineBoxes = GetTilingBoxAdapter2D();

    PolygonCollider2D& NewPolygon(const char* name)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        AddComponent(gameObject, PolygonCollider2D::GetStaticType(), nullptr, nullptr);
        return *gameObject.QueryComponent<PolygonCollider2D>();
    }

    static bool Shapes(const std::vector<Path>& paths, ColliderShapes2D& shapes)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        return PolygonCollider2D::CreatePolygonShapes(shapes, paths, identity, Vector2f(0.0f, 0.0f), 0.0025f);
    }

    // Goes through the game object's messages, so it depends on the handlers registered above. The
    // message holds a pointer, so the property has to live through the call.
    static void SendTiling(PolygonCollider2D& polygon, const SpriteTilingProperty& property)
    {
        const EngineMessage& message = EngineMessages::OnSpriteTilingPropertyChange;
        polygon.GetGameObject().SendMessageAny(message,
                                               MessageData::FromPointer(message.GetParameterType(), &property));
    }

    // The braces zero the fields not set here. New size 2 against old size 1 means a factor of 2
    // on each axis.
    static SpriteTilingProperty Sliced()
    {
        SpriteTilingProperty property{};
        property.drawMode = 1;
        property.newSize = Vector2f(2.0f, 2.0f);
        property.oldSize = Vector2f(1.0f, 1.0f);
        property.adaptiveTilingThreshold = 0.5f;
        return property;
    }
};

TEST_F(Polygons2D, SquareInEitherOrientationIsOneQuad)
{
    PolygonCollider2D& polygon = NewPolygon("Square");
    polygon.SetPath(0, Square(1.0f));
    ASSERT_EQ(1u, polygon.GetFixtures().size());
    EXPECT_EQ(4, static_cast<const p2PolygonShape*>(polygon.GetFixtures()[0]->GetShape())->m_count);
    EXPECT_NEAR(4.0f, FixtureArea(polygon), 1e-4f);

    Path clockwise = Square(1.0f);
    std::reverse(clockwise.begin(), clockwise.end());
    polygon.SetPath(0, clockwise);
    ASSERT_EQ(1u, polygon.GetFixtures().size());
    EXPECT_EQ(4, static_cast<const p2PolygonShape*>(polygon.GetFixtures()[0]->GetShape())->m_count);
    EXPECT_NEAR(4.0f, FixtureArea(polygon), 1e-4f);
}

// A 2 by 2 square less a 1 by 1 notch has area 3. The point (1.5, 1.5) lies in the notch and must
// not overlap.
TEST_F(Polygons2D, ConcaveOutlineIsCutIntoConvexPiecesCoveringIt)
{
    PolygonCollider2D& polygon = NewPolygon("L");
    polygon.SetPath(0, Path{Vector2f(0, 0), Vector2f(2, 0), Vector2f(2, 1), Vector2f(1, 1), Vector2f(1, 2),
                            Vector2f(0, 2)});
    EXPECT_GE(polygon.GetFixtures().size(), 2u);
    EXPECT_NEAR(3.0f, FixtureArea(polygon), 1e-4f);
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(1.5f, 0.5f)));
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(0.5f, 1.5f)));
    EXPECT_FALSE(polygon.OverlapPoint(Vector2f(1.5f, 1.5f)));

    // A ray crossing both pieces reports the collider once.
    RaycastHit2D hits[4];
    const int count = PhysicsQuery2D::RaycastNonAlloc(0, Vector2f(-1.0f, 0.9f), Vector2f(1.0f, 0.1f), 10.0f,
                                                      ContactFilter::Everything(), hits, 4);
    ASSERT_EQ(1, count);
    EXPECT_EQ(polygon.GetInstanceID(), hits[0].collider);
}

// A point enclosed by both squares counts as outside, so the 4 by 4 square loses the 2 by 2 one:
// 16 - 4 = 12.
TEST_F(Polygons2D, NestedPathsMakeARingUnderTheOddRule)
{
    PolygonCollider2D& polygon = NewPolygon("Ring");
    polygon.SetPath(0, Square(2.0f));
    // SetPath refuses a second path on a list of one, so the list is written directly; that alone
    // builds no fixtures, hence the Recreate.
    polygon.m_Points.SetPaths({Square(2.0f), Square(1.0f)});
    polygon.Recreate(nullptr);
    EXPECT_NEAR(12.0f, FixtureArea(polygon), 1e-4f);
    EXPECT_FALSE(polygon.OverlapPoint(Vector2f(0.0f, 0.0f)));
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(1.5f, 0.0f)));
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(-1.5f, -1.5f)));
}

// A single bad point drops its whole path, and 1000001 is refused although it is finite, because
// it lies beyond the accepted range. A bad path does not harm its neighbour: the unit square at
// (10, 10) still gives area 1.
TEST_F(Polygons2D, NonFiniteOrFarPathsAreDroppedWhole)
{
    const float nan = std::nanf("");
    struct Case
    {
        Path bad;
    };
    const Case cases[] = {
        {Path{Vector2f(0, 0), Vector2f(1, nan), Vector2f(1, 1)}},
        {Path{Vector2f(0, 0), Vector2f(1000001.0f, 0), Vector2f(1, 1)}},
        {Path{Vector2f(0, 0), Vector2f(INFINITY, 0), Vector2f(1, 1)}},
    };
    for (const Case& c : cases)
    {
        ColliderShapes2D alone;
        EXPECT_FALSE(Shapes({c.bad}, alone));
        EXPECT_TRUE(alone.empty());
        ColliderShapes2D withGood;
        EXPECT_TRUE(Shapes({c.bad, Square(0.5f, 10.0f, 10.0f)}, withGood));
        EXPECT_NEAR(1.0f, TotalArea(withGood), 1e-4f);
    }
}

// The point at 0.001 is so close to its predecessor that both become one, leaving 4 of 5 corners.
// In the second path neighbouring points all lie about that close, too few remain, and the result
// is false with no shapes.
TEST_F(Polygons2D, CloseConsecutivePointsWeldAndCollapsedPathsAddNothing)
{
    ColliderShapes2D shapes;
    ASSERT_TRUE(Shapes({Path{Vector2f(0, 0), Vector2f(0.001f, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)}},
                       shapes));
    ASSERT_EQ(1u, shapes.size());
    EXPECT_EQ(4, static_cast<const p2PolygonShape&>(*shapes[0]).m_count);

    ColliderShapes2D none;
    EXPECT_FALSE(Shapes({Path{Vector2f(0, 0), Vector2f(0.001f, 0), Vector2f(0.002f, 0.001f)}}, none));
    EXPECT_TRUE(none.empty());
}

// The second path alone would make a square, but a first path of two points stops the build before
// that matters.
TEST_F(Polygons2D, OnlyTheFirstPathIsCheckedBeforeTessellating)
{
    PolygonCollider2D& polygon = NewPolygon("Short");
    polygon.m_Points.SetPaths({Path{Vector2f(0, 0), Vector2f(1, 0)}, Square(1.0f)});
    polygon.Recreate(nullptr);
    EXPECT_TRUE(polygon.GetFixtures().empty());
}

TEST_F(Polygons2D, SetPathEmptyChangesNothingAndOutOfBoundsStillRebuilds)
{
    PolygonCollider2D& polygon = NewPolygon("Paths");
    polygon.SetPath(0, Square(1.0f));
    ASSERT_EQ(1u, polygon.GetFixtures().size());
    p2Fixture* before = polygon.GetFixtures()[0];
    polygon.SetPath(0, Path());
    ASSERT_EQ(1u, polygon.GetFixtures().size());
    // The same pointer shows that no rebuild took place.
    EXPECT_EQ(before, polygon.GetFixtures()[0]);
    EXPECT_EQ(4u, polygon.GetPolygon().GetPath(0).size());

    CapturedLog2D log;
    // Index 3 is refused and logged, but the collider rebuilds from the path it has: area 4, where
    // the refused square would give 16.
    polygon.SetPath(3, Square(2.0f));
    EXPECT_EQ(1u, polygon.GetPolygon().GetPathCount());
    EXPECT_TRUE(log.Contains("Failed setting path. Index is out of bounds."));
    ASSERT_EQ(1u, polygon.GetFixtures().size());
    EXPECT_NEAR(4.0f, FixtureArea(polygon), 1e-4f);

    // Non-finite points set through the path become the origin.
    polygon.SetPath(0, Path{Vector2f(std::nanf(""), 1), Vector2f(1, 0), Vector2f(1, 1)});
    EXPECT_EQ(0.0f, polygon.GetPolygon().GetPath(0)[0].x);
    EXPECT_EQ(0.0f, polygon.GetPolygon().GetPath(0)[0].y);
    EXPECT_EQ(1u, polygon.GetFixtures().size());
}

// Reset gives a usable default shape, while ResetFields empties the list and turns auto tiling
// off.
TEST_F(Polygons2D, ResetWithoutRendererGivesAPentagonStartingAbove)
{
    PolygonCollider2D& polygon = NewPolygon("Pentagon");
    polygon.Reset();
    ASSERT_EQ(1u, polygon.GetPolygon().GetPathCount());
    // A reference into the collider's own list, so it must not be used after the ResetFields
    // below.
    const Path& path = polygon.GetPolygon().GetPath(0);
    ASSERT_EQ(5u, path.size());
    EXPECT_NEAR(0.0f, path[0].x, 1e-6f);
    EXPECT_NEAR(1.0f, path[0].y, 1e-6f);
    EXPECT_LT(path[1].x, 0.0f); // counter-clockwise: the second point is to the left
    polygon.ResetFields();
    EXPECT_EQ(0u, polygon.GetPolygon().GetPathCount());
    EXPECT_FALSE(polygon.m_AutoTiling);
}

// Old data carries the paths under another name and brings no tiling values, so those keep their
// reset state: auto tiling off and draw mode 0. New data restores all of it.
TEST_F(Polygons2D, OldDataKeepsThePathsUnderTheirFirstNameAndBinaryRoundTrips)
{
    PolygonCollider2D& polygon = NewPolygon("Stored");
    polygon.m_Points.SetPaths({Square(1.0f), Path{Vector2f(5, 5), Vector2f(6, 5), Vector2f(6, 6)}});
    polygon.m_AutoTiling = true;
    polygon.m_SpriteTilingProperty.drawMode = 2;
    polygon.m_SpriteTilingProperty.adaptiveTilingThreshold = 0.25f;
    for (bool oldName : {true, false})
    {
        const ObjectBody body = MakePolygonCollider2DBody(polygon, oldName);
        PolygonCollider2D* read = static_cast<PolygonCollider2D*>(Produce(
            &TypeRecords::PolygonCollider2D, &TypeRecords::PolygonCollider2D, 0, kMemDefault, kCreateObjectDefault));
        read->ResetFields();
        // The reader returns how much it consumed; equality means no bytes were left over.
        EXPECT_EQ(body.bytes.size(), StoredBytes(body.bytes).ReadConverting(*read, *body.tree));
        ASSERT_EQ(2u, read->GetPolygon().GetPathCount()) << oldName;
        EXPECT_EQ(3u, read->GetPolygon().GetPath(1).size());
        EXPECT_EQ(6.0f, read->GetPolygon().GetPath(1)[2].y);
        EXPECT_EQ(!oldName, read->m_AutoTiling);
        EXPECT_EQ(oldName ? 0 : 2, read->m_SpriteTilingProperty.drawMode);
        // The binary read is given no type tree, so it needs data in the current layout.
        if (!oldName)
        {
            PolygonCollider2D* binary = static_cast<PolygonCollider2D*>(Produce(
                &TypeRecords::PolygonCollider2D, &TypeRecords::PolygonCollider2D, 0, kMemDefault, kCreateObjectDefault));
            EXPECT_EQ(body.bytes.size(), StoredBytes(body.bytes).ReadBinary(*binary));
            ASSERT_EQ(2u, binary->GetPolygon().GetPathCount());
            EXPECT_EQ(-1.0f, binary->GetPolygon().GetPath(0)[0].x);
            EXPECT_EQ(0.25f, binary->m_SpriteTilingProperty.adaptiveTilingThreshold);
            DeleteObject(binary);
        }
        DeleteObject(read);
    }
}

TEST_F(Polygons2D, TilingChangesRebuildOnlyWhenAutoTilingAndTheyDiffer)
{
    SetTilingPathsAdapter2D(&FakeTiling::Paths);
    // Two overlapping squares from the adapter merge into one 3 x 2 rectangle.
    FakeTiling::s_Returned = {Square(1.0f), Square(1.0f, 1.0f, 0.0f)};
    PolygonCollider2D& polygon = NewPolygon("Tiled");
    polygon.SetPath(0, Square(0.5f));
    p2Fixture* before = polygon.GetFixtures()[0];

    // With auto tiling off a message stores the new property but leaves the fixtures alone.
    SendTiling(polygon, Sliced());
    EXPECT_EQ(1, polygon.m_SpriteTilingProperty.drawMode);
    EXPECT_EQ(before, polygon.GetFixtures()[0]);
    EXPECT_EQ(0, FakeTiling::s_Calls);

    polygon.m_AutoTiling = true;
    // The first message already stored Sliced(), so this one differs by about 5e-7, which counts
    // as equal.
    SpriteTilingProperty nearly = Sliced();
    nearly.adaptiveTilingThreshold += 0.0000005f;
    SendTiling(polygon, nearly);
    EXPECT_EQ(0, FakeTiling::s_Calls);

    SpriteTilingProperty larger = Sliced();
    larger.newSize = Vector2f(3.0f, 2.0f);
    // The new width differs clearly, so the adapter runs once. Its squares span x -1 to 1 and 0 to
    // 2 and merge into -1 to 2, giving 3 * 2 = 6. The collider's own path stays as it was.
    SendTiling(polygon, larger);
    EXPECT_EQ(1, FakeTiling::s_Calls);
    EXPECT_EQ(3, FakeTiling::s_Mode);
    EXPECT_NEAR(6.0f, FixtureArea(polygon), 1e-3f);
    EXPECT_EQ(1u, polygon.GetPolygon().GetPathCount());
    EXPECT_EQ(4u, polygon.GetPolygon().GetPath(0).size());

    // Plain drawing makes the extension inactive: the collider's own path again.
    SpriteTilingProperty plain = larger;
    plain.drawMode = 0;
    SendTiling(polygon, plain);
    // Still 1: the adapter is not asked in plain mode, and the collider's own square of side 1
    // gives area 1.
    EXPECT_EQ(1, FakeTiling::s_Calls);
    EXPECT_NEAR(1.0f, FixtureArea(polygon), 1e-4f);
}

// The square spans 0.1 to 0.9; doubled about the origin it spans 0.2 to 1.8, with area 1.6 * 1.6 =
// 2.56. That takes in (1.7, 1.7) and leaves out (0.15, 0.15), which the undoubled square held.
TEST_F(Polygons2D, AutoTilingTakesTheTiledOutlineOfTheEngine)
{
    PolygonCollider2D& polygon = NewPolygon("Sliced");
    polygon.SetPath(0, Square(0.4f, 0.5f, 0.5f));
    polygon.m_AutoTiling = true;
    // Drawn at twice the sprite's size, without borders: the outline doubles about the origin (the pivot).
    SendTiling(polygon, Sliced());
    EXPECT_NEAR(2.56f, FixtureArea(polygon), 1e-3f);
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(1.7f, 1.7f)));
    EXPECT_FALSE(polygon.OverlapPoint(Vector2f(0.15f, 0.15f)));

    GameObject& gameObject = CreateGameObject("Crate", "Transform", nullptr);
    AddComponent(gameObject, BoxCollider2D::GetStaticType(), nullptr, nullptr);
    BoxCollider2D& box = *gameObject.QueryComponent<BoxCollider2D>();
    // Written straight into the fields; the message below brings the rebuild. Sides doubled from 1
    // to 2 give area 4.
    box.m_Offset = Vector2f(0.5f, 0.5f);
    box.m_AutoTiling = true;
    const EngineMessage& message = EngineMessages::OnSpriteTilingPropertyChange;
    const SpriteTilingProperty property = Sliced();
    gameObject.SendMessageAny(message, MessageData::FromPointer(message.GetParameterType(), &property));
    ASSERT_EQ(1u, box.GetFixtures().size());
    EXPECT_NEAR(4.0f, FixtureArea(box), 1e-3f);
}

TEST_F(Polygons2D, TilingUnionSkipsPathsTheClipperCannotHold)
{
    SetTilingPathsAdapter2D(&FakeTiling::Paths);
    const float nan = std::nanf("");
    // Three paths with one unusable coordinate each, then one good square; the union has to pass
    // over the bad ones and keep the square, area 4.
    FakeTiling::s_Returned = {Path{Vector2f(0, 0), Vector2f(nan, 0), Vector2f(1, 1)},
                              Path{Vector2f(0, 0), Vector2f(1e30f, 0), Vector2f(1, 1)},
                              Path{Vector2f(-INFINITY, 0), Vector2f(1, 0), Vector2f(1, 1)}, Square(1.0f)};
    PolygonCollider2D& polygon = NewPolygon("Faulty");
    polygon.m_AutoTiling = true;
    // Both fields are set by hand, so the SetPath that follows already goes through the adapter,
    // without a message.
    polygon.m_SpriteTilingProperty.drawMode = 1;
    polygon.SetPath(0, Square(0.5f));
    EXPECT_EQ(1, FakeTiling::s_Calls);
    EXPECT_NEAR(4.0f, FixtureArea(polygon), 1e-3f);

    // Nothing usable: no fixture, and nothing thrown.
    FakeTiling::s_Returned.resize(3);
    // The good square was last, so resizing to three leaves just the bad paths; the clear below
    // covers an adapter that returns nothing.
    polygon.Recreate(nullptr);
    EXPECT_TRUE(polygon.GetFixtures().empty());
    FakeTiling::s_Returned.clear();
    polygon.Recreate(nullptr);
    EXPECT_TRUE(polygon.GetFixtures().empty());

    std::vector<Path> merged;
    EXPECT_FALSE(PolygonCollider2D::UnionPaths({Path{Vector2f(0, 0), Vector2f(1, 0)}}, merged));
}

// Quads from the box adapter become fixtures one by one, without a union: two touching unit
// squares stay two fixtures, and the one-point path is skipped.
TEST_F(Polygons2D, TiledBoxTakesTheAdaptersQuads)
{
    SetTilingBoxAdapter2D(&FakeTiling::Boxes);
    FakeTiling::s_Returned = {Square(0.5f, -0.5f, 0.0f), Square(0.5f, 0.5f, 0.0f), Path{Vector2f(0, 0)}};
    GameObject& gameObject = CreateGameObject("Crate", "Transform", nullptr);
    AddComponent(gameObject, BoxCollider2D::GetStaticType(), nullptr, nullptr);
    BoxCollider2D& box = *gameObject.QueryComponent<BoxCollider2D>();
    // Auto tiling is off at first, so creation makes the ordinary box without calling the adapter;
    // the later count of 1 relies on this.
    ASSERT_EQ(1u, box.GetFixtures().size());
    box.m_AutoTiling = true;
    const EngineMessage& message = EngineMessages::OnSpriteTilingPropertyChange;
    const SpriteTilingProperty property = Sliced();
    gameObject.SendMessageAny(message, MessageData::FromPointer(message.GetParameterType(), &property));
    EXPECT_EQ(1, FakeTiling::s_Calls);
    EXPECT_EQ(2u, box.GetFixtures().size());
    box.ResetFields();
    EXPECT_FALSE(box.m_AutoTiling);
}
} // namespace
