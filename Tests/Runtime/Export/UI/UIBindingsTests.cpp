/*
 * Calls the native side of the canvas, canvas renderer, rect utility and vertex stream bindings
 * directly, and checks return values, managed lists, log records and raised exceptions. Vertices
 * with known fields are put into managed lists, split into separate streams, and joined again
 * through an index list, so the result can be compared with freshly made vertices. The canvas and
 * renderer tests build native objects through the fixture and pass their managed wrappers to the
 * bindings, while the native references stay at hand for checks. The fixture's set-up must have
 * run first, since lists, strings and wrappers all live in its managed runtime.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include "Platform/VO2ROD/CorlibList.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Tests/Runtime/Export/UI/UITestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"
#include "VuruzEngine/TextRenderingModule/TextGenerator.h"

namespace
{
using Vertex = VuruzEngine_UIVertex;

// Writes straight into the backing array, so the list has to be created with room for every value.
// No managed Add runs, which is why _size is set by hand; until then the list would still count as
// empty.
template <typename T>
ManagedList<T>* NewList(std::initializer_list<T> values)
{
    ManagedList<T>* list = List_New<T>(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (const T& value : values)
        static_cast<T*>(scripting_array_element_address(list->_items, sizeof(T), i++))[0] = value;
    list->_size = static_cast<int32_t>(values.size());
    return list;
}

// Indexes the backing array and does not look at _size. That lets a test read a slot past the
// count, such as slot 5 of a list whose size is 4.
template <typename T>
T& At(ManagedList<T>* list, int32_t index)
{
    return *static_cast<T*>(scripting_array_element_address(list->_items, sizeof(T), index));
}

// Changes the pointer type only. The bindings take untyped object pointers, so the element type is
// no longer checked by the compiler from here on.
template <typename T>
ScriptingObjectPtr Obj(ManagedList<T>* list)
{
    return reinterpret_cast<ScriptingObjectPtr>(list);
}

// Spreads i over the fields so that vertices made from different numbers can be told apart after a
// split or a join. MakeVertex(2) gives position (2, 2.5, 0), normal (0, 0, -2) and uv3 (-2, 1).
// The number is also cut to a byte for the red channel, so its whole part must fit in 0 to 255.
Vertex MakeVertex(float i)
{
    Vertex v;
    v.position = {i, i + 0.5f, 0.0f};
    v.normal = {0.0f, 0.0f, -i};
    v.tangent = {1.0f, i, 0.0f, -1.0f};
    v.color = {static_cast<uint8_t>(i), 2, 3, 255};
    v.uv0 = {i, 0.0f};
    v.uv1 = {0.0f, i};
    v.uv2 = {i, i};
    v.uv3 = {-i, 1.0f};
    return v;
}

// The eight separate streams and the index list the stream calls take.
struct Streams
{
    // The lists start empty; Split fills them and Create reads them, so a Streams object is split
    // once before it is used to build vertices.
    ManagedList<VuruzEngine_Vector3>* positions = List_New<VuruzEngine_Vector3>();
    ManagedList<VuruzEngine_Color32>* colors = List_New<VuruzEngine_Color32>();
    ManagedList<VuruzEngine_Vector2>* uv0 = List_New<VuruzEngine_Vector2>();
    ManagedList<VuruzEngine_Vector2>* uv1 = List_New<VuruzEngine_Vector2>();
    ManagedList<VuruzEngine_Vector2>* uv2 = List_New<VuruzEngine_Vector2>();
    ManagedList<VuruzEngine_Vector2>* uv3 = List_New<VuruzEngine_Vector2>();
    ManagedList<VuruzEngine_Vector3>* normals = List_New<VuruzEngine_Vector3>();
    ManagedList<VuruzEngine_Vector4>* tangents = List_New<VuruzEngine_Vector4>();

    void Split(ManagedList<Vertex>* vertices)
    {
        // Normals and tangents come after the four uv lists. As each argument is a plain object
        // pointer, a swapped pair would still compile.
        InternalCalls::CanvasRenderer_SplitUIVertexStreamsInternal(Obj(vertices), Obj(positions), Obj(colors), Obj(uv0),
                                                                   Obj(uv1), Obj(uv2), Obj(uv3), Obj(normals),
                                                                   Obj(tangents));
    }
    // Here the vertex list is the output, and the eight streams and the indices are the input:
    // entry n of the result is the vertex found at position indices[n] of the streams.
    void Create(ManagedList<Vertex>* vertices, ManagedList<int32_t>* indices)
    {
        InternalCalls::CanvasRenderer_CreateUIVertexStreamInternal(Obj(vertices), Obj(positions), Obj(colors),
                                                                   Obj(uv0), Obj(uv1), Obj(uv2), Obj(uv3),
                                                                   Obj(normals), Obj(tangents), Obj(indices));
    }
};

class UIBindingsTest : public UITest
{
};
} // namespace

TEST_F(UIBindingsTest, SplitIndicesCountsTheVerticesIntoAReusedOrGrownList)
{
    ManagedList<Vertex>* vertices = NewList<Vertex>({MakeVertex(0), MakeVertex(1), MakeVertex(2), MakeVertex(3)});
    ManagedList<int32_t>* indices = List_New<int32_t>();
    const int32_t version = indices->_version;
    InternalCalls::CanvasRenderer_SplitIndicesStreamsInternal(Obj(vertices), Obj(indices));
    ASSERT_EQ(4, indices->_size);
    // The grown array is exactly as long as the vertex count, with no spare capacity.
    EXPECT_EQ(4, scripting_array_length32(indices->_items));
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(i, At(indices, i));
    // The whole fill counts as one change of the list, not as one per index.
    EXPECT_EQ(version + 1, indices->_version);

    // A longer backing array is kept, and what lies past the count stays.
    ManagedList<int32_t>* longer = NewList<int32_t>({9, 9, 9, 9, 9, 77});
    // Kept to show that a list with enough room is filled in place: six slots are there and four
    // are needed.
    ScriptingArrayPtr items = longer->_items;
    InternalCalls::CanvasRenderer_SplitIndicesStreamsInternal(Obj(vertices), Obj(longer));
    EXPECT_EQ(items, longer->_items);
    EXPECT_EQ(4, longer->_size);
    EXPECT_EQ(3, At(longer, 3));
    // Slot 5 held 77 before the call; only slots 0 to 3 were overwritten.
    EXPECT_EQ(77, At(longer, 5));
}

TEST_F(UIBindingsTest, SplitAndCreateRoundTripEveryField)
{
    ManagedList<Vertex>* vertices = NewList<Vertex>({MakeVertex(1), MakeVertex(2), MakeVertex(3), MakeVertex(4)});
    Streams streams;
    streams.Split(vertices);
    ASSERT_EQ(4, streams.positions->_size);
    EXPECT_EQ(4, streams.tangents->_size);
    // Element 2 is MakeVertex(3), whose y is 3 + 0.5. The checks below likewise use a different
    // element for each stream, so values from a wrong vertex or field would show.
    EXPECT_EQ(3.5f, At(streams.positions, 2).y);
    EXPECT_EQ(4, At(streams.colors, 3).r);
    EXPECT_EQ(-2.0f, At(streams.uv3, 1).x);
    EXPECT_EQ(-3.0f, At(streams.normals, 2).z);
    EXPECT_EQ(4.0f, At(streams.tangents, 3).y);
    // The new arrays are of the lists' own element types.
    EXPECT_EQ(scripting_class_get_generic_argument(scripting_object_get_class(Obj(streams.uv1)), 0),
              scripting_class_get_element_class(scripting_object_get_class(
                  reinterpret_cast<ScriptingObjectPtr>(streams.uv1->_items))));

    ManagedList<Vertex>* built = List_New<Vertex>();
    // Six indices pick from four vertices, with 2 and 0 used twice, so the result is longer than
    // the streams and follows the order of the indices.
    streams.Create(built, NewList<int32_t>({0, 1, 2, 2, 3, 0}));
    ASSERT_EQ(6, built->_size);
    // Index n stands for MakeVertex(n + 1), so 0, 1, 2, 2, 3, 0 becomes 1, 2, 3, 3, 4, 1.
    const Vertex expected[] = {MakeVertex(1), MakeVertex(2), MakeVertex(3), MakeVertex(3), MakeVertex(4), MakeVertex(1)};
    // Comparing the raw bytes covers every field at once and is stricter than comparing floats: 0
    // and -0 would count as different.
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(0, std::memcmp(&expected[i], &At(built, i), sizeof(Vertex))) << i;
}

TEST_F(UIBindingsTest, CreateWithAnIndexOutsideTheStreamsReportsAndFillsNothing)
{
    Streams streams;
    streams.Split(NewList<Vertex>({MakeVertex(1), MakeVertex(2), MakeVertex(3), MakeVertex(4)}));
    // One vertex is already in the list, so a call that clears it before finding the bad index
    // would be noticed.
    ManagedList<Vertex>* built = NewList<Vertex>({MakeVertex(9)});
    ScriptingArrayPtr items = built->_items;
    const int32_t version = built->_version;
    // Four vertices make 0 to 3 valid, so 4 is the first index past the end and -1 lies just below
    // the start. The bad index comes after two good ones, which must not be written either.
    for (int32_t bad : {4, -1})
    {
        // A new capture in each round keeps the expected count at one record.
        CapturedLogRecords log;
        streams.Create(built, NewList<int32_t>({0, 1, bad}));
        ASSERT_EQ(1u, log.Records().size()) << bad;
        EXPECT_EQ(1, built->_size);
        EXPECT_EQ(version, built->_version);
        EXPECT_EQ(items, built->_items);
        EXPECT_EQ(9.0f, At(built, 0).position.x);
    }
}

TEST_F(UIBindingsTest, CanvasValuesFollowTheRootAndTheSortingCanvas)
{
    UI::Canvas& root = NewCanvas("Root", UI::Canvas::kScreenSpaceOverlay);
    UI::Canvas& nested = NewCanvas("Nested", UI::Canvas::kWorldSpace, &root.GetGameObject());
    ScriptingObjectPtr rootWrapper = Wrap(&root);
    ScriptingObjectPtr nestedWrapper = Wrap(&nested);
    ASSERT_EQ(&root, nested.GetParentCanvas());
    EXPECT_TRUE(InternalCalls::Canvas_get_isRootCanvas(rootWrapper));
    EXPECT_FALSE(InternalCalls::Canvas_get_isRootCanvas(nestedWrapper));
    EXPECT_EQ(rootWrapper, InternalCalls::Canvas_get_rootCanvas(nestedWrapper));
    // The nested canvas was given kWorldSpace itself; the getter answers with the mode of its
    // root.
    EXPECT_EQ(UI::Canvas::kScreenSpaceOverlay, InternalCalls::Canvas_get_renderMode(nestedWrapper));

    InternalCalls::Canvas_set_sortingOrder(rootWrapper, 7);
    InternalCalls::Canvas_set_sortingOrder(nestedWrapper, 3);
    // The nested canvas reads 7, the root's order, although 3 was just set on it.
    EXPECT_EQ(7, InternalCalls::Canvas_get_sortingOrder(nestedWrapper));
    EXPECT_EQ(0, InternalCalls::Canvas_get_renderOrder(rootWrapper));
    EXPECT_EQ(-1, InternalCalls::Canvas_get_renderOrder(nestedWrapper));

    // The scale factor is the root's, raised to 1e-4; NaN changes nothing.
    InternalCalls::Canvas_set_scaleFactor(nestedWrapper, 0.0f);
    // Zero was written through the nested wrapper, yet the root shows the raised value, so both
    // wrappers reach the same factor.
    EXPECT_EQ(1e-4f, InternalCalls::Canvas_get_scaleFactor(rootWrapper));
    InternalCalls::Canvas_set_scaleFactor(rootWrapper, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(1e-4f, InternalCalls::Canvas_get_scaleFactor(nestedWrapper));

    // An overlay has no sorting layer of its own to set.
    InternalCalls::Canvas_set_sortingLayerID(rootWrapper, 12345);
    EXPECT_EQ(0, InternalCalls::Canvas_get_sortingLayerID(rootWrapper));
}

TEST_F(UIBindingsTest, ACameraRootWithoutACameraReadsAsAnOverlay)
{
    UI::Canvas& canvas = NewCanvas("Camera", UI::Canvas::kScreenSpaceCamera);
    // The canvas was given kScreenSpaceCamera but no camera, so the getter reports the mode in
    // effect and not the one that was set.
    EXPECT_EQ(UI::Canvas::kScreenSpaceOverlay, InternalCalls::Canvas_get_renderMode(Wrap(&canvas)));
    EXPECT_EQ(nullptr, InternalCalls::Canvas_get_worldCamera(Wrap(&canvas)));
}

TEST_F(UIBindingsTest, RendererMaterialSlotsAndClear)
{
    GameObject& go = NewUIObject("Graphic", "CanvasRenderer");
    UI::CanvasRenderer& renderer = *go.QueryComponent<UI::CanvasRenderer>();
    ScriptingObjectPtr self = Wrap(&renderer);
    InternalCalls::CanvasRenderer_set_materialCount(self, 2);
    EXPECT_EQ(2, InternalCalls::CanvasRenderer_get_materialCount(self));
    // Reading a slot out of range gives null, while writing one, as below, is logged.
    EXPECT_EQ(nullptr, InternalCalls::CanvasRenderer_GetMaterial(self, -1));
    // With two slots the valid indices are 0 and 1, so 2 is the first past the end.
    for (int32_t index : {2, -1})
    {
        CapturedLogRecords log;
        InternalCalls::CanvasRenderer_SetMaterial(self, nullptr, index);
        ASSERT_EQ(1u, log.Records().size()) << index;
        EXPECT_EQ("Failed setting material. Index is out of bounds.", log.Records()[0].message);
    }
    // The object has no parent and therefore no canvas above it, which reads as depth -1.
    EXPECT_EQ(-1, InternalCalls::CanvasRenderer_get_absoluteDepth(self));

    const ColorRGBAf red(1.0f, 0.0f, 0.0f, 0.5f);
    // The parameter is not const, hence the cast; red itself is const, so the call may only read
    // through the pointer.
    InternalCalls::CanvasRenderer_SetColor_Injected(self, const_cast<ColorRGBAf*>(&red));
    ColorRGBAf read(0, 0, 0, 0);
    InternalCalls::CanvasRenderer_GetColor_Injected(self, &read);
    EXPECT_EQ(0.5f, read.a);
    InternalCalls::CanvasRenderer_Clear(self);
    InternalCalls::CanvasRenderer_GetColor_Injected(self, &read);
    // Clear puts the colour back to opaque white as well as dropping both material slots.
    EXPECT_EQ(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), read);
    EXPECT_EQ(0, InternalCalls::CanvasRenderer_get_materialCount(self));
    // Masked, because the earlier material and colour calls may have left other flags set.
    EXPECT_EQ(UI::CanvasRenderer::kChangedClear, renderer.GetDirtyFlags() & UI::CanvasRenderer::kChangedClear);
}

TEST_F(UIBindingsTest, NullReceiversRaiseAndStaticsTakeNulls)
{
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not share one braced list.
    for (auto call : {+[] { InternalCalls::Canvas_get_renderMode(nullptr); },
                      +[] { InternalCalls::CanvasGroup_get_alpha(nullptr); },
                      +[] { InternalCalls::CanvasRenderer_Clear(nullptr); }})
    {
        const RaisedException raised = RaisedBy(call);
        EXPECT_EQ("System.NullReferenceException", raised.klass);
        EXPECT_EQ("", raised.message);
    }
    Vector2f point(3.0f, 4.0f);
    EXPECT_FALSE(InternalCalls::RectTransformUtility_PointInRectangle_Injected(&point, nullptr, nullptr));
    // Filled with non-zero values so that the zero rectangle below proves the call wrote to it.
    RectTransform::Rect rect{1, 2, 3, 4};
    InternalCalls::RectTransformUtility_PixelAdjustRect_Injected(nullptr, nullptr, &rect);
    EXPECT_EQ((RectTransform::Rect{0, 0, 0, 0}), rect);
    Vector2f adjusted;
    InternalCalls::RectTransformUtility_PixelAdjustPoint_Injected(&point, nullptr, nullptr, &adjusted);
    // With no transform and no canvas the point comes back as it went in.
    EXPECT_EQ(point, adjusted);
    CapturedLogRecords log;
    InternalCalls::UISystemProfilerApi_AddMarker(scripting_string_new("marker"), nullptr);
    EXPECT_TRUE(log.Records().empty());
}
