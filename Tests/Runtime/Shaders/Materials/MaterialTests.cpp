/*
 * The tests follow a material's values through three places: the saved maps that get stored, the
 * property sheet built from them and the shader's defaults, and the shared snapshot that holds
 * that sheet and may also be held by a render node. Loading, assigning a shader, copying and
 * clearing each affect these differently, and the tests check which values survive and when a
 * rebuild happens. Further tests cover keyword text, log messages and the material instances a
 * renderer makes for its slots. Most messages are checked by exact text and count.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Tests/Runtime/Shaders/Materials/MaterialTestSupport.h"

namespace
{
const int32_t kFloat = SerializedProperty::kFloat;
const int32_t kColor = SerializedProperty::kColor;
const int32_t kTexture = SerializedProperty::kTexture;

// Reads a snapshot's sheet directly, without the material's own lookup and its messages; -1000
// means the sheet has no such float.
float SheetFloat(const SharedMaterialData& data, const char* name)
{
    const ShaderPropertySheet& sheet = data.GetProperties();
    const int index = sheet.FindPropertyIndex(FastPropertyName(name), kSheetFloat);
    return index >= 0 ? sheet.GetFloat(index) : -1000.0f;
}
} // namespace

// MatG is both stored and declared, MatU just stored, MatC and MatT just declared, so each way a
// property can arrive is covered.
TEST_F(MaterialTest, StoredValuesWinOverShaderDefaultsAndUndeclaredOnesStaySaved)
{
    Shader& shader = MakeShader(
        "Test/Defaults",
        {{"MatG", kFloat, 0.5f, 0, 0, 0}, {"MatC", kColor, 0.25f, 0.5f, 0.75f, 1.0f}, {"MatT", kTexture, 0, 0, 0, 0}});
    MaterialDescription description;
    description.name = "Stored";
    description.shader = StoredReferenceOf(shader);
    description.floats = {{"MatG", 0.3f}, {"MatU", 7.0f}};
    Material& material = LoadMaterial(description);

    EXPECT_EQ(0.3f, material.GetFloat(FastPropertyName("MatG")));
    // The shader does not declare MatU, so it is not a property of the material, yet its value
    // stays in the saved maps and would not be lost on storing.
    EXPECT_FALSE(material.HasProperty(FastPropertyName("MatU")));
    const VuruzPropertySheet& saved = material.GetSavedProperties();
    ASSERT_EQ(1u, saved.m_Floats.count(FastPropertyName("MatU")));
    EXPECT_EQ(7.0f, saved.m_Floats.at(FastPropertyName("MatU")));
    EXPECT_EQ(0.3f, saved.m_Floats.at(FastPropertyName("MatG")));
    // The build completed the saved maps with what the shader declares and the file lacked.
    ASSERT_EQ(1u, saved.m_Colors.count(FastPropertyName("MatC")));
    EXPECT_EQ(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), saved.m_Colors.at(FastPropertyName("MatC")));
    EXPECT_EQ(1u, saved.m_TexEnvs.count(FastPropertyName("MatT")));
    EXPECT_EQ(&shader, material.GetShader());
    EXPECT_TRUE(material.IsReadyForRendering());
}

// A missing property reads as a neutral value either way, but a material without a shader stays
// silent about it.
TEST_F(MaterialTest, MissingPropertiesAreReportedOnlyForAUsableShader)
{
    Shader& shader = MakeShader("Test/Usable", {{"MatG", kFloat, 0.5f, 0, 0, 0}});
    ASSERT_TRUE(shader.IsSupported());
    Material& withShader = NewMaterial();
    withShader.SetShader(&shader);
    Material& withoutShader = NewMaterial();
    struct Case
    {
        Material* material;
        size_t messages;
    };
    for (const Case& c : {Case{&withShader, 1}, Case{&withoutShader, 0}})
    {
        // The log is shared by both cases, so it is emptied to count each on its own.
        m_Log.entries.clear();
        EXPECT_EQ(0.0f, c.material->GetFloat(FastPropertyName("MatMissing")));
        EXPECT_EQ(ColorRGBAf(0, 0, 0, 0), c.material->GetColor(FastPropertyName("MatMissing")));
        EXPECT_EQ(nullptr, c.material->GetTexture(FastPropertyName("MatMissing")));
        // The neutral scale is 1 and the neutral offset 0, which leaves texture coordinates
        // unchanged.
        EXPECT_EQ(Vector4f(1, 1, 0, 0), c.material->GetTextureScaleAndOffset(FastPropertyName("MatMissing")));
        EXPECT_EQ(c.messages, CountLogged("Material doesn't have a float or range property 'MatMissing'"));
        EXPECT_EQ(c.messages, CountLogged("Material doesn't have a color property 'MatMissing'"));
        // GetTexture and GetTextureScaleAndOffset report with the same text, so the usable shader
        // gives 2 * 1 messages and the other case 2 * 0.
        EXPECT_EQ(2 * c.messages, CountLogged("Material doesn't have a texture property 'MatMissing'"));
        for (const ContextLogCollector::Entry& entry : m_Log.entries)
            EXPECT_EQ(c.material->GetInstanceID(), entry.instanceID) << entry.message;
    }
}

// Snapshots are copied on write: a change made while someone else holds the snapshot goes into a
// new one.
TEST_F(MaterialTest, AWriteWhileANodeHoldsTheSnapshotLeavesTheNodesValues)
{
    Shader& shader = MakeShader("Test/Snapshot", {{"MatG", kFloat, 0.5f, 0, 0, 0}});
    Material& material = NewMaterial();
    material.SetShader(&shader);
    material.SetFloat(FastPropertyName("MatG"), 0.3f);
    // This takes a reference, so the snapshot now has a second holder until the Release below.
    SharedMaterialData* node = material.AcquireSharedMaterialDataIfReady();
    ASSERT_NE(nullptr, node);

    material.SetFloat(FastPropertyName("MatG"), 0.9f);
    material.EnableKeyword("MAT_SNAPSHOT_ON");
    EXPECT_EQ(0.3f, SheetFloat(*node, "MatG"));
    EXPECT_TRUE(node->m_Keywords.IsEmpty());
    // The material has moved on to another snapshot, while the node's still has 0.3 and no
    // keywords.
    EXPECT_NE(node, material.PeekSharedMaterialData());
    EXPECT_EQ(0.9f, material.GetFloat(FastPropertyName("MatG")));
    node->Release();

    // Without another holder the material writes its own snapshot in place.
    const SharedMaterialData* own = material.PeekSharedMaterialData();
    material.SetFloat(FastPropertyName("MatG"), 0.1f);
    // The same address after a write shows that no copy is made once the material is the sole
    // holder.
    EXPECT_EQ(own, material.PeekSharedMaterialData());
}

TEST_F(MaterialTest, KeywordTextFollowsTheSet)
{
    Material& material = NewMaterial();
    material.EnableKeyword("MAT_KW_B");
    material.EnableKeyword("MAT_KW_A");
    // Enabling a keyword twice must not list it twice.
    material.EnableKeyword("MAT_KW_B");
    // B was enabled first, but the text lists A first: the order does not follow the calls.
    EXPECT_EQ("MAT_KW_A MAT_KW_B", std::string(material.GetShaderKeywordsText().c_str()));
    // Disabling a keyword that was not enabled changes nothing.
    material.DisableKeyword("MAT_KW_NEVER");
    material.DisableKeyword("MAT_KW_B");
    EXPECT_EQ("MAT_KW_A", std::string(material.GetShaderKeywordsText().c_str()));
    EXPECT_TRUE(material.IsKeywordEnabled("MAT_KW_A"));
    EXPECT_FALSE(material.IsKeywordEnabled("MAT_KW_B"));
    // Replaces the whole set instead of adding to it, and the names again come back in their own
    // order, not in the order given.
    material.SetShaderKeywordNames({"MAT_KW_C", "MAT_KW_A"});
    const std::vector<core::string> names = material.GetShaderKeywordNames();
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ("MAT_KW_A", std::string(names[0].c_str()));
    EXPECT_EQ("MAT_KW_C", std::string(names[1].c_str()));
    EXPECT_EQ("MAT_KW_A MAT_KW_C", std::string(material.GetShaderKeywordsText().c_str()));
}

// A value the shader does not declare goes into the sheet but not into the saved maps, so a
// rebuild from those maps loses it.
TEST_F(MaterialTest, UndeclaredValuesLiveUntilTheNextBuild)
{
    Shader& shader = MakeShader("Test/Undeclared", {{"MatG", kFloat, 0.5f, 0, 0, 0}});
    Material& material = NewMaterial();
    material.SetShader(&shader);
    material.SetColor(FastPropertyName("MatExtra"), ColorRGBAf(1, 2, 3, 4));
    EXPECT_EQ(ColorRGBAf(1, 2, 3, 4), material.GetColor(FastPropertyName("MatExtra")));
    EXPECT_EQ(0u, material.GetSavedProperties().m_Colors.count(FastPropertyName("MatExtra")));
    // Waking the material builds the sheet again, which is where MatExtra disappears.
    material.AwakeFromLoad(kAwakeFromLoadDidLoad);
    m_Log.entries.clear();
    EXPECT_EQ(ColorRGBAf(0, 0, 0, 0), material.GetColor(FastPropertyName("MatExtra")));
    EXPECT_EQ(1u, CountLogged("Material doesn't have a color property 'MatExtra'"));
}

// Values, keywords, queue and lightmap flags come from the other material; the shader stays.
TEST_F(MaterialTest, CopyingPropertiesKeepsTheShaderAndTakesTheRest)
{
    Shader& mine = MakeShader("Test/Mine", {{"MatG", kFloat, 0.5f, 0, 0, 0}});
    Shader& theirs = MakeShader("Test/Theirs", {{"MatH", kFloat, 2.0f, 0, 0, 0}});
    Material& material = NewMaterial();
    material.SetShader(&mine);
    Material& other = NewMaterial();
    other.SetShader(&theirs);
    other.SetFloat(FastPropertyName("MatH"), 3.0f);
    other.EnableKeyword("MAT_COPY_ON");
    other.SetCustomRenderQueue(2450);
    other.SetLightmapFlags(1);

    material.CopyPropertiesFromMaterial(other);
    EXPECT_EQ(&mine, material.GetShader());
    EXPECT_EQ(3.0f, material.GetFloat(FastPropertyName("MatH")));
    EXPECT_EQ(1u, material.GetSavedProperties().m_Floats.count(FastPropertyName("MatH")));
    // The saved maps are replaced and not merged, so the material's own MatG is gone from them.
    EXPECT_EQ(0u, material.GetSavedProperties().m_Floats.count(FastPropertyName("MatG")));
    EXPECT_TRUE(material.IsKeywordEnabled("MAT_COPY_ON"));
    EXPECT_EQ("MAT_COPY_ON", std::string(material.GetShaderKeywordsText().c_str()));
    EXPECT_EQ(2450, material.GetCustomRenderQueue());
    EXPECT_EQ(1u, material.GetLightmapFlags());
    EXPECT_FALSE(material.IsReadyForRendering());
    // The copy left the properties unbuilt, and the read of MatH above did not change that. This
    // call builds them and returns a reference, which the test has to release.
    SharedMaterialData* data = material.GetSharedMaterialData();
    EXPECT_TRUE(material.IsReadyForRendering());
    data->Release();
}

TEST_F(MaterialTest, ApplyingAShaderResetsTheQueueOverrideAndRenderType)
{
    Shader& shader = MakeShader("Test/Queue", std::vector<TestShaderProperty>());
    Material& material = NewMaterial();
    // Queue and tags are set before the shader, since the test is about what SetShader does to
    // existing overrides.
    material.SetCustomRenderQueue(3000);
    material.SetOverrideTag(ShaderTagNameToID("RenderType"), ShaderTagNameToID("Transparent"));
    material.SetOverrideTag(ShaderTagNameToID("MatOtherTag"), ShaderTagNameToID("Kept"));
    material.SetShader(&shader);
    // -1 means that no queue override is set, and a tag value of 0 below that the tag has none.
    // Tags other than RenderType survive.
    EXPECT_EQ(-1, material.GetCustomRenderQueue());
    EXPECT_EQ(0, material.PeekSharedMaterialData()->GetTag(ShaderTagNameToID("RenderType")));
    EXPECT_EQ(ShaderTagNameToID("Kept"), material.PeekSharedMaterialData()->GetTag(ShaderTagNameToID("MatOtherTag")));
}

TEST_F(MaterialTest, RendererMaterialOutsidePlayModeWarnsOnceAndReturnsOneInstance)
{
    // The warning depends on this global switch, which the test flips to true later and sets back
    // to false at the end.
    SetIsPlaying(false);
    Shader& shader = MakeShader("Test/Instance", {{"MatG", kFloat, 0.5f, 0, 0, 0}});
    Material& shared = NewMaterial();
    shared.SetName("Shared");
    shared.SetShader(&shader);
    shared.SetFloat(FastPropertyName("MatG"), 0.25f);
    TestRenderer renderer(2);
    renderer.slots[1] = PPtr<Material>(&shared);
    const std::string warning = "Instantiating material due to calling renderer.material during edit mode. This will "
                                "leak materials into the scene. You most likely want to use renderer.sharedMaterial "
                                "instead.";

    Material* first = renderer.GetInstantiatedMaterial(1);
    ASSERT_NE(nullptr, first);
    EXPECT_NE(&shared, first);
    EXPECT_EQ("Shared (Instance)", std::string(first->GetName()));
    EXPECT_EQ(renderer.id, first->GetOwnerRenderer());
    EXPECT_EQ(0.25f, first->GetFloat(FastPropertyName("MatG")));
    // The snapshot carries the id of the instance and not that of the shared material it was
    // copied from.
    EXPECT_EQ(first->GetInstanceID(), first->PeekSharedMaterialData()->m_OwnerInstanceID);
    // The instance takes the place of the shared material in the slot, which is how the next call
    // finds it.
    EXPECT_EQ(first, renderer.slots[1].Dereference());
    ASSERT_EQ(1u, CountLogged(warning));
    EXPECT_EQ(renderer.id, m_Log.entries.back().instanceID);

    // The slot now holds an instance owned by this renderer, so it is returned as it is, with no
    // second copy and no second warning.
    Material* second = renderer.GetInstantiatedMaterial(1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1u, CountLogged(warning));
    // The instance is independent of the shared material.
    first->SetFloat(FastPropertyName("MatG"), 0.75f);
    EXPECT_EQ(0.25f, shared.GetFloat(FastPropertyName("MatG")));

    // An empty slot gets an instance of the default material.
    TestRenderer empty(1);
    Material* made = empty.GetInstantiatedMaterial(0);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(std::string(GetBuiltinDefaultMaterial()->GetName()) + " (Instance)", made->GetName());
    EXPECT_EQ(made, empty.GetInstantiatedMaterial(0));

    SetIsPlaying(true);
    TestRenderer playing(1);
    playing.slots[0] = PPtr<Material>(&shared);
    EXPECT_NE(nullptr, playing.GetInstantiatedMaterial(0));
    // One warning came from the first renderer and one from the empty slot; play mode adds none,
    // so the total stays at 2.
    EXPECT_EQ(2u, CountLogged(warning));
    // Beyond the list the slots grow to the index and the last gets its own default instance.
    const struct
    {
        int count;
        int index;
    } beyond[] = {{0, 0}, {1, 2}};
    // For {0, 0} the list grows from 0 to 1 slot; for {1, 2} it grows from 1 to 3, and the
    // instance goes into slot 2.
    for (const auto& c : beyond)
    {
        TestRenderer growing(c.count);
        Material* instance = growing.GetInstantiatedMaterial(c.index);
        // The checks below dereference the instance, so a null one is reported and the loop goes
        // on with the next case.
        if (instance == nullptr)
        {
            ADD_FAILURE() << "no instance for index " << c.index;
            continue;
        }
        EXPECT_EQ(static_cast<size_t>(c.index) + 1, growing.slots.size());
        EXPECT_EQ(instance, growing.slots[c.index].Dereference());
        EXPECT_EQ(growing.id, instance->GetOwnerRenderer());
        EXPECT_EQ(instance, growing.GetInstantiatedMaterial(c.index));
    }
    // A negative index gives no instance instead of growing the list.
    EXPECT_EQ(nullptr, empty.GetInstantiatedMaterial(-1));
    SetIsPlaying(false);
}

// The two materials differ in who holds their snapshot: the first shares it with a node, the
// second has its own to itself.
TEST_F(MaterialTest, ClearingAllMaterialsAtShutdownDropsTheirSheetsButNotTheNodesSnapshots)
{
    Shader& shader = MakeShader("Test/ClearAll", {{"MatG", kFloat, 0.5f, 0, 0, 0}});
    Material& first = NewMaterial();
    first.SetShader(&shader);
    first.SetFloat(FastPropertyName("MatG"), 0.3f);
    Material& second = NewMaterial();
    second.SetShader(&shader);
    SharedMaterialData* node = first.AcquireSharedMaterialDataIfReady();
    ASSERT_NE(nullptr, node);

    Material::ClearAllMaterialProperties();
    for (Material* material : {&first, &second})
    {
        EXPECT_FALSE(material->IsReadyForRendering());
        // Peeking does not build, so the empty sheet can be seen here; GetFloat further down does
        // build.
        EXPECT_EQ(0, material->PeekSharedMaterialData()->GetProperties().GetPropertyCount());
    }
    // The node's snapshot is left whole; the material let go of it instead of clearing it.
    EXPECT_NE(node, first.PeekSharedMaterialData());
    EXPECT_TRUE(node->HasFlag(SharedMaterialData::kPropertiesBuilt));
    // The node can go on drawing with 0.3 although the material's sheet is empty.
    EXPECT_EQ(0.3f, SheetFloat(*node, "MatG"));
    node->Release();
    // The next use builds again from the saved values.
    EXPECT_EQ(0.3f, first.GetFloat(FastPropertyName("MatG")));
    // Reading MatG above was the use that triggered the build. It found 0.3 and not the default
    // 0.5, so the saved values outlived the clearing.
    EXPECT_TRUE(first.IsReadyForRendering());
}
