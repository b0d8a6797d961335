/*
 * Checks the bindings through which animation curves read and write renderers: material slots,
 * material properties, and plain renderer fields such as the sorting order. A property path is
 * first turned into a binding, whose attribute packs what the path named; the bound curve then
 * carries values to and from the renderer. Some tests look only at the path parsing, others bind
 * to a live renderer and compare its state with what the binding reads back. The last one also
 * puts a recorder in place of realtime GI to see when an emission colour is handed over.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/IEnlighten.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/RendererAnimationBinding.h"
#include "Runtime/Graphics/RendererMaterialAnimationBinding.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Graphics/Renderer/RendererTestSupport.h"

namespace
{
// The renderer class registers its bindings at class set-up when the animation module is there.
class RendererAnimationBindingTest : public AnimatedRendererTestBase
{
protected:
    static MeshRenderer& NewRenderer()
    {
        GameObject& gameObject = CreateGameObject("Bound", "Transform", "MeshRenderer", nullptr);
        return *gameObject.QueryComponent<MeshRenderer>();
    }
    static Material& NewMaterial()
    {
        return *static_cast<Material*>(
            Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault));
    }
    // Tells whether the path was accepted. The tests assert on it before they use the bound curve.
    static bool Bind(IAnimationBinding& binding, Object& target, const char* path, bool isReference, BoundCurve& bound)
    {
        return BindCurve(binding, target, path, bound, isReference);
    }
};
} // namespace

TEST_F(RendererAnimationBindingTest, TheThreeBindingsAreRegisteredForEveryRenderer)
{
    std::vector<RecordingAnimation::Registration> forRenderer;
    // The recorder was installed before class set-up, so it has seen what the renderer class
    // registered; entries for other types are left out.
    for (const RecordingAnimation::Registration& registration : m_Animation.registrations)
        if (registration.type == &TypeRecords::Renderer)
            forRenderer.push_back(registration);
    ASSERT_EQ(3u, forRenderer.size());
    // The order of registration is checked as well as the set, since entry i is compared with kind
    // i.
    const int32_t kinds[] = {21, 22, 26};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(kinds[i], forRenderer[i].kind);
        EXPECT_NE(nullptr, forRenderer[i].binding);
        // The registered object must be the same one the getter returns, as the other tests reach
        // the bindings through that getter.
        EXPECT_EQ(GetRendererAnimationBinding(kinds[i]), forRenderer[i].binding);
    }
}

TEST_F(RendererAnimationBindingTest, MaterialSlotPathsBindOnObjectReferenceCurvesOnly)
{
    struct Case
    {
        const char* path;
        bool isReference;
        bool binds;
        uint32_t slot;
    };
    // The number is read leniently: empty brackets mean slot 0, and a space and a plus sign before
    // 12 are accepted. A negative number, a missing closing bracket, another prefix or an empty
    // path is refused, and so is a good path on a curve that holds no object references.
    const Case cases[] = {
        {"m_Materials.Array.data[1]", true, true, 1},   {"m_Materials.Array.data[1]", false, false, 0},
        {"m_Materials.Array.data[]", true, true, 0},    {"m_Materials.Array.data[ +12]", true, true, 12},
        {"m_Materials.Array.data[-1]", true, false, 0}, {"m_Materials.Array.data[2", true, false, 0},
        {"m_Materials.Array.size]", true, false, 0},    {"", true, false, 0},
    };
    const RendererAnimationBinding binding;
    for (const Case& c : cases)
    {
        animcore::GenericBinding out;
        EXPECT_EQ(c.binds, binding.GenerateBinding(core::string(c.path), c.isReference, out)) << c.path;
        if (c.binds)
        {
            // The slot means something only for an accepted path; the 0 in the refused rows is a
            // filler.
            EXPECT_EQ(c.slot, out.attribute) << c.path;
        }
    }
}

TEST_F(RendererAnimationBindingTest, ASlotOutsideTheMaterialListReadsZeroAndIsNotWritten)
{
    MeshRenderer& renderer = NewRenderer();
    // Two materials make 0 and 1 the valid slots, so slot 1 is the last one inside and slot 3 lies
    // outside.
    renderer.SetMaterialCount(2);
    Material& material = NewMaterial();
    IAnimationBinding& binding = *GetRendererAnimationBinding(RendererAnimationBinding::kBindingKind);
    BoundCurve slot1, slot3;
    ASSERT_TRUE(Bind(binding, renderer, "m_Materials.Array.data[1]", true, slot1));
    // Binding succeeds even though the list has no slot 3: the path is not checked against the
    // material count. The count matters only when a value is read or written.
    ASSERT_TRUE(Bind(binding, renderer, "m_Materials.Array.data[3]", true, slot3));
    binding.SetPPtrValue(slot3, material.GetInstanceID());
    // The write must not grow the list to make room for the slot.
    EXPECT_EQ(2, renderer.GetMaterialCount());
    EXPECT_EQ(0, binding.GetPPtrValue(slot3));
    binding.SetPPtrValue(slot1, material.GetInstanceID());
    EXPECT_EQ(material.GetInstanceID(), renderer.GetMaterialInstanceID(1));
    EXPECT_EQ(material.GetInstanceID(), binding.GetPPtrValue(slot1));
}

TEST_F(RendererAnimationBindingTest, MaterialPropertyPathsPackKindComponentAndNameHash)
{
    struct Case
    {
        const char* path;
        const char* name;
        bool binds;
        uint32_t kind;
        uint32_t component;
    };
    // A colour letter gives kind 1, an xyzw letter kind 0 and no suffix kind 2. The component is
    // the letter's place in its set: a is 3, z is 2, g is 1. Refused are a letter from neither
    // set, a suffix of two letters, and a prefix other than "material.".
    const Case cases[] = {
        {"material._Color.a", "_Color", true, 1, 3},       {"material._MainTex_ST.z", "_MainTex_ST", true, 0, 2},
        {"material._Glossiness", "_Glossiness", true, 2, 0}, {"material._Color.g", "_Color", true, 1, 1},
        {"material._Color.q", "", false, 0, 0},             {"material._Color.rg", "", false, 0, 0},
        {"materials._Color", "", false, 0, 0},
    };
    const RendererMaterialAnimationBinding binding;
    for (const Case& c : cases)
    {
        animcore::GenericBinding out;
        // An ASSERT, so that the attribute is not unpacked when the outcome differs from the row.
        ASSERT_EQ(c.binds, binding.GenerateBinding(core::string(c.path), false, out)) << c.path;
        if (!c.binds)
            continue;
        EXPECT_EQ(c.kind, RendererMaterialAnimationBinding::KindOf(out.attribute)) << c.path;
        EXPECT_EQ(c.component, RendererMaterialAnimationBinding::ComponentOf(out.attribute)) << c.path;
        // The low 28 bits hold the name hash, cut to fit; the four bits above them are left for
        // the kind and the component. The mask removes those bits from both sides before
        // comparing.
        EXPECT_EQ(GetPropertyNameHash(c.name) & 0x0FFFFFFFu, out.attribute & 0x0FFFFFFFu) << c.path;
    }
    animcore::GenericBinding out;
    // The reverse of the material slots: a property path is refused on an object reference curve.
    EXPECT_FALSE(binding.GenerateBinding(core::string("material._Color.a"), true, out));
}

TEST_F(RendererAnimationBindingTest, AnimatedMaterialValuesLiveInTheRendererSheet)
{
    MeshRenderer& renderer = NewRenderer();
    IAnimationBinding& binding = *GetRendererAnimationBinding(RendererMaterialAnimationBinding::kBindingKind);
    BoundCurve alpha, gloss;
    ASSERT_TRUE(Bind(binding, renderer, "material._Color.a", false, alpha));
    ASSERT_TRUE(Bind(binding, renderer, "material._Glossiness", false, gloss));
    // Nothing has been written yet and the test assigns no material, so the value reads as 0.
    EXPECT_EQ(0.0f, binding.GetFloatValue(alpha));
    binding.SetFloatValue(alpha, 0.25f);
    binding.SetFloatValue(gloss, 0.75f);
    EXPECT_EQ(0.25f, binding.GetFloatValue(alpha));
    EXPECT_EQ(0.75f, binding.GetFloatValue(gloss));
    const ShaderPropertySheet* sheet = renderer.GetRendererPropertyBlock();
    ASSERT_NE(nullptr, sheet);
    // Animating one component stores the whole colour under the bare name, without the ".a"
    // suffix.
    const int index = sheet->FindPropertyIndex(FastPropertyName("_Color"), kSheetVector);
    ASSERT_GE(index, 0);
    EXPECT_EQ(0.25f, sheet->GetVector(index).w);
    // Only alpha (w) was written; the other components start from 0.
    EXPECT_EQ(0.0f, sheet->GetVector(index).x);
}

TEST_F(RendererAnimationBindingTest, ReceiveShadowsAndSortingOrderGoThroughTheGenericBinding)
{
    MeshRenderer& renderer = NewRenderer();
    IAnimationBinding& binding = *GetRendererAnimationBinding(kRendererGenericBindingKind);
    BoundCurve shadows, order;
    ASSERT_TRUE(Bind(binding, renderer, "m_ReceiveShadows", false, shadows));
    ASSERT_TRUE(Bind(binding, renderer, "m_SortingOrder", false, order));
    struct Case
    {
        float written;
        int16_t stored;
    };
    // Values round to the nearest integer with halves going up, as floor(value + 0.5) does: 2.5
    // gives 3, -2.5 gives -2, and -2.6 gives floor(-2.1) = -3. The result is then cut to 16 bits,
    // so 65543 wraps to 7.
    const Case orders[] = {{4.6f, 5}, {2.5f, 3}, {-2.5f, -2}, {-2.6f, -3}, {65536.0f + 7.0f, 7}};
    for (const Case& c : orders)
    {
        binding.SetFloatValue(order, c.written);
        EXPECT_EQ(c.stored, renderer.GetSortingOrder()) << c.written;
        // Reading back gives the stored integer, not the float that was written.
        EXPECT_EQ(static_cast<float>(c.stored), binding.GetFloatValue(order));
    }
    // The sign does not matter, only the distance from zero: -0.5 switches shadows on, while
    // 0.0005 is close enough to zero to count as off and reads back as exactly 0.
    binding.SetFloatValue(shadows, -0.5f);
    EXPECT_TRUE(renderer.GetReceiveShadows());
    binding.SetFloatValue(shadows, 0.0005f);
    EXPECT_FALSE(renderer.GetReceiveShadows());
    EXPECT_EQ(0.0f, binding.GetFloatValue(shadows));
}

namespace
{
// Records the emission colours handed to realtime GI.
class EmissionRecorder : public IEnlighten
{
public:
    bool UpdateRendererEmission(Renderer&, const ColorRGBAf& colour) override
    {
        colours.push_back(colour);
        return true;
    }
    // The test depends only on the emission call above; the remaining overrides return fixed
    // values or do nothing.
    bool RequestRendererAlbedoUpdate(int32_t) override { return false; }
    void OnSceneLoaded(int32_t, int32_t) override {}
    void UpdateSystems(int32_t, bool, const char*) override {}
    bool PreloadSceneData(uint32_t, int32_t, LightmapSettings&, int32_t) override { return true; }
    void RequestAllAlbedoUpdates() override {}
    void InvalidateEnvironment() override {}
    void HoldUpdates() override {}
    bool IsRuntimeDataReady() override { return true; }
    bool GetSynchronousMode() const override { return false; }
    void SetSynchronousMode(bool) override {}
    int32_t GetEnvironmentResolution() const override { return 0; }
    bool SetEnvironmentData(const float*, size_t) override { return false; }
    size_t GetPendingAlbedoRefreshCount() const override { return 0; }
    void UpdateLights(const VisibleLightSet&) override {}

    std::vector<ColorRGBAf> colours;
};
} // namespace

TEST_F(RendererAnimationBindingTest, AnAnimatedEmissionColourReachesRealtimeGIOnceAfterItsBlueComponent)
{
    EmissionRecorder gi;
    SetIEnlighten(&gi);
    IAnimationBinding& binding = *GetRendererAnimationBinding(RendererMaterialAnimationBinding::kBindingKind);
    // (realtime lightmap index, colours handed over)
    const struct
    {
        uint16_t realtimeLightmapIndex;
        size_t handedOver;
    } cases[] = {{0, 1}, {0xFFFD, 1}, {0xFFFE, 0}, {0xFFFF, 0}};
    // Each case gets a new renderer and an emptied list, so no colour carries over from the case
    // before. The limit lies between index 0xFFFD, which still hands a colour over, and 0xFFFE,
    // which does not.
    for (const auto& c : cases)
    {
        MeshRenderer& renderer = NewRenderer();
        renderer.realtimeLightmapIndex = c.realtimeLightmapIndex;
        gi.colours.clear();
        const char* paths[] = {"material._EmissionColor.r", "material._EmissionColor.g", "material._EmissionColor.b",
                               "material._EmissionColor.a"};
        const float values[] = {0.5f, 0.25f, 0.125f, 1.0f};
        // The components are written one by one in the order r, g, b, a. The order matters,
        // because blue triggers the hand-off and red and green have to be in the sheet by then.
        for (int i = 0; i < 4; ++i)
        {
            BoundCurve bound;
            ASSERT_TRUE(Bind(binding, renderer, paths[i], false, bound));
            binding.SetFloatValue(bound, values[i]);
        }
        ASSERT_EQ(c.handedOver, gi.colours.size()) << c.realtimeLightmapIndex;
        if (c.handedOver == 0)
            continue;
        // The hand-off happens after blue is stored, so the colour already holds the new value.
        EXPECT_FLOAT_EQ(0.125f, gi.colours[0].b);
        // Alpha comes after blue: the hand-off has not seen it yet.
        EXPECT_EQ(0.0f, gi.colours[0].a);
    }
    // The recorder is a local object, so the global pointer to it is cleared before it goes.
    SetIEnlighten(nullptr);
}
