// Custom render textures initialised and updated by the manager on the OpenGL ES device (Mesa,
// surfaceless), where the pixels the blits and zone draws leave behind are read back.
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/CustomRenderTexture.h"
#include "Runtime/Graphics/CustomRenderTextureDrawing.h"
#include "Runtime/Graphics/CustomRenderTextureManager.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyLookupImpl.h"
#include "Tests/Fixtures/DataTool/StoredShaderSupport.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestDevice.h"
#include "Tests/Runtime/Graphics/CustomRenderTextureTestSupport.h"

namespace
{
// The blit quad with its texture coordinates.
const char kBlitVertex[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec2 in_TEXCOORD0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
out highp vec2 uv;
void main()
{
    uv = in_TEXCOORD0;
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
}
#endif
)";

// Zone z of a draw covers centre +- size / 2 of the arrays' entry z (normalized space).
const char kZoneVertex[] = R"(#version 300 es
#ifdef VERTEX
uniform highp vec4 CustomRenderTextureCenters[16];
uniform highp vec4 CustomRenderTextureSizesAndRotations[16];
uniform highp float CustomRenderTexturePrimitiveIDs[16];
out highp vec2 uv;
flat out highp float zoneID;
void main()
{
    int zone = gl_VertexID / 6;
    int corner = gl_VertexID - zone * 6;
    vec2 corners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 0.0), vec2(1.0, 1.0),
                              vec2(0.0, 1.0));
    vec2 p = CustomRenderTextureCenters[zone].xy + (corners[corner] - 0.5) * CustomRenderTextureSizesAndRotations[zone].xy;
    uv = p;
    zoneID = CustomRenderTexturePrimitiveIDs[zone];
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
#endif
)";

// The fragment half of a program; the vertex half comes with it.
std::string Program(const char* vertex, const char* declarations, const char* body)
{
    // The vertex text goes first because it opens with the #version line, which GLSL wants ahead
    // of everything else. body must be a single vec4 expression, since it is pasted into one
    // assignment. The test on vertex compares addresses, not text: only kZoneVertex itself brings
    // in the zoneID input, which the blit vertex half does not output.
    return std::string(vertex) + "#ifdef FRAGMENT\nprecision highp float;\nin highp vec2 uv;\n" +
           (vertex == kZoneVertex ? "flat in highp float zoneID;\n" : "") + declarations +
           "\nout vec4 SV_Target0;\nvoid main()\n{\n    SV_Target0 = " + body + ";\n}\n#endif\n";
}

// One pass per program file, with the material properties the saved state keeps.
std::string ShaderJson(const char* name, const std::vector<const char*>& files, const char* properties = "")
{
    // A file name's position in files is its pass index, so {"green", "blue"} makes green pass 0
    // and blue pass 1. Each name serves as both the vertex and the fragment program, because one
    // text holds both halves under #ifdef.
    std::string passes;
    for (const char* file : files)
        passes += std::string(passes.empty() ? "" : ",") +
                  R"({"state": {"zTest": 8, "zWrite": 0, "culling": 0}, "programs": {"vertex": [{"file": ")" + file +
                  R"("}], "fragment": [{"file": ")" + file + R"("}]}})";
    // properties is pasted raw between the brackets, so it must be empty or a comma-separated list
    // of JSON objects.
    return std::string(R"({"name": ")") + name + R"(", "properties": [)" + properties +
           R"(], "subShaders": [{"passes": [)" + passes + "]}]}";
}

// Four bytes in the order R, G, B, A, as the RGBA32 readback fills them.
typedef std::vector<uint8_t> RGBA;

