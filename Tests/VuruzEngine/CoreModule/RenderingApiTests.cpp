/*
 * Tests the script-facing rendering calls against the native objects behind them: renderers,
 * lights, meshes, command buffers, texture identifiers, probe callbacks and gizmos. The usual path
 * is to create a native object with a fixture helper, wrap it, call the API on the wrapper, and
 * read the result from the native object or the recorded command stream. To make wrapping work,
 * the fixture swaps in a hook that gives materials, meshes and textures a class of the test's own,
 * and puts the old hooks back in TearDown once the assets are destroyed. Warnings are read from
 * captured log records and managed exceptions through RaisedBy.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderCommandLayouts.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManagerHooks.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CommandBufferReading.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/CommandBuffer.h"
#include "VuruzEngine/CoreModule/Gizmos.h"
#include "VuruzEngine/CoreModule/Graphics.h"
#include "VuruzEngine/CoreModule/Light.h"
#include "VuruzEngine/CoreModule/ReflectionProbe.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/RenderTargetIdentifier.h"

// Stand-ins for the managed asset classes: the API under test only needs engine-object wrappers.
struct RenderingApiTests_Asset
{
    // No fields beyond the engine object. Casting such a wrapper to a material, mesh or texture
    // type holds only while the called code stays within this base.
    VuruzEngine_Object base;
};
VO2ROD_CLASS_BEGIN(RenderingApiTests_Asset, "RenderingApiTests.dll", "RenderingApiTests", "Asset",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()

// Subscribers to the reflection-probe callbacks, as a game script would write them.
struct RenderingApiTests_ProbeListener
{
    // No instance is created: both methods are static, and their delegates get a null target.
    ScriptingObject header;
};
namespace
{
// Filled by both listeners in call order. It outlives a test, so the probe test clears it first.
std::vector<std::string> s_Heard;

// Notes whether a probe arrived and the number of the event, so null with event 3 becomes "null
// 3".
void Listener_Changed(VuruzEngine_ReflectionProbe* probe, int32_t probeEvent)
{
    s_Heard.push_back((probe != nullptr ? "probe " : "null ") + std::to_string(probeEvent));
}

// The entry is added before the exception is raised, so the list shows that the listener was
// reached even though the call fails.
void Listener_Default(VuruzEngine_Object* cubemap)
{
    s_Heard.push_back(cubemap != nullptr ? "cubemap" : "no cubemap");
    RaiseCorlibException("System", "InvalidOperationException", "listener failed");
}
} // namespace
VO2ROD_CLASS_BEGIN(RenderingApiTests_ProbeListener, "RenderingApiTests.dll", "RenderingApiTests", "ProbeListener",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    // The signature names the enum type, while the C++ function takes the int32_t behind it.
    VO2ROD_METHOD("Changed", Listener_Changed, "System.Void", "VuruzEngine.ReflectionProbe,VuruzEngine.ReflectionProbeEvent",
                  flags);
    VO2ROD_METHOD("Default", Listener_Default, "System.Void", "VuruzEngine.Object", flags);
VO2ROD_CLASS_END()

namespace
{
// Keeps the assets made through it by instance ID and destroys them at the end; game objects go
// into the list of the base fixture instead. While a test runs, one scripting manager hook is
// replaced.
class RenderingApiTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        // The current hooks are saved first and then copied, so the replacement differs in one
        // entry and the others keep working. The saved set also serves ClassForNativeType as its
        // fallback.
        s_ManagerHooks = *GetScriptingManagerHooks();
        m_Hooks = s_ManagerHooks;
        m_Hooks.getScriptingClassForNativeType = &ClassForNativeType;
        SetScriptingManagerHooks(&m_Hooks);
    }
    void TearDown() override
    {
        // IDs are kept instead of pointers because some tests destroy an asset themselves. The
        // lookup then finds nothing and the entry is skipped, where a stored pointer would dangle.
        for (int32_t id : m_Assets)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(object, false);
        SetScriptingManagerHooks(&s_ManagerHooks);
        BehaviourFixture::TearDown();
    }
    // A plain function pointer goes into the hook table, so this is static, and so is the saved
    // set it reads.
    static ScriptingClassPtr ClassForNativeType(const Vuruz::Type* type)
    {
        if (type == &TypeRecords::Material || type == &TypeRecords::Mesh || type == &TypeRecords::Texture2D)
            return VO2ROD_CLASS(RenderingApiTests_Asset);
        // Renderers, lights and other types keep the class they had before the swap.
        return s_ManagerHooks.getScriptingClassForNativeType(type);
    }

    // T is not checked against the object, so the caller has to name a fitting type. The same
    // object gives the same wrapper each time, which lets tests compare wrappers by address.
    template <typename T> T* Wrap(Object& object)
    {
        return reinterpret_cast<T*>(GetOrCreateScriptingWrapper(&object));
    }
    template <typename T> T& NewAsset(const Vuruz::Type* type, const char* name)
    {
        // The cast is unchecked, so T and type must describe the same class.
        T& asset = *static_cast<T*>(Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault));
        asset.SetName(name);
        m_Assets.push_back(asset.GetInstanceID());
        return asset;
    }
    Material& NewMaterial(const char* name) { return NewAsset<Material>(&TypeRecords::Material, name); }
    // A count of 0 is allowed; the clamp test uses it.
    Mesh& NewMesh(uint32_t subMeshCount)
    {
        Mesh& mesh = NewAsset<Mesh>(&TypeRecords::Mesh, "Quad");
        GiveSubMeshes(mesh, subMeshCount);
        return mesh;
    }
    MeshRenderer& NewRenderer()
    {
        // The nullptr ends the list of component names. The query result is dereferenced without a
        // check, so MeshRenderer must stay in the list.
        GameObject& gameObject = CreateGameObject("Drawn", "Transform", "MeshRenderer", nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        return *gameObject.QueryComponent<MeshRenderer>();
    }
    Light& NewLight()
    {
        GameObject& gameObject = CreateGameObject("Lamp", "Transform", "Light", nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        Light& light = *gameObject.QueryComponent<Light>();
        light.ResetFields();
        return light;
    }
    ScriptingArray* MaterialArray(const std::vector<Material*>& materials)
    {
        // The element class is the one the hook hands out for materials, so the wrappers stored
        // below match the array's type. Element i gets the wrapper of material i.
        ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(RenderingApiTests_Asset), sizeof(ScriptingObject*),
                                                    materials.size());
        for (size_t i = 0; i < materials.size(); ++i)
            *static_cast<ScriptingObject**>(scripting_array_element_address(array, sizeof(ScriptingObject*), i)) =
                GetOrCreateScriptingWrapper(materials[i]);
        return array;
    }
    static VuruzEngine_Matrix4x4 Identity()
    {
        // Zeroed first, so that setting the diagonal is enough.
        VuruzEngine_Matrix4x4 matrix = {};
        matrix.e00 = matrix.e11 = matrix.e22 = matrix.e33 = 1.0f;
        return matrix;
    }

    static ScriptingManagerHooks s_ManagerHooks;
    ScriptingManagerHooks m_Hooks;
    // Also takes objects the API itself creates, such as the material instance made by the getter.
    std::vector<int32_t> m_Assets;
};

ScriptingManagerHooks RenderingApiTest::s_ManagerHooks;
} // namespace

TEST_F(RenderingApiTest, SortingOrderKeepsTheLowSixteenBitsAsASignedValue)
{
    VuruzEngine_Renderer* renderer = Wrap<VuruzEngine_Renderer>(NewRenderer());
    // Values outside the range wrap instead of being clamped: 40000 - 65536 = -25536, and -32769 +
    // 65536 = 32767. 65543 loses its upper bits and reads as 7, while -12 fits and is unchanged.
    const struct
    {
        int32_t written;
        int32_t read;
    } cases[] = {{40000, -25536}, {-32769, 32767}, {65536 + 7, 7}, {-12, -12}};
    for (const auto& c : cases)
    {
        Renderer_set_sortingOrder(renderer, c.written);
        EXPECT_EQ(c.read, Renderer_get_sortingOrder(renderer)) << c.written;
    }
}

TEST_F(RenderingApiTest, SettingANullMaterialKeepsEverySlotAndClearsOnlyTheFirst)
{
    MeshRenderer& native = NewRenderer();
    VuruzEngine_Renderer* renderer = Wrap<VuruzEngine_Renderer>(native);
    Material& a = NewMaterial("A");
    Material& b = NewMaterial("B");
    Material& c = NewMaterial("C");
    Renderer_set_sharedMaterials(renderer, MaterialArray({&a, &b, &c}));

    // Null is stored as instance ID 0 in the first slot. The list is not shortened, so B and C
    // keep their slots.
    Renderer_set_material(renderer, nullptr);
    ASSERT_EQ(3, native.GetMaterialCount());
    EXPECT_EQ(0, native.GetMaterialSlot(0).GetInstanceID());
    EXPECT_EQ(b.GetInstanceID(), native.GetMaterialSlot(1).GetInstanceID());
    EXPECT_EQ(c.GetInstanceID(), native.GetMaterialSlot(2).GetInstanceID());
    EXPECT_EQ(nullptr, Renderer_get_sharedMaterial(renderer));

    // Both setters write the same slot.
    Renderer_set_material(renderer, Wrap<VuruzEngine_Material>(a));
    // The very wrapper that was set comes back, so the setter stores the material itself and makes
    // no instance of it.
    EXPECT_EQ(Wrap<VuruzEngine_Material>(a), Renderer_get_sharedMaterial(renderer));
    EXPECT_EQ(3, native.GetMaterialCount());

    // Unlike a single null material, a null array is refused, and the three slots stay as they
    // were.
    const RaisedException raised = RaisedBy([&] { Renderer_set_sharedMaterials(renderer, nullptr); });
    EXPECT_EQ("System.ArgumentNullException", raised.klass);
    EXPECT_EQ("m", raised.parameter);
    EXPECT_EQ(3, native.GetMaterialCount());
}

TEST_F(RenderingApiTest, TheMaterialReadTwiceIsOneInstanceNamedAfterItsSource)
{
    MeshRenderer& native = NewRenderer();
    VuruzEngine_Renderer* renderer = Wrap<VuruzEngine_Renderer>(native);
    Material& source = NewMaterial("Metal");
    Renderer_set_sharedMaterial(renderer, Wrap<VuruzEngine_Material>(source));

    // The first read copies the shared material, puts the copy in slot 0 and returns its wrapper.
    // The second read finds that copy in place and returns it again; another copy would show as a
    // new wrapper and a new ID in the slot.
    VuruzEngine_Material* first = Renderer_get_material(renderer);
    ASSERT_NE(nullptr, first);
    auto* instance = static_cast<Material*>(GetCachedPtrFromScriptingWrapper(&first->base.header));
    ASSERT_NE(nullptr, instance);
    // The getter created this object, not NewAsset, so it has to be listed by hand for TearDown to
    // destroy it.
    m_Assets.push_back(instance->GetInstanceID());
    EXPECT_NE(&source, instance);
    EXPECT_STREQ("Metal (Instance)", instance->GetName());
    EXPECT_EQ(instance->GetInstanceID(), native.GetMaterialSlot(0).GetInstanceID());

    EXPECT_EQ(first, Renderer_get_material(renderer));
    EXPECT_EQ(instance->GetInstanceID(), native.GetMaterialSlot(0).GetInstanceID());
    EXPECT_EQ(1, native.GetMaterialCount());
    // The suffix goes on the copy alone; the shared source keeps its name.
    EXPECT_STREQ("Metal", source.GetName());
}

TEST_F(RenderingApiTest, ShadowStrengthIsClampedIntoTheUnitRangeWithAWarning)
{
    Light& native = NewLight();
    VuruzEngine_Light* light = Wrap<VuruzEngine_Light>(native);
    // Ordered comparisons with NaN are false, so the end it lands on depends on how the clamp is
    // written. The table fixes that end at 1, and with a warning.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float written;
        float stored;
        const char* warning;
    } cases[] = {
        {1.5f, 1.0f, "Shadow strength 1.500000 was clamped to 0..1 range."},
        {0.5f, 0.5f, nullptr},
        {-2.0f, 0.0f, "Shadow strength -2.000000 was clamped to 0..1 range."},
        {nan, 1.0f, "Shadow strength nan was clamped to 0..1 range."},
    };
    for (const auto& c : cases)
    {
        // A new capture for each row, so the record count below belongs to that row alone.
        CapturedLogRecords log;
        Light_set_shadowStrength(light, c.written);
        EXPECT_EQ(c.stored, Light_get_shadowStrength(light)) << c.written;
        // Read from the native light as well, which shows that the stored value is clamped and not
        // just the returned one.
        EXPECT_EQ(c.stored, native.GetLightData().m_Shadows.m_Strength);
        if (c.warning == nullptr)
        {
            EXPECT_TRUE(log.Records().empty()) << c.written;
            continue;
        }
        ASSERT_EQ(1u, log.Records().size()) << c.written;
        EXPECT_EQ(c.warning, log.Records()[0].message);
        // Masked, so other bits set in the mode don't matter.
        EXPECT_EQ(kLogModeScriptingWarning, log.Records()[0].mode & kLogModeScriptingWarning);
        EXPECT_EQ(native.GetInstanceID(), log.Records()[0].instanceID);
    }
}

TEST_F(RenderingApiTest, LightColourAndIntensityGoThroughTheLightsOwnBlock)
{
    Light& native = NewLight();
    VuruzEngine_Light* light = Wrap<VuruzEngine_Light>(native);
    Light_set_color(light, VuruzEngine_Color{0.25f, 0.5f, 0.75f, 1.0f});
    const VuruzEngine_Color color = Light_get_color(light);
    // One channel is read through the getter and another from the native light. All the channels
    // differ, so a mixed-up order would show.
    EXPECT_EQ(0.5f, color.g);
    EXPECT_EQ(0.75f, native.GetLightData().m_Color.b);
    // Negative values become 0, but 2.5 passes unchanged: intensity has no upper limit at 1 as the
    // shadow strength has.
    Light_set_intensity(light, -3.0f);
    EXPECT_EQ(0.0f, Light_get_intensity(light));
    Light_set_intensity(light, 2.5f);
    EXPECT_EQ(2.5f, Light_get_intensity(light));
}

TEST_F(RenderingApiTest, DrawMeshClampsTheSubMeshIntoTheMeshWithAWarning)
{
    // The valid range is 0 to the count minus 1. With two sub-meshes 5 becomes 1 and -3 becomes 0,
    // both with a warning, while 1 is in range and logs nothing.
    const struct
    {
        uint32_t subMeshCount;
        int32_t asked;
        int16_t recorded;
        bool warns;
    } cases[] = {
        {2, 5, 1, true},
        {2, -3, 0, true},
        {2, 1, 1, false},
        // No sub-meshes: the clamp gives -1, which is passed on.
        {0, 0, -1, true},
    };
    Material& material = NewMaterial("Unlit");
    for (const auto& c : cases)
    {
        // Adds the requested index to failure messages, including those from checks that print no
        // context.
        SCOPED_TRACE(c.asked);
        VuruzEngine_Mesh* mesh = Wrap<VuruzEngine_Mesh>(NewMesh(c.subMeshCount));
        // A new buffer for each row keeps its recorded draw apart from the others.
        VuruzEngine_Rendering_CommandBuffer* buffer = NewCommandBuffer();
        CapturedLogRecords log;
        CommandBuffer_DrawMesh(buffer, mesh, Identity(), Wrap<VuruzEngine_Material>(material), c.asked, 0);
        EXPECT_EQ(c.recorded, OnlyDrawMesh(buffer).subMesh);
        ASSERT_EQ(c.warns ? 1u : 0u, log.Records().size());
        if (c.warns)
        {
            // The warning has to mention the index that is really used, such as 1 when 5 was asked
            // for.
            EXPECT_NE(std::string::npos, log.Records()[0].message.find(std::to_string(c.recorded)))
                << log.Records()[0].message;
        }
        CommandBuffer_Dispose(buffer);
    }
}

TEST_F(RenderingApiTest, DrawMeshChecksTheMeshBeforeTheClampAndTheMaterialAfterIt)
{
    Mesh& gone = NewMesh(2);
    VuruzEngine_Mesh* goneWrapper = Wrap<VuruzEngine_Mesh>(gone);
    // The wrapper outlives its mesh: the pointer is not null, but no live object is behind it, and
    // the call must treat it like a null mesh.
    DestroyObjectChecked(&gone, false);
    Material& material = NewMaterial("Unlit");
    VuruzEngine_Rendering_CommandBuffer* buffer = NewCommandBuffer();
    {
        CapturedLogRecords log;
        const RaisedException raised = RaisedBy(
            [&] { CommandBuffer_DrawMesh(buffer, goneWrapper, Identity(), Wrap<VuruzEngine_Material>(material), 5, 0); });
        EXPECT_EQ("System.ArgumentNullException", raised.klass);
        // Index 5 is out of range for two sub-meshes, so an empty log shows that the mesh was
        // refused before the clamp ran.
        EXPECT_TRUE(log.Records().empty());
    }
    {
        VuruzEngine_Mesh* mesh = Wrap<VuruzEngine_Mesh>(NewMesh(2));
        CapturedLogRecords log;
        // The mesh is alive this time, so the clamp runs and logs its one warning before the null
        // material is refused.
        const RaisedException raised = RaisedBy([&] { CommandBuffer_DrawMesh(buffer, mesh, Identity(), nullptr, 5, 0); });
        EXPECT_EQ("System.ArgumentNullException", raised.klass);
        EXPECT_NE(raised.parameter, "mesh");
        EXPECT_EQ(1u, log.Records().size());
    }
    // Both calls failed before anything was recorded. A partly written command would leave bytes
    // in the stream.
    EXPECT_EQ(0u, NativeBuffer(buffer).GetStream().GetUsedSize());
    CommandBuffer_Dispose(buffer);
}

TEST_F(RenderingApiTest, TheShortDrawMeshRecordsSubMeshZeroEveryPassAndNoBlock)
{
    VuruzEngine_Mesh* mesh = Wrap<VuruzEngine_Mesh>(NewMesh(2));
    Material& material = NewMaterial("Unlit");
    VuruzEngine_Rendering_CommandBuffer* buffer = NewCommandBuffer();
    CommandBuffer_DrawMesh(buffer, mesh, Identity(), Wrap<VuruzEngine_Material>(material));
    const DrawMeshCommand command = OnlyDrawMesh(buffer);
    // An omitted sub-mesh means 0, but an omitted pass and block are recorded as -1. A 0 there
    // would name the first pass or the first sheet.
    EXPECT_EQ(0, command.subMesh);
    EXPECT_EQ(-1, command.pass);
    EXPECT_EQ(-1, command.sheetIndex);
    CommandBuffer_Dispose(buffer);
}

TEST_F(RenderingApiTest, ClearingWithoutADepthValueRecordsDepthOne)
{
    VuruzEngine_Rendering_CommandBuffer* buffer = NewCommandBuffer();
    CommandBuffer_ClearRenderTarget(buffer, true, true, VuruzEngine_Color{0, 0, 0, 1});
    const CommandStream& stream = NativeBuffer(buffer).GetStream();
    // The reads below reach up to byte 28, so the size is asserted first. The flags lie at 4 + 16
    // = 20 and the depth at 4 + 20 = 24, and memcpy reads them without any demand on alignment.
    ASSERT_EQ(32u, stream.GetUsedSize());
    uint32_t flags = 0;
    float depth = 0.0f;
    std::memcpy(&flags, stream.GetData() + 4 + 16, 4);
    std::memcpy(&depth, stream.GetData() + 4 + 20, 4);
    EXPECT_EQ(7u, flags);
    EXPECT_EQ(1.0f, depth);
    CommandBuffer_Dispose(buffer);
}

TEST_F(RenderingApiTest, ASecondDisposeRaisesArgumentNull)
{
    VuruzEngine_Rendering_CommandBuffer* buffer = NewCommandBuffer();
    ASSERT_NE(0, buffer->m_Ptr);
    // Dispose sets the pointer to zero, so the second call finds no native buffer and raises
    // instead of releasing it again. The exception names the object itself as the missing
    // argument.
    CommandBuffer_Dispose(buffer);
    EXPECT_EQ(0, buffer->m_Ptr);
    const RaisedException raised = RaisedBy([&] { CommandBuffer_Dispose(buffer); });
    EXPECT_EQ("System.ArgumentNullException", raised.klass);
    EXPECT_EQ("_vuruz_self", raised.parameter);
}

TEST_F(RenderingApiTest, IdentifiersOfOneTextureAreEqualAndAGoneTextureIsNone)
{
    Texture2D& texture = NewAsset<Texture2D>(&TypeRecords::Texture2D, "Tile");
    VuruzEngine_Texture* wrapper = Wrap<VuruzEngine_Texture>(texture);
    VuruzEngine_Rendering_RenderTargetIdentifier a, b;
    RenderTargetIdentifier_ctor(&a, wrapper);
    RenderTargetIdentifier_ctor(&b, wrapper);
    EXPECT_EQ(-1, a.m_Type);
    EXPECT_EQ(-1, a.m_NameID);
    EXPECT_EQ(texture.GetInstanceID(), a.m_InstanceID);
    EXPECT_EQ(-1, a.m_CubeFace);
    EXPECT_TRUE(RenderTargetIdentifier_Equals(&a, b));
    EXPECT_EQ(RenderTargetIdentifier_GetHashCode(&a), RenderTargetIdentifier_GetHashCode(&b));
    // The hash multiplies by 23 and adds the next field, over type, name and instance: (-1 * 23 -
    // 1) * 23 + ID = -529 - 23 + ID. The remaining fields take no part in it.
    EXPECT_EQ(-1 * 529 - 23 + texture.GetInstanceID(), RenderTargetIdentifier_GetHashCode(&a));
    // The slice is not in the hash, but Equals still has to compare it.
    b.m_DepthSlice = 1;
    EXPECT_FALSE(RenderTargetIdentifier_Equals(&a, b));

    EXPECT_TRUE(RenderTargetIdentifier_Equals(
        &a, scripting_value_box(VO2ROD_CLASS(VuruzEngine_Rendering_RenderTargetIdentifier), &a)));
    // The boxed number equals the instance ID, so the type check alone can tell the two apart.
    const int32_t number = a.m_InstanceID;
    EXPECT_FALSE(RenderTargetIdentifier_Equals(&a, scripting_value_box(VO2ROD_CLASS(System_Int32), &number)));
    EXPECT_FALSE(RenderTargetIdentifier_Equals(&a, static_cast<ScriptingObject*>(nullptr)));

    // The wrapper is passed again after its texture is destroyed. The result must be the empty
    // identifier, not one that carries the ID of a dead object.
    DestroyObjectChecked(&texture, false);
    VuruzEngine_Rendering_RenderTargetIdentifier gone;
    RenderTargetIdentifier_ctor(&gone, wrapper);
    EXPECT_EQ(0, gone.m_Type);
    EXPECT_EQ(0, gone.m_InstanceID);
}

TEST_F(RenderingApiTest, TheEngineFindsTheClassesAndEntryPointsItLooksUp)
{
    // These are results of lookups, so a null here points to a class or method that could not be
    // found under the expected name.
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    EXPECT_NE(nullptr, core.renderer);
    EXPECT_NE(nullptr, core.commandBuffer);
    EXPECT_NE(nullptr, core.reflectionProbe_CallReflectionProbeEvent);
    EXPECT_NE(nullptr, core.reflectionProbe_CallSetDefaultReflection);
}

TEST_F(RenderingApiTest, ProbeCallbacksReachTheirSubscribersAndNothingWithoutOne)
{
    VuruzEngine_ReflectionProbe_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_ReflectionProbe);
    s_Heard.clear();
    // Without subscribers both calls have to return quietly and leave the list empty.
    ReflectionProbe_CallReflectionProbeEvent(nullptr, 1);
    ReflectionProbe_CallSetDefaultReflection(nullptr);
    EXPECT_TRUE(s_Heard.empty());

    ScriptingClassPtr listener = VO2ROD_CLASS(RenderingApiTests_ProbeListener);
    typedef EventCallback2Records<VuruzEngine_ReflectionProbe*, VuruzEngine_ReflectionProbeEvent> ChangedRecords;
    // The delegates are put straight into the static fields. Each is created with the class of its
    // own callback type, and with a null target because the listener methods are static.
    statics->reflectionProbeChanged = reinterpret_cast<ReflectionProbeChangedCallback*>(ManagedDelegate::Create(
        ChangedRecords::Class(), nullptr, scripting_class_get_method_from_name(listener, "Changed", 2)));
    statics->defaultReflectionSet = reinterpret_cast<DefaultReflectionCallback*>(
        ManagedDelegate::Create(EventCallback1Records<VuruzEngine_Object*>::Class(), nullptr,
                                scripting_class_get_method_from_name(listener, "Default", 1)));
    ReflectionProbe_CallReflectionProbeEvent(nullptr, 3);
    // A subscriber's exception goes back to the engine's invocation.
    const RaisedException raised = RaisedBy([] { ReflectionProbe_CallSetDefaultReflection(nullptr); });
    EXPECT_EQ("System.InvalidOperationException", raised.klass);
    // Exactly two entries: the earlier call with event 1 left none. The statics are then cleared,
    // so later tests start without these subscribers.
    EXPECT_EQ((std::vector<std::string>{"null 3", "no cubemap"}), s_Heard);
    *statics = VuruzEngine_ReflectionProbe_StaticFields();
}

TEST_F(RenderingApiTest, GizmosAreAcceptedAndDrawNothing)
{
    // Covers the four calls together, so an exception or a log record from any of them fails the
    // test.
    CapturedLogRecords log;
    const RaisedException raised = RaisedBy(
        []
        {
            Gizmos_set_color(VuruzEngine_Color{1, 0, 0, 1});
            Gizmos_DrawLine(VuruzEngine_Vector3{0, 0, 0}, VuruzEngine_Vector3{1, 1, 1});
            Gizmos_DrawWireSphere(VuruzEngine_Vector3{0, 0, 0}, 2.0f);
            Gizmos_DrawSphere(VuruzEngine_Vector3{0, 0, 0}, 2.0f);
        });
    EXPECT_FALSE(raised.Raised()) << raised.klass;
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(RenderingApiTest, TheInstancingLimitIsReadByTheClassConstructor)
{
    // The limit is read through the call and from the static field. The field holds it only once
    // the class constructor has run, so the second check covers that too.
    EXPECT_EQ(1023, Graphics_GetMaxDrawMeshInstanceCount());
    EXPECT_EQ(1023, VO2ROD_STATICS(VuruzEngine_Graphics)->kMaxDrawMeshInstanceCount);
}

TEST_F(RenderingApiTest, AnUnreachableCommandBufferIsReleasedOnceOnTheFinalizerThread)
{
    // Without a finalizer, a buffer that a script forgets to dispose would never give its native
    // reference back.
    ASSERT_TRUE(VO2ROD_CLASS(VuruzEngine_Rendering_CommandBuffer)->hasFinalizer);
    std::vector<RenderingCommandBuffer*> natives;
    std::vector<uint32_t> weak;
    // The wrappers are made on a thread that has ended before the collection, so its stack can no
    // longer hold pointers that keep them alive.
    OnShortLivedThread(
        [&]
        {
            for (int i = 0; i < 4; ++i)
            {
                VuruzEngine_Rendering_CommandBuffer* buffer = NewCommandBuffer();
                // The test's own reference keeps the native buffer readable after the wrapper lets go.
                RenderingCommandBuffer* native = reinterpret_cast<RenderingCommandBuffer*>(buffer->m_Ptr);
                // Raises the count to 2: one reference for the wrapper and one for the test.
                native->AddRef();
                natives.push_back(native);
                // A weak handle can tell whether the wrapper was collected without keeping it
                // alive.
                weak.push_back(scripting_gchandle_new_weakref(&buffer->header, false));
            }
        });
    // The collection comes first, because it is what queues the finalizers. They run on another
    // thread, so the counts below are final only after the wait.
    CollectOnClearedStack();
    scripting_gc_wait_for_pending_finalizers();
    // The collector may keep any of them; what it freed must have given its reference back exactly once.
    for (size_t i = 0; i < natives.size(); ++i)
    {
        auto* kept = reinterpret_cast<VuruzEngine_Rendering_CommandBuffer*>(scripting_gchandle_get_target(weak[i]));
        // A wrapper that was kept still holds its reference, giving 2; a collected one leaves just
        // the test's, giving 1. A release that never came would show as 2 for a collected wrapper.
        EXPECT_EQ(kept != nullptr ? 2 : 1, natives[i]->GetRefCount()) << i;
        if (kept != nullptr)
            CommandBuffer_Dispose(kept);
        scripting_gchandle_free(weak[i]);
        // Released last, since the test's own reference is what keeps the count readable above.
        natives[i]->Release();
    }
}
