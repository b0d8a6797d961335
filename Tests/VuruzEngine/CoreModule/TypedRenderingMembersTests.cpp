/*
 * Checks that rendering members registered with the scripting runtime have the expected parameter
 * and return classes and act on the native engine objects. Two tests are tables: a loop finds a
 * member by class, name and parameter classes, invokes it with raw argument pointers and runs that
 * row's check. Rows share objects and run from top to bottom, so later rows depend on what earlier
 * ones set. The fixture supplies a recording graphics device, creates the assets and destroys them
 * in reverse order. The remaining tests cover the default-reflection callback and the method
 * pointers the engine caches.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/VuruzEngine/CoreModule/CommandBufferReading.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/CoreModule/RecordMembers.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/CommandBuffer.h"
#include "VuruzEngine/CoreModule/Graphics.h"
#include "VuruzEngine/CoreModule/GUILayer.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/MaterialPropertyBlock.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/MeshFilter.h"
#include "VuruzEngine/CoreModule/MeshRenderer.h"
#include "VuruzEngine/CoreModule/ReflectionProbe.h"
#include "VuruzEngine/CoreModule/RenderTargetIdentifier.h"
#include "VuruzEngine/CoreModule/RenderTexture.h"
#include "VuruzEngine/CoreModule/Shader.h"
#include "VuruzEngine/CoreModule/Texture.h"
#include "VuruzEngine/CoreModule/Texture2D.h"

// A script's subscriber to the default-reflection callback: it takes the cube map as what it is.
struct TypedRenderingMembersTests_Listener
{
    ScriptingObject header;
};
namespace
{
// Holds the wrapper the listener last received, for the test to compare; TearDown clears it so
// that one test's result cannot satisfy the next.
ScriptingObject* s_DefaultReflection = nullptr;

void Listener_Default(VuruzEngine_Cubemap* cubemap)
{
    // The header is reached through two levels of base record, which turns the typed pointer into
    // the plain object pointer that Wrap also returns.
    s_DefaultReflection = &cubemap->base.base.header;
}
} // namespace
// Sealed and abstract together make this a static class, so no instance is needed. The reflection
// test finds the method by the name "Default" and a parameter count of 1, so both must stay in
// step with that lookup.
VO2ROD_CLASS_BEGIN(TypedRenderingMembersTests_Listener, "TypedRenderingMembersTests.dll", "TypedRenderingMembersTests",
                   "Listener", VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_METHOD("Default", Listener_Default, "System.Void", "VuruzEngine.Cubemap", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

namespace
{
// Gives the one-dimensional array class of an element class, used to spell array parameters and
// returns in the tables.
ScriptingClassPtr ArrayOf(ScriptingClassPtr element)
{
    return scripting_array_class_get(element, 1);
}

class TypedRenderingMembersTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        BehaviourFixture::TearDown();
        // Reverse order destroys a material before the shader it uses, because NewMaterial records
        // the shader first. IDs are looked up again rather than kept as pointers, so an asset that
        // is already gone is skipped.
        for (auto it = m_Assets.rbegin(); it != m_Assets.rend(); ++it)
            if (Object* object = InstanceIDToObjectMap::find(*it))
                DestroyObjectChecked(object, false);
        // The device is withdrawn after the assets, so it is still set while they are being
        // destroyed.
        SetGfxDevice(nullptr);
        // Class statics outlive a single test; a subscriber left here would still be attached when
        // the next one runs.
        VO2ROD_STATICS(VuruzEngine_ReflectionProbe)->defaultReflectionSet = nullptr;
        s_DefaultReflection = nullptr;
    }

    // The type record and T must name the same class, since the cast is not checked. Recording the
    // ID hands the asset to TearDown, so a test must not count on it living longer.
    template <typename T> T& NewAsset(const Vuruz::Type* type, const char* name)
    {
        T& asset = *static_cast<T*>(Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault));
        asset.SetName(name);
        m_Assets.push_back(asset.GetInstanceID());
        return asset;
    }
    Material& NewMaterial(const char* name)
    {
        // The shader declares _MainTex as a texture property, which is the slot the main-texture
        // and SetTexture rows write and read.
        Shader& shader = MakePropertyTestShader("Textured", {{"_MainTex", SerializedProperty::kTexture, 0, 0, 0, 0}});
        m_Assets.push_back(shader.GetInstanceID());
        Material& material = NewAsset<Material>(&TypeRecords::Material, name);
        material.SetShader(&shader);
        return material;
    }
    // Adds two named components besides the Transform; the trailing null ends the variable
    // argument list. This overload hides the base fixture's one-argument form, so an unqualified
    // call in these tests needs all three names.
    GameObject& NewGameObject(const char* name, const char* a, const char* b)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", a, b, nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    static ScriptingObject* Wrap(Object& object) { return GetOrCreateScriptingWrapper(&object); }
    // The reverse of Wrap: from a managed wrapper back to the engine object behind it.
    static Object* Native(ScriptingObject* wrapper) { return GetCachedPtrFromScriptingWrapper(wrapper); }
    static ScriptingArray* ArrayOfMaterials(const std::vector<Material*>& materials)
    {
        ScriptingArray* array =
            scripting_array_new(VO2ROD_CLASS(VuruzEngine_Material), sizeof(ScriptingObject*), materials.size());
        // The array stores wrappers, not native pointers. Every entry of the input is
        // dereferenced, so it must not contain null.
        for (size_t i = 0; i < materials.size(); ++i)
            *static_cast<ScriptingObject**>(scripting_array_element_address(array, sizeof(ScriptingObject*), i)) =
                Wrap(*materials[i]);
        return array;
    }
    static VuruzEngine_MaterialPropertyBlock* NewBlock()
    {
        auto* block = reinterpret_cast<VuruzEngine_MaterialPropertyBlock*>(
            scripting_object_new(VO2ROD_CLASS(VuruzEngine_MaterialPropertyBlock)));
        // The block is allocated as a bare object and then constructed by an explicit call, which
        // has to come before anything reads m_Ptr.
        MaterialPropertyBlock_ctor(block);
        return block;
    }
    static bool SheetHasTint(VuruzEngine_MaterialPropertyBlock* block)
    {
        // Tests for the presence of _Tint and not its value, so it tells a filled block from a
        // fresh one and nothing more.
        return reinterpret_cast<ShaderPropertySheet*>(block->m_Ptr)->HasProperty(FastPropertyName("_Tint"));
    }

    Mesh& NewMesh(const char* name, uint32_t subMeshCount)
    {
        Mesh& mesh = NewAsset<Mesh>(&TypeRecords::Mesh, name);
        // The number of sub-meshes matters to the draw rows, where an index past the end is
        // expected to be clamped to the last one.
        GiveSubMeshes(mesh, subMeshCount);
        return mesh;
    }
    // A readable 4 x 4 texture whose pixel i holds bytes i, 2i, 3i, 255.
    Texture2D& NewPixels(const char* name)
    {
        Texture2D& texture = NewAsset<Texture2D>(&TypeRecords::Texture2D, name);
        texture.ResetFields();
        EXPECT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 1));
        // The pixels are written straight into the texture's CPU copy through a const_cast;
        // nothing here uploads them to a device.
        uint8_t* pixels = const_cast<uint8_t*>(texture.GetTextureData()->GetData());
        for (int i = 0; i < 16; ++i)
        {
            // Pixel 5, for instance, becomes 5, 10, 15, 255. The largest product is 15 * 3 = 45,
            // so no value wraps and all sixteen pixels differ.
            const uint8_t pixel[4] = {uint8_t(i), uint8_t(i * 2), uint8_t(i * 3), 255};
            std::memcpy(pixels + i * 4, pixel, 4);
        }
        return texture;
    }
    static std::vector<uint8_t> Bytes(const Texture2D& texture)
    {
        const uint8_t* data = texture.GetTextureData()->GetData();
        // The size is fixed at 4 * 4 pixels of 4 bytes, 64 in all, so this fits textures made by
        // NewPixels and would read past the end of a smaller one.
        return std::vector<uint8_t>(data, data + 64);
    }
    // Owned by the fixture, so it outlives TearDown, which unsets it as the current device.
    RecordingGfxDevice m_Device;
    std::vector<int32_t> m_Assets;
};
} // namespace

TEST_F(TypedRenderingMembersTest, EachMemberTakesOrGivesItsOwnClassAndReachesTheEngine)
{
    GameObject& drawn = NewGameObject("Drawn", "MeshFilter", "MeshRenderer");
    MeshRenderer& renderer = *drawn.QueryComponent<MeshRenderer>();
    MeshFilter& filter = *drawn.QueryComponent<MeshFilter>();
    GameObject& eye = NewGameObject("Eye", "Camera", "GUILayer");
    Camera& camera = *eye.QueryComponent<Camera>();
    Material& a = NewMaterial("A");
    Material& b = NewMaterial("B");
    Mesh& mesh = NewAsset<Mesh>(&TypeRecords::Mesh, "Quad");
    Mesh& other = NewAsset<Mesh>(&TypeRecords::Mesh, "Strip");
    Texture2D& tile = NewAsset<Texture2D>(&TypeRecords::Texture2D, "Tile");
    RenderTexture& target = NewAsset<RenderTexture>(&TypeRecords::RenderTexture, "Target");
    VuruzEngine_MaterialPropertyBlock* tint = NewBlock();
    // The tint block carries one float. The property-block rows push it into the renderer and read
    // it back into fresh blocks.
    MaterialPropertyBlock_SetFloat(tint, Shader_PropertyToID(scripting_string_new("_Tint")), 0.25f);
    // Integers are passed to the members by address, so this variable has to stay alive until the
    // loop is done. Slot 1 exists by then because set_sharedMaterials has given the renderer two
    // materials.
    int32_t slot = 1;
    ScriptingString* mainTexture = scripting_string_new("_MainTex");
    // Set on the native camera, so that the get_targetTexture row tests the getter alone.
    camera.SetTargetTexture(&target);
    // No GUI element is created in this test, so HitTest is expected to find nothing whatever the
    // point.
    VuruzEngine_Vector3 point{-5.0f, -5.0f, 3.0f};

    ScriptingClassPtr kRenderer = VO2ROD_CLASS(VuruzEngine_Renderer);
    ScriptingClassPtr kMaterial = VO2ROD_CLASS(VuruzEngine_Material);
    ScriptingClassPtr kBlock = VO2ROD_CLASS(VuruzEngine_MaterialPropertyBlock);
    ScriptingClassPtr kTexture = VO2ROD_CLASS(VuruzEngine_Texture);
    ScriptingClassPtr kInt = VO2ROD_CLASS(System_Int32);
    ScriptingClassPtr kString = VO2ROD_CLASS(System_String);
    ScriptingClassPtr kVoid = VO2ROD_CLASS(System_Void);
    // The whole table, with its wrappers and arrays, is built before the first row runs, while the
    // checks run later and see the state at that moment. The material rows form a chain: slot 0
    // holds a, then b, then a beside b in slot 1, and finally b again, which is why get_material
    // must report a copy of B. A null check means that a later row or the lines after the loop
    // verify the effect.
    const struct
    {
        ScriptingClassPtr klass;
        const char* name;
        std::vector<ScriptingClassPtr> parameters;
        ScriptingClassPtr returns;
        Object* receiver;
        std::vector<void*> arguments;
        // Checks the engine side and what came back.
        std::function<void(ScriptingObject*)> check;
    } cases[] = {
        {kRenderer,
         "set_sharedMaterial",
         {kMaterial},
         kVoid,
         &renderer,
         {Wrap(a)},
         [&](ScriptingObject*) { EXPECT_EQ(a.GetInstanceID(), renderer.GetMaterialSlot(0).GetInstanceID()); }},
        {kRenderer,
         "get_sharedMaterial",
         {},
         kMaterial,
         &renderer,
         {},
         [&](ScriptingObject* result) { EXPECT_EQ(Wrap(a), result); }},
        {kRenderer,
         "set_materials",
         {ArrayOf(kMaterial)},
         kVoid,
         &renderer,
         {ArrayOfMaterials({&b})},
         [&](ScriptingObject*) { EXPECT_EQ(b.GetInstanceID(), renderer.GetMaterialSlot(0).GetInstanceID()); }},
        {kRenderer,
         "set_sharedMaterials",
         {ArrayOf(kMaterial)},
         kVoid,
         &renderer,
         {ArrayOfMaterials({&a, &b})},
         [&](ScriptingObject*) { EXPECT_EQ(2, renderer.GetMaterialCount()); }},
        {kRenderer,
         "get_sharedMaterials",
         {},
         ArrayOf(kMaterial),
         &renderer,
         {},
         [&](ScriptingObject* result)
         {
             // A fatal assertion inside a lambda leaves just the lambda, so the loop goes on to
             // the next row. Here it keeps the length from being read out of something that is not
             // an array.
             ASSERT_EQ(ArrayOf(kMaterial), scripting_object_get_class(result));
             EXPECT_EQ(2u, scripting_array_length(reinterpret_cast<ScriptingArray*>(result)));
         }},
        {kRenderer,
         "set_material",
         {kMaterial},
         kVoid,
         &renderer,
         {Wrap(b)},
         [&](ScriptingObject*) { EXPECT_EQ(b.GetInstanceID(), renderer.GetMaterialSlot(0).GetInstanceID()); }},
        {kRenderer,
         "get_material",
         {},
         kMaterial,
         &renderer,
         {},
         [&](ScriptingObject* result)
         {
             ASSERT_EQ(kMaterial, scripting_object_get_class(result));
             ASSERT_NE(nullptr, Native(result));
             // Reading the material creates an instance that NewAsset never saw, so its ID is
             // added here for TearDown to destroy.
             m_Assets.push_back(Native(result)->GetInstanceID());
             // The suffix shows that the getter made a copy, unlike get_sharedMaterial, which
             // returned the very wrapper that was set.
             EXPECT_STREQ("B (Instance)", Native(result)->GetName());
         }},
        {kRenderer,
         "SetPropertyBlock",
         {kBlock},
         kVoid,
         &renderer,
         {tint},
         [&](ScriptingObject*) { EXPECT_TRUE(renderer.HasPropertyBlock()); }},
        {kRenderer, "GetPropertyBlock", {kBlock}, kVoid, &renderer, {NewBlock()}, nullptr},
        {kRenderer, "SetPropertyBlock", {kBlock, kInt}, kVoid, &renderer, {tint, &slot}, nullptr},
        {kRenderer, "GetPropertyBlock", {kBlock, kInt}, kVoid, &renderer, {NewBlock(), &slot}, nullptr},
        {VO2ROD_CLASS(VuruzEngine_MeshFilter),
         "set_sharedMesh",
         {VO2ROD_CLASS(VuruzEngine_Mesh)},
         kVoid,
         &filter,
         {Wrap(mesh)},
         [&](ScriptingObject*) { EXPECT_EQ(mesh.GetInstanceID(), filter.GetSharedMeshID()); }},
        {VO2ROD_CLASS(VuruzEngine_MeshFilter),
         "set_mesh",
         {VO2ROD_CLASS(VuruzEngine_Mesh)},
         kVoid,
         &filter,
         {Wrap(other)},
         [&](ScriptingObject*) { EXPECT_EQ(other.GetInstanceID(), filter.GetSharedMeshID()); }},
        {kMaterial, "set_mainTexture", {kTexture}, kVoid, &a, {Wrap(tile)}, nullptr},
        {kMaterial,
         "get_mainTexture",
         {},
         kTexture,
         &a,
         {},
         [&](ScriptingObject* result) { EXPECT_EQ(Wrap(tile), result); }},
        {kMaterial, "SetTexture", {kString, kTexture}, kVoid, &a, {mainTexture, nullptr}, nullptr},
        {kMaterial,
         "GetTexture",
         {kString},
         kTexture,
         &a,
         {mainTexture},
         [&](ScriptingObject* result) { EXPECT_EQ(nullptr, result); }},
        {VO2ROD_CLASS(VuruzEngine_Camera),
         "get_targetTexture",
         {},
         VO2ROD_CLASS(VuruzEngine_RenderTexture),
         &camera,
         {},
         [&](ScriptingObject* result)
         {
             // Two separate points: the wrapper is the one for the target, and its class is the
             // derived RenderTexture rather than the general Texture.
             EXPECT_EQ(Wrap(target), result);
             EXPECT_EQ(VO2ROD_CLASS(VuruzEngine_RenderTexture), scripting_object_get_class(result));
         }},
        {VO2ROD_CLASS(VuruzEngine_GUILayer),
         "HitTest",
         {VO2ROD_CLASS(VuruzEngine_Vector3)},
         VO2ROD_CLASS(VuruzEngine_GUIElement),
         eye.QueryComponent<GUILayer>(),
         {&point},
         [&](ScriptingObject* result) { EXPECT_EQ(nullptr, result); }},
    };
    for (const auto& c : cases)
    {
        // Names the member in failure output, since all rows share the assertions below.
        SCOPED_TRACE(std::string(scripting_class_get_name(c.klass)) + "." + c.name);
        // The parameter classes pick the overload, for example SetPropertyBlock with and without
        // the slot index. The assertion after it stops the test before a null member could be
        // invoked.
        ScriptingMethodPtr member = FindRecordMember(c.klass, c.name, c.parameters);
        ASSERT_NE(nullptr, member);
        EXPECT_EQ(c.returns, scripting_class_from_type(scripting_method_get_return_type(member)));
        ScriptingObject* result = InvokeRecordMember(member, Wrap(*c.receiver), c.arguments);
        // Rows without a check hold an empty function, and calling one would throw.
        if (c.check)
            c.check(result);
    }
    // The blocks read back hold the float the renderer was given, for the whole renderer and the slot.
    EXPECT_TRUE(SheetHasTint(static_cast<VuruzEngine_MaterialPropertyBlock*>(cases[8].arguments[0])));
    // The subscripts are positions in the table: 8 is GetPropertyBlock for the whole renderer and
    // 10 the form with a slot. A row added or removed above them shifts both.
    EXPECT_TRUE(SheetHasTint(static_cast<VuruzEngine_MaterialPropertyBlock*>(cases[10].arguments[0])));
    // Detaches the render texture from the camera before TearDown destroys it.
    camera.SetTargetTexture(nullptr);
}

TEST_F(TypedRenderingMembersTest, TheDefaultReflectionReachesASubscriberAsACubemap)
{
    Cubemap& sky = NewAsset<Cubemap>(&TypeRecords::Cubemap, "Sky");
    ScriptingMethodPtr entry = FindRecordMember(VO2ROD_CLASS(VuruzEngine_ReflectionProbe), "CallSetDefaultReflection",
                                                {VO2ROD_CLASS(VuruzEngine_Cubemap)});
    ASSERT_NE(nullptr, entry);
    // The engine keeps its own pointer to this method; it must be the same record that the lookup
    // by signature finds.
    EXPECT_EQ(entry, GetCoreScriptingClasses().reflectionProbe_CallSetDefaultReflection);
    typedef EventCallback1Records<VuruzEngine_Cubemap*> Records;
    ScriptingFieldPtr field =
        scripting_class_get_field_from_name(VO2ROD_CLASS(VuruzEngine_ReflectionProbe), "defaultReflectionSet");
    ASSERT_NE(nullptr, field);
    // The field's declared type has to equal the callback class built for Cubemap, because the
    // delegate below is created with that class and stored through a cast that checks nothing.
    EXPECT_EQ(Records::Class(), scripting_class_from_type(scripting_field_get_type(field)));

    // The delegate has no target object because the listener method is static.
    VO2ROD_STATICS(VuruzEngine_ReflectionProbe)->defaultReflectionSet =
        reinterpret_cast<DefaultReflectionCallback*>(ManagedDelegate::Create(
            Records::Class(), nullptr,
            scripting_class_get_method_from_name(VO2ROD_CLASS(TypedRenderingMembersTests_Listener), "Default", 1)));
    // The entry is static, so there is no receiver. The call should raise the delegate, which runs
    // Listener_Default and fills s_DefaultReflection.
    InvokeRecordMember(entry, nullptr, {Wrap(sky)});
    EXPECT_EQ(Wrap(sky), s_DefaultReflection);
    EXPECT_EQ(VO2ROD_CLASS(VuruzEngine_Cubemap), scripting_object_get_class(Wrap(sky)));
}

TEST_F(TypedRenderingMembersTest, TheEngineFindsTheMeshComponentsMarkers)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    EXPECT_EQ(FindRecordMember(VO2ROD_CLASS(VuruzEngine_MeshFilter), "DontStripMeshFilter", {}),
              core.meshFilter_DontStripMeshFilter);
    EXPECT_EQ(FindRecordMember(VO2ROD_CLASS(VuruzEngine_MeshRenderer), "DontStripMeshRenderer", {}),
              core.meshRenderer_DontStripMeshRenderer);
    // The comparisons above would also hold if both sides were null, so the pointers are checked
    // separately.
    EXPECT_NE(nullptr, core.meshFilter_DontStripMeshFilter);
    EXPECT_NE(nullptr, core.meshRenderer_DontStripMeshRenderer);
}

TEST_F(TypedRenderingMembersTest, CommandBufferGraphicsAndTargetMembersTakeTheRenderingClassesAndReachTheEngine)
{
    // Two sub-meshes make 1 the highest valid index, so a request for sub-mesh 5 must be recorded
    // as 1.
    Mesh& mesh = NewMesh("Pair", 2);
    Material& material = NewMaterial("Lit");
    VuruzEngine_MaterialPropertyBlock* tint = NewBlock();
    MaterialPropertyBlock_SetFloat(tint, Shader_PropertyToID(scripting_string_new("_Tint")), 0.25f);
    Texture2D& source = NewPixels("Source");
    Texture2D& destination = NewPixels("Destination");
    // The destination starts with the same pattern as the source, so it is zeroed to make copied
    // bytes stand out.
    std::fill_n(const_cast<uint8_t*>(destination.GetTextureData()->GetData()), 64, uint8_t(0));
    RenderTexture& target = NewAsset<RenderTexture>(&TypeRecords::RenderTexture, "Target");
    VuruzEngine_Matrix4x4 matrix = {};
    // A scale of 2 differs from both a zero and an identity matrix, so reading 2 back at (0, 0)
    // shows that the caller's matrix arrived.
    matrix.e00 = matrix.e11 = matrix.e22 = matrix.e33 = 2.0f;
    int32_t subMesh5 = 5, subMesh1 = 1, pass0 = 0, pass2 = 2, zero = 0, one = 1, two = 2;
    // Both start zeroed and serve as receivers for the constructor rows. The expected types are -1
    // and -2, so a constructor that wrote nothing would be noticed.
    VuruzEngine_Rendering_RenderTargetIdentifier fromTexture = {}, fromTarget = {};

    ScriptingClassPtr kBuffer = VO2ROD_CLASS(VuruzEngine_Rendering_CommandBuffer);
    ScriptingClassPtr kGraphics = VO2ROD_CLASS(VuruzEngine_Graphics);
    ScriptingClassPtr kIdentifier = VO2ROD_CLASS(VuruzEngine_Rendering_RenderTargetIdentifier);
    ScriptingClassPtr kMesh = VO2ROD_CLASS(VuruzEngine_Mesh);
    ScriptingClassPtr kMatrix = VO2ROD_CLASS(VuruzEngine_Matrix4x4);
    ScriptingClassPtr kMaterial = VO2ROD_CLASS(VuruzEngine_Material);
    ScriptingClassPtr kBlock = VO2ROD_CLASS(VuruzEngine_MaterialPropertyBlock);
    ScriptingClassPtr kTexture = VO2ROD_CLASS(VuruzEngine_Texture);
    ScriptingClassPtr kInt = VO2ROD_CLASS(System_Int32);
    // Twelve parameters: the source texture with six integers, then the destination texture with
    // four. The width and height stand on the source side.
    const std::vector<ScriptingClassPtr> kCopy = {kTexture, kInt,     kInt, kInt, kInt, kInt,
                                                  kInt,     kTexture, kInt, kInt, kInt, kInt};
    // Source (1, 1) 2 x 1 to destination (0, 2).
    const std::vector<void*> copyArguments = {Wrap(source),      &zero, &zero, &one,  &one, &two, &one,
                                              Wrap(destination), &zero, &zero, &zero, &two};
    // What a mesh draw must have recorded: the material given, the clamped sub-mesh, the pass and a block or not.
    auto drew = [&](VuruzEngine_Rendering_CommandBuffer* buffer, int16_t subMesh, int16_t pass, bool withBlock)
    {
        const DrawMeshCommand command = OnlyDrawMesh(buffer);
        EXPECT_EQ(subMesh, command.subMesh);
        EXPECT_EQ(pass, command.pass);
        EXPECT_EQ(2.0f, command.matrix.Get(0, 0));
        // The cast to size_t turns a negative index into a huge number, so this one comparison
        // guards both ends before the index is used below.
        ASSERT_LT(size_t(command.materialIndex), NativeBuffer(buffer).GetMaterialIDs().size());
        EXPECT_EQ(material.GetInstanceID(), NativeBuffer(buffer).GetMaterialIDs()[command.materialIndex]);
        EXPECT_EQ(withBlock ? 1u : 0u, NativeBuffer(buffer).GetPropertySheets().size());
        // A negative sheet index stands for a draw without a property block, which must agree with
        // the number of sheets kept in the buffer.
        EXPECT_EQ(withBlock, command.sheetIndex >= 0);
    };
    std::vector<VuruzEngine_Rendering_CommandBuffer*> buffers;
    // Makes a separate command buffer for each draw row, so that the single draw a row expects is
    // not mixed with another's. The buffers are remembered for disposal at the end.
    auto buffer = [&]
    {
        buffers.push_back(NewCommandBuffer());
        return buffers.back();
    };
    const auto copied = [&](size_t calls)
    {
        std::vector<uint8_t> expected(64, 0);
        // The target is row 2, column 0, at byte 2 * 4 * 4 = 32. The source is pixel 1 * 4 + 1 =
        // 5, at byte 20, and two pixels make 8 bytes: 5, 10, 15, 255 and 6, 12, 18, 255. The rest
        // must stay zero.
        std::memcpy(expected.data() + 2 * 4 * 4, Bytes(source).data() + (1 * 4 + 1) * 4, 8);
        EXPECT_EQ(expected, Bytes(destination));
        // The device's count keeps growing across rows, so the first copy expects 1 and the second
        // 2. As the second writes the same bytes again, the count alone shows that it reached the
        // device.
        EXPECT_EQ(calls, m_Device.CountCalls("CopyTextureRegion"));
    };
    // The receiver is a raw pointer because it varies: a command buffer, null for the static
    // Graphics members, or the address of an identifier struct. The shorter DrawMesh forms are
    // checked for their defaults, which are pass -1 when no pass is given and sub-mesh 0 when no
    // sub-mesh is given.
    const struct
    {
        ScriptingClassPtr klass;
        const char* name;
        std::vector<ScriptingClassPtr> parameters;
        void* receiver;
        std::vector<void*> arguments;
        std::function<void(void*)> check;
    } cases[] = {
        {kBuffer,
         "DrawMesh",
         {kMesh, kMatrix, kMaterial, kInt, kInt, kBlock},
         buffer(),
         {Wrap(mesh), &matrix, Wrap(material), &subMesh5, &pass2, tint},
         [&](void* self) { drew(static_cast<VuruzEngine_Rendering_CommandBuffer*>(self), 1, 2, true); }},
        {kBuffer,
         "DrawMesh",
         {kMesh, kMatrix, kMaterial, kInt, kInt},
         buffer(),
         {Wrap(mesh), &matrix, Wrap(material), &subMesh1, &pass2},
         [&](void* self) { drew(static_cast<VuruzEngine_Rendering_CommandBuffer*>(self), 1, 2, false); }},
        {kBuffer,
         "DrawMesh",
         {kMesh, kMatrix, kMaterial, kInt},
         buffer(),
         {Wrap(mesh), &matrix, Wrap(material), &subMesh1},
         [&](void* self) { drew(static_cast<VuruzEngine_Rendering_CommandBuffer*>(self), 1, -1, false); }},
        {kBuffer,
         "DrawMesh",
         {kMesh, kMatrix, kMaterial},
         buffer(),
         {Wrap(mesh), &matrix, Wrap(material)},
         [&](void* self) { drew(static_cast<VuruzEngine_Rendering_CommandBuffer*>(self), 0, -1, false); }},
        // The private form records what it is given.
        {kBuffer,
         "Internal_DrawMesh",
         {kMesh, kMatrix, kMaterial, kInt, kInt, kBlock},
         buffer(),
         {Wrap(mesh), &matrix, Wrap(material), &subMesh1, &pass0, tint},
         [&](void* self) { drew(static_cast<VuruzEngine_Rendering_CommandBuffer*>(self), 1, 0, true); }},
        {kGraphics, "CopyTexture", kCopy, nullptr, copyArguments, [&](void*) { copied(1); }},
        {kGraphics, "CopyTexture_Region", kCopy, nullptr, copyArguments, [&](void*) { copied(2); }},
        {kIdentifier,
         ".ctor",
         {kTexture},
         &fromTexture,
         {Wrap(source)},
         [&](void*)
         {
             // A plain texture is recorded as type -1 together with its instance ID; the render
             // texture in the next row gets -2 from the same constructor.
             EXPECT_EQ(-1, fromTexture.m_Type);
             EXPECT_EQ(source.GetInstanceID(), fromTexture.m_InstanceID);
         }},
        {kIdentifier,
         ".ctor",
         {kTexture},
         &fromTarget,
         {Wrap(target)},
         [&](void*)
         {
             EXPECT_EQ(-2, fromTarget.m_Type);
             EXPECT_EQ(target.GetInstanceID(), fromTarget.m_InstanceID);
             // No cube face is passed to the constructor, and -1 is what it must leave in that
             // field.
             EXPECT_EQ(-1, fromTarget.m_CubeFace);
         }},
    };
    for (const auto& c : cases)
    {
        // The parameter count is part of the trace because several DrawMesh rows share one name.
        SCOPED_TRACE(std::string(scripting_class_get_name(c.klass)) + "." + c.name + "/" +
                     std::to_string(c.parameters.size()));
        ScriptingMethodPtr member = FindRecordMember(c.klass, c.name, c.parameters);
        ASSERT_NE(nullptr, member);
        // There is no return column in this table: all of these members, constructors included,
        // return void.
        EXPECT_EQ(VO2ROD_CLASS(System_Void), scripting_class_from_type(scripting_method_get_return_type(member)));
        InvokeRecordMember(member, c.receiver, c.arguments);
        // Called without a test for emptiness, so a new row here has to bring a check.
        c.check(c.receiver);
    }
    // Disposal waits until the loop is over, because the checks read the recorded commands out of
    // these buffers.
    for (VuruzEngine_Rendering_CommandBuffer* each : buffers)
        CommandBuffer_Dispose(each);
}