// Gives each test a running engine, a GLES device, a script mapper that knows the blit shader and
// a fresh manager. A test queues work on textures, calls Frame to let the manager run it, then
// reads single pixels back with Pixel.
class CustomRenderTextureDrawingTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Types are registered and initialised before the first object is produced, and the device
        // is running before shaders and textures are made.
        RestartTestEngine(EngineStart::kTypes);
        FinalizeEngineMessages();
        TypeManager::Get().CallInitializeClass();
        m_GLES.Start(16);
        m_Device = m_GLES.Get();
        ASSERT_NE(nullptr, m_Device);
        RegisterShaderPropertyLookup();
        InitializePassApplication();
        m_Mapper = static_cast<ScriptMapper*>(
            Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
        // The mapper is published in the context before the manager exists, so that
        // Hidden/BlitCopy can already be found when the first frame makes the blit material.
        SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
        // _MainTex times _Color: what the manager's blit material draws with.
        const std::string blit = Program(kBlitVertex, "uniform lowp sampler2D _MainTex;\nuniform highp vec4 _Color;",
                                         "texture(_MainTex, uv) * _Color");
        m_Mapper->AddShader(NewShader(ShaderJson("Hidden/BlitCopy", {"blit"}), {{"blit", blit}}).GetInstanceID(),
                            core::string("Hidden/BlitCopy"));
        // The drawing is installed before the manager is created; TearDown undoes the two in the
        // opposite order.
        InstallCustomRenderTextureDrawing();
        CustomRenderTextureManager::Create();
        m_Manager = GetCustomRenderTextureManager();
    }
    void TearDown() override
    {
        // Runs roughly backwards through SetUp. The manager goes while the drawing is still
        // installed, and the device stops last, so that the objects deleted in between still have
        // a device under them.
        CustomRenderTextureManager::Destroy();
        RemoveCustomRenderTextureDrawing();
        // Cleared before DeleteAllObjects destroys the mapper, so the context does not keep a
        // pointer to a dead object.
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        CleanupRenderBufferManager();
        // Also removes the textures, materials and shaders that the tests made and did not destroy
        // themselves.
        DeleteAllObjects();
        CleanupPassApplication();
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
        m_GLES.Stop();
        m_Device = nullptr;
    }

    // Program texts by file name.
    static Shader& NewShader(const std::string& json, const std::map<std::string, std::string>& programs)
    {
        // The lambda holds programs by reference and callers pass temporary maps, so it may only
        // be called while the expression that made the map is still being evaluated. A file name
        // that is not in the map returns false and leaves bytes untouched.
        return NewStoredShader(json,
                               [&programs](const std::string& file, std::vector<uint8_t>& bytes)
                               {
                                   const auto found = programs.find(file);
                                   if (found == programs.end())
                                       return false;
                                   bytes.assign(found->second.begin(), found->second.end());
                                   return true;
                               });
    }
    static Material& NewMaterial(const std::string& json, const std::map<std::string, std::string>& programs)
    {
        return *Material::CreateMaterial(&NewShader(json, programs), 0);
    }
    // Pass 0 writes (zone id / 16, 1, 0), pass 1 (zone id / 16, 0, 1).
    static Material& NewZoneMaterial()
    {
        // Dividing the id by 16 makes it readable in the red byte: id 0 gives 0, id 1 gives 255 /
        // 16, about 16, and id 16 gives 255. Green and blue tell which pass drew the pixel.
        return NewMaterial(ShaderJson("Test/Zones", {"green", "blue"}),
                           {{"green", Program(kZoneVertex, "", "vec4(zoneID / 16.0, 1.0, 0.0, 1.0)")},
                            {"blue", Program(kZoneVertex, "", "vec4(zoneID / 16.0, 0.0, 1.0, 1.0)")}});
    }
    // Writes _Color, a property the material saves, so that changing it changes the hash.
    static Material& NewSolidZoneMaterial()
    {
        return NewMaterial(ShaderJson("Test/Solid", {"solid"}, R"({"name": "_Color", "type": "color"})"),
                           {{"solid", Program(kZoneVertex, "uniform highp vec4 _Color;", "_Color")}});
    }

    static CustomRenderTexture& NewCustomTexture()
    {
        // The initial colour is opaque black, so a pixel that no zone touched reads {0, 0, 0,
        // 255}. Mips are off, which leaves level 0 as the only content to check.
        CustomRenderTexture& texture = NewCustomRenderTexture(16, 16);
        texture.SetName("Custom");
        texture.SetMipMap(false);
        texture.SetAutoGenerateMips(false);
        texture.SetInitializationColor(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
        return texture;
    }
    static Texture2D& NewSolidTexture(const ColorRGBA32& color)
    {
        Texture2D& texture = static_cast<Texture2D&>(
            *Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(), 0, kMemTexture, kCreateObjectDefault));
        texture.ResetFields();
        texture.InitTexture(2, 2, kTexFormatRGBA32);
        // All four texels of the 2x2 texture share one colour, so the sampled value does not
        // depend on coordinates or filtering.
        const std::vector<ColorRGBA32> texels(4, color);
        texture.SetPixels32(0, texels.data(), 4);
        texture.Apply(false, false);
        return texture;
    }
    void Frame()
    {
        // The frame number is raised on each call because the manager skips an unforced update for
        // a frame number it has already run.
        m_Device->BeginFrame();
        m_Manager->UpdateFrame(++m_Frame, 0.0f, false);
        m_Device->EndFrame();
    }
    RGBA Pixel(RenderTexture& texture, int32_t x, int32_t y)
    {
        // ReadbackImage reads from the active render texture, so the texture is made active first
        // and the binding is cleared again afterwards. The image wraps pixel's own four bytes,
        // hence the 1x1 size and the row length of 4.
        RenderTexture::SetActive(&texture);
        RGBA pixel(4, 0);
        ImageReference image(1, 1, 4, kTexFormatRGBA32, pixel.data());
        EXPECT_TRUE(m_Device->ReadbackImage(image, x, y, 1, 1, 0, 0));
        RenderTexture::SetActive(nullptr);
        return pixel;
    }
    static void ExpectPixel(const RGBA& expected, const RGBA& pixel, const std::string& where)
    {
        // One step of tolerance absorbs rounding to eight bits: 0.5 * 255 is 127.5 and may be
        // stored as 127 or 128.
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(expected[c], pixel[c], 1) << where << " channel " << c;
    }

    // Borrowed from m_GLES, and valid only between its Start and Stop.
    GfxDeviceGLES* m_Device = nullptr;
    CustomRenderTextureManager* m_Manager = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    // The last frame number passed to the manager; it starts at 0, so the first Frame call runs
    // frame 1.
    int32_t m_Frame = 0;

