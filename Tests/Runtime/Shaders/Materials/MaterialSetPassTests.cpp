/*
 * Materials are drawn through SetPass on a recording device, and the tests check which fragment
 * program, property values and render states were bound. The device hands out pointers to its own
 * copies of the state descriptions as handles, so a bound handle can be read back as a
 * description. Shaders are built in memory from a serialized form whose depth test comes from a
 * material property and whose fragment variants differ by keyword. The last, parameterized test
 * warms up a material, applies one event to it, its shader or the global keywords, and compares
 * the next pass with the row's expectation. The default pass context is shared, so tests that
 * change it put it back.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormProgram.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Runtime/Shaders/Materials/MaterialTestSupport.h"

namespace
{
// Keeps what the last program binding saw and one depth state object per distinct description.
class PassRecordingDevice : public RecordingGfxDevice
{
public:
    // The renderer type goes with the Metal program factory that the fixture's SetUp installs.
    PassRecordingDevice() : RecordingGfxDevice(kGfxRendererMetal) {}
    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const ShaderPropertySheet* properties) override
    {
        RecordingGfxDevice::SetShadersMainThread(programs, parameters, properties);
        // The pointer is borrowed and overwritten by each binding. Tests compare it by identity
        // with what FragmentVariant finds in the shader.
        fragment = programs[kShaderFragment];
    }
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override
    {
        RecordingGfxDevice::SetShaderPropertiesCopied(properties);
        // A sheet without MatValue overwrites the earlier value with -1000, so the field tells
        // about the last sheet and not about the last sheet that had the property.
        const int index = properties.FindPropertyIndex(FastPropertyName("MatValue"), kSheetFloat);
        materialValue = index >= 0 ? properties.GetFloat(index) : -1000.0f;
    }
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override
    {
        // The base call comes before the lookup, so a repeated request for a known description is
        // recorded too. Comparing the recorded calls with the size of depths relies on this.
        RecordingGfxDevice::CreateDepthState(state);
        // Descriptions count as equal when all their bytes are equal, and equal ones get the same
        // handle.
        for (const std::unique_ptr<GfxDepthState>& known : depths)
            if (std::memcmp(known.get(), &state, sizeof(state)) == 0)
                return reinterpret_cast<DeviceDepthState*>(known.get());
        depths.emplace_back(new GfxDepthState(state));
        // The handle is the address of the heap copy. It stays valid when the vector grows,
        // because growing moves the unique_ptr and not the description.
        return reinterpret_cast<DeviceDepthState*>(depths.back().get());
    }
    void SetDepthState(const DeviceDepthState* state) override
    {
        RecordingGfxDevice::SetDepthState(state);
        // Handles made by CreateDepthState are addresses of GfxDepthState objects, so casting back
        // gives the description that was bound. A null handle stays null.
        boundDepth = reinterpret_cast<const GfxDepthState*>(state);
    }

    // The other three kinds, interned the same way; what was bound last of each.
    template <typename Description, typename Handle>
    static Handle* Intern(std::vector<std::unique_ptr<Description>>& known, const Description& state)
    {
        // Handle is just a type to cast to: no object of that type exists, and the pointer leads
        // to a Description. The setters below must cast back to the same Description type.
        for (const std::unique_ptr<Description>& entry : known)
            if (std::memcmp(entry.get(), &state, sizeof(state)) == 0)
                return reinterpret_cast<Handle*>(entry.get());
        known.emplace_back(new Description(state));
        return reinterpret_cast<Handle*>(known.back().get());
    }
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override
    {
        RecordingGfxDevice::CreateBlendState(state);
        return Intern<GfxBlendState, DeviceBlendState>(blends, state);
    }
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override
    {
        RecordingGfxDevice::CreateRasterState(state);
        return Intern<GfxRasterState, DeviceRasterState>(rasters, state);
    }
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override
    {
        RecordingGfxDevice::CreateStencilState(state);
        return Intern<GfxStencilState, DeviceStencilState>(stencils, state);
    }
    void SetBlendState(const DeviceBlendState* state) override
    {
        RecordingGfxDevice::SetBlendState(state);
        boundBlend = reinterpret_cast<const GfxBlendState*>(state);
    }
    void SetRasterState(const DeviceRasterState* state) override
    {
        RecordingGfxDevice::SetRasterState(state);
        boundRaster = reinterpret_cast<const GfxRasterState*>(state);
    }
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override
    {
        RecordingGfxDevice::SetStencilState(state, stencilRef);
        // The reference value goes to the base class and is not kept here; boundStencil covers the
        // description alone.
        boundStencil = reinterpret_cast<const GfxStencilState*>(state);
    }

    // This and the bound pointers below own nothing. Tests set them to null before a pass to tell
    // a new binding from one left by an earlier draw.
    GpuProgram* fragment = nullptr;
    // -1000 stands for no value seen, a number no test sets.
    float materialValue = -1000.0f;
    const GfxDepthState* boundDepth = nullptr;
    const GfxBlendState* boundBlend = nullptr;
    const GfxRasterState* boundRaster = nullptr;
    const GfxStencilState* boundStencil = nullptr;
    // These lists own the descriptions behind the handles and do not shrink, so a handle stays
    // valid as long as the device.
    std::vector<std::unique_ptr<GfxDepthState>> depths;
    std::vector<std::unique_ptr<GfxBlendState>> blends;
    std::vector<std::unique_ptr<GfxRasterState>> rasters;
    std::vector<std::unique_ptr<GfxStencilState>> stencils;
};

// Each call returns a new object, so two variants can be told apart by the address of their
// program.
GpuProgram* TestProgramFactory(int32_t, const dynamic_array<uint8_t>&, CreateGpuProgramOutput&)
{
    return new GpuProgram();
}

// Keywords go into a set by their registry index, so the order of the names does not matter and an
// empty list gives the variant without keywords. Materials and the pass context use the same
// indices for the same names.
SerializedSubProgram Variant(std::initializer_list<const char*> keywords)
{
    SerializedSubProgram variant;
    variant.m_GpuProgramType = 24;
    for (const char* keyword : keywords)
        variant.m_KeywordSet.Enable(GetShaderKeywordIndex(keyword));
    return variant;
}

// Replaces the plain device of the base fixture with the pass recording one and sets up what
// applying a pass needs.
class MaterialSetPassTest : public MaterialTest
{
protected:
    // The base goes first because it restarts the engine and makes its own device current; the
    // calls after it would otherwise be overridden. The factory has to be in place before a test
    // makes a shader whose programs get created.
    void SetUp() override
    {
        MaterialTest::SetUp();
        SetGfxDevice(&m_PassDevice);
        SetRealGfxDevice(&m_PassDevice);
        SetMetalGpuProgramFactory(&TestProgramFactory);
        InitializePassApplication();
    }
    // Pass application is cleaned up while the recording device is still installed. The base comes
    // last: it deletes the objects and then clears the current device.
    void TearDown() override
    {
        CleanupPassApplication();
        SetMetalGpuProgramFactory(nullptr);
        SetRealGfxDevice(nullptr);
        MaterialTest::TearDown();
    }

    // One pass: fragment variants without keywords, with the material's and with both keywords; the
    // depth test from the material property "MatZTest".
    static SerializedShader KeywordShaderForm()
    {
        SerializedShader serialized;
        SerializedProperty zTest;
        zTest.m_Name = "MatZTest";
        zTest.m_Type = SerializedProperty::kFloat;
        // A material that leaves MatZTest alone gets this default, which is where the 4 in the
        // rows of kPassEvents comes from.
        zTest.m_DefValue[0] = 4.0f;
        serialized.m_PropInfo.m_Props.push_back(zTest);
        SerializedPass pass = PlainPass("P");
        // There is no variant for MAT_GLOBAL_ON alone, so the tests enable it together with
        // MAT_OWN_ON.
        pass.progFragment.m_SubPrograms = {Variant({}), Variant({"MAT_OWN_ON"}),
                                           Variant({"MAT_OWN_ON", "MAT_GLOBAL_ON"})};
        // Naming a property makes the state value come from the material, so two materials of one
        // shader can need different depth states.
        pass.m_State.zTest.name = FastPropertyName("MatZTest");
        SerializedSubShader subShader;
        subShader.m_Passes.push_back(pass);
        serialized.m_SubShaders.push_back(subShader);
        return serialized;
    }
    Shader& MakeKeywordShader(const char* name = "Test/SetPass") { return MakeShader(name, KeywordShaderForm()); }

    // Reads the stored form into the shader again, as a reload does, and parses it.
    static void ReloadShader(Shader& shader, SerializedShader serialized)
    {
        // The name matches the default of MakeKeywordShader and has to be set here, since
        // KeywordShaderForm leaves it empty.
        serialized.m_Name = "Test/SetPass";
        // A second shader object serves to write the form out. Its bytes are then read into the
        // shader under test, which keeps its address and identity, so materials still refer to it.
        Object* object = Produce(Shader::GetStaticType(), Shader::GetStaticType(), 0, kMemShader, kCreateObjectDefault);
        Shader& stored = *static_cast<Shader*>(object);
        stored.ResetFields();
        *stored.GetParsedFormForEditing() = serialized;
        const ObjectBody body = MakeObjectBody(stored);
        StoredBytes(body.bytes).ReadBinary(shader);
        // Reading replaces the stored form; parsing then builds the runtime form from it, and the
        // shadow caster pass is looked up after that, in the same order as in MakeShader.
        shader.Parse();
        shader.UpdateShadowCasterPass();
    }

    // Finds the program whose keyword set equals the wanted one exactly, in the first pass of the
    // first subshader, or null if there is none. It reads the shader as it is at the time of the
    // call, so after a reload or a dropped subshader it gives the new program.
    static GpuProgram* FragmentVariant(Shader& shader, std::initializer_list<const char*> keywords)
    {
        ShaderKeywordSet wanted;
        for (const char* keyword : keywords)
            wanted.Enable(GetShaderKeywordIndex(keyword));
        ShaderFormProgram* program =
            shader.GetShaderFormShader()->m_SubShaders[0]->m_Passes[0]->GetProgram(kShaderFragment);
        for (int i = 0; i < program->GetSubProgramCount(); ++i)
            if (program->GetSubProgram(i)->GetKeywords() == wanted)
                return program->GetSubProgram(i)->GetGpuProgram();
        return nullptr;
    }

    PassRecordingDevice m_PassDevice;
};
} // namespace

// With the global keyword on, the pass needs the variant with both keywords; with it off again,
// the same material must go back to the variant with its own.
TEST_F(MaterialSetPassTest, BindsTheVariantOfMaterialAndGlobalKeywordsWithTheMaterialsValues)
{
    Shader& shader = MakeKeywordShader();
    ASSERT_TRUE(shader.IsSupported());
    Material& material = NewMaterial();
    material.SetShader(&shader);
    material.EnableKeyword("MAT_OWN_ON");
    material.SetFloat(FastPropertyName("MatValue"), 0.625f);
    ShaderPassContext& context = GetDefaultPassContext();
    // The context outlives this test, so its keywords are saved for restoring further down.
    const ShaderKeywordSet globalsBefore = context.keywords;
    context.keywords.Enable(GetShaderKeywordIndex("MAT_GLOBAL_ON"));
    const ShaderKeywordSet globals = context.keywords;

    material.SetPass(0, context, 0, 0);
    // SetPass combines the material's keywords with the global ones, but must not leave them
    // behind in the context.
    EXPECT_EQ(globals, context.keywords);
    ASSERT_NE(nullptr, m_PassDevice.fragment);
    EXPECT_EQ(FragmentVariant(shader, {"MAT_OWN_ON", "MAT_GLOBAL_ON"}), m_PassDevice.fragment);
    // MatValue is not declared by the shader and still reaches the device. 0.625 is exact in
    // binary, so comparing with equality is fine.
    EXPECT_EQ(0.625f, m_PassDevice.materialValue);

    // Restoring the globals is also the second case: the keyword set changes with no change to the
    // material.
    context.keywords = globalsBefore;
    material.SetPass(0, context, 0, 0);
    EXPECT_EQ(FragmentVariant(shader, {"MAT_OWN_ON"}), m_PassDevice.fragment);
    EXPECT_EQ(globalsBefore, context.keywords);
}

// Depth states are shared by description: materials with equal values reuse one object, and
// repeated draws create no more.
TEST_F(MaterialSetPassTest, OneStateObjectPerDescriptionAcrossMaterials)
{
    // Calls recorded while the fixture was set up stay out of the CreateDepthState count below.
    m_PassDevice.ClearCalls();
    Shader& shader = MakeKeywordShader();
    Material& first = NewMaterial();
    first.SetShader(&shader);
    Material& same = NewMaterial();
    same.SetShader(&shader);
    Material& other = NewMaterial();
    other.SetShader(&shader);
    other.SetFloat(FastPropertyName("MatZTest"), 3.0f);
    // A state value out of range is clamped, and then describes the same state as the largest.
    Material& clamped = NewMaterial();
    clamped.SetShader(&shader);
    clamped.SetFloat(FastPropertyName("MatZTest"), 12.0f);
    ShaderPassContext& context = GetDefaultPassContext();

    // The first round creates the states; the other two must find them again.
    for (int round = 0; round < 3; ++round)
        for (Material* material : {&first, &same, &other, &clamped})
        {
            material->SetPass(0, context, 0, 0);
            ASSERT_NE(nullptr, m_PassDevice.boundDepth);
            const float zTest = material->GetFloat(FastPropertyName("MatZTest"));
            // The property itself keeps its value and just the state is clamped: 12 is read back
            // from the material as 12, while the bound depthFunc is 8. The values 4 and 3 pass
            // unchanged.
            EXPECT_EQ(zTest > 8.0f ? 8 : static_cast<int>(zTest), m_PassDevice.boundDepth->depthFunc);
        }
    // Four materials give the values 4, 4, 3 and 12, the last clamped to 8, hence three
    // descriptions: 4, 3 and 8.
    EXPECT_EQ(3u, m_PassDevice.depths.size());
    // Equal numbers mean that no description was requested from the device twice.
    EXPECT_EQ(m_PassDevice.CountCalls("CreateDepthState"), m_PassDevice.depths.size());

    // A state property changed after building marks the hashes pending; the next pass catches up.
    first.SetFloat(FastPropertyName("MatZTest"), 3.0f);
    EXPECT_FALSE(first.IsReadyForRendering());
    first.SetPass(0, context, 0, 0);
    EXPECT_TRUE(first.IsReadyForRendering());
    EXPECT_EQ(3, m_PassDevice.boundDepth->depthFunc);
    // The state for 3 was already created for the material named other, so first reuses it and the
    // list does not grow.
    EXPECT_EQ(3u, m_PassDevice.depths.size());
}

// Two materials of one shader and keywords whose properties give each pass other blend, depth, cull
// and stencil states: drawn alternately, each draws with its own.
TEST_F(MaterialSetPassTest, MaterialsOfOneShaderDrawAlternatelyWithTheirOwnStates)
{
    SerializedShader serialized = KeywordShaderForm();
    // These join MatZTest, which the form already has, so that each of the four state kinds
    // depends on a material property.
    for (const char* name : {"MatSrcBlend", "MatCull", "MatStencilComp"})
    {
        SerializedProperty property;
        property.m_Name = name;
        property.m_Type = SerializedProperty::kFloat;
        property.m_DefValue[0] = 0.0f;
        serialized.m_PropInfo.m_Props.push_back(property);
    }
    SerializedShaderState& state = serialized.m_SubShaders[0].m_Passes[0].m_State;
    // Blend entry 0 is the one read back as targets[0] below.
    state.rtBlend[0].srcBlend.name = FastPropertyName("MatSrcBlend");
    state.culling.name = FastPropertyName("MatCull");
    state.stencilOp.comp.name = FastPropertyName("MatStencilComp");
    Shader& shader = MakeShader("Test/States", serialized);
    struct Values
    {
        float srcBlend, zTest, cull, stencilComp;
    };
    // The two rows differ in every column, so a state left over from the other material shows up
    // as a wrong value.
    const Values values[2] = {{5.0f, 3.0f, 0.0f, 4.0f}, {1.0f, 6.0f, 2.0f, 7.0f}};
    Material* materials[2];
    for (int i = 0; i < 2; ++i)
    {
        materials[i] = &NewMaterial();
        materials[i]->SetShader(&shader);
        materials[i]->SetFloat(FastPropertyName("MatSrcBlend"), values[i].srcBlend);
        materials[i]->SetFloat(FastPropertyName("MatZTest"), values[i].zTest);
        materials[i]->SetFloat(FastPropertyName("MatCull"), values[i].cull);
        materials[i]->SetFloat(FastPropertyName("MatStencilComp"), values[i].stencilComp);
    }
    ShaderPassContext& context = GetDefaultPassContext();
    const bool savedStencil = context.stencilEnabled;
    // The stencil state is checked too, so stencil is switched on in the shared context for this
    // test and put back at the end.
    context.stencilEnabled = true;
    for (int round = 0; round < 3; ++round)
        for (int i : {0, 1})
        {
            // Numbers the draws from 0 to 5; a failure in round 1 with the second material is
            // traced as 1 * 2 + 1 = 3.
            SCOPED_TRACE(round * 2 + i);
            // With all four cleared, each draw has to bind its own states; leftovers of the
            // previous draw cannot satisfy the checks.
            m_PassDevice.boundBlend = nullptr;
            m_PassDevice.boundDepth = nullptr;
            m_PassDevice.boundRaster = nullptr;
            m_PassDevice.boundStencil = nullptr;
            materials[i]->SetPass(0, context, 0, 0);
            ASSERT_NE(nullptr, m_PassDevice.boundBlend);
            ASSERT_NE(nullptr, m_PassDevice.boundDepth);
            ASSERT_NE(nullptr, m_PassDevice.boundRaster);
            ASSERT_NE(nullptr, m_PassDevice.boundStencil);
            EXPECT_EQ(int(values[i].srcBlend), m_PassDevice.boundBlend->targets[0].srcBlend);
            EXPECT_EQ(int(values[i].zTest), m_PassDevice.boundDepth->depthFunc);
            EXPECT_EQ(uint32_t(values[i].cull), m_PassDevice.boundRaster->cullMode);
            EXPECT_EQ(int(values[i].stencilComp), m_PassDevice.boundStencil->front.comparison);
        }
    context.stencilEnabled = savedStencil;
}

namespace
{
// What an event may act on. The pointers are borrowed, and shader dangles after the event that
// destroys it, so it is not read again in that row.
struct PassEventWorld
{
    Shader* shader;
    Shader* other;
    Material* material;
    ShaderPassContext* context;
};

// One row of the event table: a change to apply, and what the next SetPass must then bind.
struct PassEventCase
{
    // Also becomes the name of the test instance, so it must be unique and made of letters, digits
    // or underscores.
    const char* event;
    // A plain function pointer: the lambdas in the table capture nothing and reach the objects
    // through the world argument.
    void (*apply)(PassEventWorld& world);
    // What resolving afresh gives: nothing to apply, or the variant of these keywords of the
    // material's shader as it now is, with this depth test (-1: a material built before a reload
    // keeps the state values it built, which this does not look at).
    bool applies;
    bool otherShader;
    // Copying a row copies the view and not the names; the array behind it belongs to kPassEvents
    // and lives as long as that table.
    std::initializer_list<const char*> keywords;
    int zTest;
};

// The helpers are public because the lambdas of the table call them from outside the class;
// ReloadWith opens the protected ReloadShader to them.
class MaterialPassEventTest : public MaterialSetPassTest, public ::testing::WithParamInterface<PassEventCase>
{
public:
    // The first subshader turns out unusable and is dropped: the second takes its index.
    static void DropFirstSubShader(Shader& shader)
    {
        for (ShaderFormPass* pass : shader.GetShaderFormShader()->m_SubShaders[0]->m_Passes)
            pass->m_Broken = true;
        // Queuing just notes the shader; HandleErrors then works through the queue, so it has to
        // come second.
        Shader::QueueReevaluate(&shader);
        Shader::HandleErrors();
    }
    static void ReloadWith(Shader& shader, bool usable)
    {
        SerializedShader serialized = KeywordShaderForm();
        // Without subshaders the reloaded shader has no pass left to apply.
        if (!usable)
            serialized.m_SubShaders.clear();
        ReloadShader(shader, serialized);
    }
};

// The columns are event, action, applies, otherShader, keywords and zTest. In rows that do not
// apply, the last three are not read. MaterialKeywordEnabled and GlobalKeywordEnabled expect the
// same variant, reached once through the material and once through the context.
const PassEventCase kPassEvents[] = {
    {"Nothing", [](PassEventWorld&) {}, true, false, {}, 4},
    {"ShaderDestroyed", [](PassEventWorld& world) { DeleteObject(world.shader); }, false, false, {}, 0},
    {"ShaderReloaded", [](PassEventWorld& world) { MaterialPassEventTest::ReloadWith(*world.shader, true); }, true,
     false, {}, -1},
    {"ShaderReloadedUnusable", [](PassEventWorld& world) { MaterialPassEventTest::ReloadWith(*world.shader, false); },
     false, false, {}, 0},
    {"ShaderReplacedByTheErrorForm",
     [](PassEventWorld& world)
     {
         Shader::QueueReplaceWithErrorShader(world.shader);
         Shader::HandleErrors();
     },
     false, false, {}, 0},
    {"FirstSubShaderDropped", [](PassEventWorld& world) { MaterialPassEventTest::DropFirstSubShader(*world.shader); },
     true, false, {}, 4},
    {"MaterialShaderChanged", [](PassEventWorld& world) { world.material->SetShader(world.other); }, true, true, {}, 4},
    {"MaterialKeywordEnabled", [](PassEventWorld& world) { world.material->EnableKeyword("MAT_OWN_ON"); }, true, false,
     {"MAT_OWN_ON"}, 4},
    {"GlobalKeywordEnabled",
     [](PassEventWorld& world) { world.context->keywords.Enable(GetShaderKeywordIndex("MAT_OWN_ON")); }, true, false,
     {"MAT_OWN_ON"}, 4},
    {"PassStateValueChanged", [](PassEventWorld& world) { world.material->SetFloat(FastPropertyName("MatZTest"), 3.0f); },
     true, false, {}, 3},
};
} // namespace

// A material keeps what it resolved for its passes between draws; after each event the next pass must
// bind what resolving afresh binds. The old passes stay alive, as when a render thread still holds them.
TEST_P(MaterialPassEventTest, NextPassMatchesAFreshResolution)
{
    const PassEventCase& row = GetParam();
    // Two subshaders alike, so one can be dropped.
    SerializedShader form = KeywordShaderForm();
    form.m_SubShaders.push_back(form.m_SubShaders[0]);
    // The name is the one ReloadShader writes, so a reload keeps the shader's name.
    Shader& shader = MakeShader("Test/SetPass", form);
    Shader& other = MakeKeywordShader("Test/SetPassOther");
    Material& material = NewMaterial();
    material.SetShader(&shader);
    ShaderPassContext& context = GetDefaultPassContext();
    const ShaderKeywordSet globals = context.keywords;
    // Starting with no global keywords makes the empty keyword list the right expectation for rows
    // that enable none.
    context.keywords.Clear();
    // What the events lead to is drawn first, so that nothing else about them is new.
    Material& otherShader = NewMaterial();
    otherShader.SetShader(&other);
    Material& otherValue = NewMaterial();
    otherValue.SetShader(&shader);
    otherValue.SetFloat(FastPropertyName("MatZTest"), 3.0f);
    Material& otherKeyword = NewMaterial();
    otherKeyword.SetShader(&shader);
    otherKeyword.EnableKeyword("MAT_OWN_ON");
    // Each warm-up material is drawn twice. SetPass returns all bits set when there is nothing to
    // apply, so that value would mean the setup is broken.
    for (Material* warm : {&otherShader, &otherValue, &otherKeyword, &otherShader, &otherValue, &otherKeyword})
        ASSERT_NE(static_cast<uint32_t>(-1), warm->SetPass(0, context, 0, 0));
    // Several draws let the material settle on its resolved pass before the event happens.
    for (int repeat = 0; repeat < 3; ++repeat)
        ASSERT_NE(static_cast<uint32_t>(-1), material.SetPass(0, context, 0, 0));
    // Confirms the starting point: the variant without keywords is bound, so rows expecting
    // another program need a real change.
    ASSERT_EQ(FragmentVariant(shader, {}), m_PassDevice.fragment);
    std::vector<ShaderFormPass*> held;
    for (ShaderFormSubShader* subShader : shader.GetShaderFormShader()->m_SubShaders)
        for (ShaderFormPass* pass : subShader->m_Passes)
        {
            // The event may drop these passes from the shader; the extra reference keeps each one
            // valid until the Release loop at the end.
            pass->AddRef();
            held.push_back(pass);
        }

    PassEventWorld world = {&shader, &other, &material, &context};
    row.apply(world);
    // After this, a null pointer means that the next SetPass bound nothing.
    m_PassDevice.fragment = nullptr;
    m_PassDevice.boundDepth = nullptr;
    const uint32_t channels = material.SetPass(0, context, 0, 0);
    if (row.applies)
    {
        EXPECT_NE(static_cast<uint32_t>(-1), channels);
        // For FirstSubShaderDropped this looks into the former second subshader, now at index 0,
        // whose programs are different objects from those bound before.
        EXPECT_EQ(FragmentVariant(row.otherShader ? other : shader, row.keywords), m_PassDevice.fragment);
        ASSERT_NE(nullptr, m_PassDevice.boundDepth);
        if (row.zTest >= 0)
        {
            EXPECT_EQ(row.zTest, m_PassDevice.boundDepth->depthFunc);
        }
    }
    else
    {
        // Nothing to apply must show in both ways: the return value, and no program handed to the
        // device.
        EXPECT_EQ(static_cast<uint32_t>(-1), channels);
        EXPECT_EQ(nullptr, m_PassDevice.fragment);
    }
    for (ShaderFormPass* pass : held)
        pass->Release();
    // Undoes both the clearing above and the keyword that GlobalKeywordEnabled adds.
    context.keywords = globals;
}

INSTANTIATE_TEST_SUITE_P(Events, MaterialPassEventTest, ::testing::ValuesIn(kPassEvents),
                         [](const ::testing::TestParamInfo<PassEventCase>& info) { return info.param.event; });
