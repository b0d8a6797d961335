/*
 * Checks the native functions behind the managed sprite, renderer and sprite atlas calls by
 * calling them directly. A test stores the address of a native object in a StandInWrapper on the
 * stack, passes the wrapper as the managed object, and compares the answer with the values the
 * object was built from or with its native state. Objects made through Produce are listed by
 * instance ID in m_Objects and destroyed in TearDown. Calls that are expected to fail run inside
 * RaisedBy, which hands back the exception for inspection. One test without the fixture walks the
 * call table itself.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "Platform/VO2ROD/InternalCallMap.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteAtlas.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/RaisedException.h"

namespace
{
// What the bindings read of a managed wrapper: its cached native pointer after the object header.
struct StandInWrapper
{
    // Two pointers of header place the cached pointer at offset 16 on a 64-bit target. The
    // bindings read it by position, so a change to the order or size of these fields makes them
    // pick up a wrong address.
    void* header[2] = {};
    Object* cached = nullptr;

    // The result points at this object itself, so the wrapper must outlive every call that
    // receives it.
    ScriptingObjectPtr Get() { return reinterpret_cast<ScriptingObjectPtr>(this); }
};

class RendererBindingsTest : public BehaviourFixture
{
protected:
    // A 64 x 32 texel sprite without a texture, 100 pixels per unit.
    Sprite& NewSprite(const Vector2f& pivot, const Vector4f& border = Vector4f(0, 0, 0, 0))
    {
        Sprite& sprite = *static_cast<Sprite*>(
            Produce(&TypeRecords::Sprite, &TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault));
        // A null texture goes in, and the 100 pixels per unit turn 64 x 32 texels into 0.64 x 0.32
        // units, which the bounds and vertex checks rely on.
        sprite.Initialize(nullptr, Rectf{0, 0, 64, 32}, pivot, 0, kSpriteMeshTypeFullRect, border, false, 100.0f, 0.0f,
                          nullptr, nullptr, false);
        // OR keeps the settings that Initialize has already stored; a plain assignment would drop
        // them.
        sprite.GetRenderDataForWrite().settingsRaw |= kSpriteDrawWithoutTextureBit;
        sprite.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
        // The ID is kept instead of the pointer, so TearDown can look the object up and skip it if
        // it is already gone.
        m_Objects.push_back(sprite.GetInstanceID());
        return sprite;
    }
    SpriteRenderer& NewRenderer()
    {
        GameObject& gameObject = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        return *gameObject.QueryComponent<SpriteRenderer>();
    }
    void TearDown() override
    {
        // These objects go before the base fixture's own teardown. An ID that no longer resolves
        // gives null and is passed over, so a test may destroy its objects early.
        for (int32_t id : m_Objects)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(object, false);
        BehaviourFixture::TearDown();
    }

    std::vector<int32_t> m_Objects;
};
} // namespace

TEST(RendererBindingRegistration, EverySpriteRendererAndAtlasCallIsNative)
{
    // The table has to be registered before the name lookups below can resolve anything.
    RegisterInternalCallTable();
    // The include expands to one row per listed call. The last macro argument is pasted onto
    // INTERNAL_CALL_NATIVE_, so an entry marked Native becomes true and one marked Stub becomes
    // false. The helper macros must stay defined until the include is done, because the pasting
    // happens while it is read.
    const struct
    {
        const char* name;
        bool native;
    } rows[] = {
#define INTERNAL_CALL_NATIVE_Native true
#define INTERNAL_CALL_NATIVE_Stub false
#define INTERNAL_CALL(id, name, parameters, type, native) {name, INTERNAL_CALL_NATIVE_##native},
#include "Runtime/Export/InternalCalls/InternalCallList.inc"
#undef INTERNAL_CALL
#undef INTERNAL_CALL_NATIVE_Stub
#undef INTERNAL_CALL_NATIVE_Native
    };
    // The trailing colons matter: with them "VuruzEngine.Sprite::" does not also match the names
    // of SpriteRenderer, and the atlas prefix does not match those of its manager.
    const char* const prefixes[] = {"VuruzEngine.Sprite::", "VuruzEngine.SpriteRenderer::", "VuruzEngine.Renderer::",
                                    "VuruzEngine.U2D.SpriteAtlas::", "VuruzEngine.U2D.SpriteAtlasManager::"};
    for (const auto& row : rows)
    {
        const std::string text(row.name);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test that does not scan the whole name.
        for (const char* prefix : prefixes)
            if (text.rfind(prefix, 0) == 0)
            {
                EXPECT_TRUE(row.native) << row.name;
                EXPECT_NE(nullptr, runtime_resolve_internal_call(row.name)) << row.name;
            }
    }
    // A non-null result only shows that something was registered. This compares one address, to
    // show that the name leads to the intended function.
    EXPECT_EQ(reinterpret_cast<void*>(&InternalCalls::Sprite_get_bounds_Injected),
              runtime_resolve_internal_call("VuruzEngine.Sprite::get_bounds_Injected"));
}

TEST_F(RendererBindingsTest, SpriteQueriesReportTheRectanglePivotInTexelsAndBounds)
{
    // Four different border values make a swapped component visible: z must read 3. With the pivot
    // at the corner the bounds start at 0, so centre and extent are the same in x and y: 64 / 100
    // / 2 = 0.32 and 32 / 100 / 2 = 0.16. The flat sprite still reports a depth extent of 0.1.
    Sprite& sprite = NewSprite(Vector2f(0, 0), Vector4f(1, 2, 3, 4));
    StandInWrapper self;
    self.cached = &sprite;

    Rectf rect = {};
    InternalCalls::Sprite_get_rect_Injected(self.Get(), &rect);
    EXPECT_EQ(64.0f, rect.width);
    EXPECT_EQ(32.0f, rect.height);
    EXPECT_EQ(100.0f, InternalCalls::Sprite_get_pixelsPerUnit(self.Get()));
    Vector4f border;
    InternalCalls::Sprite_get_border_Injected(self.Get(), &border);
    EXPECT_EQ(3.0f, border.z);
    AABB bounds;
    InternalCalls::Sprite_get_bounds_Injected(self.Get(), &bounds);
    EXPECT_NEAR(0.32f, bounds.center.x, 1e-6f);
    EXPECT_NEAR(0.16f, bounds.center.y, 1e-6f);
    EXPECT_NEAR(0.32f, bounds.extent.x, 1e-6f);
    EXPECT_NEAR(0.16f, bounds.extent.y, 1e-6f);
    EXPECT_NEAR(0.1f, bounds.extent.z, 1e-6f);
    EXPECT_EQ(nullptr, InternalCalls::Sprite_get_texture(self.Get()));

    Sprite& centred = NewSprite(Vector2f(0.25f, 0.5f));
    // The wrapper holds nothing but the pointer, so it can be aimed at another sprite.
    self.cached = &centred;
    Vector2f pivot;
    // The pivot goes in as a fraction of the rectangle and comes back in texels: 0.25 * 64 = 16
    // and 0.5 * 32 = 16.
    InternalCalls::Sprite_get_pivot_Injected(self.Get(), &pivot);
    EXPECT_EQ(16.0f, pivot.x);
    EXPECT_EQ(16.0f, pivot.y);
}

TEST_F(RendererBindingsTest, PackingQueriesReadTheirBitsOfTheSettings)
{
    Sprite& sprite = NewSprite(Vector2f(0.5f, 0.5f));
    StandInWrapper self;
    self.cached = &sprite;
    struct Case
    {
        uint32_t bits;
        bool packed;
        int32_t mode;
        int32_t rotation;
    };
    // The last row is not packed but has rotation 3 and the tight mesh bit set. It must still read
    // mode 0 and rotation 3, which shows that the mesh type does not leak into its neighbours. The
    // shift binds tighter than the OR, so 3 is shifted before the mesh bit is added.
    const Case cases[] = {
        {0, false, 0, 0},
        {kSpritePackedBit, true, 0, 0},
        {kSpritePackedBit | kSpritePackingModeRectBit | (4u << kSpritePackingRotationShift), true, 1, 4},
        {3u << kSpritePackingRotationShift | kSpriteMeshTypeTightBit, false, 0, 3}};
    for (const Case& c : cases)
    {
        // The whole word is replaced, including the bit NewSprite set, so each row starts from
        // exactly its own bits.
        sprite.GetRenderDataForWrite().settingsRaw = c.bits;
        EXPECT_EQ(c.packed, InternalCalls::Sprite_GetPacked(self.Get()) != 0) << c.bits;
        EXPECT_EQ(c.mode, InternalCalls::Sprite_GetPackingMode(self.Get())) << c.bits;
        EXPECT_EQ(c.rotation, InternalCalls::Sprite_GetPackingRotation(self.Get())) << c.bits;
    }
}

TEST_F(RendererBindingsTest, MeshAccessorsCopyPositionsAndIndices)
{
    Sprite& sprite = NewSprite(Vector2f(0, 0));
    StandInWrapper self;
    self.cached = &sprite;
    ScriptingArrayPtr vertices = InternalCalls::Sprite_get_vertices(self.Get());
    ASSERT_NE(nullptr, vertices);
    // The lengths are asserted, not just expected, because the loops below index the arrays
    // without further checks.
    ASSERT_EQ(4, scripting_array_length32(vertices));
    // Top-left, top-right, bottom-left, bottom-right of the 0.64 x 0.32 rectangle above the pivot.
    const Vector2f expected[4] = {{0, 0.32f}, {0.64f, 0.32f}, {0, 0}, {0.64f, 0}};
    for (int i = 0; i < 4; ++i)
    {
        const Vector2f& v = ScriptingArrayElement<Vector2f>(vertices, size_t(i));
        EXPECT_NEAR(expected[i].x, v.x, 1e-6f) << i;
        EXPECT_NEAR(expected[i].y, v.y, 1e-6f) << i;
    }
    ScriptingArrayPtr triangles = InternalCalls::Sprite_get_triangles(self.Get());
    ASSERT_NE(nullptr, triangles);
    ASSERT_EQ(6, scripting_array_length32(triangles));
    // The two triangles share the edge from vertex 1 to vertex 2 and wind the same way, clockwise
    // with y pointing up.
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indices[i], ScriptingArrayElement<uint16_t>(triangles, size_t(i))) << i;
}

TEST_F(RendererBindingsTest, SpriteRendererColourAndSpriteAndRendererSettingsKeepOnlyTheirBits)
{
    SpriteRenderer& renderer = NewRenderer();
    Sprite& sprite = NewSprite(Vector2f(0.5f, 0.5f));
    StandInWrapper self, spriteWrapper;
    self.cached = &renderer;
    spriteWrapper.cached = &sprite;

    const ColorRGBAf tint(0.25f, 0.5f, 0.75f, 1.0f);
    // The binding takes a non-const pointer although it is a setter. The tint is a const object,
    // so the call must only read it.
    InternalCalls::SpriteRenderer_set_color_Injected(self.Get(), const_cast<ColorRGBAf*>(&tint));
    ColorRGBAf read(0, 0, 0, 0);
    InternalCalls::SpriteRenderer_get_color_Injected(self.Get(), &read);
    EXPECT_EQ(0.75f, read.b);
    InternalCalls::SpriteRenderer_set_sprite(self.Get(), spriteWrapper.Get());
    EXPECT_EQ(sprite.GetInstanceID(), renderer.GetSpriteID());
    // A null sprite is a valid argument: it clears the reference, and the ID reads 0.
    InternalCalls::SpriteRenderer_set_sprite(self.Get(), nullptr);
    EXPECT_EQ(0, renderer.GetSpriteID());

    // Values too wide for their field are cut to its bits: 7 keeps two bits and reads 3, 0xF keeps
    // three and reads 7, and 6 (binary 110) keeps two and reads 2.
    InternalCalls::Renderer_set_motionVectorGenerationMode(self.Get(), 7);
    EXPECT_EQ(3, InternalCalls::Renderer_get_motionVectorGenerationMode(self.Get()));
    InternalCalls::Renderer_set_lightProbeUsage(self.Get(), 0xF);
    EXPECT_EQ(7, InternalCalls::Renderer_get_lightProbeUsage(self.Get()));
    InternalCalls::Renderer_set_reflectionProbeUsage(self.Get(), 6);
    EXPECT_EQ(2, InternalCalls::Renderer_get_reflectionProbeUsage(self.Get()));
    // The motion-vector bits sit between the others and survive them.
    EXPECT_EQ(3, InternalCalls::Renderer_get_motionVectorGenerationMode(self.Get()));
    InternalCalls::Renderer_set_receiveShadows(self.Get(), 5);
    EXPECT_TRUE(InternalCalls::Renderer_get_receiveShadows(self.Get()) != 0);
    // The sorting order is held as a signed 16-bit number. 0x12345 loses its top digit and reads
    // 0x2345, and 0xFFFF reads back as -1.
    InternalCalls::Renderer_set_sortingOrder(self.Get(), 0x12345);
    EXPECT_EQ(0x2345, InternalCalls::Renderer_get_sortingOrder(self.Get()));
    InternalCalls::Renderer_set_sortingOrder(self.Get(), 0xFFFF);
    EXPECT_EQ(-1, InternalCalls::Renderer_get_sortingOrder(self.Get()));
    InternalCalls::Renderer_set_enabled(self.Get(), 0);
    EXPECT_EQ(0, InternalCalls::Renderer_get_enabled(self.Get()));
    EXPECT_FALSE(renderer.GetEnabled());
}

TEST_F(RendererBindingsTest, AtlasBindingOfANullSpriteIsFalse)
{
    SpriteAtlas& atlas = *static_cast<SpriteAtlas*>(
        Produce(&TypeRecords::SpriteAtlas, &TypeRecords::SpriteAtlas, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(atlas.GetInstanceID());
    StandInWrapper self;
    self.cached = &atlas;
    EXPECT_EQ(0, InternalCalls::U2D_SpriteAtlas_CanBindTo(self.Get(), nullptr));
    Sprite& sprite = NewSprite(Vector2f(0.5f, 0.5f));
    StandInWrapper spriteWrapper;
    spriteWrapper.cached = &sprite;
    // A live sprite that has no tie to this new atlas gives the same answer as null, without an
    // exception.
    EXPECT_EQ(0, InternalCalls::U2D_SpriteAtlas_CanBindTo(self.Get(), spriteWrapper.Get()));
}

TEST_F(RendererBindingsTest, AGoneReceiverRaisesNullReferenceWithoutEffect)
{
    // The cached pointer stays null, which is how a wrapper looks once its native object is gone.
    // The last call passes no wrapper at all, and both forms must raise the same exception. There
    // the sprite is null too, so the receiver check has to come before the null sprite's plain 0.
    StandInWrapper gone;
    const RaisedException sprite = RaisedBy([&] { InternalCalls::Sprite_get_pixelsPerUnit(gone.Get()); });
    EXPECT_EQ("System.NullReferenceException", sprite.klass);
    const RaisedException renderer = RaisedBy([&] { InternalCalls::Renderer_set_sortingOrder(gone.Get(), 3); });
    EXPECT_EQ("System.NullReferenceException", renderer.klass);
    const RaisedException atlas = RaisedBy([&] { InternalCalls::U2D_SpriteAtlas_CanBindTo(nullptr, nullptr); });
    EXPECT_EQ("System.NullReferenceException", atlas.klass);
}

TEST_F(RendererBindingsTest, MaterialCallsResizeTheSlotsAndPropertyBlocksComeAndGo)
{
    SpriteRenderer& renderer = NewRenderer();
    // Starting from no slots makes the first SetMaterial create the slot it writes to.
    renderer.SetMaterialCount(0);
    Object& first = *Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault);
    Object& second = *Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault);
    m_Objects.push_back(first.GetInstanceID());
    m_Objects.push_back(second.GetInstanceID());
    StandInWrapper self, a, b;
    self.cached = &renderer;
    a.cached = &first;
    b.cached = &second;

    // One material into an empty list makes one slot; an array sets the count to its length.
    InternalCalls::Renderer_SetMaterial(self.Get(), a.Get());
    ASSERT_EQ(1, renderer.GetMaterialCount());
    EXPECT_EQ(first.GetInstanceID(), renderer.GetMaterialSlot(0).GetInstanceID());
    // The null in the middle must keep its place as an empty slot with ID 0; if it were skipped,
    // the last material would move to slot 1.
    ScriptingObjectPtr elements[3] = {b.Get(), nullptr, a.Get()};
    ScriptingArrayPtr array = CreateScriptingArrayFromObjects(elements, 3, GetCoreScriptingClasses().object);
    ASSERT_NE(nullptr, array);
    InternalCalls::Renderer_SetMaterialArray(self.Get(), array);
    ASSERT_EQ(3, renderer.GetMaterialCount());
    EXPECT_EQ(second.GetInstanceID(), renderer.GetMaterialSlot(0).GetInstanceID());
    EXPECT_EQ(0, renderer.GetMaterialSlot(1).GetInstanceID());
    EXPECT_EQ(first.GetInstanceID(), renderer.GetMaterialSlot(2).GetInstanceID());
    // Setting one material keeps the other slots.
    InternalCalls::Renderer_SetMaterial(self.Get(), a.Get());
    EXPECT_EQ(3, renderer.GetMaterialCount());
    EXPECT_EQ(first.GetInstanceID(), renderer.GetMaterialSlot(0).GetInstanceID());

    ShaderPropertySheet* sheet = CreatePropertySheet(kMemTempAlloc);
    sheet->SetFloat(FastPropertyName("_Cutoff"), 0, 0.5f);
    StandInWrapper block;
    // A property sheet is not an Object. The cast only fills the untyped pointer position, which
    // the property block calls read as a sheet.
    block.cached = reinterpret_cast<Object*>(sheet);
    EXPECT_EQ(0, InternalCalls::Renderer_HasPropertyBlock(self.Get()));
    // HasPropertyBlock follows the block through being set, cleared by null, and set again for
    // slot 2 alone, the last of the three slots.
    InternalCalls::Renderer_Internal_SetPropertyBlock(self.Get(), block.Get());
    EXPECT_NE(0, InternalCalls::Renderer_HasPropertyBlock(self.Get()));
    InternalCalls::Renderer_Internal_SetPropertyBlock(self.Get(), nullptr);
    EXPECT_EQ(0, InternalCalls::Renderer_HasPropertyBlock(self.Get()));
    InternalCalls::Renderer_Internal_SetPropertyBlockMaterialIndex(self.Get(), block.Get(), 2);
    EXPECT_NE(0, InternalCalls::Renderer_HasPropertyBlock(self.Get()));
    // Reading a block needs a block to read into.
    const RaisedException raised =
        RaisedBy([&] { InternalCalls::Renderer_Internal_GetPropertyBlock(self.Get(), nullptr); });
    EXPECT_EQ("System.ArgumentNullException", raised.klass);
    // This gives up the reference the test got from CreatePropertySheet; the sheet is not in
    // m_Objects, so TearDown does not handle it.
    sheet->Release();
}

TEST_F(RendererBindingsTest, MaterialArraysAndPropertyBlockDestinationsMustBeGiven)
{
    SpriteRenderer& renderer = NewRenderer();
    // Two slots make index 1 valid, so the slot case can only fail on its missing destination. The
    // count is read again at the end to show that the rejected null array did not resize the list.
    renderer.SetMaterialCount(2);
    StandInWrapper self, disposedBlock;
    self.cached = &renderer;
    // The lambdas capture the wrappers by reference, so the table must not outlive this function.
    // A wrapper whose cached pointer is null counts as a missing destination, just like a null
    // wrapper, and names the same parameter.
    const struct
    {
        const char* what;
        std::function<void()> call;
        const char* parameter;
    } cases[] = {
        {"array", [&] { InternalCalls::Renderer_SetMaterialArray(self.Get(), nullptr); }, "m"},
        {"block", [&] { InternalCalls::Renderer_Internal_GetPropertyBlock(self.Get(), nullptr); }, "dest"},
        {"disposed block", [&] { InternalCalls::Renderer_Internal_GetPropertyBlock(self.Get(), disposedBlock.Get()); },
         "dest"},
        {"slot block", [&] { InternalCalls::Renderer_Internal_GetPropertyBlockMaterialIndex(self.Get(), nullptr, 1); },
         "dest"},
    };
    for (const auto& c : cases)
    {
        const RaisedException raised = RaisedBy(c.call);
        EXPECT_EQ("System.ArgumentNullException", raised.klass) << c.what;
        EXPECT_EQ(c.parameter, raised.parameter) << c.what;
    }
    EXPECT_EQ(2, renderer.GetMaterialCount());
}