private:
    GLESTestDevice m_GLES;
};
} // namespace

TEST_F(CustomRenderTextureDrawingTest, InitialisesFromTheColourTheTextureTimesTheColourOrTheMaterial)
{
    // Made in the first frame and kept.
    Frame();
    Material* blit = m_Manager->GetBlitMaterial();
    ASSERT_NE(nullptr, blit);
    Frame();
    EXPECT_EQ(blit, m_Manager->GetBlitMaterial());
    // Info.x is the width, so a 16 pixel texture gives 16 / 32 = 0.5 in blue, which reads back as
    // 128.
    Material& fromMaterial = NewMaterial(ShaderJson("Test/Init", {"init"}),
                                         {{"init", Program(kBlitVertex, "uniform highp vec4 _CustomRenderTextureInfo;",
                                                           "vec4(0.0, 0.0, _CustomRenderTextureInfo.x / 32.0, 1.0)")}});
    Texture2D& texture = NewSolidTexture(ColorRGBA32(10, 200, 30, 255));
    struct Row
    {
        const char* name;
        int32_t sourceKind;
        Material* material;
        Texture* texture;
        RGBA expected;
    };
    // The colour rows are 0.25, 0.5 and 0.75 of 255, so 64, 128 and 191. In the texture row the
    // same factors scale (10, 200, 30) to 2.5, 100 and 22.5, which the tolerance of one accepts as
    // 3, 100 and 22.
    const Row rows[] = {
        {"colour", 0, nullptr, nullptr, {64, 128, 191, 255}},
        // The colour tints the texture.
        {"texture", 0, nullptr, &texture, {3, 100, 22, 255}},
        // The material reads the texture's size (16 of 32) from the info vector.
        {"material", CustomRenderTexture::kInitFromMaterial, &fromMaterial, nullptr, {0, 0, 128, 255}},
        // A material without the kind that asks for it falls back to the colour.
        {"material not selected", 0, &fromMaterial, nullptr, {64, 128, 191, 255}},
    };
    for (const Row& row : rows)
    {
        CustomRenderTexture& custom = NewCustomTexture();
        custom.SetInitializationColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
        custom.SetInitSourceKind(row.sourceKind);
        custom.SetInitializationMaterial(PPtr<Material>(row.material));
        custom.SetInitializationTexture(PPtr<Texture>(row.texture));
        // This only queues the initialisation; the pixels change when the manager runs the next
        // frame.
        custom.RequestInitialize();
        Frame();
        ExpectPixel(row.expected, Pixel(custom, 3, 9), row.name);
        // Destroyed at the end of its row so that later frames deal with the next row's texture
        // alone.
        DestroySingleObject(&custom);
    }
    // GL keeps an error flag until glGetError reads it, so one check after the loop can still
    // report an error raised in an earlier row.
    EXPECT_EQ(GLenum(GL_NO_ERROR), m_Device->GetApi().gl.glGetError());
}

