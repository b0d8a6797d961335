/*
 * Builds runtime shader forms from serialized shaders made in memory and checks which sub-shaders
 * and passes survive, which of them is active and which defaults result. The Pass and SubShader
 * helpers describe the input; Build names it, creates the form and then computes the sub-shader
 * choices. Fake shader objects own the forms and find each other by name through the fixture's
 * index, so a shader that others refer to has to be built first. The level-of-detail limit and
 * graphics caps are global, and the fixture resets them around tests.
 */
#include <gtest/gtest.h>
#include <climits>
#include <map>
#include <memory>
#include <string>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderObjectInterface.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Shader objects by name, each with its runtime form.
class FakeShaderObject : public ShaderObjectInterface
{
public:
    explicit FakeShaderObject(const char* name) : name(name) {}
    ~FakeShaderObject() override { delete form; }
    const char* GetShaderName() const override { return name.c_str(); }
    // There is no program data to hand out, so the forms here are built from the serialized
    // description alone.
    bool GetSubProgramBlob(uint32_t, const uint8_t*&, uint32_t&) const override { return false; }
    ShaderObjectInterface* FindReferencedShader(const char* other) const override
    {
        auto found = others->find(other);
        return found != others->end() ? found->second : nullptr;
    }
    ShaderFormShader* GetShaderForm() const override { return form; }

    std::string name;
    // Owned here and deleted with the object. It stays null when the shader has no usable
    // sub-shader. Passes shared with other forms are reference counted, so they outlast the form
    // that goes first.
    ShaderFormShader* form = nullptr;
    // Points to the fixture's index and is not owned; objects added later become visible through
    // it too.
    std::map<std::string, FakeShaderObject*>* others = nullptr;
};

// The mask bit and the sub-program of a stage are added together, so leaving a stage out makes the
// pass incomplete. The tests use that as an unsupported pass: Pass("Add", "FORWARDADD", true,
// false) has a vertex program but no fragment program. A null lightMode leaves the tag out
// altogether, which is a different case from an unknown mode.
SerializedPass Pass(const char* name, const char* lightMode, bool vertex = true, bool fragment = true)
{
    SerializedPass pass;
    pass.m_State.m_Name = name;
    if (lightMode != nullptr)
        pass.m_State.m_Tags.tags[kLightModeTagID] = ShaderTagNameToID(lightMode);
    SerializedSubProgram program;
    program.m_GpuProgramType = 24;
    if (vertex)
    {
        pass.m_ProgramMask |= 1u << SerializedPass::kStageVertex;
        pass.progVertex.m_SubPrograms.push_back(program);
    }
    if (fragment)
    {
        pass.m_ProgramMask |= 1u << SerializedPass::kStageFragment;
        pass.progFragment.m_SubPrograms.push_back(program);
    }
    return pass;
}

SerializedSubShader SubShader(std::initializer_list<SerializedPass> passes, int lod = 0)
{
    SerializedSubShader subShader;
    subShader.m_Passes = passes;
    subShader.m_LOD = lod;
    return subShader;
}

// Keeps the shader objects alive for the length of a test, which the forms returned by Build
// depend on.
class ShaderFormTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetGraphicsCaps(); }
    void TearDown() override
    {
        ResetGlobalMaximumShaderLOD();
        ResetGraphicsCaps();
    }
    // Creates the object on first use and returns the same one afterwards. The map holds it by
    // pointer, so references stay valid as more objects are added.
    FakeShaderObject& Object(const char* name)
    {
        std::unique_ptr<FakeShaderObject>& object = objects[name];
        if (object == nullptr)
        {
            object.reset(new FakeShaderObject(name));
            object->others = &index;
            index[name] = object.get();
        }
        return *object;
    }
    // Returns null if no sub-shader is usable. Give every shader in a test its own name, since an
    // object keeps a single form. The form is stored in the object before the choices are
    // computed.
    ShaderFormShader* Build(const char* name, SerializedShader& serialized)
    {
        serialized.m_Name = name;
        FakeShaderObject& object = Object(name);
        object.form = CreateShaderFormShader(serialized, &object);
        if (object.form != nullptr)
            object.form->ComputeSubShaderChoices(&object);
        return object.form;
    }

    std::map<std::string, std::unique_ptr<FakeShaderObject>> objects;
    std::map<std::string, FakeShaderObject*> index;
};

// A queue is a known name, matched without regard to case, with an optional signed offset:
// "AlphaTest+50" gives 2450 + 50 = 2500. Trailing letters, a bare number and an empty text are
// refused.
TEST(RenderQueueTest, QueueNames)
{
    struct Case
    {
        const char* text;
        bool valid;
        int32_t queue;
    };
    for (const Case& c : {Case{"Transparent+1", true, 3001}, Case{"geometry-1", true, 1999}, Case{"OVERLAY", true, 4000},
                          Case{"Background", true, 1000}, Case{"AlphaTest+50", true, 2500},
                          Case{"GeometryX", false, 0}, Case{"2000", false, 0}, Case{"", false, 0}})
    {
        // A value that no case expects, so a successful parse has to have written the result.
        int32_t queue = -7;
        EXPECT_EQ(c.valid, ParseRenderQueue(c.text, queue)) << c.text;
        if (c.valid)
        {
            EXPECT_EQ(c.queue, queue) << c.text;
        }
    }
}