TEST_F(CustomRenderTextureDrawingTest, UpdatesDrawEachZoneWithItsPassAndItsEntryOfTheZoneArrays)
{
    // Seventeen is one more than the shader's arrays of sixteen can hold. Column 0 covers u from 0
    // to 0.059 and so the centre of pixel 0 at 0.031; column 16 starts at 0.941 and covers the
    // centre of pixel 15 at 0.969.
    std::vector<CustomRenderTextureUpdateZone> seventeen;
    for (int32_t i = 0; i < 17; ++i)
    {
        // Columns over the whole height.
        seventeen.push_back(MakeUpdateZone((0.5f + i) / 17.0f, 0.5f, 1.0f / 17.0f));
        // MakeUpdateZone makes square zones, so the height is widened separately.
        seventeen.back().size.y = 1.0f;
    }
    struct Probe
    {
        int32_t x, y;
        RGBA expected;
    };
    struct Row
    {
        const char* name;
        std::vector<CustomRenderTextureUpdateZone> zones;
        bool wrap;
        int32_t draws;
        std::vector<Probe> probes;
    };
    // In the first row the zones reach 0.125 to either side of their centres, which is pixels 2 to
    // 5 and 10 to 13. The probe at 4,12 lies in neither and stays black. The wrapped zone spans
    // 0.85 to 1.05, and its copy around -0.05 ends at 0.05, just past the centre of pixel 0. Both
    // carry id 0, so red stays 0.
    const Row rows[] = {
        {"two passes",
         {MakeUpdateZone(0.25f, 0.25f, 0.25f), MakeUpdateZone(0.75f, 0.75f, 0.25f, 1)},
         false,
         2,
         {{4, 4, {0, 255, 0, 255}}, {12, 12, {16, 0, 255, 255}}, {4, 12, {0, 0, 0, 255}}}},
        // Sixteen zones a draw: the last one comes with the second draw as its first entry, id 16.
        {"seventeen zones", seventeen, false, 2, {{0, 8, {0, 255, 0, 255}}, {15, 8, {255, 255, 0, 255}}}},
        // The zone over the right edge comes back in on the left.
        {"wrapped",
         {MakeUpdateZone(0.95f, 0.5f, 0.2f)},
         true,
         1,
         {{15, 8, {0, 255, 0, 255}}, {0, 8, {0, 255, 0, 255}}, {8, 8, {0, 0, 0, 255}}}},
        // Without zones one zone covers the texture.
        {"no zones", {}, false, 1, {{0, 0, {0, 255, 0, 255}}, {15, 15, {0, 255, 0, 255}}}},
    };
    for (const Row& row : rows)
    {
        CustomRenderTexture& custom = NewCustomTexture();
        custom.SetMaterial(PPtr<Material>(&NewZoneMaterial()));
        custom.SetZones(row.zones);
        custom.SetWrapZones(row.wrap);
        // Sizes the material's arrays and asks for the initialisation and one update.
        m_Manager->InitializeAll();
        // Counting starts just before the frame. The expected numbers cover zone draws alone, so
        // initialising to a colour must not issue a draw call of its own.
        GLCallCounter counter(m_Device->GetApi());
        Frame();
        // Plain and instanced draws are added up because the test does not care which of the two
        // the device uses.
        EXPECT_EQ(row.draws, counter.Count(glcount::k_glDrawArrays) + counter.Count(glcount::k_glDrawArraysInstanced))
            << row.name;
        // A frame that needs two draws for its zones still counts as one update.
        EXPECT_EQ(1, custom.GetUpdateCount()) << row.name;
        for (const Probe& probe : row.probes)
            ExpectPixel(probe.expected, Pixel(custom, probe.x, probe.y),
                        std::string(row.name) + " at " + std::to_string(probe.x) + "," + std::to_string(probe.y));
        DestroySingleObject(&custom);
    }
    EXPECT_EQ(GLenum(GL_NO_ERROR), m_Device->GetApi().gl.glGetError());
}

TEST_F(CustomRenderTextureDrawingTest, DoubleBufferedUpdatesReadTheContentTheLastSwapCopiedIn)
{
    // Adds a quarter of red to what the texture held.
    const std::string accumulate = Program(kZoneVertex, "uniform lowp sampler2D _SelfTexture2D;",
                                           "texture(_SelfTexture2D, uv) + vec4(0.25, 0.0, 0.0, 0.0)");
    // textureRed is what the texture itself holds after the updates, and secondRed what its second
    // buffer holds.
    struct Row
    {
        const char* name;
        std::vector<CustomRenderTextureUpdateZone> zones;
        int32_t updates;
        uint8_t textureRed;
        uint8_t secondRed;
    };
    // Each draw adds 0.25 * 255, about 64. The first update reads 0 and leaves 64 in the second
    // buffer. The next one first copies that 64 into the texture, then draws 128. In the last row
    // the second zone's swap does the same copy in the middle of a single update.
    const Row rows[] = {
        // The texture keeps the initial content until the next update swaps the draw in.
        {"one update", {}, 1, 0, 64},
        {"two updates", {}, 2, 64, 128},
        // A zone that needs a swap sees the zones drawn before it.
        {"swap between zones",
         {MakeUpdateZone(0.5f, 0.5f, 1.0f), MakeUpdateZone(0.5f, 0.5f, 1.0f, -1, true)},
         1,
         64,
         128},
    };
    for (const Row& row : rows)
    {
        CustomRenderTexture& custom = NewCustomTexture();
        custom.SetMaterial(PPtr<Material>(&NewMaterial(ShaderJson("Test/Accumulate", {"add"}), {{"add", accumulate}})));
        custom.SetZones(row.zones);
        custom.SetUsesSecondBuffer(true);
        custom.RequestInitialize();
        // Each request gets a frame of its own, so the swap at the start of the second update is
        // exercised.
        for (int32_t i = 0; i < row.updates; ++i)
        {
            custom.RequestUpdate(1);
            Frame();
        }
        // The second buffer is a render texture of its own, named after the first with _2
        // appended.
        RenderTexture* second = custom.GetSecondBuffer();
        ASSERT_NE(nullptr, second) << row.name;
        EXPECT_STREQ("Custom_2", second->GetName());
        ExpectPixel({row.textureRed, 0, 0, 255}, Pixel(custom, 8, 8), std::string(row.name) + " texture");
        ExpectPixel({row.secondRed, 0, 0, 255}, Pixel(*second, 8, 8), std::string(row.name) + " second buffer");
        // A changed size replaces the second buffer; without double buffering it goes.
        custom.Release();
        custom.SetWidth(8);
        // No update is requested here: a frame alone is enough to bring the second buffer in line
        // with the new width, and further down to drop it.
        Frame();
        ASSERT_NE(nullptr, custom.GetSecondBuffer());
        EXPECT_EQ(8, custom.GetSecondBuffer()->GetDesc().width);
        custom.SetUsesSecondBuffer(false);
        Frame();
        EXPECT_EQ(nullptr, custom.GetSecondBuffer());
        DestroySingleObject(&custom);
    }
    EXPECT_EQ(GLenum(GL_NO_ERROR), m_Device->GetApi().gl.glGetError());
}