// The form takes its queue from the active sub-shader, so "geometry-1" gives 2000 - 1 = 1999.
TEST_F(ShaderFormTest, QueueTagOfTheActiveSubShader)
{
    SerializedShader serialized;
    serialized.m_SubShaders.push_back(SubShader({Pass("P", "FORWARDBASE")}));
    serialized.m_SubShaders[0].m_Tags.tags[kQueueTagID] = ShaderTagNameToID("geometry-1");
    ShaderFormShader* form = Build("Test/Queue", serialized);
    ASSERT_NE(nullptr, form);
    EXPECT_EQ(1999, form->m_RenderQueue);

    SerializedShader bare;
    bare.m_SubShaders.push_back(SubShader({Pass("P", "FORWARDBASE")}));
    bare.m_SubShaders[0].m_Tags.tags[kQueueTagID] = ShaderTagNameToID("2000");
    TestLogRecorder log;
    ShaderFormShader* bareForm = Build("Test/Bare", bare);
    ASSERT_NE(nullptr, bareForm);
    EXPECT_EQ(2000, bareForm->m_RenderQueue);
    // The text "2000" happens to equal the default queue. The -1 on the sub-shader shows that the
    // text was refused and that the form's 2000 is the default.
    EXPECT_EQ(-1, bareForm->m_SubShaders[0]->m_RenderQueue);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Shader Test/Bare uses undefined Queue: '2000'", log.Entries()[0].message);
}

// "Add" lacks a fragment program, and "Base" goes with it because both serve the same rendering
// path. The shadow caster belongs to no such path and stays.
TEST_F(ShaderFormTest, UnsupportedPassTakesItsPathAlong)
{
    SerializedShader serialized;
    serialized.m_SubShaders.push_back(SubShader(
        {Pass("Base", "FORWARDBASE"), Pass("Add", "FORWARDADD", true, false), Pass("Caster", "SHADOWCASTER")}));
    ShaderFormShader* form = Build("Test/Paths", serialized);
    ASSERT_NE(nullptr, form);
    ASSERT_EQ(1u, form->m_SubShaders.size());
    const ShaderFormSubShader& subShader = *form->m_SubShaders[0];
    ASSERT_EQ(1u, subShader.m_Passes.size());
    EXPECT_EQ("Caster", std::string(subShader.m_Passes[0]->m_Name.c_str()));
    // Pass indices are those after removal: the caster was third in the input and is now at 0.
    EXPECT_EQ(0, subShader.m_ShadowCasterPass);
    EXPECT_EQ(-1, form->m_PathSubShader[2]);
}

// Without a light mode the broken pass cannot be tied to one path, so the whole sub-shader goes,
// including the working pass "Fine". If no sub-shader is left, no form is created.
TEST_F(ShaderFormTest, UnsupportedPassWithoutLightModeDropsTheSubShader)
{
    SerializedShader serialized;
    serialized.m_SubShaders.push_back(SubShader({Pass("Broken", nullptr, false, true), Pass("Fine", "FORWARDBASE")}));
    serialized.m_SubShaders.push_back(SubShader({Pass("Other", "FORWARDBASE")}));
    ShaderFormShader* form = Build("Test/Drop", serialized);
    ASSERT_NE(nullptr, form);
    ASSERT_EQ(1u, form->m_SubShaders.size());
    EXPECT_EQ("Other", std::string(form->m_SubShaders[0]->m_Passes[0]->m_Name.c_str()));

    SerializedShader none;
    none.m_DisableNoSubshadersMessage = true;
    none.m_SubShaders.push_back(SubShader({Pass("Broken", nullptr, false, true)}));
    EXPECT_EQ(nullptr, Build("Test/None", none));
}