TEST_F(CustomRenderTextureDrawingTest, TexturesUpdateAfterTheCustomTexturesTheirMaterialsRead)
{
    // Samples the centre of the other texture whatever the zone, so the result is one flat colour
    // passed along the chain.
    const std::string readOther = Program(kZoneVertex, "uniform lowp sampler2D _Other;", "texture(_Other, vec2(0.5))");
    const char* otherProperty = R"({"name": "_Other", "type": "texture"})";
    // Made first, so that requests list them before what they read.
    CustomRenderTexture& last = NewCustomTexture();
    CustomRenderTexture& middle = NewCustomTexture();
    CustomRenderTexture& first = NewCustomTexture();
    Material& green = NewSolidZoneMaterial();
    green.SetColor(FastPropertyName("_Color"), ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    first.SetMaterial(PPtr<Material>(&green));
    // Red at the start and green after the update: a reader drawn after this texture was
    // initialised but before it was updated would show red.
    first.SetInitializationColor(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    // Builds the chain in which middle reads first and last reads middle.
    for (CustomRenderTexture* reader : {&middle, &last})
    {
        Material& material = NewMaterial(ShaderJson("Test/ReadOther", {"read"}, otherProperty), {{"read", readOther}});
        material.SetTexture(FastPropertyName("_Other"), reader == &middle ? &first : &middle);
        reader->SetMaterial(PPtr<Material>(&material));
    }
    // Requested in the reverse of the order they must run in, so running the list as it stands
    // would fail the colour checks.
    for (CustomRenderTexture* texture : {&last, &middle, &first})
    {
        texture->RequestInitialize();
        texture->RequestUpdate(1);
    }
    Frame();
    // The two sets hold instance ids of direct neighbours only: last depends on first through
    // middle, yet does not appear in first's set.
    EXPECT_EQ(std::set<int32_t>{first.GetInstanceID()}, middle.GetReads());
    EXPECT_EQ(std::set<int32_t>{middle.GetInstanceID()}, first.GetReadBy());
    ExpectPixel({0, 255, 0, 255}, Pixel(middle, 8, 8), "middle");
    ExpectPixel({0, 255, 0, 255}, Pixel(last, 8, 8), "last");

    // The realtime list is sorted the same way.
    std::vector<CustomRenderTexture*> order = {&last, &first, &middle};
    // Sorts the vector in place, putting what is read ahead of its reader.
    m_Manager->SortByDependencies(order);
    EXPECT_EQ((std::vector<CustomRenderTexture*>{&first, &middle, &last}), order);
}

TEST_F(CustomRenderTextureDrawingTest, AChangedMaterialRequestsOneUpdate)
{
    CustomRenderTexture& custom = NewCustomTexture();
    Material& material = NewSolidZoneMaterial();
    custom.SetMaterial(PPtr<Material>(&material));
    custom.RequestUpdate(1);
    Frame();
    // A second frame with nothing changed must not add an update, so the count stays at 1.
    Frame();
    EXPECT_EQ(1, custom.GetUpdateCount());
    // No request follows this change; the manager has to notice it through the material's hash.
    material.SetColor(FastPropertyName("_Color"), ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    Frame();
    // One frame more than needed, to show that a change counts once and not on every later frame.
    Frame();
    EXPECT_EQ(2, custom.GetUpdateCount());
    ExpectPixel({0, 0, 255, 255}, Pixel(custom, 8, 8), "after the change");
}