// A used pass is named as shader name, slash, pass name, and the pass part matches regardless of
// case. A reference that cannot be found drops its sub-shader.
TEST_F(ShaderFormTest, UsePassesAndFallbacks)
{
    SerializedShader base;
    base.m_SubShaders.push_back(SubShader({Pass("SHADOWPASS", "SHADOWCASTER"), Pass("Main", "FORWARDBASE")}));
    ShaderFormShader* baseForm = Build("Test/Base", base);
    ASSERT_NE(nullptr, baseForm);

    SerializedShader user;
    SerializedPass use;
    use.m_Type = SerializedPass::kPassUse;
    use.m_UseName = "Test/Base/ShadowPass";
    SerializedPass missing = use;
    missing.m_UseName = "Test/Base/NoSuchPass";
    // This sub-shader falls away because of the missing pass, so the two left in the form are the
    // next one and the one taken from Test/Base.
    user.m_SubShaders.push_back(SubShader({missing, Pass("M", "FORWARDBASE")}));
    user.m_SubShaders.push_back(SubShader({use, Pass("M", "FORWARDBASE")}));
    user.m_FallbackName = "Test/Base";
    ShaderFormShader* form = Build("Test/User", user);
    ASSERT_NE(nullptr, form);
    ASSERT_EQ(2u, form->m_SubShaders.size());
    EXPECT_EQ(baseForm->m_SubShaders[0]->m_Passes[0], form->m_SubShaders[0]->m_Passes[0]);
    EXPECT_FALSE(form->m_SubShaders[0]->m_TakenFromFallback);
    EXPECT_TRUE(form->m_SubShaders[1]->m_TakenFromFallback);
    // The three holders are the sub-shader of Test/Base, the use pass here and the sub-shader
    // taken over as fallback.
    EXPECT_EQ(3, form->m_SubShaders[0]->m_Passes[0]->GetRefCount());

    SerializedShader self;
    self.m_SubShaders.push_back(SubShader({Pass("M", "FORWARDBASE")}));
    // A shader naming itself as fallback must not pull in its own sub-shaders; the name is cleared
    // and just one sub-shader remains.
    self.m_FallbackName = "Test/Self";
    ShaderFormShader* selfForm = Build("Test/Self", self);
    ASSERT_NE(nullptr, selfForm);
    EXPECT_TRUE(selfForm->m_FallbackName.empty());
    EXPECT_EQ(1u, selfForm->m_SubShaders.size());
}

// Each rendering path picks the first sub-shader that supports it. Path 0 is found only in the
// second one, while path 2 is in both and takes the first.
TEST_F(ShaderFormTest, LevelOfDetailAndPathChoices)
{
    SerializedShader serialized;
    serialized.m_SubShaders.push_back(SubShader({Pass("A", "FORWARDBASE")}, 100));
    serialized.m_SubShaders.push_back(SubShader({Pass("B0", "Vertex"), Pass("B1", "FORWARDBASE")}, 100));
    ShaderFormShader* form = Build("Test/Paths2", serialized);
    ASSERT_NE(nullptr, form);
    EXPECT_EQ(1, form->m_PathSubShader[0]);
    EXPECT_EQ(0, form->m_PathSubShader[2]);
    // The active sub-shader is the choice of path 2, not that of path 0.
    EXPECT_EQ(0, form->m_ActiveSubShader);

    SerializedShader lods;
    lods.m_SubShaders.push_back(SubShader({Pass("High", "FORWARDBASE")}, 300));
    lods.m_SubShaders.push_back(SubShader({Pass("Low", "FORWARDBASE")}, 100));
    ShaderFormShader* lodForm = Build("Test/Lod", lods);
    ASSERT_NE(nullptr, lodForm);
    EXPECT_EQ(0, lodForm->m_ActiveSubShader);
    // A new limit takes effect when the choices are computed again. With 200, the sub-shader at
    // 300 is too detailed and the one at 100 is chosen.
    lodForm->m_MaximumLOD = 200;
    lodForm->ComputeSubShaderChoices(nullptr);
    EXPECT_EQ(1, lodForm->m_ActiveSubShader);
    // With -1 the shader has no limit of its own, so the global one set next decides.
    lodForm->m_MaximumLOD = -1;
    SetGlobalMaximumShaderLOD(200);
    lodForm->ComputeSubShaderChoices(nullptr);
    EXPECT_EQ(1, lodForm->m_ActiveSubShader);
}

// Properties declared in the shader become entries of the default sheet, the texture with its
// dimension and the name index of its default.
TEST_F(ShaderFormTest, DefaultProperties)
{
    SerializedShader serialized;
    serialized.m_SubShaders.push_back(SubShader({Pass("P", "FORWARDBASE")}));
    SerializedProperty color;
    color.m_Name = "_Color";
    color.m_Type = SerializedProperty::kColor;
    color.m_DefValue[0] = 0.5f;
    SerializedProperty texture;
    texture.m_Name = "_MainTex";
    texture.m_Type = SerializedProperty::kTexture;
    texture.m_DefTexture.m_DefaultName = "white";
    texture.m_DefTexture.m_TexDim = 2;
    serialized.m_PropInfo.m_Props = {color, texture};
    ShaderFormShader* form = Build("Test/Props", serialized);
    ASSERT_NE(nullptr, form);
    const ShaderPropertySheet& sheet = *form->m_DefaultProperties;
    const int colorIndex = sheet.FindPropertyIndex(FastPropertyName("_Color"), kSheetVector);
    // The lookups return a negative value when nothing is found, so this has to hold before the
    // result is used as an index.
    ASSERT_GE(colorIndex, 0);
    EXPECT_NE(0u, sheet.GetDescriptor(colorIndex) & ShaderPropertySheet::kColorFlag);
    const int offset = sheet.FindTexture(FastPropertyName("_MainTex"));
    ASSERT_GE(offset, 0);
    EXPECT_EQ(2, sheet.GetTextureEntry(offset).declaredDimension);
    EXPECT_EQ(FastPropertyName("white").index, sheet.GetTextureEntry(offset).defaultName);
    // The texture property brings its "_ST" companion along without it being declared.
    EXPECT_TRUE(sheet.HasProperty(FastPropertyName("_MainTex_ST")));
}
} // namespace
