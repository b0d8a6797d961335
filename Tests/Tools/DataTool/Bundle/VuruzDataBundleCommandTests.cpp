/*
 * Drives the data tool's bundle command from the outside and checks its result in a running
 * player. A test builds a JSON description, mostly by swapping fragments of a sample or fixture
 * with Replace, and WriteBundle runs the tool on it as a separate program, keeping its exit status
 * and standard error. RunBundle then starts the written Data folder in a child process, steps
 * frames and calls an inspection function, which prints the loaded objects to a console file that
 * the test searches. Tool, child and test share only files in the test's temporary folder, so a
 * bundle must be written before it is run, and the console read before the next run overwrites it.
 * Descriptions with faults end at the first half: the tests compare the status and the error line
 * with its JSON path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include "Modules/TextRendering/Public/Font.h"
#include "Modules/Audio/Public/AudioClip.h"
#include "Modules/IMGUI/GUIResources.h"
#include "Modules/IMGUI/GUISkinStyleNames.h"
#include "Modules/IMGUI/GUIStyle.h"
#include "Modules/IMGUI/IMGUIModuleLoad.h"
#include "Modules/Audio/Public/AudioListener.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Modules/Physics2D/HingeJoint2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/CapsuleCollider2D.h"
#include "Modules/Physics2D/Public/CircleCollider2D.h"
#include "Modules/Physics2D/Public/PolygonCollider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Tests/Fixtures/Graphics/PngFileDecoding.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/SplashScreen.h"
#include "Runtime/Graphics/SplashScreenDrawing.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteMask.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/BaseClasses/GlobalManagerLoader.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasGeometryBuffers.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/UIStructs.h"
#include "Runtime/Scripting/ScriptingObjectWithIntPtrField.h"
#include "Runtime/Scripting/UIScriptingClasses.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Misc/PlayerStartup.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Renderers/RendererNodeBuilding.h"
#include "Tests/Fixtures/Text/OccurrenceCount.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/BundleInProcess.h"
#include "Tests/Tools/DataTool/Bundle/ReadManagerStoppedForChild.h"
#include "Tools/DataTool/Audio/ResourceFileWriter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Typeset/FontAsset.h"
#include "Runtime/Shaders/UIStencilPropertyNames.h"
#include "UI/Effects/RawImage.h"
#include "UI/Effects/Shadow.h"
#include "UI/InputFields/InputField.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/Controls/Slider.h"
#include "UI/Controls/Toggle.h"
#include "UI/Dropdowns/Dropdown.h"
#include "UI/Layout/AspectRatioFitter.h"
#include "UI/Layout/CanvasScaler.h"
#include "UI/Layout/ContentSizeFitter.h"
#include "UI/Layout/GridLayoutGroup.h"
#include "UI/Layout/HorizontalOrVerticalLayoutGroup.h"
#include "UI/Layout/LayoutElement.h"
#include "UI/ScrollViews/ScrollRect.h"
#include "UI/Selectables/Button.h"
#include "UI/Selectables/SelectableTriggerNames.h"
#include "UI/Text/Text.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Mask.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
// Reads the bytes unchanged. A file that cannot be opened gives an empty string, the same as an
// empty file, so tests for which the difference matters ask IsFileCreated as well.
std::string ReadFile(const std::string& path)
{
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

// Swaps the first occurrence only and leaves later ones, so the searched fragment must be long
// enough to hit the right place. When the fragment is absent the text comes back unchanged and the
// test is marked failed, with the fragment as the message.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // EXPECT rather than ASSERT, because ASSERT returns from the function without a value and so
    // cannot stand in one that returns a string. The caller goes on with the unchanged text.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// "settings: splash <0|1>, orientation <n>, APIs <code> <code>...", as the player read them.
void PrintSettings()
{
    // RunBundle calls this in each child after graphics start-up and before the first scene loads,
    // so the line is in the console whatever inspection follows.
    const PlayerSettings& player = GetPlayerSettings();
    std::printf("settings: splash %d, orientation %d, APIs",
                player.GetSplashScreenSettings().GetShowSplashScreen() ? 1 : 0, player.defaultScreenOrientation);
    // The codes are printed in their stored order, so a description with [11, 16] must give "APIs
    // 11 16"; a reversed list would fail the tests that compare this line.
    for (int32_t code : GetBuildSettings().m_GraphicsAPIs)
        std::printf(" %d", code);
    std::printf("\n");
}

// Waits for the load, as the first scene's does.
bool LoadAdditively(int32_t buildIndex)
{
    // Turns the build index into the scene's file names first and then asks for the load by those
    // names. False means that either step failed, and RunBundle's child then exits with status 4.
    RuntimeSceneManager& scenes = GetSceneManager();
    LevelAndSharedAssetsNames names;
    // Additive, so that the first scene's objects stay beside the new ones: the test with three
    // scenes counts on both scripts running in the same frame.
    const LoadSceneParameters additive = {LoadSceneOperation::kAdditive, 0, false};
    // The names are filled by the look-up, so the order of the two operands matters: the load must
    // not run on names that were never set.
    return scenes.GetLevelAndSharedAssetsNames(nullptr, buildIndex, names) &&
           scenes.LoadScene(names.scenePath, names.levelFile, names.sharedAssetsFile, names.buildIndex, additive) !=
               nullptr;
}

// The first scene's one sprite renderer as the player loaded it: its sprite and texture, the pixels the
// device was given, and the draw of the render node the renderer builds.
void PrintSpriteScene()
{
    // Prints in stages and returns at the first one that does not hold, so the last line in the
    // console shows how far the sprite came: renderer, sprite and texture, upload, node, vertices.
    dynamic_array<Object*> found(kMemTempAlloc);
    Object::FindObjectsOfType(SpriteRenderer::GetStaticType(), found, true);
    std::printf("sprite renderers: %d\n", static_cast<int>(found.size()));
    // The count is printed before this return, so a wrong number of renderers is visible in the
    // console of the failed test.
    if (found.size() != 1)
        return;
    SpriteRenderer& renderer = *static_cast<SpriteRenderer*>(found[0]);
    const Sprite* sprite = renderer.GetCachedSprite();
    // A renderer without a sprite has no texture to ask for, and the null then ends the inspection
    // below.
    const Texture2D* texture = sprite != nullptr ? static_cast<Texture2D*>(sprite->GetRenderData().texture) : nullptr;
    if (texture == nullptr)
        return;
    std::printf("sprite %s %gx%g, texture %s %dx%d\n", sprite->GetName(), sprite->GetRect().width,
                sprite->GetRect().height, texture->GetName(), texture->GetDataWidth(), texture->GetDataHeight());
    // The cast holds because RunBundle installs a RecordingGfxDevice whenever it is given an
    // inspection. This function cannot be used on another device.
    RecordingGfxDevice& device = static_cast<RecordingGfxDevice&>(GetGfxDevice());
    const std::vector<uint8_t>& pixels = device.lastUploadData;
    // Four bytes are one RGBA pixel, the least needed for the values printed here. The fixture's
    // 64 x 32 image makes 64 * 32 * 4 = 8192 bytes.
    if (pixels.size() >= 4)
        std::printf("uploaded %d bytes, first pixel %d %d %d %d\n", static_cast<int>(pixels.size()), pixels[0],
                    pixels[1], pixels[2], pixels[3]);

    // The inspection builds the render nodes itself instead of reading those of the last frame, so
    // what it prints depends only on the renderers loaded at this moment.
    RenderNodeQueue queue(kMemTempJobAlloc);
    std::printf("nodes: %u\n", BuildNodesOfAllRenderers(queue));
    // A renderer stored disabled ends here after "nodes: 0", which is the line its test looks for;
    // the drawing below needs exactly one node.
    if (queue.rendererNodeCount != 1)
        return;
    const RenderNode& node = queue.GetNode(0);
    // The translation stands in the fourth column of the world matrix, rows 0 to 2, so this is the
    // world position the node draws at.
    std::printf("node at %g %g %g\n", node.worldMatrix.Get(0, 3), node.worldMatrix.Get(1, 3), node.worldMatrix.Get(2, 3));
    // Asks for position, colour and the first texture coordinates. These three channels give the
    // 24-byte vertex that is decoded below.
    int32_t channels = (1 << kShaderChannelVertex) | (1 << kShaderChannelColor) | (1 << kShaderChannelTexCoord0);
    node.drawNode(queue, 0, 0, &channels);
    // The cast relies on the factory that RunBundle sets on the device, which makes
    // CountingDynamicVBO objects; they keep a copy of the vertices of each draw.
    const CountingDynamicVBO* vbo = static_cast<const CountingDynamicVBO*>(device.GetDynamicVBO());
    // The offsets used below are right for a 24-byte vertex only (12 + 4 + 8), so another stride
    // stops the print rather than giving numbers read from the wrong place.
    if (vbo == nullptr || vbo->draws.size() != 1 || vbo->draws[0].vertexStride != 24)
        return;
    // Position 12 bytes, colour 4, texture coordinates 8.
    const CountingDynamicVBO::Draw& draw = vbo->draws[0];
    for (uint32_t v = 0; v < draw.vertexCount; ++v)
    {
        // Vertex v starts at byte v * 24, for example vertex 2 at byte 48.
        const uint8_t* vertex = draw.vertices.data() + v * 24;
        float xyz[3], uv[2];
        // Copied out instead of read through a float pointer, since the storage is a plain byte
        // array with no promise of float alignment.
        std::memcpy(xyz, vertex, sizeof(xyz));
        // The texture coordinates follow the 12 bytes of position and 4 of colour, hence offset
        // 16; the colour bytes 12 to 15 are printed directly.
        std::memcpy(uv, vertex + 16, sizeof(uv));
        // + 0 prints a mirrored zero as 0.
        std::printf("vertex %g %g %g, uv %g %g, colour %d %d %d %d\n", xyz[0] + 0.0f, xyz[1], xyz[2], uv[0], uv[1],
                    vertex[12], vertex[13], vertex[14], vertex[15]);
    }
    queue.Clear(false);
}

// The splash screen's logo and the error shader as the player's built-in resource table gives them,
// then the table once the player has shut down.
void PrintBuiltinResources()
{
    // Keeps a reference to the table, which is used again after PlayerCleanup at the end to see
    // what shutdown left in it.
    BuiltinResourceTable& table = GetBuiltinResourceTable();
    std::printf("table ready %d\n", table.IsReady() ? 1 : 0);
    const core::string logo("VuruzSplash-cube.png");
    // The logo's texture and sprite share one name and are told apart by the type asked for. Each
    // failed request logs its own line, so without the resource file the logo's message comes
    // twice and the shader's once.
    const Texture2D* texture = static_cast<Texture2D*>(table.GetResource(&TypeRecords::Texture2D, logo));
    const Sprite* sprite = static_cast<Sprite*>(table.GetResource(&TypeRecords::Sprite, logo));
    const Shader* shader =
        static_cast<Shader*>(table.GetResource(&TypeRecords::Shader, core::string("Internal-ErrorShader.shader")));
    if (texture != nullptr)
        std::printf("logo texture %s %dx%d\n", texture->GetName(), texture->GetDataWidth(), texture->GetDataHeight());
    // Compares instance IDs, which shows that the sprite refers to the very texture the table
    // returned and not to a second one of the same size.
    if (sprite != nullptr && texture != nullptr)
        std::printf("logo sprite %s %gx%g over %s\n", sprite->GetName(), sprite->GetRect().width,
                    sprite->GetRect().height,
                    sprite->GetRenderData().texture.GetInstanceID() == texture->GetInstanceID() ? "the logo texture" : "another texture");
    if (shader != nullptr)
        std::printf("error shader %s\n", shader->GetShaderName());
    // Adds the three answers as 0 or 1, so one number covers the case with the file (3) and the
    // case without (0).
    std::printf("found %d of 3\n", int(texture != nullptr) + int(sprite != nullptr) + int(shader != nullptr));
    // The rows scripts and lights reach by name: the primitives and the spot lights' soft cookie.
    int primitives = 0;
    // A mesh counts only when it has vertices: an entry that resolves to an empty mesh would lower
    // the number below 10.
    for (const char* name : {"Sphere.fbx", "Cube.fbx", "Cylinder.fbx", "Plane.fbx", "Capsule.fbx", "New-Cylinder.fbx",
                             "New-Sphere.fbx", "New-Capsule.fbx", "New-Plane.fbx", "Quad.fbx"})
    {
        const Mesh* mesh = static_cast<Mesh*>(table.GetResource(&TypeRecords::Mesh, core::string(name)));
        primitives += mesh != nullptr && mesh->GetVertexCount() > 0 ? 1 : 0;
    }
    // Asked for once and kept, so the size printed below is 0x0 when the texture is missing
    // instead of a read through null.
    const Texture2D* soft = static_cast<Texture2D*>(table.GetResource(&TypeRecords::Texture2D, core::string("Soft.psd")));
    std::printf("primitives %d of 10, soft %dx%d\n", primitives, soft != nullptr ? soft->GetDataWidth() : 0,
                soft != nullptr ? soft->GetDataHeight() : 0);
    // Written out before shutdown starts, so that the lines above are in the file even if the
    // clean-up ends the process.
    std::fflush(stdout);
    // A refused clean-up prints nothing more; the test then misses its "after shutdown" line and
    // fails.
    if (!PlayerCleanup(true))
        return;
    // After shutdown the table should have no rows, and a look-up in it should answer with
    // instance ID 0 instead of a stale one.
    std::printf("after shutdown: %d rows, sprite id %d\n", static_cast<int>(table.GetRows().size()),
                table.GetResourceInstanceID(&TypeRecords::Sprite, logo));
}

// The built-in default font as the player's table gives it: dynamic over the bundled file, whose family
// joined its names, with an alpha texture the first request fills.
void PrintDefaultFont()
{
    // Null is a valid answer here: a bundle without "defaultFont" gives it, and the test expects
    // the line printed for that case.
    TextRendering::Font* font = TextRendering::GetDefaultFont();
    if (font == nullptr)
    {
        std::printf("no default font\n");
        std::fflush(stdout);
        return;
    }
    const TextRendering::FontImpl& impl = font->GetImpl();
    std::printf("default font %s dynamic %d first name %s\n", font->GetName(), font->IsDynamic() ? 1 : 0,
                impl.m_FontNames.empty() ? "" : impl.m_FontNames[0].c_str());
    // UTF-16 code units, the form the font takes text in. The five letters are four different
    // characters, since "l" comes twice, which is why the test expects 4 glyphs.
    const uint16_t hello[] = {'H', 'e', 'l', 'l', 'o'};
    // Must come before the texture is looked up and the character rectangles are counted, because
    // this request puts the glyphs there.
    const bool cached = font->CacheFontForText(hello, 5, 0, 0, nullptr, 1.0f);
    // Looked up by instance ID after the request; the size and format printed are those of the
    // texture holding the glyphs.
    const Texture2D* texture = static_cast<Texture2D*>(InstanceIDToObject(font->GetTextureInstanceID()));
    if (texture != nullptr)
        std::printf("cached %d glyphs %d texture %dx%d format %d\n", cached ? 1 : 0,
                    int(impl.m_CharacterRects.size()), texture->GetDataWidth(), texture->GetDataHeight(),
                    int(texture->GetTextureFormat()));
    std::fflush(stdout);
}

// The GUI texture shader as the player finds it by name, and the materials the splash screen and the
// GUI layer make from it.
// The built-in styles of the default skin as the player loaded them: how many carry their table name,
// and the button's look.
void PrintDefaultSkinStyles()
{
    // Without a skin nothing is printed at all, so both lines the test counts are missing and it
    // fails on them.
    ScriptingObjectPtr skin = GetDefaultGUISkin();
    if (skin == nullptr)
        return;
    int named = 0;
    // The table drives the walk, not the skin's own fields, so a style that the table lists and
    // the skin lacks lowers the count.
    for (const GUISkinStyleSlot& slot : kGUISkinStyles)
    {
        // Finds the managed field by the slot's field name in the skin's class; its offset then
        // locates the reference inside the object.
        ScriptingFieldPtr field = scripting_class_get_field_from_name(scripting_object_get_class(skin), slot.field);
        ScriptingObjectPtr style = nullptr;
        // The field holds an object reference at a raw byte offset, so the pointer is copied out
        // of the skin's memory.
        std::memcpy(&style, reinterpret_cast<char*>(skin) + scripting_field_get_offset(field), sizeof(style));
        // The managed style only wraps a native GUIStyle, kept in its pointer field; the values to
        // compare are in that native object.
        const GUIStyle* native =
            style != nullptr ? static_cast<const GUIStyle*>(ScriptingObjectWithIntPtrField::GetPtr(style)) : nullptr;
        // A style counts when its native name is the slot's name. A null style or a wrong name is
        // skipped here, so the total printed at the end falls short of 20.
        if (native == nullptr || native->m_Name != slot.name)
            continue;
        ++named;
        // The other styles are counted only. The button stands for the values: its padding,
        // alignment and hover colour are printed as one line.
        if (std::strcmp(slot.name, "button") != 0)
            continue;
        // The fields are printed as left, right, top, bottom, so the expected "6 6 3 3" means 6 at
        // both sides and 3 above and below.
        const RectOffset& padding = native->m_Offsets[GUIStyle::kPadding];
        const ColorRGBAf& hover = native->m_States[GUIStyle::kHover].textColor;
        std::printf("button padding %d %d %d %d, alignment %d, hover text %g %g %g %g\n", padding.left, padding.right,
                    padding.top, padding.bottom, native->m_Alignment, hover.r, hover.g, hover.b, hover.a);
    }
    std::printf("styles named from the table: %d\n", named);
    std::fflush(stdout);
}

// Passed to RunBundle as its preparation, so the module is loaded before the scripting runtime and
// the engine start.
void LoadGUIModule()
{
    IMGUIModuleLoad();
}

// Prints what the bundle's name map gives for the GUI shader and then makes both users of it build
// their material. Without the built-in shaders the first line is missing and the splash line says
// 0.
void PrintGUITextureShader()
{
    ScriptMapper* mapper = GetScriptMapper();
    // A player without a mapper is treated like one whose mapper does not know the name: both
    // leave found null and print no shader line.
    const Object* found = mapper != nullptr ? mapper->FindShader(core::string("Hidden/Internal-GUITexture")) : nullptr;
    // The mapper returns a plain object, so its type is checked before the cast.
    const Shader* shader = found != nullptr && found->Is<Shader>() ? static_cast<const Shader*>(found) : nullptr;
    GlobalManagerLoader* loader = GetGlobalManagerLoader();
    // The instance ID that this object of the built-in file has in the running player. Comparing
    // it with the found shader's ID tells the built-in shader from another of the same name; 0
    // stands for no loader.
    const int32_t builtinID =
        loader != nullptr ? loader->GetInstanceIDFromPathAndLocalID("Library/vuruz default resources", 70) : 0;
    if (shader != nullptr)
        std::printf("GUI shader %s %s\n", shader->GetShaderName(),
                    shader->GetInstanceID() == builtinID ? "from the built-in file" : "from elsewhere");
    // Calls the splash screen's own hook, so this tests the way the splash screen gets its
    // material and not just the shader look-up.
    std::printf("splash material %d\n", PlayerSplashScreen::PlayerHooks().makeDrawingMaterial() ? 1 : 0);
    // The first draw makes the GUI layer's materials; the scene's texture is drawn.
    dynamic_array<Object*> textures(kMemTempAlloc);
    // Any loaded texture will do for the draw below, since only the material is of interest.
    Object::FindObjectsOfType(&TypeRecords::Texture2D, textures, true);
    // Without a texture there is nothing to draw, and the GUI layer would never be asked for its
    // material.
    if (textures.empty())
        return;
    // Without the shader this draw logs "DrawGUITexture: material is null", which the test counts
    // once in that case and not at all in the other.
    DrawGUITexture(Rectf{0, 0, 8, 8}, static_cast<Texture*>(textures[0]), ColorRGBA32(255, 255, 255, 255), nullptr, 0);
    // Checked with the shader found by name above: the same pointer means that the GUI layer and
    // the name map use one object.
    if (const Material* material = GetGUITextureMaterial())
        std::printf("GUI layer material over %s\n",
                    shader != nullptr && material->GetShader() == shader ? "that shader" : "another shader");
    std::fflush(stdout);
}

// The scene's sprite renderer's material as the player loaded it, the graphics settings' default
// sprite material, and the default sprite shader as the player finds it by name.
void PrintSpriteMaterial()
{
    // Brings together three ways to the same default material: the renderer's own slot, the
    // graphics settings and the shader's name. With the built-in resources they must agree, and
    // without them each prints "none".
    dynamic_array<Object*> found(kMemTempAlloc);
    Object::FindObjectsOfType(SpriteRenderer::GetStaticType(), found, true);
    if (found.size() != 1)
        return;
    const SpriteRenderer& renderer = *static_cast<SpriteRenderer*>(found[0]);
    GlobalManagerLoader* loader = GetGlobalManagerLoader();
    // As for the GUI shader, the ID of an object in the built-in file, this time the default
    // sprite material; 0 when there is no loader.
    const int32_t builtinID =
        loader != nullptr ? loader->GetInstanceIDFromPathAndLocalID("Library/vuruz default resources", 10754) : 0;
    // Zero is tested first. Without a loader builtinID is 0 as well, and an empty slot would
    // otherwise be reported as built-in.
    const auto origin = [builtinID](int32_t id) { return id == 0 ? "none" : id == builtinID ? "built-in" : "other"; };
    // The slot is read only when there is exactly one, so a renderer with no slot or with several
    // counts as having no material.
    const Material* material =
        renderer.GetMaterialCount() == 1 ? static_cast<Material*>(renderer.GetMaterialSlot(0)) : nullptr;
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    if (material != nullptr)
        std::printf("renderer material %s over %s, %s\n", material->GetName(),
                    shader != nullptr ? shader->GetShaderName() : "nothing", origin(material->GetInstanceID()));
    else
        std::printf("renderer material none\n");
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    // The settings give an instance ID, not a pointer, so origin can judge it directly; missing
    // settings count as 0 and print "none".
    std::printf("default sprite material %s\n",
                origin(settings != nullptr ? settings->GetSpritesDefaultMaterial(false) : 0));
    ScriptMapper* mapper = GetScriptMapper();
    const Object* named = mapper != nullptr ? mapper->FindShader(core::string("Sprites/Default")) : nullptr;
    // Null is tested before the comparison, because shader can be null too and two nulls would
    // pass for the material's own shader.
    std::printf("named shader %s\n", named == nullptr ? "none" : named == shader ? "the material's" : "another");
    std::fflush(stdout);
}

// The scene's sprite mask as the player loaded it: its sprite, the material it draws with, and the
// keys and stencil steps of the nodes it builds.
void PrintSpriteMaskScene()
{
    // Expects one mask in the scene and prints the count before giving up on another number, as
    // the sprite inspection does.
    dynamic_array<Object*> found(kMemTempAlloc);
    Object::FindObjectsOfType(SpriteMask::GetStaticType(), found, true);
    std::printf("sprite masks: %d\n", static_cast<int>(found.size()));
    if (found.size() != 1)
        return;
    const SpriteMask& mask = *static_cast<SpriteMask*>(found[0]);
    // A mask whose sprite did not resolve prints "none" here and the inspection goes on, so the
    // material and the nodes are still reported.
    std::printf("mask sprite %s, cutoff %g\n",
                mask.GetCachedSprite() != nullptr ? mask.GetCachedSprite()->GetName() : "none",
                mask.GetMaskAlphaCutoff());
    // The mask stores no material in the bundle, so whatever stands in this slot was given to it
    // by the player.
    const Material* material = mask.GetMaterialCount() == 1 ? static_cast<Material*>(mask.GetMaterialSlot(0)) : nullptr;
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    std::printf("mask material over %s\n", shader != nullptr ? shader->GetShaderName() : "nothing");
    RenderNodeQueue queue(kMemTempJobAlloc);
    std::printf("nodes: %u\n", BuildNodesOfAllRenderers(queue));
    // Goes through all nodes and not the mask's alone, since the queue also holds the node of the
    // sprite renderer beside it.
    for (uint32_t i = 0; i < queue.rendererNodeCount; ++i)
    {
        const RenderNode& node = queue.GetNode(i);
        // The node's type is checked before customData is cast, because the renderer's own node
        // has no mask data to read. Of the three nodes the test expects, two pass this check.
        if (node.GetRendererType() == kRendererSpriteMask && node.customData != nullptr)
            std::printf("mask node %08x %s\n", static_cast<uint32_t>(node.sortingKey),
                        static_cast<const SpriteMaskNodeData*>(node.customData)->increment != 0 ? "raises" : "lowers");
    }
    // The queue is emptied before it goes out of scope, as in the sprite inspection.
    queue.Clear(false);
    std::fflush(stdout);
}

// Each test gets a fresh object of this class and so its own temporary folder, which holds the
// description, the bundle, the tool's errors and the child's console. Within a test the folder is
// shared: a second WriteBundle meets the first one's bundle, and some tests depend on that.
class VuruzDataBundleCommandTest : public ::testing::Test
{
protected:
    std::string BundlePath() const { return m_Folder / "bundle"; }
    std::string DataPath() const { return BundlePath() + "/Data"; }
    std::string ConsoleFile() const { return m_Folder / "console.txt"; }

    // Runs "vuruzdata bundle" on the description; returns its exit status and keeps what it printed
    // on standard error.
    int WriteBundle(const std::string& description, const std::string& options = "", const char* umask = "022")
    {
        // The description lies directly in the temporary folder, so relative image and sound names
        // in it are looked for there. Tests that use a fixture's image copy it here or put its
        // full path into the description.
        const std::string input = m_Folder / "bundle.json";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the tool opens it.
        std::ofstream(input, std::ios::binary) << description;
        return WriteBundleFrom(input, options, umask);
    }
    // The same from a description file where it is, so that its images are found beside it. The options
    // go before the bundle folder; the program runs under that umask.
    int WriteBundleFrom(const std::string& input, const std::string& options = "", const char* umask = "022")
    {
        // One file for all runs of a test, truncated by the shell's redirection each time, so
        // m_Errors never holds lines of an earlier run.
        const std::string errors = m_Folder / "errors.txt";
        // The umask is set inside the shell that runs the tool and leaves the test's own
        // untouched. The paths are quoted and the options are not, so one options string can hold
        // several words, such as --generated and its folder.
        const std::string command = std::string("umask ") + umask + " && " + VURUZ_DATATOOL_PROGRAM + " bundle " +
                                    options + " '" + BundlePath() + "' '" + input + "' > /dev/null 2> '" + errors +
                                    "'";
        // The call waits for the tool to end, so the bundle and the error file are complete when
        // it returns.
        const int status = std::system(command.c_str());
        m_Errors = ReadFile(errors);
        // A tool killed by a signal has no exit status and gives -1. Tests that expect exactly 1
        // therefore tell a reported fault from a crash.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Starts the bundle in a fresh child as the player does, loads its first scene (and the scene of
    // that build index additively, when given) and steps that many frames; after each frame the child
    // prints whether the input manager was asked to quit. Its console goes to ConsoleFile(). With an
    // inspection, graphics start on the recording device and the inspection runs after the frames.
    // A preparation runs before the engine starts.
    void RunBundle(int frames, int32_t additiveBuildIndex = -1, void (*inspect)() = nullptr,
                   void (*prepare)() = nullptr) const
    {
        // The paths are worked out before the child starts, which needs them as plain C strings
        // and changes its current directory on the way.
        const std::string data = DataPath();
        const std::string bundle = BundlePath();
        const std::string managed = data + "/Managed";
        const std::string console = ConsoleFile();
        const std::string home = m_Folder.Path();
        // A local object, so it is in force before the child is made and until the child has ended
        // at the close of the method.
        const ReadManagerStoppedForChild readManagerStopped;
        // The block runs in a child process and its exit status is the result: 3 for no console
        // file, 1 for a failed start, 2 for no scene manager, 4 for a failed additive load, 0 for
        // success. It leaves by _exit, which skips static destructors and does not flush stdio,
        // hence the explicit fflush before the last one.
        EXPECT_EXIT(
            {
                if (std::freopen(console.c_str(), "w", stdout) == nullptr)
                    _exit(3);
                setenv("HOME", home.c_str(), 1);
                RuntimeInitialize();
                // The scene loader opens "level0" and its shared assets by their plain names.
                SetCurrentDirectory(data.c_str());
                if (prepare != nullptr)
                    prepare();
                const char* const argv[] = {"player"};
                InstallInternalCallTable();
                if (!PlayerStartScriptingRuntime(managed.c_str(), managed.c_str(), 1, argv) ||
                    !PlayerInitEngineNoGraphics(data.c_str(), bundle.c_str()))
                    _exit(1);
                if (inspect != nullptr)
                {
                    // Made after the engine's start without graphics and before its graphics
                    // start, so the engine creates its resources on this device and the
                    // inspections can read what it was given.
                    RecordingGfxDevice* device = new RecordingGfxDevice();
                    // Set before the device is handed over, so that the first dynamic vertex
                    // buffer asked for is already a counting one, which PrintSpriteScene casts to.
                    device->SetDynamicVBOFactory(&CountingDynamicVBO::Create);
                    // The same device is set as the real one and as the current one, so both ways
                    // to it lead to the recorder.
                    SetRealGfxDevice(device);
                    SetGfxDevice(device);
                }
                if (!PlayerInitEngineGraphics())
                    _exit(1);
                PrintSettings();
                // The scene manager made at start-up installs the first scene's load.
                if (GetSceneManagerPtr() == nullptr)
                    _exit(2);
                LoadFirstSceneIfAllowed(false);
                if (additiveBuildIndex >= 0 && !LoadAdditively(additiveBuildIndex))
                    _exit(4);
                for (int frame = 1; frame <= frames; ++frame)
                {
                    // The loop does not stop at a quit request. It runs the number of frames the
                    // test asked for, so a test can see in which frame the request appeared.
                    PlayerLoop();
                    // Fetched again after each frame; without an input manager the frame is
                    // printed as "run".
                    const InputManager* input = GetInputManagerPtr();
                    std::printf("frame %d: %s\n", frame, input != nullptr && input->GetShouldQuit() ? "quit" : "run");
                }
                if (inspect != nullptr)
                    inspect();
                std::fflush(stdout);
                _exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }

    // Read from disk at each call, so a test may change its copy freely and later calls still give
    // the sample as it is.
    static std::string SampleDescription() { return ReadFile(VURUZ_SAMPLE_BUNDLE); }

    // Holds all files of one test, the bundle included.
    TemporaryFolder m_Folder;
    // Standard error of the latest WriteBundle only. The tests compare it after a failure and
    // stream it into their messages when a write should have worked.
    std::string m_Errors;
};
} // namespace

// The sample bundle starts like a player's: its scene's script starts once, then counts the frames.
TEST_F(VuruzDataBundleCommandTest, SampleBundleRunsItsScriptEveryFrame)
{
    // ASSERT, because without a bundle the child could only fail to start; the tool's own errors
    // then explain the failure.
    ASSERT_EQ(0, WriteBundle(SampleDescription())) << m_Errors;
    // Also checks that a good description gives no warnings, which the exit status alone would not
    // show.
    EXPECT_EQ("", m_Errors);
    RunBundle(3);
    const std::string console = ReadFile(ConsoleFile());
    EXPECT_EQ(1, CountOf(console, "FrameCounter: Start\n")) << console;
    const size_t start = console.find("FrameCounter: Start\n");
    const size_t first = console.find("FrameCounter: Update 1\n");
    const size_t second = console.find("FrameCounter: Update 2\n");
    const size_t third = console.find("FrameCounter: Update 3\n");
    // Only the third update is asserted to exist. The comparisons below cover the rest: a missing
    // earlier line has position npos, the largest value, so it cannot be less than the one after
    // it.
    ASSERT_NE(std::string::npos, third) << console;
    EXPECT_LT(start, first) << console;
    EXPECT_LT(first, second) << console;
    EXPECT_LT(second, third) << console;
    // Three frames must give three updates and no more, so a script updated twice in a frame would
    // be caught here.
    EXPECT_EQ(0, CountOf(console, "FrameCounter: Update 4\n")) << console;
    EXPECT_EQ(0, CountOf(console, "FrameCounter: quitting")) << console;
    EXPECT_NE(std::string::npos, console.find("frame 3: run\n")) << console;
    // The sample describes no boot options, and then the tool writes no file for them, not even an
    // empty one.
    EXPECT_FALSE(IsFileCreated((DataPath() + "/boot.config").c_str()));
    // The codes are the sample's "graphicsAPIs" in their order, and 0 is what the player reads for
    // the splash screen and the orientation.
    EXPECT_NE(std::string::npos, console.find("settings: splash 0, orientation 0, APIs 11 16\n")) << console;
}

namespace
{
void PrintConnectSettings()
{
    // The settings object exists only when the bundle holds one, so null is a normal answer and
    // gets its own line.
    const VuruzConnectSettings* connect = GetVuruzConnectSettingsPtr();
    if (connect == nullptr)
    {
        std::printf("connect settings: none\n");
        return;
    }
    // All values go into one line, so the test can compare the whole set at once, including what
    // was never described.
    std::printf("connect settings: enabled %d, init mode %d, config %s, events %s, old events %s, analytics %d, "
                "purchasing %d, performance %d, crash %d %s log %u\n",
                connect->m_Enabled ? 1 : 0, connect->m_TestInitMode, connect->m_ConfigUrl.c_str(),
                connect->m_EventUrl.c_str(), connect->m_EventOldUrl.c_str(),
                connect->m_VuruzAnalyticsSettings.GetEnabled() ? 1 : 0,
                connect->m_VuruzPurchasingSettings.GetEnabled() ? 1 : 0,
                connect->m_PerformanceReportingSettings.GetEnabled() ? 1 : 0,
                connect->m_CrashReportingSettings.GetEnabled() ? 1 : 0,
                connect->m_CrashReportingSettings.m_EventUrl.c_str(), connect->m_CrashReportingSettings.m_LogBufferSize);
}
} // namespace

// The described connect settings fill the player's settings slot; purchasing turns analytics on as
// the settings' own setter does, and performance reporting, never named, stays off. Without the section
// the slot stays empty.
TEST_F(VuruzDataBundleCommandTest, ConnectSettingsFillThePlayersSlot)
{
    // Puts the new section in front of "scenes" and writes that key again at the end, since
    // Replace removes it. Many tests here add top-level sections in this way.
    const std::string described = Replace(SampleDescription(), "\"scenes\"",
                                          "\"connectSettings\": { \"enabled\": true, \"testInitMode\": 2, "
                                          "\"configUrl\": \"http://127.0.0.1:9/config\", \"eventUrl\": \"http://127.0.0.1:9/e\", "
                                          "\"purchasing\": true, \"crashReporting\": true, "
                                          "\"crashReportingUrl\": \"http://127.0.0.1:9/crash\", \"crashReportingLogBufferSize\": 25 },\n  \"scenes\"");
    ASSERT_EQ(0, WriteBundle(described)) << m_Errors;
    // The stored bytes are checked as well as the loaded settings, so a tool and a player that
    // shared one mistake about the string format would still be noticed.
    const std::string managers = ReadFile(DataPath() + "/globalgamemanagers");
    // The address as the settings store strings: a 32-bit length, the bytes, padding to four.
    const std::string url = "http://127.0.0.1:9/config";
    // The text has 25 characters: one length byte 25, three zero bytes for the rest of the 32-bit
    // length, the text, then (4 - 25 % 4) % 4 = 3 bytes of padding. The outer % 4 gives 0 instead
    // of 4 for a length that is already a multiple of four.
    const std::string config = std::string(1, static_cast<char>(url.size())) + std::string(3, '\0') + url +
                               std::string((4 - url.size() % 4) % 4, '\0');
    EXPECT_NE(managers.find(config), std::string::npos);
    // One frame, no additional scene (-1), then the inspection.
    RunBundle(1, -1, &PrintConnectSettings);
    std::string console = ReadFile(ConsoleFile());
    // "old events" is followed by nothing because the description does not give that key, and
    // analytics is 1 although only purchasing was described.
    EXPECT_EQ(1, CountOf(console, "connect settings: enabled 1, init mode 2, config http://127.0.0.1:9/config, events "
                                  "http://127.0.0.1:9/e, old events , analytics 1, purchasing 1, performance 0, crash 1 "
                                  "http://127.0.0.1:9/crash log 25\n"))
        << console;

    // Written over the first bundle in the same folder, so this also shows that the earlier
    // settings do not survive a new write.
    ASSERT_EQ(0, WriteBundle(SampleDescription())) << m_Errors;
    RunBundle(1, -1, &PrintConnectSettings);
    // RunBundle opens the console file for writing afresh, so it now holds the second run only.
    console = ReadFile(ConsoleFile());
    EXPECT_EQ(1, CountOf(console, "connect settings: none\n")) << console;
}

// The described field value reaches the script: it quits through the managed Application.Quit at the
// frame it names, and the shell sees the request on the input manager.
TEST_F(VuruzDataBundleCommandTest, QuitAfterFramesReachesTheInputManager)
{
    // The number is changed in the sample's text and nowhere else, so the value must travel
    // through the description, the scene file and the script's field to have an effect.
    ASSERT_EQ(0, WriteBundle(Replace(SampleDescription(), "\"quitAfterFrames\": 0", "\"quitAfterFrames\": 2")))
        << m_Errors;
    RunBundle(2);
    const std::string console = ReadFile(ConsoleFile());
    // The frame before the request must still say "run"; otherwise a request made at start-up
    // would pass the next check.
    EXPECT_NE(std::string::npos, console.find("frame 1: run\n")) << console;
    EXPECT_NE(std::string::npos, console.find("frame 2: quit\n")) << console;
    const size_t second = console.find("FrameCounter: Update 2\n");
    // The position is needed for the order check below, so its absence stops the test.
    ASSERT_NE(std::string::npos, second) << console;
    // Needed besides the comparison that follows: a missing "quitting" line would have position
    // npos, and any position is less than that.
    EXPECT_EQ(1, CountOf(console, "FrameCounter: quitting\n")) << console;
    EXPECT_LT(second, console.find("FrameCounter: quitting\n")) << console;
}

// A later scene's components find their scripts in its own shared assets, each with its own values;
// a scene without scripts gets no shared assets, and the boot options go to their file.
TEST_F(VuruzDataBundleCommandTest, EachSceneCarriesItsOwnScripts)
{
    // Two scenes with the same script but different fields around one without scripts. The numbers
    // in the file names below are the scenes' places in this list: 0, 1 and 2.
    const std::string description = R"({
  "graphicsAPIs": [16],
  "playerSettings": { "splashScreen": true, "defaultScreenOrientation": 3 },
  "bootConfig": ["gfx-enable-gfx-jobs=0", "player-connection-debug=1"],
  "managedImages": ["PlayerSample.dll"],
  "scenes": [
    { "path": "Assets/Scenes/First.vuruz",
      "gameObjects": [ { "name": "Counter", "components": [ { "script": "PlayerSample.FrameCounter" } ] } ] },
    { "path": "Assets/Scenes/Empty.vuruz", "gameObjects": [ { "name": "Nothing" } ] },
    { "path": "Assets/Scenes/Third.vuruz",
      "gameObjects": [ { "name": "Quitter",
        "components": [ { "script": "PlayerSample.FrameCounter", "fields": { "quitAfterFrames": 1 } } ] } ] }
  ]
})";
    ASSERT_EQ(0, WriteBundle(description)) << m_Errors;
    EXPECT_TRUE(IsFileCreated((DataPath() + "/sharedassets0.assets").c_str()));
    // The middle scene has an object but no component that refers to an asset, so the tool leaves
    // this file out and the numbering has a gap.
    EXPECT_FALSE(IsFileCreated((DataPath() + "/sharedassets1.assets").c_str()));
    EXPECT_TRUE(IsFileCreated((DataPath() + "/sharedassets2.assets").c_str()));
    // Each option becomes one line in the order given, and the last line ends with a newline too.
    EXPECT_EQ("gfx-enable-gfx-jobs=0\nplayer-connection-debug=1\n", ReadFile(DataPath() + "/boot.config"));

    // Runs one frame with the first scene loaded and the scene of build index 2 added to it, so
    // both counters live in the same player.
    RunBundle(1, 2);
    const std::string console = ReadFile(ConsoleFile());
    // Two starts and two first updates: each scene's component found its script in its own shared
    // assets.
    EXPECT_EQ(2, CountOf(console, "FrameCounter: Start\n")) << console;
    EXPECT_EQ(2, CountOf(console, "FrameCounter: Update 1\n")) << console;
    // Just the third scene sets quitAfterFrames to 1, so one of the two scripts quits. Two lines
    // would mean that its value had reached the other component.
    EXPECT_EQ(1, CountOf(console, "FrameCounter: quitting\n")) << console;
    EXPECT_NE(std::string::npos, console.find("frame 1: quit\n")) << console;
    EXPECT_NE(std::string::npos, console.find("settings: splash 1, orientation 3, APIs 16\n")) << console;
}

// A scene's texture and sprite go into its shared assets and its sprite renderer refers to the sprite:
// in the player the renderer finds both, the device gets the image's pixels (bottom row first), and the
// render node it builds draws the sprite's rectangle, flipped in x, with the renderer's colour.
TEST_F(VuruzDataBundleCommandTest, ASceneSpriteDrawsThroughItsRenderersNode)
{
    // Uses the fixture where it lies, because its image is named relative to the description;
    // WriteBundle would copy the text away from the image.
    ASSERT_EQ(0, WriteBundleFrom(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/SpriteScene.json")) << m_Errors;
    // The fixture must pass without any message, since other tests build on the same text.
    EXPECT_EQ("", m_Errors);
    RunBundle(1, -1, &PrintSpriteScene);
    const std::string console = ReadFile(ConsoleFile());
    // Checked first, because the inspection stops there for any other number and the lines below
    // would be missing for that reason.
    EXPECT_NE(std::string::npos, console.find("sprite renderers: 1\n")) << console;
    EXPECT_NE(std::string::npos, console.find("sprite Box 64x32, texture BoxImage 64x32\n")) << console;
    // The image's bottom-left pixel: column 0 of its last row (31 * 8 = 248 green).
    EXPECT_NE(std::string::npos, console.find("uploaded 8192 bytes, first pixel 0 248 200 255\n")) << console;
    // Both lines in one search string, so they must follow each other: one node, drawn at the game
    // object's position.
    EXPECT_NE(std::string::npos, console.find("nodes: 1\nnode at 1 2 0\n")) << console;
    // Pivot (0, 0) at 100 pixels per unit: the rectangle is 0.64 x 0.32 units, mirrored to negative x.
    for (const char* vertex : {"vertex 0 0.32 0, uv 0 1, colour 255 51 153 255\n",
                               "vertex -0.64 0.32 0, uv 1 1, colour 255 51 153 255\n",
                               "vertex 0 0 0, uv 0 0, colour 255 51 153 255\n",
                               "vertex -0.64 0 0, uv 1 0, colour 255 51 153 255\n"})
        EXPECT_EQ(1, CountOf(console, vertex)) << vertex << console;
}

// A renderer stored switched off loads with its sprite but builds no render node until it is enabled.
TEST_F(VuruzDataBundleCommandTest, ASpriteRendererStoredDisabledDrawsNothing)
{
    // The image gets its full path because WriteBundle stores the description in the temporary
    // folder, where there is no Box.png. The tests below that change this fixture do the same.
    const std::string scene = Replace(ReadFile(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/SpriteScene.json"),
                                      "\"Box.png\"", "\"" + std::string(VURUZ_FIXTURES_DIR) + "/Bundles/Box.png\"");
    // The key is added to the renderer beside flipX, so the component stays complete and only its
    // enabled state differs from the fixture.
    const std::string disabled = Replace(scene, "\"flipX\": true", "\"flipX\": true, \"enabled\": false");
    // A fragment that was not found leaves the text as it was. This stops the test then, before it
    // would run with an enabled renderer.
    ASSERT_NE(disabled, scene);
    ASSERT_EQ(0, WriteBundle(disabled)) << m_Errors;
    RunBundle(1, -1, &PrintSpriteScene);
    const std::string console = ReadFile(ConsoleFile());
    // The sprite still loads: being disabled affects drawing, not the references.
    EXPECT_NE(std::string::npos, console.find("sprite Box 64x32, texture BoxImage 64x32\n")) << console;
    EXPECT_NE(std::string::npos, console.find("nodes: 0\n")) << console;
}

// The bundle's "vuruz default resources" is the player's built-in resource file: the table is ready
// after graphics start-up and loads the logo and the error shader from it; without the file the
// player still starts and each look-up gives null. Shutdown empties the table.
TEST_F(VuruzDataBundleCommandTest, ThePlayersBuiltInResourcesComeFromTheBundlesFile)
{
    // The scene as it stands, with no built-in resources, is the second case below.
    const std::string scene = Replace(ReadFile(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/SpriteScene.json"),
                                      "\"Box.png\"", "\"" + std::string(VURUZ_FIXTURES_DIR) + "/Bundles/Box.png\"");
    // The fixture's box image serves as the splash logo, which is why the table's logo is expected
    // at 64 x 32.
    const std::string withFile = Replace(scene, "\"scenes\"",
                                         "\"builtinResources\": { \"splashLogo\": \"" + std::string(VURUZ_FIXTURES_DIR) +
                                             "/Bundles/Box.png\", \"shaderProgramType\": 4 },\n  \"scenes\"");
    // The lines the player logs for a look-up that fails, counted below: no time with the file,
    // and once for each request without it.
    const std::string logoMissing = "The resource VuruzSplash-cube.png could not be loaded from the resource file!\n";
    const std::string shaderMissing =
        "The resource Internal-ErrorShader.shader could not be loaded from the resource file!\n";
    // Each line and how often the child printed it; the logo is asked for as a texture and as a sprite.
    const struct
    {
        // The whole description for the case, handed to WriteBundle as it is.
        std::string description;
        // Whether the tool should write the built-in resource file at all; checked on disk before
        // the player runs.
        bool fileWritten;
        // A count of 0 is as much a check as any other: the line must not appear.
        std::vector<std::pair<std::string, int>> lines;
    } cases[] = {
        {withFile,
         true,
         {{"table ready 1\n", 1},
          {"logo texture VuruzSplash-cube 64x32\n", 1},
          {"logo sprite VuruzSplash-cube 64x32 over the logo texture\n", 1},
          {"error shader Hidden/InternalErrorShader\n", 1},
          {"found 3 of 3\n", 1},
          {"primitives 10 of 10, soft 64x64\n", 1},
          {logoMissing, 0},
          {shaderMissing, 0},
          {"after shutdown: 0 rows, sprite id 0\n", 1}}},
        {scene,
         false,
         {{"table ready 1\n", 1},
          {"found 0 of 3\n", 1},
          {logoMissing, 2},
          {shaderMissing, 1},
          {"after shutdown: 0 rows, sprite id 0\n", 1}}},
    };
    for (const auto& c : cases)
    {
        // Names the case in each failure below, since both cases run through the same statements.
        SCOPED_TRACE(c.fileWritten ? "with the file" : "without the file");
        ASSERT_EQ(0, WriteBundle(c.description)) << m_Errors;
        // Without the section the file must be absent and not merely empty, which also shows that
        // the first case's file went with its Data folder.
        EXPECT_EQ(c.fileWritten, IsFileCreated((DataPath() + "/vuruz default resources").c_str()));
        RunBundle(1, -1, &PrintBuiltinResources);
        const std::string console = ReadFile(ConsoleFile());
        // Each line is counted over the whole console, so one printed twice fails as surely as one
        // that is missing.
        for (const auto& line : c.lines)
            EXPECT_EQ(line.second, CountOf(console, line.first)) << line.first << console;
    }
}

// What the player's resource manager answers for the two paths, and the text of each asset it names.
void PrintTextResources()
{
    // Null when the bundle has no resources. That is an expected answer, printed as 0 before the
    // function returns.
    const ResourceManager* resources = GetResourceManager();
    std::printf("resource manager %d\n", resources != nullptr ? 1 : 0);
    if (resources == nullptr)
        return;
    // One path is asked for in mixed case and the other in lower case, although the description
    // writes both with capitals; both must be found.
    for (const char* path : {"Tables/Levels", "tables/words"})
    {
        // A path maps to a range, since several assets may share it; the loop prints each text
        // asset among them.
        const ResourceManager::range found = resources->GetPathRange(core::string(path));
        for (auto entry = found.first; entry != found.second; ++entry)
        {
            // The entry holds a reference, and converting it to a pointer resolves it, so a broken
            // reference shows up as null.
            Object* object = entry->second;
            // Skips what is not a text, so the cast below is valid.
            if (object == nullptr || !object->Is<TextAsset>())
                continue;
            const TextAsset& asset = *static_cast<TextAsset*>(object);
            // Prints the path as it was asked for and the asset's own name, so "tables/words:
            // Words" shows the request and the stored name side by side.
            std::printf("%s: %s '%s'\n", path, asset.GetName(), asset.GetText().c_str());
        }
    }
}

// "resources" puts each text into "resources.assets" and the resource manager maps its path, in lower
// case, onto it; a bundle without them has neither. A text file that cannot be read names its JSON path.
TEST_F(VuruzDataBundleCommandTest, TextResourcesReachThePlayersResourceManager)
{
    // The two texts are written before the tool runs and named by their full paths in the
    // description.
    const std::string levels = m_Folder / "levels.json";
    const std::string words = m_Folder / "words.json";
    std::ofstream(levels) << "[{\"levelId\": 1}]";
    std::ofstream(words) << "[]";
    const std::string plain = SampleDescription();
    // The second entry's path is asked for later as "tables/words"; its place in this array, index
    // 1, is what the error at the end of the test names.
    const std::string withTexts = Replace(plain, "\"scenes\"",
                                          "\"resources\": [{\"path\": \"Tables/Levels\", \"text\": \"" + levels +
                                              "\"}, {\"path\": \"Tables/Words\", \"text\": \"" + words +
                                              "\"}],\n  \"scenes\"");
    ASSERT_EQ(0, WriteBundle(withTexts)) << m_Errors;
    // The texts belong to no scene, so they have a file of their own beside the scenes' shared
    // assets.
    EXPECT_TRUE(IsFileCreated((DataPath() + "/resources.assets").c_str()));
    RunBundle(1, -1, &PrintTextResources);
    std::string console = ReadFile(ConsoleFile());
    EXPECT_EQ(1, CountOf(console, "resource manager 1\n")) << console;
    // The whole text comes back, quotes and brackets included, and the asset is named after the
    // last part of its path.
    EXPECT_EQ(1, CountOf(console, "Tables/Levels: Levels '[{\"levelId\": 1}]'\n")) << console;
    EXPECT_EQ(1, CountOf(console, "tables/words: Words '[]'\n")) << console;

    // The same folder is used again, so the absence of "resources.assets" below also proves that
    // the earlier one is gone.
    ASSERT_EQ(0, WriteBundle(plain)) << m_Errors;
    EXPECT_FALSE(IsFileCreated((DataPath() + "/resources.assets").c_str()));
    RunBundle(1, -1, &PrintTextResources);
    console = ReadFile(ConsoleFile());
    EXPECT_EQ(1, CountOf(console, "resource manager 0\n")) << console;

    // Only the second text's path is changed, to a file that does not exist, so the fault must be
    // reported for index 1.
    EXPECT_NE(0, WriteBundle(Replace(withTexts, words, m_Folder / "absent.json")));
    // The match ends at the opening quote; the file name and what follows are left open.
    EXPECT_EQ(1, CountOf(m_Errors, "error: $.resources[1]: cannot read '")) << m_Errors;
}

// "defaultFont" puts the dynamic "Arial.ttf" over the given file into the built-in resources; the
// player loads it from there and renders glyphs into its texture. Without it there is no default font.
TEST_F(VuruzDataBundleCommandTest, TheDefaultFontIsADynamicArialOverTheBundledFile)
{
    // The fixture's scene has nothing to do with fonts. It is a complete description to which the
    // font is added.
    const std::string scene = Replace(ReadFile(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/SpriteScene.json"),
                                      "\"Box.png\"", "\"" + std::string(VURUZ_FIXTURES_DIR) + "/Bundles/Box.png\"");
    // Only the font is described, which shows that the built-in resources can hold it without the
    // shaders.
    const std::string withFont = Replace(scene, "\"scenes\"",
                                         "\"builtinResources\": { \"defaultFont\": "
                                         "\"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\" },\n  \"scenes\"");
    ASSERT_EQ(0, WriteBundle(withFont)) << m_Errors;
    RunBundle(1, -1, &PrintDefaultFont);
    const std::string console = ReadFile(ConsoleFile());
    // The object keeps the name Arial, by which scripts ask for it, while the first of its font
    // names is the family read from the given file.
    EXPECT_EQ(1, CountOf(console, "default font Arial dynamic 1 first name DejaVu Sans\n")) << console;
    // Five letters in, four glyphs cached, because the second "l" reuses the first one's entry.
    EXPECT_EQ(1, CountOf(console, "cached 1 glyphs 4 texture 256x256 format 1\n")) << console;

    // The same scene without the section must still bundle and start, and then answer with no
    // font.
    ASSERT_EQ(0, WriteBundle(scene)) << m_Errors;
    RunBundle(1, -1, &PrintDefaultFont);
    EXPECT_EQ(1, CountOf(ReadFile(ConsoleFile()), "no default font\n"));
}

// With built-in shaders the bundle's shader name map lists "Hidden/Internal-GUITexture" as an object of
// the built-in resource file: the player finds it by name and the splash screen and the GUI layer make
// their materials from it. Without them neither has a material.
TEST_F(VuruzDataBundleCommandTest, TheGUITextureShaderIsFoundByNameInTheBuiltInResources)
{
    // The plain scene is the case without shaders; the other adds one section to it.
    const std::string scene = Replace(ReadFile(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/SpriteScene.json"),
                                      "\"Box.png\"", "\"" + std::string(VURUZ_FIXTURES_DIR) + "/Bundles/Box.png\"");
    // The shader program type is the only key, so the shaders alone must be enough for the GUI
    // material.
    const std::string withShaders =
        Replace(scene, "\"scenes\"", "\"builtinResources\": { \"shaderProgramType\": 4 },\n  \"scenes\"");
    // Logged by the draw that PrintGUITextureShader makes, so it stands for a GUI layer that could
    // not build its material.
    const std::string noMaterial = "DrawGUITexture: material is null";
    const struct
    {
        // Used for the trace, so a failure says which description it belongs to.
        const char* name;
        std::string description;
        // For lines that must not appear, the text is just their beginning, so that any form of
        // them would be counted.
        std::vector<std::pair<std::string, int>> lines;
    } cases[] = {
        {"with built-in shaders",
         withShaders,
         {{"GUI shader Hidden/Internal-GUITexture from the built-in file\n", 1},
          {"splash material 1\n", 1},
          {"GUI layer material over that shader\n", 1},
          {noMaterial, 0}}},
        {"without", scene, {{"GUI shader", 0}, {"splash material 0\n", 1}, {"GUI layer material", 0}, {noMaterial, 1}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, WriteBundle(c.description)) << m_Errors;
        RunBundle(1, -1, &PrintGUITextureShader);
        const std::string console = ReadFile(ConsoleFile());
        // The same loop serves both kinds of line, those expected once and those expected never.
        for (const auto& line : c.lines)
            EXPECT_EQ(line.second, CountOf(console, line.first)) << line.first << console;
    }
}

// With built-in shaders the bundle's sprite renderer holds "Sprites-Default" from the built-in resource
// file, the material the graphics settings give new sprite renderers, over "Sprites/Default", which the
// shader name map finds too. Without them the slot stays empty and there is no default.
TEST_F(VuruzDataBundleCommandTest, SpriteRenderersHoldTheBuiltInDefaultSpriteMaterial)
{
    // As in the tests above, the plain scene is itself the case without built-in shaders.
    const std::string scene = Replace(ReadFile(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/SpriteScene.json"),
                                      "\"Box.png\"", "\"" + std::string(VURUZ_FIXTURES_DIR) + "/Bundles/Box.png\"");
    // Adds the shaders only; the scene's renderer is unchanged, so a material in its slot comes
    // from the tool.
    const std::string withShaders =
        Replace(scene, "\"scenes\"", "\"builtinResources\": { \"shaderProgramType\": 4 },\n  \"scenes\"");
    const struct
    {
        const char* name;
        std::string description;
        // Each line must appear once. Both cases print the same three kinds of line, so one list
        // of texts is enough.
        std::vector<std::string> lines;
    } cases[] = {
        {"with built-in shaders",
         withShaders,
         {"renderer material Sprites-Default over Sprites/Default, built-in\n", "default sprite material built-in\n",
          "named shader the material's\n"}},
        {"without", scene, {"renderer material none\n", "default sprite material none\n", "named shader none\n"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, WriteBundle(c.description)) << m_Errors;
        RunBundle(1, -1, &PrintSpriteMaterial);
        const std::string console = ReadFile(ConsoleFile());
        for (const std::string& line : c.lines)
            EXPECT_EQ(1, CountOf(console, line)) << line << console;
    }
}

// A "spriteMask" component over the scene's sprite, beside a renderer drawn inside masks: in the player
// the mask finds its sprite and, having no stored material, the shared one over the built-in
// "Sprites/Mask"; it builds its raising and lowering nodes around everything else.
TEST_F(VuruzDataBundleCommandTest, ASceneSpriteMaskDrawsWithTheBuiltInMaskShader)
{
    // The mask is added in two steps: first the built-in shaders it draws with, then the component
    // itself.
    const std::string scene = Replace(ReadFile(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/SpriteScene.json"),
                                      "\"Box.png\"", "\"" + std::string(VURUZ_FIXTURES_DIR) + "/Bundles/Box.png\"");
    const std::string withShaders =
        Replace(scene, "\"scenes\"", "\"builtinResources\": { \"shaderProgramType\": 4 },\n  \"scenes\"");
    // The searched text includes the closing braces of the renderer's component, so the mask
    // becomes the next component of the same game object and not a key inside the renderer.
    const std::string masked =
        Replace(withShaders, "\"flipX\": true } }",
                "\"flipX\": true, \"maskInteraction\": 1 } },\n"
                "                          { \"spriteMask\": { \"sprite\": \"Box\", \"alphaCutoff\": 0.5 } }");
    // Stops when the fragment was not found, since the rest would test a scene without a mask.
    ASSERT_NE(masked, withShaders);
    ASSERT_EQ(0, WriteBundle(masked)) << m_Errors;
    RunBundle(1, -1, &PrintSpriteMaskScene);
    const std::string console = ReadFile(ConsoleFile());
    // Three nodes: the renderer's and the mask's two. The raising one has the lowest possible key
    // and the lowering one the highest, so everything drawn in between sees the raised stencil.
    for (const char* line : {"sprite masks: 1\n", "mask sprite Box, cutoff 0.5\n", "mask material over Sprites/Mask\n",
                             "nodes: 3\n", "mask node 00000000 raises\n", "mask node ffffffff lowers\n"})
        EXPECT_EQ(1, CountOf(console, line)) << line << console;

    // The fragment runs on to alphaCutoff because the renderer names the same sprite earlier in
    // the text; a shorter one would change the renderer instead of the mask.
    EXPECT_NE(0, WriteBundle(Replace(masked, "\"sprite\": \"Box\", \"alphaCutoff\"",
                                     "\"sprite\": \"Crate\", \"alphaCutoff\"")));
    // Only the end of the path and the message are compared, so this check does not depend on
    // where the component stands in the scene.
    EXPECT_NE(std::string::npos, m_Errors.find("spriteMask.sprite: no sprite 'Crate' in the scene")) << m_Errors;
}

// The data tool's default skin carries the twenty built-in styles, named after the one style table,
// and the player reads their values back.
TEST_F(VuruzDataBundleCommandTest, TheDefaultSkinsStylesLoadWithTheirValues)
{
    // Uses the GUI button fixture and switches the skin on in its existing built-in resources
    // section.
    const std::string description =
        Replace(ReadFile(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/GUIButton.json"), "\"shaderProgramType\": 4 }",
                "\"shaderProgramType\": 4, \"guiSkin\": true }");
    ASSERT_EQ(0, WriteBundle(description)) << m_Errors;
    // The GUI module is loaded as the preparation, before the engine starts.
    RunBundle(1, -1, &PrintDefaultSkinStyles, &LoadGUIModule);
    const std::string console = ReadFile(ConsoleFile());
    // Twenty means that every slot of the table had a style with a native object and the right
    // name.
    EXPECT_EQ(1, CountOf(console, "styles named from the table: 20\n")) << console;
    EXPECT_EQ(1, CountOf(console, "button padding 6 6 3 3, alignment 4, hover text 1 1 1 1\n")) << console;
}

// Faults of the sprite fixture's textures, sprites and renderer, and of built-in resources added to it,
// name their path inside the bundle.
TEST_F(VuruzDataBundleCommandTest, BadTexturesSpritesAndSpriteReferencesNameTheJsonPath)
{
    // All cases start from one good scene, so each error comes from the single fragment that was
    // changed.
    const std::string fixtures = std::string(VURUZ_FIXTURES_DIR) + "/Bundles/";
    const std::string scene = Replace(ReadFile(fixtures + "SpriteScene.json"), "\"Box.png\"",
                                      "\"" + fixtures + "Box.png\"");
    // A relative name is looked for beside the description, which WriteBundle puts into the
    // temporary folder, so that is the path the message must show.
    const std::string missing = m_Folder / "Missing.png";
    // Each case changes one fragment and gives the full message. For the sprite's rectangle, [8,
    // 0, 64, 32] ends at column 8 + 64 = 72 of a 64-pixel texture. The light is inserted in front
    // of the renderer, which makes it components[0] in its path.
    const struct
    {
        std::string from;
        std::string to;
        // The whole of standard error, with its newline, so a second message would fail the
        // comparison too.
        std::string message;
    } cases[] = {
        {"\"sprite\": \"Box\"", "\"sprite\": \"Crate\"",
         "error: $.scenes[0].gameObjects[0].components[0].spriteRenderer.sprite: no sprite 'Crate' in the scene\n"},
        {"\"flipX\": true", "\"flipX\": 1",
         "error: $.scenes[0].gameObjects[0].components[0].spriteRenderer.flipX: expected true or false\n"},
        {"\"texture\": \"BoxImage\"", "\"texture\": \"Crate\"",
         "error: $.scenes[0].sprites[0].texture: no texture 'Crate' in the scene\n"},
        {"{ \"spriteRenderer\"", "{ \"light\": { \"type\": 1, \"cookie\": \"Crate\" } }, { \"spriteRenderer\"",
         "error: $.scenes[0].gameObjects[0].components[0].light.cookie: no texture 'Crate' in the scene\n"},
        {"[0, 0, 64, 32]", "[8, 0, 64, 32]",
         "error: $.scenes[0].sprites[0].rect: expected a rectangle inside the texture's 64 x 32 pixels\n"},
        {"\"pixelsPerUnit\": 100", "\"pixelsPerUnit\": 0",
         "error: $.scenes[0].sprites[0].pixelsPerUnit: expected a number above 0\n"},
        {"\"" + fixtures + "Box.png\"", "\"Missing.png\"",
         "error: $.scenes[0].textures[0].image: cannot read '" + missing + "'\n"},
        {"\"scenes\"", "\"builtinResources\": { \"splashLogo\": \"Missing.png\" }, \"scenes\"",
         "error: $.builtinResources.splashLogo: cannot read '" + missing + "'\n"},
        {"\"scenes\"", "\"builtinResources\": { \"defaultFont\": \"Missing.ttf\" }, \"scenes\"",
         "error: $.builtinResources.defaultFont: cannot read '" + std::string(m_Folder / "Missing.ttf") + "'\n"},
        {"\"scenes\"", "\"builtinResources\": { \"shaderProgramType\": 0 }, \"scenes\"",
         "error: $.builtinResources.shaderProgramType: expected an integer from 1 to 255\n"},
        {"\"scenes\"", "\"builtinResources\": { \"logo\": \"Box.png\" }, \"scenes\"",
         "error: $.builtinResources.logo: unknown key\n"},
        {"\"scenes\"", "\"builtinResources\": { \"guiSkin\": 1 }, \"scenes\"",
         "error: $.builtinResources.guiSkin: expected true or false\n"},
        {"\"scenes\"", "\"builtinResources\": { \"guiSkin\": true }, \"scenes\"",
         "error: $.builtinResources.guiSkin: the skin needs the managed image VuruzEngine.IMGUIModule.dll\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        // Exactly 1, the tool's status for a fault it reports; a crash would give -1 or another
        // number.
        EXPECT_EQ(1, WriteBundle(Replace(scene, c.from, c.to)));
        EXPECT_EQ(c.message, m_Errors);
        // No earlier bundle exists here, so after a failure the folder itself must be gone, not
        // just its Data.
        EXPECT_FALSE(IsDirectoryCreated(BundlePath().c_str())) << "a failed bundle is removed";
    }
}

// Each bad description fails with one line that names the JSON path, and leaves no bundle behind.
TEST_F(VuruzDataBundleCommandTest, BadDescriptionsNameTheJsonPathAndLeaveNoData)
{
    // One wrong thing for each case, from an unknown top-level key down to a single field of a
    // script. The integer limits are tried just outside the range, such as layer 32 for 0 to 31
    // and tag 65536 for 0 to 65535.
    const struct
    {
        // Plain literals are enough here; the table above needs strings because its messages
        // contain paths made at run time.
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"\"managedImages\"", "\"managedImage\"", "error: $.managedImage: unknown key\n"},
        {"\"PlayerSample.FrameCounter\"", "\"PlayerSample.FrameCount\"",
         "error: $.scenes[0].gameObjects[0].components[0].script: no class PlayerSample.FrameCount in the managed "
         "images\n"},
        {"\"quitAfterFrames\": 0", "\"quitAfterFrames\": \"0\"",
         "error: $.scenes[0].gameObjects[0].components[0].fields.quitAfterFrames: expected an integer from "
         "-2147483648 to 2147483647\n"},
        {"\"quitAfterFrames\": 0", "\"quitAfterFrames\": 1.5",
         "error: $.scenes[0].gameObjects[0].components[0].fields.quitAfterFrames: expected an integer from "
         "-2147483648 to 2147483647\n"},
        {"\"quitAfterFrames\": 0", "\"frames\": 0",
         "error: $.scenes[0].gameObjects[0].components[0].fields.frames: no serialized field of that name in "
         "PlayerSample.FrameCounter\n"},
        {"\"PlayerSample.dll\"", "\"PlayerSample.dll\", \"Missing.dll\"",
         "error: $.managedImages[1]: image 'Missing.dll' is not compiled into this program\n"},
        {"[11, 16]", "[11, 12]", "error: $.graphicsAPIs[1]: expected a renderer code: 8, 11, 16 or 17\n"},
        {"\"scenes\"",
         "\"resources\": [ { \"path\": \"Fonts/Label\", \"installedFont\": { \"family\": \"DejaVu Sans\", \"size\": 0 } } ], "
         "\"scenes\"",
         "error: $.resources[0].installedFont.size: expected an integer from 1 to 1024\n"},
        {"\"scenes\"", "\"resources\": [ { \"path\": \"Fonts/Label\", \"installedFont\": { \"size\": 32 } } ], \"scenes\"",
         "error: $.resources[0].installedFont.family: missing\n"},
        {"[11, 16],", "[11, 16], \"qualitySettings\": { \"antiAliasing\": 9 },",
         "error: $.qualitySettings.antiAliasing: expected an integer from 0 to 8\n"},
        {"\"name\": \"Counter\"", "\"name\": \"Counter\", \"tag\": 65536",
         "error: $.scenes[0].gameObjects[0].tag: expected a tag number from 0 to 65535\n"},
        {"\"name\": \"Counter\"", "\"name\": \"Counter\", \"layer\": 32",
         "error: $.scenes[0].gameObjects[0].layer: expected a layer from 0 to 31\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The sample is read anew for each case, so no change carries over to the next.
        EXPECT_EQ(1, WriteBundle(Replace(SampleDescription(), c.from, c.to)));
        EXPECT_EQ(c.message, m_Errors);
        // The folder did not exist before the run, and no case has written a good bundle, so it
        // must not exist afterwards either.
        EXPECT_FALSE(IsDirectoryCreated(BundlePath().c_str())) << "a failed bundle is removed";
    }

    // The empty scene list, the only one a bundle cannot do without.
    const std::string sample = SampleDescription();
    // The text is cut here and a new ending written, which works because the scenes are the last
    // key of the sample.
    const size_t scenes = sample.find("\"scenes\"");
    // With npos the cut would keep the whole text and the added ending would make it malformed
    // JSON, a different error.
    ASSERT_NE(std::string::npos, scenes);
    // Closes the list and the outer object, so the description is well formed and fails for its
    // empty list alone.
    EXPECT_EQ(1, WriteBundle(sample.substr(0, scenes) + "\"scenes\": []\n}\n"));
    EXPECT_EQ("error: $.scenes: expected at least one scene\n", m_Errors);
    EXPECT_FALSE(IsDirectoryCreated(BundlePath().c_str()));
}

namespace
{
namespace fs = std::filesystem;

// The permission bits with set-user, set-group and sticky, without the file type. A path that
// cannot be examined gives 0, which matches none of the modes expected below.
mode_t ModeOf(const fs::path& path)
{
    // The word struct is needed because the function has the same name as the type.
    struct stat status = {};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The names directly in the folder, sorted.
std::vector<std::string> NamesIn(const fs::path& folder)
{
    // A missing folder gives an empty list instead of an exception, which the refusal test uses
    // when there is no Data folder yet.
    std::vector<std::string> names;
    std::error_code code;
    // The error code is tested before each step, and the loop moves on with increment(code),
    // because ++ would throw on a failure.
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code))
        names.push_back(it->path().filename().string());
    // The order of a directory's entries is not defined, so the lists are sorted before the tests
    // compare them.
    std::sort(names.begin(), names.end());
    return names;
}

// The sample's scene second, after an empty one: its level1 tells an earlier bundle from a later one.
std::string TwoSceneDescription(const std::string& sample)
{
    // The bundle then has level0 and level1. The plain sample gives level0 only, so a level1 still
    // there after a second write would have to come from the earlier bundle.
    return Replace(sample, "\"scenes\": [",
                   "\"scenes\": [\n    { \"path\": \"Assets/Scenes/Empty.vuruz\", \"gameObjects\": [ { \"name\": "
                   "\"Nothing\" } ] },");
}
} // namespace

// The bundle's folders and files get the modes mkdir and open give under the user's umask.
TEST_F(VuruzDataBundleCommandTest, TheBundlesModesFollowTheUmask)
{
    // A folder is made with 0777 and a file with 0666, less the bits of the umask: 027 leaves 0750
    // and 0640, and 002 leaves 0775 and 0664.
    const struct
    {
        const char* umask;
        mode_t folder;
        mode_t file;
    } cases[] = {{"022", 0755, 0644}, {"027", 0750, 0640}, {"002", 0775, 0664}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.umask);
        // Removed before each case, so that the bundle folder is made under this umask and does
        // not keep the mode of the last one.
        fs::remove_all(BundlePath());
        ASSERT_EQ(0, WriteBundle(SampleDescription(), "", c.umask)) << m_Errors;
        // A file three folders down must exist, so the walk below is known to cover nested folders
        // and not just an empty tree.
        ASSERT_TRUE(IsFileCreated((DataPath() + "/Managed/Metadata/global-metadata.dat").c_str()));
        // Checked on its own because the recursive iterator yields what is in the folder but not
        // the folder itself.
        EXPECT_EQ(c.folder, ModeOf(BundlePath()));
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(BundlePath()))
            EXPECT_EQ(entry.is_directory() ? c.folder : c.file, ModeOf(entry.path())) << entry.path();
    }
}

// The tool's own earlier bundle, or an empty folder, is written into without asking. The new Data is made
// beside the old one and replaces it whole; a failed run leaves the old one as it was, and a folder a run
// stopped half-way left behind is the tool's own and goes.
TEST_F(VuruzDataBundleCommandTest, AnEarlierBundleIsReplacedWhole)
{
    // Starts from an existing empty folder, which the tool must accept without being forced.
    ASSERT_TRUE(fs::create_directory(BundlePath()));
    ASSERT_EQ(0, WriteBundle(TwoSceneDescription(SampleDescription()))) << m_Errors;
    // The exact bytes, to be compared after the failed run.
    const std::string level1 = ReadFile(DataPath() + "/level1");
    // ReadFile also gives an empty string for a missing file, and two missing files would compare
    // equal below.
    ASSERT_FALSE(level1.empty());

    // Fails on a class that does not exist, with a good bundle already in place.
    EXPECT_EQ(1, WriteBundle(Replace(SampleDescription(), "\"PlayerSample.FrameCounter\"", "\"PlayerSample.None\"")));
    EXPECT_EQ(level1, ReadFile(DataPath() + "/level1"));
    // Data alone: the failed run has also taken away the folder it was building in.
    EXPECT_EQ(std::vector<std::string>{"Data"}, NamesIn(BundlePath()));

    // Imitates what a stopped run leaves behind, with a nested folder so that removing it takes
    // more than deleting an empty one.
    ASSERT_TRUE(fs::create_directories(BundlePath() + "/.Data-new-1-0/Managed"));
    ASSERT_EQ(0, WriteBundle(SampleDescription())) << m_Errors;
    EXPECT_EQ("", m_Errors);
    // Both the imitated leftover and the new run's own working folder are gone.
    EXPECT_EQ(std::vector<std::string>{"Data"}, NamesIn(BundlePath()));
    EXPECT_TRUE(IsFileCreated((DataPath() + "/level0").c_str()));
    EXPECT_FALSE(IsFileCreated((DataPath() + "/level1").c_str())) << "the earlier Data is gone whole";
    // The replaced bundle must still start, so the swap left a complete Data folder and not a
    // mixture.
    RunBundle(1);
    EXPECT_NE(std::string::npos, ReadFile(ConsoleFile()).find("FrameCounter: Update 1\n"));
}

// A bundle folder holding anything but the tool's own earlier bundle is refused and left as it is; forced,
// its Data folder is replaced whole and the rest of the folder kept.
TEST_F(VuruzDataBundleCommandTest, AFolderWithOtherFilesIsRefusedUnlessForced)
{
    // One message for all cases. It names the bundle folder, not the file that caused the refusal,
    // and it mentions the option used further down.
    const std::string refusal = "error: refusing to write into " + BundlePath() +
                                ": it holds files that are not a bundle; use --force to replace its Data folder\n";
    // The user's file lies beside Data, inside it, or deep in a folder the tool itself made. The
    // last case has a name the tool uses too, but without an earlier bundle the tool did not write
    // it.
    const struct
    {
        // A file of the user's, in the bundle folder; with an earlier bundle of the tool's, or a Data folder
        // the tool did not write.
        const char* file;
        bool earlierBundle;
    } cases[] = {
        {"notes.txt", true},
        {"Data/notes.txt", true},
        {"Data/Managed/Metadata/notes.txt", true},
        {"notes.txt", false},
        {"Data/level1", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        // Each case builds its own starting state, so nothing of the last forced run may remain.
        fs::remove_all(BundlePath());
        if (c.earlierBundle)
        {
            // The two-scene bundle, so that its level1 can show later whether the forced run
            // replaced Data whole.
            ASSERT_EQ(0, WriteBundle(TwoSceneDescription(SampleDescription()))) << m_Errors;
        }
        const std::string file = BundlePath() + "/" + c.file;
        // Makes the bundle folder, and Data where the case needs it, when there is no earlier
        // bundle; otherwise the folders exist and this does nothing.
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << "the user's";
        // Taken after the user's file is added, and empty when there is no Data folder. The
        // refused run must leave the same names.
        const std::vector<std::string> names = NamesIn(DataPath());

        EXPECT_EQ(1, WriteBundle(SampleDescription()));
        EXPECT_EQ(refusal, m_Errors);
        // The file's content is read as well, since a refusal that had first emptied or rewritten
        // it would still leave its name.
        EXPECT_EQ("the user's", ReadFile(file));
        EXPECT_EQ(names, NamesIn(DataPath()));

        // The same command with --force in front of the folder must succeed on the state just
        // refused.
        ASSERT_EQ(0, WriteBundle(SampleDescription(), "--force")) << m_Errors;
        EXPECT_EQ("", m_Errors);
        // Compares the first five characters with "Data/": true for "Data/level1", false for
        // "notes.txt". The two kinds fare differently under --force.
        const bool inData = std::string(c.file).compare(0, 5, "Data/") == 0;
        // A file inside Data is gone, for which ReadFile gives an empty string; one beside Data
        // keeps its text.
        EXPECT_EQ(inData ? "" : "the user's", ReadFile(file));
        EXPECT_TRUE(IsFileCreated((DataPath() + "/level0").c_str()));
        // The new bundle has one scene. This holds for the earlier bundle's level1 as well as for
        // the user's own file of that name.
        EXPECT_FALSE(IsFileCreated((DataPath() + "/level1").c_str())) << "the earlier Data is gone whole";
        // In the order NamesIn sorts by, where the capital D comes before the small n.
        const std::vector<std::string> kept =
            inData ? std::vector<std::string>{"Data"} : std::vector<std::string>{"Data", "notes.txt"};
        EXPECT_EQ(kept, NamesIn(BundlePath()));
    }
}

namespace
{
// "box <sprite> of <texture> at <x> layer <n>" for the scene's one sprite renderer.
void PrintAnimatedBox()
{
    // Prints nothing unless there is exactly one sprite renderer, and the test then fails on the
    // missing line.
    dynamic_array<Object*> found(kMemTempAlloc);
    Object::FindObjectsOfType(SpriteRenderer::GetStaticType(), found, true);
    if (found.size() != 1)
        return;
    SpriteRenderer& renderer = *static_cast<SpriteRenderer*>(found[0]);
    const Sprite* sprite = renderer.GetCachedSprite();
    const Texture2D* texture = sprite != nullptr ? static_cast<Texture2D*>(sprite->GetRenderData().texture) : nullptr;
    // The position is local, the value an animated transform curve changes. -1 stands for a
    // missing transform and is neither of the two positions the test expects.
    Transform* transform = renderer.GetGameObject().QueryComponent<Transform>();
    std::printf("box %s of %s at %g layer %u\n", sprite != nullptr ? sprite->GetName() : "none",
                texture != nullptr ? texture->GetName() : "none",
                transform != nullptr ? transform->GetLocalPosition().x : -1.0f, renderer.GetGameObject().GetLayer());
}
} // namespace

// The animated fixture's level0 in the player: the script's trigger switches the box's sprite with
// its position; without it the stored sprite stays.
TEST_F(VuruzDataBundleCommandTest, TheAnimatedSpriteBundleSwitchesTheBoxsSpriteOnTheTrigger)
{
    // The description is changed and written to the temporary folder, so the image it names by a
    // relative path is copied there first.
    const std::string animated = ReadFile(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/AnimatedSprite.json");
    std::ofstream(m_Folder / "Box.png", std::ios::binary)
        << ReadFile(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/Box.png");
    // The first case puts back the value the fixture already has, so the same Replace serves both;
    // 0 stands for a trigger that never comes.
    const struct
    {
        const char* triggerFrame;
        const char* expected;
    } cases[] = {{"\"triggerFrame\": 4", "box BoxTwo of BoxImage at 2 layer 11\n"},
                 {"\"triggerFrame\": 0", "box BoxOne of BoxImage at 1 layer 11\n"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.triggerFrame);
        ASSERT_EQ(0, WriteBundle(Replace(animated, "\"triggerFrame\": 4", c.triggerFrame))) << m_Errors;
        // Six frames, so that the trigger in frame 4 has two more in which to take effect. The
        // animation module is prepared before the engine starts.
        RunBundle(6, -1, &PrintAnimatedBox, &PrepareAnimationAsThePlayerDoes);
        const std::string console = ReadFile(ConsoleFile());
        // Sprite and position are compared together: BoxTwo with 2, BoxOne with 1. A clip that
        // switched just one of them would fail.
        EXPECT_NE(std::string::npos, console.find(c.expected)) << console;
    }
}

// The animated fixture's assets and components: their faults name the path inside the bundle, also
// those that the clip and controller readers find from their own root.
TEST_F(VuruzDataBundleCommandTest, BadAnimationAssetsAndComponentsNameTheJsonPath)
{
    // As in the test before, the image must lie beside the description that WriteBundle stores.
    const std::string animated = ReadFile(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/AnimatedSprite.json");
    std::ofstream(m_Folder / "Box.png", std::ios::binary)
        << ReadFile(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/Box.png");
    // The unchanged fixture is written first, for two reasons: it proves that the base text is
    // good, and it leaves a bundle that the failing runs must not touch.
    ASSERT_EQ(0, WriteBundle(animated)) << m_Errors;
    // A fault that lies between two entries is reported at the later one: the repeated clip name
    // at animationClips[1], and two sprites for one key time at the sprites list as a whole.
    const struct
    {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"{ \"controller\": \"Hero\" }", "{ \"controller\": \"Villain\" }",
         "error: $.scenes[0].gameObjects[0].components[0].animator.controller: no animator controller 'Villain' in "
         "the scene\n"},
        {"{ \"controller\": \"Hero\" }", "{ \"controller\": \"Hero\", \"cullingMode\": 3 }",
         "error: $.scenes[0].gameObjects[0].components[0].animator.cullingMode: expected an integer from 0 to 2\n"},
        {"{ \"animator\": { \"controller\": \"Hero\" } }",
         "{ \"animator\": { \"controller\": \"Hero\" }, \"fields\": {} }",
         "error: $.scenes[0].gameObjects[0].components[0].fields: unknown key\n"},
        {"[\"BoxAtOne\", \"BoxAtTwo\"]", "[\"BoxAtOne\", \"BoxAtThree\"]",
         "error: $.scenes[0].animatorControllers[0].clips[1]: no clip 'BoxAtThree' in the scene\n"},
        {"\"name\": \"BoxAtTwo\"", "\"name\": \"BoxAtOne\"",
         "error: $.scenes[0].animationClips[1].name: a second clip named 'BoxAtOne'\n"},
        {"\"name\": \"BoxAtOne\", \"loopTime\": true", "\"name\": \"BoxAtOne\", \"loopTime\": 1",
         "error: $.scenes[0].animationClips[0].loopTime: expected true or false\n"},
        {"\"type\": \"trigger\"", "\"type\": \"trig\"",
         "error: $.scenes[0].animatorControllers[0].parameters[0].type: unknown value 'trig'\n"},
        {"[1, 0.5, 0.25, 1]", "[1, 0.5]",
         "error: $.scenes[0].gameObjects[0].children[0].components[0].spriteRenderer.color: expected an array of 4 "
         "numbers\n"},
        {"\"position\": [3, 0, 0]", "\"position\": [1, \"2\", 3]",
         "error: $.scenes[0].gameObjects[0].children[0].position[1]: expected a number\n"},
        {"\"sprites\": [\"BoxTwo\"]", "\"sprites\": [\"BoxThree\"]",
         "error: $.scenes[0].animationClips[1].pptrCurves[0].sprites[0]: no sprite 'BoxThree' in the scene\n"},
        {"\"sprites\": [\"BoxTwo\"]", "\"sprites\": [\"BoxOne\", \"BoxTwo\"]",
         "error: $.scenes[0].animationClips[1].pptrCurves[0].sprites: expected one sprite per key time\n"},
        {"\"sprites\": [\"BoxTwo\"]", "\"sprites\": [2]",
         "error: $.scenes[0].animationClips[1].pptrCurves[0].sprites[0]: expected a non-empty string\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(1, WriteBundle(Replace(animated, c.from, c.to)));
        EXPECT_EQ(c.message, m_Errors);
        // The opposite of the tests that start with an empty folder: here a good bundle was there
        // before, and its data must remain after each failure.
        EXPECT_TRUE(IsDirectoryCreated((DataPath()).c_str())) << "the earlier bundle's data stays";
    }
}

namespace
{
// "lighting: ambient <mode> <r> <g> <b>, probes <n>, lights <n>" and one "light: ..." line per light.
void PrintSceneLighting()
{
    // Prints nothing without render settings or a light manager, which leaves every expected line
    // missing and fails the test.
    const RenderSettings* render = GetRenderSettingsPtr();
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    // The probes are found through the ID in the lightmap settings. dynamic_cast accepts the null
    // of an ID that leads nowhere, and the count is then printed as 0.
    const LightProbes* probes =
        lightmaps != nullptr ? dynamic_cast<LightProbes*>(InstanceIDToObject(lightmaps->GetLightProbesID())) : nullptr;
    const LightManager* lights = GetLightManagerPtr();
    if (render == nullptr || lights == nullptr)
        return;
    // The sky colour, which is the one the description's single ambientLight sets.
    const ColorRGBAf ambient = render->GetAmbientSkyColor();
    std::printf("lighting: ambient %d %g %g %g, probes %d, lights %d\n", render->GetAmbientMode(), ambient.r, ambient.g,
                ambient.b, probes != nullptr ? static_cast<int>(probes->m_Data.positions.size()) : 0,
                lights->GetLightCount());
    // The manager keeps its lights as a linked list, so what is printed here is registered with it
    // and not merely loaded.
    for (Light* light = lights->GetFirstLight(); light != nullptr; light = LightManager::GetNextLight(*light))
    {
        const SharedLightState& data = light->GetLightData();
        const ShadowSettings& shadows = data.m_Shadows;
        std::printf("light: type %d, intensity %g, shadows %d, resolution %d, strength %g, bias %g %g, near %g\n",
                    data.m_Type, data.m_Intensity, shadows.m_Type, shadows.m_Resolution, shadows.m_Strength,
                    shadows.m_Bias, shadows.m_NormalBias, shadows.m_NearPlane);
    }
    // The cameras are in no such list and are found by type among the loaded objects.
    dynamic_array<Object*> cameras(kMemTempAlloc);
    Object::FindObjectsOfType(Camera::GetStaticType(), cameras, true);
    // The stored rendering path is printed, the value from the description, and not one chosen at
    // run time.
    for (Object* camera : cameras)
        std::printf("camera: rendering path %d\n", static_cast<Camera*>(camera)->GetStoredRenderingPath());
}

// The fractions are sums of powers of two, so they survive the way through floats unchanged and %g
// prints them as written.
const char* const kLitScene = R"({
  "graphicsAPIs": [16],
  "scenes": [
    { "path": "Assets/Scenes/Lit.vuruz",
      "lighting": { "ambientLight": [0.25, 0.5, 0.75, 1], "fog": false, "lightProbes": true },
      "gameObjects": [ { "name": "Sun", "components": [ { "light": { "type": 1, "intensity": 2, "shadows": 1,
                         "shadowResolution": 2, "shadowStrength": 0.75, "shadowBias": 0.125,
                         "shadowNormalBias": 0.5, "shadowNearPlane": 0.25 } } ] },
                       { "name": "Eye", "components": [ { "camera": { "renderingPath": 3 } } ] } ] }
  ]
})";
} // namespace

// The scene's lighting managers and its light load with the scene: the player's lighting is the
// scene's, and the light is registered with the light manager.
TEST_F(VuruzDataBundleCommandTest, SceneLightingAndLightsReachThePlayer)
{
    // The constant is used unchanged here and as the base of the fault cases below.
    ASSERT_EQ(0, WriteBundle(kLitScene)) << m_Errors;
    RunBundle(1, -1, &PrintSceneLighting);
    const std::string console = ReadFile(ConsoleFile());
    // The colour comes from the description, while mode 3 and the 5 probe positions are what the
    // tool stores for "ambientLight" and "lightProbes": true.
    EXPECT_NE(std::string::npos, console.find("lighting: ambient 3 0.25 0.5 0.75, probes 5, lights 1\n")) << console;
    // Each value differs from its neighbours in the line, so two swapped shadow fields would show.
    EXPECT_NE(std::string::npos,
              console.find("light: type 1, intensity 2, shadows 1, resolution 2, strength 0.75, bias 0.125 0.5, "
                           "near 0.25\n"))
        << console;
    EXPECT_NE(std::string::npos, console.find("camera: rendering path 3\n")) << console;
    EXPECT_NE(std::string::npos, console.find("frame 1: run\n")) << console;
}

// Changes one key of the lit scene for each case and expects the tool to name it. The four integer
// ranges are tried with the first value above them, such as light type 5 for 0 to 4 and shadows 3
// for 0 to 2.
TEST_F(VuruzDataBundleCommandTest, BadLightingAndLightsNameTheJsonPath)
{
    const struct
    {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"\"fog\": false", "\"fog\": 0", "error: $.scenes[0].lighting.fog: expected true or false\n"},
        {"\"fog\": false", "\"mist\": false", "error: $.scenes[0].lighting.mist: unknown key\n"},
        {"\"fog\": false", "\"realtimeGI\": 1", "error: $.scenes[0].lighting.realtimeGI: expected true or false\n"},
        {"[0.25, 0.5, 0.75, 1]", "[0.25, 0.5]",
         "error: $.scenes[0].lighting.ambientLight: expected an array of 4 numbers\n"},
        {"\"type\": 1", "\"type\": 5",
         "error: $.scenes[0].gameObjects[0].components[0].light.type: expected an integer from 0 to 4\n"},
        {"\"shadows\": 1", "\"shadows\": 3",
         "error: $.scenes[0].gameObjects[0].components[0].light.shadows: expected an integer from 0 to 2\n"},
        {"\"shadowResolution\": 2", "\"shadowResolution\": 4",
         "error: $.scenes[0].gameObjects[0].components[0].light.shadowResolution: expected an integer from -1 to 3\n"},
        {"\"shadowBias\": 0.125", "\"shadowBias\": true",
         "error: $.scenes[0].gameObjects[0].components[0].light.shadowBias: expected a number\n"},
        {"\"renderingPath\": 3", "\"renderingPath\": 4",
         "error: $.scenes[0].gameObjects[1].components[0].camera.renderingPath: expected an integer from -1 to 3\n"},
        {"\"intensity\": 2", "\"intensity\": \"2\"",
         "error: $.scenes[0].gameObjects[0].components[0].light.intensity: expected a number\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        // Exit status 1 and the full text of standard error, as for the other description faults.
        EXPECT_EQ(1, WriteBundle(Replace(kLitScene, c.from, c.to)));
        EXPECT_EQ(c.message, m_Errors);
    }
}

namespace
{
// Collects all loaded objects of the type into a plain vector, the common start of the inspections
// below. The order is that of the search, so tests with several objects print a name with each.
template <class T> std::vector<T*> ObjectsOfType()
{
    // Uses the temporary allocator and lives only in this function; the pointers are copied out
    // before it is released.
    dynamic_array<Object*> found(kMemTempAlloc);
    Object::FindObjectsOfType(T::GetStaticType(), found, true);
    std::vector<T*> objects;
    // The search was made by type T, which is what makes the static cast valid.
    for (Object* object : found)
        objects.push_back(static_cast<T*>(object));
    return objects;
}

// Gives "none" for a null component and for one without a game object, so callers can pass an
// unresolved reference straight into printf.
const char* GameObjectName(const Vuruz::Component* component)
{
    return component != nullptr && component->GetGameObjectPtr() != nullptr ? component->GetGameObject().GetName()
                                                                             : "none";
}

// The managers' settings and the scene's bodies, colliders, joints, camera and audio components as the
// player loaded them, one line each.
void PrintPhysicsAndAudio()
{
    // A missing manager prints no line at all, which the test notices as a count of 0.
    if (const AudioManager* audio = GetAudioManagerPtr())
        std::printf("audio settings: volume %g, sample rate %d, real voices %d\n", audio->m_Volume, audio->m_SampleRate,
                    audio->m_RealVoiceCount);
    if (const Physics2DSettings* physics = GetPhysics2DSettingsPtr())
        std::printf("2D physics settings: gravity %g %g, velocity iterations %d, auto sync %d\n", physics->m_Gravity.x,
                    physics->m_Gravity.y, physics->m_VelocityIterations, physics->m_AutoSyncTransforms ? 1 : 0);
    for (Rigidbody2D* body : ObjectsOfType<Rigidbody2D>())
    {
        // World position, so it includes the parents' transforms. A transform is taken for granted
        // on an object with a body.
        const Vector3f at = body->GetGameObject().QueryComponent<Transform>()->GetPosition();
        std::printf("body on %s: type %d, mass %g, at %g %g\n", GameObjectName(body), body->m_BodyType, body->m_Mass,
                    at.x, at.y);
    }
    for (BoxCollider2D* box : ObjectsOfType<BoxCollider2D>())
        std::printf("box collider on %s: size %g %g\n", GameObjectName(box), box->m_Size.x, box->m_Size.y);
    for (CircleCollider2D* circle : ObjectsOfType<CircleCollider2D>())
        std::printf("circle collider on %s: radius %g, offset %g %g\n", GameObjectName(circle), circle->m_Radius,
                    circle->m_Offset.x, circle->m_Offset.y);
    for (CapsuleCollider2D* capsule : ObjectsOfType<CapsuleCollider2D>())
        std::printf("capsule collider on %s: size %g %g, direction %d\n", GameObjectName(capsule), capsule->m_Size.x,
                    capsule->m_Size.y, capsule->m_Direction);
    for (PolygonCollider2D* polygon : ObjectsOfType<PolygonCollider2D>())
    {
        const Polygon2D& points = polygon->GetPolygon();
        // The description gives one list of points, so a polygon with another number of paths did
        // not load as written and is left out.
        if (points.GetPathCount() != 1)
            continue;
        std::printf("polygon collider on %s: trigger %d, points", GameObjectName(polygon),
                    polygon->GetIsTrigger() ? 1 : 0);
        // Prints each point as a pair in stored order; a change in order or winding would fail the
        // comparison.
        for (const Vector2f& point : points.GetPath(0))
            std::printf(" %g %g", point.x, point.y);
        std::printf("\n");
    }
    for (HingeJoint2D* hinge : ObjectsOfType<HingeJoint2D>())
    {
        // The joint holds a reference that is resolved here. If it leads to no body the cast gives
        // null and the name is printed as "none".
        const Rigidbody2D* connected = dynamic_cast<Rigidbody2D*>(hinge->GetConnectedBody().Dereference());
        std::printf("hinge on %s: connected to %s, anchor %g %g, limits %d %g %g\n", GameObjectName(hinge),
                    GameObjectName(connected), hinge->m_Anchor.x, hinge->m_Anchor.y, hinge->m_UseLimits ? 1 : 0,
                    hinge->m_AngleLimits.m_LowerAngle, hinge->m_AngleLimits.m_UpperAngle);
    }
    for (Camera* camera : ObjectsOfType<Camera>())
        std::printf("camera on %s: orthographic %d, size %g\n", GameObjectName(camera),
                    camera->GetOrthographic() ? 1 : 0, camera->GetOrthographicSize());
    for (AudioListener* listener : ObjectsOfType<AudioListener>())
        std::printf("listener on %s\n", GameObjectName(listener));
    for (AudioSource* source : ObjectsOfType<AudioSource>())
    {
        // The clip lies in the shared assets and is reached through the source's reference; "none"
        // means that the reference did not resolve.
        const AudioClip* clip = dynamic_cast<AudioClip*>(source->m_AudioClip.Dereference());
        std::printf("source on %s: clip %s, loop %d, play on awake %d, volume %g\n", GameObjectName(source),
                    clip != nullptr ? clip->GetName() : "none", source->m_Loop ? 1 : 0, source->m_PlayOnAwake ? 1 : 0,
                    source->m_Volume);
    }
    for (AudioClip* clip : ObjectsOfType<AudioClip>())
    {
        // The clip object holds no sound itself, just the name of the resource file with an offset
        // and a size in it.
        const StreamedResource& resource = clip->GetResource();
        // The 64-bit numbers are cast to match %llu on every platform. The load state shows
        // whether the player's audio could open the data.
        std::printf("clip %s: %d Hz, %d channel, %d bits, %g s, in %s at %llu, %llu bytes, load state %d\n",
                    clip->GetName(), clip->m_Frequency, clip->m_Channels, clip->m_BitsPerSample, clip->m_Length,
                    resource.m_Source.c_str(), static_cast<unsigned long long>(resource.m_Offset),
                    static_cast<unsigned long long>(resource.m_Size), static_cast<int>(clip->GetLoadState()));
    }
}

// One second of a 440 Hz sine at 44.1 kHz, mono, 16-bit: the tone the physics and audio fixture names.
void WriteTone(const std::string& path)
{
    // 44100 samples at 44100 Hz make the one second the clip must report.
    std::vector<float> samples(44100);
    // The phase is 2 pi * 440 * i / 44100. Sample 25, for example, is 440 * 25 / 44100 = 0.249 of
    // a cycle in, close to the peak of 0.5.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / 44100.0f);
    // One channel at 44100 Hz, the format the test later reads back from the clip.
    const std::vector<uint8_t> wav = MakePcm16Wav(samples, 1, 44100);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()),
                                                static_cast<std::streamsize>(wav.size()));
}

// The unchanged fixture, which the fault cases use directly and PhysicsAudioDescription extends.
std::string PhysicsAudioFixture()
{
    return ReadFile(std::string(VURUZ_FIXTURES_DIR) + "/PhysicsAudioBundle/bundle.json");
}

// The fixture with settings for both managers, a hinge from the box to the ground, circle, capsule and
// polygon colliders on a child of the box (they attach to the box's body) and the source's volume.
std::string PhysicsAudioDescription()
{
    // Each step edits the result of the one before, so a later fragment must still occur in the
    // text the earlier ones leave.
    std::string description = Replace(PhysicsAudioFixture(), "\"scenes\"",
                                      "\"audioSettings\": { \"volume\": 0.5, \"sampleRate\": 48000 },\n"
                                      "  \"physics2DSettings\": { \"gravity\": [0, -5], \"velocityIterations\": 12, "
                                      "\"autoSyncTransforms\": true },\n  \"scenes\"");
    // The fragment ends with the bracket that closes the box's component list, so the replacement
    // can add the hinge to that list and then a "children" key after it.
    description = Replace(description, "{ \"boxCollider2D\": { \"size\": [1, 1] } } ]",
                          "{ \"boxCollider2D\": { \"size\": [1, 1] } },\n"
                          "          { \"hingeJoint2D\": { \"connectedBody\": \"Ground\", \"anchor\": [0.5, -0.5], "
                          "\"useLimits\": true, \"lowerAngle\": -30, \"upperAngle\": 45 } } ],\n"
                          "          \"children\": [ { \"name\": \"Bumper\", \"components\": [\n"
                          "            { \"circleCollider2D\": { \"radius\": 0.25, \"offset\": [0, 0.5] } },\n"
                          "            { \"capsuleCollider2D\": { \"size\": [0.5, 1], \"direction\": 1 } },\n"
                          "            { \"polygonCollider2D\": { \"points\": [[0, 0], [1, 0], [0.5, 1]], "
                          "\"isTrigger\": true } } ] } ]");
    // Adds the volume to the audio source through its loop key.
    return Replace(description, "\"loop\": true", "\"loop\": true, \"volume\": 0.75");
}
} // namespace

// Both managers' settings, the bodies with their colliders, the hinge, the camera and the audio
// components load in the player with the values described; the clip's sound is a one-WAV sound bank
// in the scene's resource file, which the player's audio opens (load state 3: loaded).
TEST_F(VuruzDataBundleCommandTest, PhysicsAndAudioComponentsLoadWithTheirValues)
{
    // The file must lie beside the description under the name the fixture uses before the tool
    // runs, since the sound is read while bundling.
    WriteTone(m_Folder / "tone440.wav");
    ASSERT_EQ(0, WriteBundle(PhysicsAudioDescription())) << m_Errors;
    EXPECT_EQ("", m_Errors);
    // Read as raw bytes, for its first four characters here and for its size further down.
    const std::string resource = ReadFile(DataPath() + "/sharedassets0.resource");
    EXPECT_EQ("AKSB", resource.substr(0, 4));
    RunBundle(1, -1, &PrintPhysicsAndAudio);
    const std::string console = ReadFile(ConsoleFile());
    // Values not in the description, such as 32 real voices or mass 1, are the player's own. The
    // clip starts at 0 and fills the whole resource file, since it is the scene's only sound, so
    // its size must equal the file's.
    for (const std::string& line : {
             std::string("audio settings: volume 0.5, sample rate 48000, real voices 32\n"),
             std::string("2D physics settings: gravity 0 -5, velocity iterations 12, auto sync 1\n"),
             std::string("body on Ground: type 2, mass 1, at 0 0\n"),
             std::string("body on Box: type 0, mass 1, at 0 3\n"),
             std::string("box collider on Ground: size 10 1\n"),
             std::string("box collider on Box: size 1 1\n"),
             std::string("circle collider on Bumper: radius 0.25, offset 0 0.5\n"),
             std::string("capsule collider on Bumper: size 0.5 1, direction 1\n"),
             std::string("polygon collider on Bumper: trigger 1, points 0 0 1 0 0.5 1\n"),
             std::string("hinge on Box: connected to Ground, anchor 0.5 -0.5, limits 1 -30 45\n"),
             std::string("camera on Main Camera: orthographic 1, size 5\n"),
             std::string("listener on Main Camera\n"),
             std::string("source on Speaker: clip Tone440, loop 1, play on awake 1, volume 0.75\n"),
             "clip Tone440: 44100 Hz, 1 channel, 16 bits, 1 s, in sharedassets0.resource at 0, " +
                 std::to_string(resource.size()) + " bytes, load state 3\n",
         })
        EXPECT_EQ(1, CountOf(console, line)) << line << console;
}

namespace
{
// Prints the object's own flag and the effective state apart, because they differ for an active
// child of an inactive parent.
void PrintActiveStates()
{
    for (GameObject* object : ObjectsOfType<GameObject>())
        std::printf("%s: self %d, in hierarchy %d\n", object->GetName(), object->IsSelfActive() ? 1 : 0,
                    object->IsActive() ? 1 : 0);
}
} // namespace

// "active": false stores the object inactive: its script never starts and its child, active itself,
// is inactive in the hierarchy; an object without the key is active.
TEST_F(VuruzDataBundleCommandTest, AnObjectDescribedInactiveLoadsInactiveAndItsScriptWaits)
{
    // Adds an object without the key, makes the counter inactive and gives it a child, so all
    // three combinations of the two states that can occur are in one scene.
    const std::string description =
        Replace(SampleDescription(), "{ \"name\": \"Counter\",",
                "{ \"name\": \"Shown\" }, { \"name\": \"Counter\", \"active\": false, \"children\": [ { "
                "\"name\": \"Inner\" } ],");
    ASSERT_EQ(0, WriteBundle(description)) << m_Errors;
    // Two frames, so a script that wrongly started would also have had time to update.
    RunBundle(2, -1, &PrintActiveStates);
    const std::string console = ReadFile(ConsoleFile());
    for (const char* line : {"Shown: self 1, in hierarchy 1\n", "Counter: self 0, in hierarchy 0\n",
                             "Inner: self 1, in hierarchy 0\n"})
        EXPECT_EQ(1, CountOf(console, line)) << line << console;
    // Just the common beginning of the script's lines, so a start, an update or a quit would each
    // be counted.
    EXPECT_EQ(0, CountOf(console, "FrameCounter:")) << console;

    // A JSON number is not taken for a boolean, even 0.
    EXPECT_EQ(1, WriteBundle(Replace(SampleDescription(), "\"name\": \"Counter\"",
                                     "\"name\": \"Counter\", \"active\": 0")));
    EXPECT_EQ("error: $.scenes[0].gameObjects[0].active: expected true or false\n", m_Errors);
}

// The program deletes what it made once the bundle is written, the script before the source made ahead
// of it on the same game object; the source's clean-up then must not look the script up (a read of
// freed memory, which the sanitizer builds report as a failed run).
TEST_F(VuruzDataBundleCommandTest, AScriptAfterAnAudioSourceOnOneGameObjectIsWrittenCleanly)
{
    // The tone is written under the name the looping fixture gives it, which differs from that of
    // the physics fixture.
    WriteTone(m_Folder / "Tone.wav");
    // The exit status is the check: no player is started, since the concern is how the tool itself
    // ends.
    ASSERT_EQ(0, WriteBundle(ReadFile(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/LoopingTone.json"))) << m_Errors;
    EXPECT_EQ("", m_Errors);
}

// The fixture's own faults and the new components' references name their JSON path.
TEST_F(VuruzDataBundleCommandTest, BadPhysicsAndAudioDescriptionsNameTheJsonPath)
{
    // Needed for the cases that do not touch the sound; without it they would all fail on the
    // missing file instead of their own fault.
    WriteTone(m_Folder / "tone440.wav");
    // A file that can be read but is no WAV, to tell that message from the one for a file that is
    // absent.
    std::ofstream(m_Folder / "noise.wav", std::ios::binary) << "not a sound";
    const std::string missing = m_Folder / "missing.wav";
    // The added components shift the index in the path: the second hinge case inserts the joint in
    // front of the audio source and so is components[0]. The body case removes the ground's
    // rigidbody, which leaves its collider with nothing to attach to.
    const struct
    {
        std::string from;
        std::string to;
        std::string message;
    } cases[] = {
        {"{ \"audioListener\": {} }", "{ \"audioListner\": {} }",
         "error: $.scenes[0].gameObjects[0].components[1].audioListner: unknown component kind\n"},
        {"{ \"rigidbody2D\": { \"bodyType\": 2 } }, { \"boxCollider2D\": { \"size\": [10, 1] } }",
         "{ \"boxCollider2D\": { \"size\": [10, 1] } }",
         "error: $.scenes[0].gameObjects[1].components[0].boxCollider2D: no rigidbody2D on its game object or a "
         "parent to attach to\n"},
        {"\"tone440.wav\"", "\"missing.wav\"",
         "error: $.scenes[0].audioClips[0].sound: cannot read '" + missing + "'\n"},
        {"\"tone440.wav\"", "\"noise.wav\"",
         "error: $.scenes[0].audioClips[0].sound: 'noise.wav' is not a PCM WAV the audio kit can play\n"},
        {"\"tone440.wav\"", "\"tone440.wav\", \"lead\": 1",
         "error: $.scenes[0].audioClips[0].lead: only a generated sound has a lead\n"},
        {"\"tone440.wav\"", "\"Generated/Sounds/tone.wav\", \"lead\": -1",
         "error: $.scenes[0].audioClips[0].lead: expected seconds from 0 to 60\n"},
        {"\"clip\": \"Tone440\"", "\"clip\": \"Tone\"",
         "error: $.scenes[0].gameObjects[3].components[0].audioSource.clip: no audio clip 'Tone' in the scene\n"},
        {"\"bodyType\": 0", "\"bodyType\": 3",
         "error: $.scenes[0].gameObjects[2].components[0].rigidbody2D.bodyType: expected an integer from 0 to 2\n"},
        {"\"size\": [1, 1]", "\"size\": [1]",
         "error: $.scenes[0].gameObjects[2].components[1].boxCollider2D.size: expected an array of 2 numbers\n"},
        {"{ \"bodyType\": 0 }", "{ \"bodyType\": 0, \"drag\": 1 }",
         "error: $.scenes[0].gameObjects[2].components[0].rigidbody2D.drag: unknown key\n"},
        {"\"boxCollider2D\": { \"size\": [1, 1] } }", "\"boxCollider2D\": { \"size\": [1, 1] } }, "
                                                      "{ \"hingeJoint2D\": { \"connectedBody\": \"Floor\" } }",
         "error: $.scenes[0].gameObjects[2].components[2].hingeJoint2D.connectedBody: no game object 'Floor' in the "
         "scene\n"},
        {"{ \"audioSource\"", "{ \"hingeJoint2D\": { \"useMotor\": true } }, { \"audioSource\"",
         "error: $.scenes[0].gameObjects[3].components[0].hingeJoint2D: a hinge joint needs a rigidbody2D on its "
         "own game object\n"},
        {"\"scenes\"", "\"physics2DSettings\": { \"gravity\": -9.81 }, \"scenes\"",
         "error: $.physics2DSettings.gravity: expected an array of 2 numbers\n"},
        {"\"scenes\"", "\"audioSettings\": { \"volume\": true }, \"scenes\"",
         "error: $.audioSettings.volume: expected a number\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        // Uses the plain fixture, so the indices in the messages count the fixture's own objects
        // and components.
        EXPECT_EQ(1, WriteBundle(Replace(PhysicsAudioFixture(), c.from, c.to)));
        EXPECT_EQ(c.message, m_Errors);
        EXPECT_FALSE(IsDirectoryCreated(BundlePath().c_str())) << "a failed bundle is removed";
    }
}

namespace
{
// A root canvas with a stretched panel below it. No managed images are named, so this scene tests
// the native canvas components alone; two tests add what else they need in front.
const char kCanvasScene[] = R"({
  "graphicsAPIs": [11],
  "playerSettings": { "splashScreen": false },
  "scenes": [
    { "path": "Assets/Scenes/Menu.vuruz",
      "gameObjects": [
        { "name": "UI Root", "rectTransform": {},
          "components": [ { "canvas": { "renderMode": 0, "sortingOrder": 3, "additionalShaderChannels": 5,
                                        "pixelPerfect": true } } ],
          "children": [
            { "name": "Panel",
              "rectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -10],
                                 "pivot": [0.25, 0.5] },
              "components": [ { "canvasRenderer": { "cullTransparentMesh": true } },
                              { "canvasGroup": { "alpha": 0.5, "interactable": false } } ] } ] }
      ] }
  ]
})";

// The scene's canvases, rect transforms, canvas renderers and canvas groups as the player loaded them.
void PrintCanvases()
{
    // A canvas counts as working when the manager lists it, so its index there is printed with its
    // settings; -1 stands for no manager.
    for (UI::Canvas* canvas : ObjectsOfType<UI::Canvas>())
    {
        const UI::CanvasManager* manager = UI::GetCanvasManager();
        std::printf("canvas on %s: mode %d, order %d, channels %d, pixel perfect %d, listed at %d\n",
                    GameObjectName(canvas), canvas->GetRenderMode(), canvas->GetSortingOrder(),
                    canvas->GetAdditionalShaderChannels(), canvas->GetPixelPerfect() ? 1 : 0,
                    manager != nullptr ? static_cast<int>(manager->GetCanvasIndex(*canvas)) : -1);
    }
    // Limited to the panel, whose anchors, size and pivot are in the description. The root's
    // rectangle is described as empty and has no values to compare.
    for (RectTransform* rect : ObjectsOfType<RectTransform>())
        if (std::strcmp(GameObjectName(rect), "Panel") == 0)
            std::printf("rect on Panel: anchors %g %g %g %g, size delta %g %g, pivot %g %g\n", rect->GetAnchorMin().x,
                        rect->GetAnchorMin().y, rect->GetAnchorMax().x, rect->GetAnchorMax().y,
                        rect->GetSizeDelta().x, rect->GetSizeDelta().y, rect->GetPivot().x, rect->GetPivot().y);
    for (UI::CanvasRenderer* renderer : ObjectsOfType<UI::CanvasRenderer>())
        std::printf("canvas renderer on %s: cull transparent %d\n", GameObjectName(renderer),
                    renderer->GetCullTransparentMesh() ? 1 : 0);
    // blocksRaycasts is not in the description, so the 1 expected for it shows that a key left out
    // keeps its initial value.
    for (UI::CanvasGroup* group : ObjectsOfType<UI::CanvasGroup>())
        std::printf("canvas group on %s: alpha %g, interactable %d, blocks raycasts %d\n", GameObjectName(group),
                    group->GetAlpha(), group->GetInteractable() ? 1 : 0, group->GetBlocksRaycasts() ? 1 : 0);
}
} // namespace

// The frame's canvas event as the engine found it in the loaded images.
void PrintCanvasEvent()
{
    // Reads the method the engine looked up in the loaded images; "missing" means that no image in
    // the bundle provides it.
    std::printf("canvas event: %s\n", GetUIScriptingClasses().canvas_SendWillRenderCanvases != nullptr ? "found" : "missing");
}

// The panel of the canvas scene gets a 100 x 50 quad with the default UI material over the white
// texture, as a managed image would fill it; the next player frame batches it and its vertex job
// writes the quad into the canvas's device buffer.
void DrawCanvasPanel()
{
    // Fetched first because the quad below needs it. A null material still prints a line, with
    // "nothing" for the shader.
    Material* material = UI::Canvas::GetDefaultCanvasMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    std::printf("default UI material over %s\n", shader != nullptr ? shader->GetName() : "nothing");
    // Gives each canvas renderer a mesh; the canvas scene has one, on its panel.
    for (UI::CanvasRenderer* renderer : ObjectsOfType<UI::CanvasRenderer>())
    {
        // Made directly as a native object, since no managed code runs in this bundle to fill a
        // mesh.
        Mesh* mesh = static_cast<Mesh*>(Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        // From the lower left corner by way of the upper left and upper right to the lower right,
        // so vertices 0 and 2 are opposite corners. The size check below depends on that.
        const Vector3f positions[4] = {{0, 0, 0}, {0, 50, 0}, {100, 50, 0}, {100, 0, 0}};
        mesh->SetVertices(positions, 4);
        // The submesh must exist before the next step fills submesh 0 with indices.
        mesh->ResizeSubMeshes(1, false);
        // Two triangles that share the diagonal from vertex 0 to vertex 2.
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetTriangles(0, kPrimitiveTriangles, indices, 6, true, 0);
        // The slot is made before the material is put into it at index 0.
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(material, 0);
        renderer->SetTexture(GetWhiteTexture());
        renderer->SetMesh(mesh);
    }
    // One more frame after those of RunBundle, so that the canvas picks up the new mesh, builds
    // its batch and writes its vertices.
    PlayerLoop();
    for (UI::Canvas* canvas : ObjectsOfType<UI::Canvas>())
    {
        // The vertices are written by a job, so the buffer is complete only once the job has
        // ended.
        canvas->WaitForBatchJobs();
        const CanvasBatchData& data = canvas->GetBatchData();
        std::printf("canvas on %s: %zu batches\n", GameObjectName(canvas), data.batches.size());
        // A canvas without buffers has just its batch count printed, and the test then misses the
        // line with the quad's size.
        if (data.geometryBuffers == nullptr)
            continue;
        // The recording device of RunBundle makes RecordingGfxBuffer objects, whose bytes stay
        // readable after the upload.
        const std::vector<uint8_t>& bytes = static_cast<RecordingGfxBuffer*>(data.geometryBuffers->vertexBuffer)->bytes;
        // Asked for and not assumed, since the additional shader channels of the canvas change the
        // size of a vertex.
        const uint32_t stride = GetCanvasVertexStride(canvas->GetAdditionalShaderChannels());
        // Fewer bytes than four vertices cannot hold the quad, and reading the third one could
        // then run past the end.
        if (bytes.size() < 4 * stride)
            continue;
        Vector3f first, third;
        std::memcpy(&first, bytes.data(), sizeof(first));
        // Vertex 2 starts two strides in, with its position first. The difference of the opposite
        // corners is 100 x 50 wherever the canvas put the panel.
        std::memcpy(&third, bytes.data() + 2 * stride, sizeof(third));
        std::printf("vertex buffer quad %g x %g\n", third.x - first.x, third.y - first.y);
    }
}

// A bundle naming the managed UI module: the engine finds the canvas event it calls every frame, and
// the frames with a listed canvas log no look-up error.
TEST_F(VuruzDataBundleCommandTest, TheManagedUIModuleServesTheFramesCanvasEvent)
{
    // The one addition is the managed image, so a found event must come from it.
    const std::string description = Replace(kCanvasScene, "\"graphicsAPIs\": [11],",
                                             "\"graphicsAPIs\": [11],\n  \"managedImages\": [\"VuruzEngine.UIModule.dll\"],");
    ASSERT_EQ(0, WriteBundle(description)) << m_Errors;
    // Three frames, so that the event is called repeatedly and a look-up that failed in each would
    // be logged.
    RunBundle(3, -1, &PrintCanvasEvent);
    const std::string console = ReadFile(ConsoleFile());
    EXPECT_EQ(1, CountOf(console, "canvas event: found\n")) << console;
    EXPECT_EQ(1, CountOf(console, "frame 3: run\n")) << console;
    // The method's name would appear in a look-up error, so it must occur nowhere in the console.
    EXPECT_EQ(std::string::npos, console.find("SendWillRenderCanvases")) << console;
}

// A canvas hierarchy written from its description loads in the player: the root canvas is listed with
// the canvas manager and the panel keeps its layout.
TEST_F(VuruzDataBundleCommandTest, CanvasComponentsLoadOnTheirRectTransforms)
{
    // The unchanged scene must bundle and load before its faulty variants below are of any use.
    ASSERT_EQ(0, WriteBundle(kCanvasScene)) << m_Errors;
    EXPECT_EQ("", m_Errors);
    RunBundle(1, -1, &PrintCanvases);
    const std::string console = ReadFile(ConsoleFile());
    // "listed at 0" shows that the root canvas registered itself with the manager, beyond having
    // its stored values.
    for (const char* line : {
             "canvas on UI Root: mode 0, order 3, channels 5, pixel perfect 1, listed at 0\n",
             "rect on Panel: anchors 0 0 1 1, size delta -20 -10, pivot 0.25 0.5\n",
             "canvas renderer on Panel: cull transparent 1\n",
             "canvas group on Panel: alpha 0.5, interactable 0, blocks raycasts 1\n",
         })
        EXPECT_EQ(1, CountOf(console, line)) << line << console;

    // Takes away the root's rectTransform and leaves its canvas, which cannot work without one.
    EXPECT_EQ(1, WriteBundle(Replace(kCanvasScene, "\"name\": \"UI Root\", \"rectTransform\": {},",
                                     "\"name\": \"UI Root\",")));
    EXPECT_EQ("error: $.scenes[0].gameObjects[0].components[0].canvas: a canvas needs a rectTransform on its game "
              "object\n",
              m_Errors);
    // "Panel" exists but has no camera, and "Eye" in the next case does not exist. The two get
    // different messages.
    EXPECT_EQ(1, WriteBundle(Replace(kCanvasScene, "\"renderMode\": 0,", "\"renderMode\": 1, \"camera\": \"Panel\",")));
    EXPECT_EQ("error: $.scenes[0].gameObjects[0].components[0].canvas.camera: game object 'Panel' has no camera\n",
              m_Errors);
    EXPECT_EQ(1, WriteBundle(Replace(kCanvasScene, "\"renderMode\": 0,", "\"renderMode\": 1, \"camera\": \"Eye\",")));
    EXPECT_EQ("error: $.scenes[0].gameObjects[0].components[0].canvas.camera: no game object 'Eye' in the scene\n",
              m_Errors);
    // One number where two are needed, in a child object; the path must then lead through
    // children[0].
    EXPECT_EQ(1, WriteBundle(Replace(kCanvasScene, "\"sizeDelta\": [-20, -10]", "\"sizeDelta\": [-20]")));
    EXPECT_NE(std::string::npos, m_Errors.find("$.scenes[0].gameObjects[0].children[0].rectTransform.sizeDelta"))
        << m_Errors;
}

// In the player the canvas finds the built-in "UI/Default" by name for its default material, and a
// renderer holding a quad reaches the canvas's device buffers in the next frame.
TEST_F(VuruzDataBundleCommandTest, ACanvasSceneWritesItsRendererIntoTheDeviceBuffersInThePlayer)
{
    // Adds the built-in shaders, from which the canvas takes "UI/Default" for its default
    // material.
    const std::string description =
        Replace(kCanvasScene, "\"scenes\"", "\"builtinResources\": { \"shaderProgramType\": 4 },\n  \"scenes\"");
    ASSERT_EQ(0, WriteBundle(description)) << m_Errors;
    // One frame before the inspection, which draws a second one itself after filling the panel.
    RunBundle(1, -1, &DrawCanvasPanel);
    const std::string console = ReadFile(ConsoleFile());
    // Material, batching and the written vertices, one line each, so a failure shows how far the
    // quad came.
    for (const char* line : {"default UI material over UI/Default\n", "canvas on UI Root: 1 batches\n",
                             "vertex buffer quad 100 x 50\n"})
        EXPECT_EQ(1, CountOf(console, line)) << line << console;
}

namespace
{
// Every stored field of the layout element with its own value, by the names the component reads.
std::string LayoutElementFieldsJson()
{
    // Builds the JSON from the component's own field list, so a field added there is also
    // described here. PrintUIRecords expands the same list and so prints the fields in the same
    // order.
    std::string json;
    // Counts up for each field, booleans included, so every field has its own number.
    int next = 1;
// The comma comes before each field but the first. A boolean gets "true", which prints as 1 later
// and so fits the expected row "1 2 3 4 5 6 7 8" only in first place.
#define LAYOUT_ELEMENT_FIELD(member, managedType, CType, defaultValue, property)                                     \
    json += std::string(json.empty() ? "" : ", ") + "\"" #member "\": " +                                            \
            (std::string(managedType) == "System.Boolean" ? "true" : std::to_string(next));                            \
    ++next;
#include "UI/Layout/LayoutElementFields.inc"
#undef LAYOUT_ELEMENT_FIELD
    return "{" + json + "}";
}

// Overlay canvas with a scaler; a masked, filled image with a fitter; a button with its selectable's
// settings, the graphic under its old name; a row and a column group; a grid whose stored constraint
// count is 0.
std::string UIRecordScene()
{
    // The raw text is interrupted twice: for the name of the mask's field, taken from the constant
    // the component uses, and for the generated fields of the layout element.
    return std::string(R"({
  "graphicsAPIs": [11],
  "playerSettings": { "splashScreen": false },
  "managedImages": ["VuruzEngine.UIModule.dll", "VuruzEngine.UI.dll"],
  "builtinResources": { "shaderProgramType": 4 },
  "scenes": [
    { "path": "Assets/Scenes/Records.vuruz",
      "gameObjects": [
        { "name": "Canvas", "rectTransform": {},
          "components": [ { "canvas": { "renderMode": 0 } },
            { "script": "VuruzEngine.UI.CanvasScaler", "fields": { "m_UiScaleMode": 1,
              "m_ReferenceResolution": [800, 600], "m_MatchWidthOrHeight": 0.5, "m_ReferencePixelsPerUnit": 75 } } ],
          "children": [
            { "name": "Panel", "rectTransform": { "sizeDelta": [300, 100] },
              "components": [ { "canvasRenderer": {} },
                { "script": "VuruzEngine.UI.Image", "fields": { "m_Color": [0, 1, 0, 1], "m_Type": 3,
                  "m_FillMethod": 0, "m_FillAmount": 0.25, "m_FillCenter": false } },
                { "script": "VuruzEngine.UI.Mask", "fields": { ")") +
           kMaskShowGraphicField + R"(": false } },
                { "script": "VuruzEngine.UI.AspectRatioFitter", "fields": { "m_AspectMode": 1, "m_AspectRatio": 3 } } ],
              "children": [ { "name": "Clip", "rectTransform": {},
                              "components": [ { "script": "VuruzEngine.UI.RectMask2D" } ] } ] },
            { "name": "Button", "rectTransform": {},
              "components": [ { "canvasRenderer": {} }, { "script": "VuruzEngine.UI.Image" },
                { "script": "VuruzEngine.UI.Button", "fields": { "m_Interactable": false, "m_Transition": 3,
                  "m_Colors": { "m_PressedColor": [1, 0, 0, 1], "m_ColorMultiplier": 2, "m_FadeDuration": 0.5 },
                  "m_AnimationTriggers": { "m_PressedTrigger": "Push" },
                  "m_Navigation": { "m_Mode": 1 }, "m_HighlightGraphic": "Canvas/Button" } } ] },
            { "name": "Row", "rectTransform": {},
              "components": [ { "script": "VuruzEngine.UI.HorizontalLayoutGroup",
                                "fields": { "m_Spacing": 5, "m_ChildForceExpandWidth": false } } ],
              "children": [ { "name": "Cell", "rectTransform": {},
                              "components": [ { "script": "VuruzEngine.UI.LayoutElement", "fields": )" +
           LayoutElementFieldsJson() + R"( } ] } ] },
            { "name": "Column", "rectTransform": {},
              "components": [ { "script": "VuruzEngine.UI.VerticalLayoutGroup",
                                "fields": { "m_Spacing": 7, "m_ChildControlHeight": false } },
                              { "script": "VuruzEngine.UI.ContentSizeFitter",
                                "fields": { "m_HorizontalFit": 2, "m_VerticalFit": 1 } } ] },
            { "name": "Grid", "rectTransform": { "sizeDelta": [300, 300] },
              "components": [ { "script": "VuruzEngine.UI.GridLayoutGroup", "fields": { "m_CellSize": [40, 30],
                                "m_Constraint": 1, "m_ConstraintCount": 0 } } ],
              "children": [ { "name": "A", "rectTransform": {} }, { "name": "B", "rectTransform": {} } ] } ] }
      ] }
  ]
})";
}

// Follows a managed reference to its native object and names that object's game object. It is made
// for references to components; anything else, like a null, prints as "none".
const char* ReferencedName(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return "none";
    // The wrapper may have no native object behind it. The null is passed on, and dynamic_cast and
    // GameObjectName both accept it.
    Object* native =
        reinterpret_cast<Object*>(EngineObject_GetCachedPtr(reinterpret_cast<VuruzEngine_Object*>(object)));
    return GameObjectName(dynamic_cast<Vuruz::Component*>(native));
}

// Narrows each UTF-16 unit to one char, which is right for the ASCII texts of these tests only. A
// null string gives an empty one.
std::string Text(const ScriptingString* text)
{
    std::string out;
    // The null test is part of the loop's condition, so a missing string runs no pass at all.
    for (int32_t i = 0; text != nullptr && i < text->length; ++i)
        out += static_cast<char>((&text->firstChar)[i]);
    return out;
}

// The UI scripts as the player loaded them, one line each, and where the grid placed its cells.
void PrintUIRecords()
{
    // Goes through all script components and chooses by class name how to print each; names
    // without a branch are passed over in silence.
    for (MonoBehaviour* behaviour : ObjectsOfType<MonoBehaviour>())
    {
        ScriptingObjectPtr instance = behaviour->GetInstance();
        // The name decides which structure the instance is read as, so each branch must cast to
        // the layout of exactly that class.
        const std::string name = scripting_class_get_name(behaviour->GetClass());
        const char* on = GameObjectName(behaviour);
        if (name == "CanvasScaler")
        {
            const auto* scaler = reinterpret_cast<VuruzEngine_UI_CanvasScaler*>(instance);
            std::printf("scaler on %s: mode %d, reference %g %g, match %g, pixels per unit %g\n", on,
                        scaler->m_UiScaleMode, scaler->m_ReferenceResolution.x, scaler->m_ReferenceResolution.y,
                        scaler->m_MatchWidthOrHeight, scaler->m_ReferencePixelsPerUnit);
        }
        else if (name == "Image")
        {
            const auto* image = reinterpret_cast<VuruzEngine_UI_Image*>(instance);
            // The colour belongs to the graphic that the image is built on, two base levels up in
            // the structure.
            const VuruzEngine_Color& color = image->base.base.m_Color;
            std::printf("image on %s: type %d, fill %d %g, center %d, colour %g %g %g %g\n", on, image->m_Type,
                        image->m_FillMethod, image->m_FillAmount, image->m_FillCenter ? 1 : 0, color.r, color.g,
                        color.b, color.a);
        }
        else if (name == "Mask")
            std::printf("mask on %s: show graphic %d\n", on,
                        reinterpret_cast<VuruzEngine_UI_Mask*>(instance)->m_ShowMaskGraphic ? 1 : 0);
        else if (name == "RectMask2D")
            std::printf("rect mask on %s\n", on);
        else if (name == "AspectRatioFitter")
        {
            const auto* fitter = reinterpret_cast<VuruzEngine_UI_AspectRatioFitter*>(instance);
            std::printf("aspect fitter on %s: mode %d, ratio %g\n", on, fitter->m_AspectMode, fitter->m_AspectRatio);
        }
        else if (name == "ContentSizeFitter")
        {
            const auto* fitter = reinterpret_cast<VuruzEngine_UI_ContentSizeFitter*>(instance);
            std::printf("size fitter on %s: fits %d %d\n", on, fitter->m_HorizontalFit, fitter->m_VerticalFit);
        }
        else if (name == "Button")
        {
            // The settings are those of the selectable part, so the button is read through its
            // base.
            const VuruzEngine_UI_Selectable& button = reinterpret_cast<VuruzEngine_UI_Button*>(instance)->base;
            const VuruzEngine_UI_ColorBlock& colors = button.m_Colors;
            const VuruzEngine_UI_AnimationTriggers* triggers = button.m_AnimationTriggers;
            // Prints values that were never described beside those that were: the normal colour
            // and three of the four trigger names must keep the component's own defaults when only
            // their neighbours are given.
            std::printf("button on %s: interactable %d, transition %d, navigation %d, target %s, pressed %g %g %g, "
                        "normal %g, multiplier %g, fade %g, triggers %s %s %s %s\n",
                        on, button.m_Interactable ? 1 : 0, button.m_Transition, button.m_Navigation.m_Mode,
                        ReferencedName(reinterpret_cast<ScriptingObjectPtr>(button.m_TargetGraphic)),
                        colors.m_PressedColor.r, colors.m_PressedColor.g, colors.m_PressedColor.b,
                        colors.m_NormalColor.r, colors.m_ColorMultiplier, colors.m_FadeDuration,
                        Text(triggers->m_NormalTrigger).c_str(), Text(triggers->m_HighlightedTrigger).c_str(),
                        Text(triggers->m_PressedTrigger).c_str(), Text(triggers->m_DisabledTrigger).c_str());
        }
        else if (name == "HorizontalLayoutGroup" || name == "VerticalLayoutGroup")
        {
            // Both group classes share this layout, so one branch reads either and the class name
            // is printed to tell them apart.
            const auto* group = reinterpret_cast<VuruzEngine_UI_HorizontalOrVerticalLayoutGroup*>(instance);
            std::printf("%s on %s: spacing %g, expand width %d, control height %d\n", name.c_str(), on,
                        group->m_Spacing, group->m_ChildForceExpandWidth ? 1 : 0, group->m_ChildControlHeight ? 1 : 0);
        }
        else if (name == "GridLayoutGroup")
        {
            const auto* grid = reinterpret_cast<VuruzEngine_UI_GridLayoutGroup*>(instance);
            std::printf("grid on %s: cell %g %g, constraint %d count %d\n", on, grid->m_CellSize.x, grid->m_CellSize.y,
                        grid->m_Constraint, grid->m_ConstraintCount);
            // The children show what the grid did with its settings, which the stored fields alone
            // could not.
            Transform* gridTransform = behaviour->GetGameObject().QueryComponent<Transform>();
            for (size_t i = 0; i < gridTransform->GetChildrenCount(); ++i)
            {
                // Each child of the grid in this scene has a rectTransform, which is what makes
                // the cast valid.
                auto& cell = static_cast<RectTransform&>(gridTransform->GetChild(static_cast<int>(i)));
                const Vector2f at = cell.GetAnchoredPosition();
                std::printf("cell %s: at %g %g, size %g %g\n", cell.GetGameObject().GetName(), at.x, at.y,
                            cell.GetSizeDelta().x, cell.GetSizeDelta().y);
            }
        }
        else if (name == "LayoutElement")
        {
            const auto* element = reinterpret_cast<VuruzEngine_UI_LayoutElement*>(instance);
            std::printf("layout element on %s:", on);
// The same field list as in LayoutElementFieldsJson, expanded into one print for each field; the
// cast to double lets one format serve booleans, integers and floats.
#define LAYOUT_ELEMENT_FIELD(member, managedType, CType, defaultValue, property)                                     \
    std::printf(" %g", static_cast<double>(element->member));
#include "UI/Layout/LayoutElementFields.inc"
#undef LAYOUT_ELEMENT_FIELD
            std::printf("\n");
        }
    }
}
} // namespace

// The UI's widgets, selectables and layout components written as script components keep their values
// in the player, the button's graphic given under its old name among them, and the grid whose stored
// constraint count is 0 lays its cells out in one column.
TEST_F(VuruzDataBundleCommandTest, UIScriptRecordsLoadWithTheirValuesAndTheGridLaysOut)
{
    // The plain writing of the scene already covers the field names, since an unknown one would be
    // an error.
    ASSERT_EQ(0, WriteBundle(UIRecordScene())) << m_Errors;
    EXPECT_EQ("", m_Errors);
    // Two frames give the layout time to run before the cells are printed.
    RunBundle(2, -1, &PrintUIRecords);
    const std::string console = ReadFile(ConsoleFile());
    // The three names not described come from the constants the component uses, so the test
    // follows them; only "Push" is its own.
    const std::string triggers = std::string(VUZ_SELECTABLE_TRIGGER_NORMAL) + " " + VUZ_SELECTABLE_TRIGGER_HIGHLIGHTED +
                                 " Push " + VUZ_SELECTABLE_TRIGGER_DISABLED;
    // The stored constraint count 0 is read as 1, so there is one column. With 40 x 30 cells the
    // first centre is at 20, -15 and the next one cell lower, at -15 - 30 = -45.
    for (const std::string& line : {
             std::string("scaler on Canvas: mode 1, reference 800 600, match 0.5, pixels per unit 75\n"),
             std::string("image on Panel: type 3, fill 0 0.25, center 0, colour 0 1 0 1\n"),
             std::string("image on Button: type 0, fill 4 1, center 1, colour 1 1 1 1\n"),
             std::string("mask on Panel: show graphic 0\n"),
             std::string("rect mask on Clip\n"),
             std::string("aspect fitter on Panel: mode 1, ratio 3\n"),
             std::string("size fitter on Column: fits 2 1\n"),
             "button on Button: interactable 0, transition 3, navigation 1, target Button, pressed 1 0 0, normal 1, "
             "multiplier 2, fade 0.5, triggers " + triggers + "\n",
             std::string("HorizontalLayoutGroup on Row: spacing 5, expand width 0, control height 1\n"),
             std::string("VerticalLayoutGroup on Column: spacing 7, expand width 1, control height 0\n"),
             std::string("layout element on Cell: 1 2 3 4 5 6 7 8\n"),
             std::string("grid on Grid: cell 40 30, constraint 1 count 1\n"),
             std::string("cell A: at 20 -15, size 40 30\n"),
             std::string("cell B: at 20 -45, size 40 30\n"),
         })
        EXPECT_EQ(1, CountOf(console, line)) << line << console;
}

namespace
{
// A toggle that is on in a group that allows switching off, its check mark a child image; a reversed
// whole-number slider whose stored value is off the whole numbers; a vertical scrollbar with steps.
std::string ValueControlRecordScene()
{
    // The values are chosen to need work when the components are enabled: 7.4 on a whole-number
    // slider, and 0.3 on a scrollbar with 5 steps.
    return R"({
  "graphicsAPIs": [11],
  "playerSettings": { "splashScreen": false },
  "managedImages": ["VuruzEngine.UIModule.dll", "VuruzEngine.UI.dll"],
  "builtinResources": { "shaderProgramType": 4 },
  "scenes": [
    { "path": "Assets/Scenes/Controls.vuruz",
      "gameObjects": [
        { "name": "Canvas", "rectTransform": {},
          "components": [ { "canvas": { "renderMode": 0 } } ],
          "children": [
            { "name": "Group", "rectTransform": {},
              "components": [ { "script": "VuruzEngine.UI.ToggleGroup", "fields": { "m_AllowSwitchOff": true } } ] },
            { "name": "Toggle", "rectTransform": {},
              "components": [ { "script": "VuruzEngine.UI.Toggle", "fields": { "toggleTransition": 0,
                "graphic": "Canvas/Toggle/Check", "m_Group": "Canvas/Group", "m_IsOn": true } } ],
              "children": [ { "name": "Check", "rectTransform": {},
                              "components": [ { "canvasRenderer": {} }, { "script": "VuruzEngine.UI.Image" } ] } ] },
            { "name": "Slider", "rectTransform": { "sizeDelta": [200, 20] },
              "components": [ { "script": "VuruzEngine.UI.Slider", "fields": { "m_FillRect": "Canvas/Slider/Area/Fill",
                "m_HandleRect": "Canvas/Slider/Area/Handle", "m_Direction": 1, "m_MinValue": 2, "m_MaxValue": 12,
                "m_WholeNumbers": true, "m_Value": 7.4 } } ],
              "children": [ { "name": "Area", "rectTransform": { "sizeDelta": [200, 20] },
                              "children": [ { "name": "Fill", "rectTransform": {} },
                                            { "name": "Handle", "rectTransform": {} } ] } ] },
            { "name": "Scrollbar", "rectTransform": { "sizeDelta": [20, 200] },
              "components": [ { "script": "VuruzEngine.UI.Scrollbar", "fields": {
                "m_HandleRect": "Canvas/Scrollbar/Handle", "m_Direction": 2, "m_Value": 0.3, "m_Size": 0.5,
                "m_NumberOfSteps": 5 } } ],
              "children": [ { "name": "Handle", "rectTransform": {} } ] } ] }
      ] }
  ]
})";
}

// Reads one axis of the anchor, 0 for x and anything else for y, through the managed binding that
// scripts use.
float AnchorMin(VuruzEngine_RectTransform* rect, int axis)
{
    const VuruzEngine_Vector2 anchor = RectTransform_get_anchorMin(rect);
    return axis == 0 ? anchor.x : anchor.y;
}
float AnchorMax(VuruzEngine_RectTransform* rect, int axis)
{
    const VuruzEngine_Vector2 anchor = RectTransform_get_anchorMax(rect);
    return axis == 0 ? anchor.x : anchor.y;
}

// The value widgets as the player loaded and enabled them.
void PrintValueControlRecords()
{
    // Runs after the frames, so it shows the widgets once they have been enabled and not just as
    // they were stored.
    for (MonoBehaviour* behaviour : ObjectsOfType<MonoBehaviour>())
    {
        ScriptingObjectPtr instance = behaviour->GetInstance();
        const std::string name = scripting_class_get_name(behaviour->GetClass());
        const char* on = GameObjectName(behaviour);
        if (name == "ToggleGroup")
        {
            // The members are not described anywhere. The toggle adds itself to its group's list,
            // so 1 means that the reference worked in that direction too.
            const auto* group = reinterpret_cast<VuruzEngine_UI_ToggleGroup*>(instance);
            std::printf("toggle group on %s: switch off %d, members %d\n", on, group->m_AllowSwitchOff ? 1 : 0,
                        List_get_Count(group->m_Toggles));
        }
        else if (name == "Toggle")
        {
            const auto* toggle = reinterpret_cast<VuruzEngine_UI_Toggle*>(instance);
            std::printf("toggle on %s: on %d, transition %d, graphic %s, group %s\n", on, toggle->m_IsOn ? 1 : 0,
                        toggle->toggleTransition, ReferencedName(reinterpret_cast<ScriptingObjectPtr>(toggle->graphic)),
                        ReferencedName(reinterpret_cast<ScriptingObjectPtr>(toggle->m_Group)));
        }
        else if (name == "Slider")
        {
            const auto* slider = reinterpret_cast<VuruzEngine_UI_Slider*>(instance);
            // A horizontal slider, so the anchors are read on axis 0. The fill's lower anchor is
            // the moving one because the direction is reversed.
            std::printf("slider on %s: direction %d, range %g %g, whole %d, value %g, fill from %g, handle at %g\n", on,
                        slider->m_Direction, slider->m_MinValue, slider->m_MaxValue, slider->m_WholeNumbers ? 1 : 0,
                        slider->m_Value, AnchorMin(slider->m_FillRect, 0), AnchorMin(slider->m_HandleRect, 0));
        }
        else if (name == "Scrollbar")
        {
            // Not const, unlike the others, because the value's getter takes a pointer to a
            // changeable object.
            auto* scrollbar = reinterpret_cast<VuruzEngine_UI_Scrollbar*>(instance);
            // Prints the stored value and the one the getter gives, since the steps act on reading
            // and leave the stored 0.3 alone.
            std::printf("scrollbar on %s: direction %d, value %g reads %g, size %g, steps %d, handle %g %g\n", on,
                        scrollbar->m_Direction, scrollbar->m_Value, Scrollbar_get_value(scrollbar), scrollbar->m_Size,
                        scrollbar->m_NumberOfSteps, AnchorMin(scrollbar->m_HandleRect, 1),
                        AnchorMax(scrollbar->m_HandleRect, 1));
        }
    }
}
} // namespace

// The value widgets written as script components keep their values in the player, and enabling them
// joins the toggle to its group, rounds the slider's value and places the rectangles.
TEST_F(VuruzDataBundleCommandTest, ValueControlRecordsLoadJoinTheirGroupAndPlaceTheirRectangles)
{
    ASSERT_EQ(0, WriteBundle(ValueControlRecordScene())) << m_Errors;
    EXPECT_EQ("", m_Errors);
    RunBundle(2, -1, &PrintValueControlRecords);
    const std::string console = ReadFile(ConsoleFile());
    // The slider rounds 7.4 to 7, which is (7 - 2) / (12 - 2) = 0.5 of its range. Five steps have
    // four intervals, so 0.3 reads as 1 / 4 = 0.25, and the handle of size 0.5 starts at 0.25 * (1
    // - 0.5) = 0.125 and ends at 0.625.
    for (const char* line : {
             "toggle group on Group: switch off 1, members 1\n",
             "toggle on Toggle: on 1, transition 0, graphic Check, group Group\n",
             "slider on Slider: direction 1, range 2 12, whole 1, value 7, fill from 0.5, handle at 0.5\n",
             "scrollbar on Scrollbar: direction 2, value 0.3 reads 0.25, size 0.5, steps 5, handle 0.125 0.625\n",
         })
        EXPECT_EQ(1, CountOf(console, line)) << line << console;
}

namespace
{
// A font file of the system and not of the fixtures, so the tests that use it need this font
// installed at that place.
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A text in the default font with its font settings out of range and a shadow; a framed image with an
// outline and a position-as-UV1 effect; a raw image over a quarter of the scene's texture.
std::string TextAndEffectRecordScene()
{
    // Assembled from pieces because it contains two paths, the font's and the image's. The font
    // settings lie outside their limits on purpose.
    return std::string(R"({
  "graphicsAPIs": [11],
  "playerSettings": { "splashScreen": false },
  "managedImages": ["VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll", "VuruzEngine.UI.dll"],
  "builtinResources": { "shaderProgramType": 4, "defaultFont": ")") +
           kDejaVuSans + R"(" },
  "scenes": [
    { "path": "Assets/Scenes/TextRecords.vuruz",
      "textures": [ { "name": "Box", "image": ")" +
           std::string(VURUZ_FIXTURES_DIR) + R"(/Bundles/Box.png" } ],
      "gameObjects": [
        { "name": "Canvas", "rectTransform": {},
          "components": [ { "canvas": { "renderMode": 0 } } ],
          "children": [
            { "name": "Label", "rectTransform": { "sizeDelta": [200, 50] },
              "components": [ { "canvasRenderer": {} },
                { "script": "VuruzEngine.UI.Text", "fields": { "m_Text": "Hello", "m_Color": [0, 0, 0, 1],
                  "m_FontData": { "m_Font": "Arial.ttf", "m_FontSize": 500, "m_MinSize": -3, "m_MaxSize": 200,
                    "m_BestFit": true, "m_Alignment": 4, "m_RichText": false, "m_LineSpacing": 1.5 } } },
                { "script": "VuruzEngine.UI.Shadow", "fields": { "m_EffectColor": [1, 0, 0, 0.5],
                  "m_EffectDistance": [2, -3], "m_UseGraphicAlpha": false } } ] },
            { "name": "Frame", "rectTransform": {},
              "components": [ { "canvasRenderer": {} }, { "script": "VuruzEngine.UI.Image" },
                { "script": "VuruzEngine.UI.Outline", "fields": { "m_EffectDistance": [4, 5] } },
                { "script": "VuruzEngine.UI.PositionAsUV1" } ] },
            { "name": "Picture", "rectTransform": {},
              "components": [ { "canvasRenderer": {} },
                { "script": "VuruzEngine.UI.RawImage", "fields": { "m_Texture": "Box", "m_UVRect": [0, 0, 0.5, 0.5] } } ] } ] }
      ] }
  ]
})";
}

// Shared by the shadow and the outline, whose fields are the same; kind is the class name, so the
// lines can still be told apart.
void PrintShadow(const char* kind, const char* on, const VuruzEngine_UI_Shadow& shadow)
{
    const VuruzEngine_Color& color = shadow.m_EffectColor;
    std::printf("%s on %s: colour %g %g %g %g, distance %g %g, graphic alpha %d\n", kind, on, color.r, color.g, color.b,
                color.a, shadow.m_EffectDistance.x, shadow.m_EffectDistance.y, shadow.m_UseGraphicAlpha ? 1 : 0);
}

// The text and effect scripts as the player loaded them, one line each.
void PrintTextAndEffectRecords()
{
    // Picks the scripts by class name as the other record inspections do; the canvas and its
    // renderers are native components and are not found here.
    for (MonoBehaviour* behaviour : ObjectsOfType<MonoBehaviour>())
    {
        ScriptingObjectPtr instance = behaviour->GetInstance();
        const std::string name = scripting_class_get_name(behaviour->GetClass());
        const char* on = GameObjectName(behaviour);
        if (name == "Text")
        {
            const auto* text = reinterpret_cast<VuruzEngine_UI_Text*>(instance);
            // The font settings are an object of their own that the text refers to. It is taken to
            // exist, since the component creates it even when the description gives none.
            const VuruzEngine_UI_FontData& data = *text->m_FontData;
            // The native font behind the managed reference; it is compared below with the font the
            // player itself gives as the default.
            const Object* font = reinterpret_cast<Object*>(
                EngineObject_GetCachedPtr(reinterpret_cast<VuruzEngine_Object*>(data.m_Font)));
            std::printf("text on %s: '%s', default font %d, size %d, range %d %d, best fit %d, alignment %d, "
                        "rich %d, line spacing %g\n",
                        on, Text(text->m_Text).c_str(), font != nullptr && font == TextRendering::GetDefaultFont(),
                        data.m_FontSize, data.m_MinSize, data.m_MaxSize, data.m_BestFit ? 1 : 0, data.m_Alignment,
                        data.m_RichText ? 1 : 0, data.m_LineSpacing);
        }
        else if (name == "Shadow" || name == "Outline")
            PrintShadow(name.c_str(), on, *reinterpret_cast<VuruzEngine_UI_Shadow*>(instance));
        else if (name == "PositionAsUV1")
            std::printf("position as uv1 on %s\n", on);
        else if (name == "RawImage")
        {
            // The texture field can hold any kind of texture, so the native object is cast with a
            // check, and a failed one prints "none 0x0".
            const auto* image = reinterpret_cast<VuruzEngine_UI_RawImage*>(instance);
            const auto* texture = dynamic_cast<Texture2D*>(reinterpret_cast<Object*>(
                EngineObject_GetCachedPtr(reinterpret_cast<VuruzEngine_Object*>(image->m_Texture))));
            const VuruzEngine_Rect& uv = image->m_UVRect;
            std::printf("raw image on %s: texture %s %dx%d, uv %g %g %g %g\n", on,
                        texture != nullptr ? texture->GetName() : "none",
                        texture != nullptr ? texture->GetDataWidth() : 0,
                        texture != nullptr ? texture->GetDataHeight() : 0, uv.x, uv.y, uv.width, uv.height);
        }
    }
}
} // namespace

// The text, its font settings and the effects written as script components keep their values in the
// player: the text's font is the built-in default font, its settings clamped as they load, and the raw
// image's texture the scene's; a field not given keeps the component's own value.
TEST_F(VuruzDataBundleCommandTest, TextAndEffectRecordsLoadWithTheirValuesInTheDefaultFont)
{
    ASSERT_EQ(0, WriteBundle(TextAndEffectRecordScene())) << m_Errors;
    EXPECT_EQ("", m_Errors);
    RunBundle(2, -1, &PrintTextAndEffectRecords);
    const std::string console = ReadFile(ConsoleFile());
    // The font size 500 is cut to 300, the minimum -3 raised to 0, and the maximum of 200, which
    // lies below the clamped size, comes out as 300. The outline's colour was not described and
    // keeps the component's own.
    for (const char* line : {
             "text on Label: 'Hello', default font 1, size 300, range 0 300, best fit 1, alignment 4, rich 0, "
             "line spacing 1.5\n",
             "Shadow on Label: colour 1 0 0 0.5, distance 2 -3, graphic alpha 0\n",
             "Outline on Frame: colour 0 0 0 0.5, distance 4 5, graphic alpha 1\n",
             "position as uv1 on Frame\n",
             "raw image on Picture: texture Box 64x32, uv 0 0 0.5 0.5\n",
         })
        EXPECT_EQ(1, CountOf(console, line)) << line << console;

    // Without a default font in the built-in resources no font goes by that name.
    const std::string fontless =
        Replace(TextAndEffectRecordScene(), std::string(", \"defaultFont\": \"") + kDejaVuSans + "\"", "");
    // The removed text must match the description to the letter, comma included, or Replace
    // reports it and the scene would still have its font.
    EXPECT_NE(0, WriteBundle(fontless));
    // The script is components[1] because the canvas renderer comes first, and the path goes on
    // through the nested settings object to the font.
    EXPECT_EQ("error: $.scenes[0].gameObjects[0].children[0].components[1].fields.m_FontData.m_Font: no Font named "
              "'Arial.ttf' in the bundle\n",
              m_Errors);
}

namespace
{
// A scroll view over a viewport child and its content with a vertical scrollbar, every setting away
// from its initial value.
std::string ScrollViewRecordScene()
{
    // References are given as paths from the scene's root, such as "Canvas/Scroll/View/Content",
    // and may point to objects that come later in the text.
    return R"({
  "graphicsAPIs": [11],
  "playerSettings": { "splashScreen": false },
  "managedImages": ["VuruzEngine.UIModule.dll", "VuruzEngine.UI.dll"],
  "builtinResources": { "shaderProgramType": 4 },
  "scenes": [
    { "path": "Assets/Scenes/Scroll.vuruz",
      "gameObjects": [
        { "name": "Canvas", "rectTransform": {},
          "components": [ { "canvas": { "renderMode": 0 } } ],
          "children": [
            { "name": "Scroll", "rectTransform": { "sizeDelta": [200, 100] },
              "components": [ { "script": "VuruzEngine.UI.ScrollRect", "fields": {
                "m_Content": "Canvas/Scroll/View/Content", "m_Viewport": "Canvas/Scroll/View",
                "m_Horizontal": false, "m_MovementType": 2, "m_Elasticity": 0.25, "m_Inertia": false,
                "m_DecelerationRate": 0.5, "m_ScrollSensitivity": 4, "m_HorizontalScrollbarVisibility": 1,
                "m_VerticalScrollbarVisibility": 2, "m_HorizontalScrollbarSpacing": 2,
                "m_VerticalScrollbarSpacing": -3, "m_VerticalScrollbar": "Canvas/Scroll/Bar" } } ],
              "children": [ { "name": "View", "rectTransform": {},
                              "children": [ { "name": "Content", "rectTransform": { "sizeDelta": [200, 300] } } ] },
                            { "name": "Bar", "rectTransform": { "sizeDelta": [20, 100] },
                              "components": [ { "script": "VuruzEngine.UI.Scrollbar" } ] } ] } ] }
      ] }
  ]
})";
}

// Prints the one scroll view as a single line, so a wrong value shows beside all the others.
void PrintScrollViewRecords()
{
    for (MonoBehaviour* behaviour : ObjectsOfType<MonoBehaviour>())
    {
        // The scrollbar in the scene is a script component too and is skipped by this check.
        if (std::string(scripting_class_get_name(behaviour->GetClass())) != "ScrollRect")
            continue;
        // The instance may be read in this layout only because the class name was checked above.
        const auto* scroll = reinterpret_cast<VuruzEngine_UI_ScrollRect*>(behaviour->GetInstance());
        // The event is not in the description. Printing whether it exists shows that the component
        // made it itself although its other fields came from the record.
        std::printf("scroll view on %s: content %s, viewport %s, axes %d %d, movement %d, elasticity %g, inertia %d, "
                    "deceleration %g, sensitivity %g, visibility %d %d, spacing %g %g, event %d, vertical bar %s\n",
                    GameObjectName(behaviour), ReferencedName(reinterpret_cast<ScriptingObjectPtr>(scroll->m_Content)),
                    ReferencedName(reinterpret_cast<ScriptingObjectPtr>(scroll->m_Viewport)),
                    scroll->m_Horizontal ? 1 : 0, scroll->m_Vertical ? 1 : 0, scroll->m_MovementType,
                    scroll->m_Elasticity, scroll->m_Inertia ? 1 : 0, scroll->m_DecelerationRate,
                    scroll->m_ScrollSensitivity, scroll->m_HorizontalScrollbarVisibility,
                    scroll->m_VerticalScrollbarVisibility, scroll->m_HorizontalScrollbarSpacing,
                    scroll->m_VerticalScrollbarSpacing, scroll->m_OnValueChanged != nullptr ? 1 : 0,
                    ReferencedName(reinterpret_cast<ScriptingObjectPtr>(scroll->m_VerticalScrollbar)));
    }
}
} // namespace

// The scroll view's record keeps its settings and its rect references in the player, which runs its
// frames over it.
TEST_F(VuruzDataBundleCommandTest, ScrollViewRecordsLoadWithTheirValues)
{
    ASSERT_EQ(0, WriteBundle(ScrollViewRecordScene())) << m_Errors;
    EXPECT_EQ("", m_Errors);
    RunBundle(2, -1, &PrintScrollViewRecords);
    const std::string console = ReadFile(ConsoleFile());
    // The horizontal axis is 0 as described, while the vertical one was left out and keeps its
    // initial 1.
    EXPECT_EQ(1, CountOf(console, "scroll view on Scroll: content Content, viewport View, axes 0 1, movement 2, "
                                  "elasticity 0.25, inertia 0, deceleration 0.5, sensitivity 4, visibility 1 2, "
                                  "spacing 2 -3, event 1, vertical bar Bar\n"))
        << console;
}

namespace
{
// A dropdown whose template holds one toggle item with a label; the options stay the component's own
// (empty), as lists are not among the values a script field takes.
std::string DropdownRecordScene()
{
    // The template and its item are children of the dropdown. Nothing marks the template inactive,
    // so its being hidden later is the component's doing.
    return R"({
  "graphicsAPIs": [11],
  "playerSettings": { "splashScreen": false },
  "managedImages": ["VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll", "VuruzEngine.UI.dll"],
  "builtinResources": { "shaderProgramType": 4 },
  "scenes": [
    { "path": "Assets/Scenes/Dropdown.vuruz",
      "gameObjects": [
        { "name": "Canvas", "rectTransform": {},
          "components": [ { "canvas": { "renderMode": 0 } } ],
          "children": [
            { "name": "Dropdown", "rectTransform": { "sizeDelta": [160, 30] },
              "components": [ { "script": "VuruzEngine.UI.Dropdown", "fields": {
                "m_Template": "Canvas/Dropdown/Template", "m_CaptionText": "Canvas/Dropdown/Label",
                "m_ItemText": "Canvas/Dropdown/Template/Item/Item Label", "m_Value": 1 } } ],
              "children": [
                { "name": "Label", "rectTransform": {},
                  "components": [ { "canvasRenderer": {} }, { "script": "VuruzEngine.UI.Text" } ] },
                { "name": "Template", "rectTransform": {},
                  "children": [ { "name": "Item", "rectTransform": {},
                                  "components": [ { "script": "VuruzEngine.UI.Toggle" } ],
                                  "children": [ { "name": "Item Label", "rectTransform": {},
                                                  "components": [ { "canvasRenderer": {} },
                                                                  { "script": "VuruzEngine.UI.Text" } ] } ] } ] } ] } ] }
      ] }
  ]
})";
}

// Besides the references this prints the template's active state, which is the visible effect of
// the component's awakening.
void PrintDropdownRecords()
{
    for (MonoBehaviour* behaviour : ObjectsOfType<MonoBehaviour>())
    {
        if (std::string(scripting_class_get_name(behaviour->GetClass())) != "Dropdown")
            continue;
        // Not const, because the options are read through the component's getter.
        auto* dropdown = reinterpret_cast<VuruzEngine_UI_Dropdown*>(behaviour->GetInstance());
        // Each reference is printed as the name of its game object, so "Label" and "Item Label"
        // tell the two texts apart.
        std::printf("dropdown on %s: template %s active %d, caption %s, item text %s, value %d, options %d, event %d\n",
                    GameObjectName(behaviour), ReferencedName(reinterpret_cast<ScriptingObjectPtr>(dropdown->m_Template)),
                    GameObject_get_activeSelf(UIGameObjectOf(dropdown->m_Template)) ? 1 : 0,
                    ReferencedName(reinterpret_cast<ScriptingObjectPtr>(dropdown->m_CaptionText)),
                    ReferencedName(reinterpret_cast<ScriptingObjectPtr>(dropdown->m_ItemText)), dropdown->m_Value,
                    List_get_Count(Dropdown_get_options(dropdown)), dropdown->m_OnValueChanged != nullptr ? 1 : 0);
    }
}
} // namespace

// The dropdown's record keeps its references and value in the player, whose awakening hides the
// template.
TEST_F(VuruzDataBundleCommandTest, DropdownRecordsLoadWithTheirReferencesAndValue)
{
    ASSERT_EQ(0, WriteBundle(DropdownRecordScene())) << m_Errors;
    EXPECT_EQ("", m_Errors);
    RunBundle(2, -1, &PrintDropdownRecords);
    const std::string console = ReadFile(ConsoleFile());
    // The value 1 stays although there are no options to choose from, so loading does not cut it
    // down to the empty list.
    EXPECT_EQ(1, CountOf(console, "dropdown on Dropdown: template Template active 0, caption Label, item text Item Label, "
                                  "value 1, options 0, event 1\n"))
        << console;
}

namespace
{
// An input field in the default font, given partly under its fields' older names.
std::string InputFieldRecordScene()
{
    // "text", "asteriskChar", "keyboardType", "characterLimit" and "mValue" stand beside the m_
    // names. The older "text" is the label's reference and not the content, which "mValue" gives.
    return std::string(R"({
  "graphicsAPIs": [11],
  "playerSettings": { "splashScreen": false },
  "managedImages": ["VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll", "VuruzEngine.IMGUIModule.dll",
                    "VuruzEngine.UI.dll"],
  "builtinResources": { "shaderProgramType": 4, "defaultFont": ")") +
           kDejaVuSans + R"(" },
  "scenes": [
    { "path": "Assets/Scenes/InputFieldRecords.vuruz",
      "gameObjects": [
        { "name": "Canvas", "rectTransform": {},
          "components": [ { "canvas": { "renderMode": 0 } } ],
          "children": [
            { "name": "Field", "rectTransform": { "sizeDelta": [160, 30] },
              "components": [ { "canvasRenderer": {} },
                { "script": "VuruzEngine.UI.InputField", "fields": { "text": "Canvas/Field/Label",
                  "m_ContentType": 7, "m_InputType": 2, "asteriskChar": "#", "keyboardType": 4, "characterLimit": 6,
                  "mValue": "pin", "m_CaretWidth": 3, "m_ReadOnly": true } } ],
              "children": [ { "name": "Label", "rectTransform": { "sizeDelta": [160, 30] },
                              "components": [ { "canvasRenderer": {} },
                                { "script": "VuruzEngine.UI.Text", "fields": {
                                  "m_FontData": { "m_Font": "Arial.ttf" } } } ] } ] } ] }
      ] }
  ]
})";
}

// The input field as the player loaded it, and what its label shows.
void PrintInputFieldRecords()
{
    // Finds the field by class name; its label is a script of another class and is read through
    // the field's reference below.
    for (MonoBehaviour* behaviour : ObjectsOfType<MonoBehaviour>())
    {
        if (std::string(scripting_class_get_name(behaviour->GetClass())) != "InputField")
            continue;
        const auto* field = reinterpret_cast<VuruzEngine_UI_InputField*>(behaviour->GetInstance());
        // The mask character is a UTF-16 unit and is narrowed for %c. The label's text is read
        // from the label itself, so it shows what would be drawn.
        std::printf("input field on %s: content %d, input %d, asterisk %c, keyboard %d, limit %d, caret width %d, "
                    "read only %d, text '%s', label %s showing '%s'\n",
                    GameObjectName(behaviour), field->m_ContentType, field->m_InputType,
                    static_cast<char>(field->m_AsteriskChar), field->m_KeyboardType, field->m_CharacterLimit,
                    field->m_CaretWidth, field->m_ReadOnly ? 1 : 0, Text(field->m_Text).c_str(),
                    ReferencedName(reinterpret_cast<ScriptingObjectPtr>(field->m_TextComponent)),
                    Text(field->m_TextComponent->m_Text).c_str());
    }
}
} // namespace

// The label's reference, the mask character and the keyboard type load under their older names too;
// the loaded field masks its text in its label.
TEST_F(VuruzDataBundleCommandTest, InputFieldRecordsLoadUnderTheirCurrentAndOlderNames)
{
    ASSERT_EQ(0, WriteBundle(InputFieldRecordScene())) << m_Errors;
    EXPECT_EQ("", m_Errors);
    // The frames let the field write its text into the label before both are printed.
    RunBundle(2, -1, &PrintInputFieldRecords);
    const std::string console = ReadFile(ConsoleFile());
    // The stored text stays "pin" and the label shows one "#" for each of its three characters.
    const std::string line = "input field on Field: content 7, input 2, asterisk #, keyboard 4, limit 6, caret width 3, "
                             "read only 1, text 'pin', label Label showing '###'\n";
    EXPECT_EQ(1, CountOf(console, line)) << console;

    // Two characters where the field holds one. The message names the key as it was written, under
    // its older name.
    EXPECT_NE(0, WriteBundle(Replace(InputFieldRecordScene(), "\"asteriskChar\": \"#\"", "\"asteriskChar\": \"##\"")));
    EXPECT_EQ("error: $.scenes[0].gameObjects[0].children[0].components[1].fields.asteriskChar: expected one ASCII "
              "character\n",
              m_Errors);
}

namespace
{
// The settings differ from one another, so a value that landed in the wrong field would show. The
// shape module is the only one given and has no "enabled" key.
const char* const kSparksScene = R"({
  "graphicsAPIs": [16],
  "scenes": [
    { "path": "Assets/Scenes/Sparks.vuruz",
      "gameObjects": [ { "name": "Sparks", "components": [ { "particleSystem": {
        "lengthInSec": 2.5, "simulationSpeed": 1.5, "looping": false, "playOnAwake": false, "stopAction": 2,
        "cullingMode": 3, "ringBufferLoopRange": [0.25, 0.75], "startDelay": 0.5, "moveWithTransform": 1,
        "autoRandomSeed": false, "randomSeed": 1234,
        "modules": { "ShapeModule": { "type": 5, "angle": 40, "radius": 2 } } } } ] } ] }
  ]
})";

// Prints settings from the system's state and from its shape module in one line, so the two halves
// of the description are compared together.
void PrintParticleSystems()
{
    for (ParticleSystem* system : ObjectsOfType<ParticleSystem>())
    {
        // Most settings are read from this state, while the start delay is asked of the system
        // itself.
        const ParticleSystemReadOnlyState& s = system->GetReadOnlyState();
        const ShapeModule& shape = system->GetModules().shape;
        std::printf("particles on %s: length %g, speed %g, looping %d, play on awake %d, stop action %d, culling %d, "
                    "ring %g %g, delay %g, space %d, seed %d %u, shape %d %d %g %g\n",
                    GameObjectName(system), s.lengthInSec, s.simulationSpeed, s.looping ? 1 : 0,
                    s.playOnAwake ? 1 : 0, s.stopAction, s.cullingMode, s.ringBufferLoopRange.x,
                    s.ringBufferLoopRange.y, system->GetStartDelay(), s.moveWithTransform, s.autoRandomSeed ? 1 : 0,
                    s.randomSeed, shape.GetEnabled() ? 1 : 0, shape.type, shape.angle, shape.radius.value);
    }
}
} // namespace

// The limit, size, force, spin, colour and custom-data records are written by the modules themselves and read back
// in the player.
TEST_F(VuruzDataBundleCommandTest, AParticleSystemsMovementAndSizeModulesLoadAsDescribed)
{
    // Some values are out of bounds on purpose: a dampening of 1.5 and two ranges with negative
    // ends. They show that the limits are applied.
    const char* const scene = R"({
  "graphicsAPIs": [16],
  "scenes": [
    { "path": "Assets/Scenes/Slow.vuruz",
      "gameObjects": [ { "name": "Slow", "components": [ { "particleSystem": { "playOnAwake": false,
        "modules": { "ClampVelocityModule": { "enabled": true, "magnitude": 4, "dampen": 1.5, "separateAxis": true,
                                              "multiplyDragByParticleSize": false, "drag": 2 },
                     "SizeModule": { "enabled": true, "curve": 0.5, "separateAxes": true },
                     "SizeBySpeedModule": { "range": [-3, 6] }, "ForceModule": { "enabled": true, "y": -3 },
                     "RotationBySpeedModule": { "curve": 2, "range": [1, -4] },
                     "ColorModule": { "enabled": true, "gradient": [1, 0.5, 0.25, 0.75] },
                     "CustomDataModule": { "enabled": true, "mode0": 1, "vectorComponentCount0": 2, "vector0_1": -3.5,
                                           "mode1": 2, "color1": [0.25, 0.5, 1, 1] } } } } ] } ] }
  ]
})";
    ASSERT_EQ(0, WriteBundle(scene)) << m_Errors;
    // A lambda without captures converts to the plain function pointer RunBundle takes. It runs in
    // the child, so it cannot hand results back except through the console.
    RunBundle(1, -1, [] {
        for (ParticleSystem* system : ObjectsOfType<ParticleSystem>())
        {
            // One reference for all modules; modules that were described without "enabled", such
            // as the size by speed, still have their values read.
            const ParticleSystemModules& m = system->GetModules();
            std::printf("limit %d %g %g %d %d %g, size %d %g %d, by speed %g %g, force %d %g, spin %g %g %g\n",
                        m.clampVelocity.GetEnabled() ? 1 : 0,
                        m.clampVelocity.magnitude.GetScalar(), m.clampVelocity.dampen, m.clampVelocity.separateAxis ? 1 : 0,
                        m.clampVelocity.multiplyDragByParticleSize ? 1 : 0, m.clampVelocity.drag.GetScalar(),
                        m.size.GetEnabled() ? 1 : 0, m.size.curve.GetScalar(), m.size.separateAxes ? 1 : 0,
                        m.sizeBySpeed.range.x, m.sizeBySpeed.range.y, m.force.GetEnabled() ? 1 : 0, m.force.y.GetScalar(),
                        m.rotationBySpeed.curve.GetScalar(), m.rotationBySpeed.range.x, m.rotationBySpeed.range.y);
            // Mode 0 with the colour in maxColor is how a single described colour is held.
            const MinMaxGradient& c = m.color.gradient;
            std::printf("colour %d mode %d %g %g %g %g\n", m.color.GetEnabled() ? 1 : 0, c.GetMode(), c.maxColor.r,
                        c.maxColor.g, c.maxColor.b, c.maxColor.a);
            // Of the two custom data streams the first holds a vector, of which component 1 was
            // described, and the second a colour.
            const CustomDataModule& d = m.customData;
            std::printf("custom %d, %d %d %g, %d %d %g %g\n", d.GetEnabled() ? 1 : 0, d.mode[0],
                        d.vectorComponentCount[0], d.vector[0][1].GetScalar(), d.mode[1], d.color[1].GetMode(),
                        d.color[1].maxColor.g, d.color[1].maxColor.b);
        }
    });
    const std::string console = ReadFile(ConsoleFile());
    // The dampening and the range are kept in bounds by the records' own transfers.
    EXPECT_EQ(1, CountOf(console, "limit 1 4 1 1 0 2, size 1 0.5 1, by speed 0 6, force 1 -3, spin 2 1 0\n")) << console;
    EXPECT_EQ(1, CountOf(console, "colour 1 mode 0 1 0.5 0.25 0.75\n")) << console;
    // The numbers are the stream's mode, its component count and the value, then the second
    // stream's mode and its colour's green and blue.
    EXPECT_EQ(1, CountOf(console, "custom 1, 1 2 -3.5, 2 0 0.5 1\n")) << console;
}

// The texture-sheet record names the scene's sprites; in the player they resolve, in the listed order,
// to the frames of the sprite table.
TEST_F(VuruzDataBundleCommandTest, AParticleSystemsSheetAnimatesThroughTheScenesSprites)
{
    // Two sprites on one 64 x 32 image, different in size and pivot and listed in the opposite
    // order to their definition, so a table in the scene's order would fail.
    const std::string scene = R"({
  "graphicsAPIs": [16],
  "scenes": [
    { "path": "Assets/Scenes/Sheet.vuruz",
      "textures": [ { "name": "BoxImage", "image": ")" + std::string(VURUZ_FIXTURES_DIR) + R"(/Bundles/Box.png" } ],
      "sprites": [ { "name": "Left", "texture": "BoxImage", "rect": [0, 0, 32, 32], "pivot": [0, 0] },
                   { "name": "Right", "texture": "BoxImage", "rect": [32, 0, 32, 16], "pivot": [1, 1] } ],
      "gameObjects": [ { "name": "Sheet", "components": [ { "particleSystem": { "playOnAwake": false,
        "modules": { "UVModule": { "enabled": true, "mode": 1, "timeMode": 2, "fps": 12, "frameOverTime": 0.5,
                                   "startFrame": 2.5, "speedRange": [-1, 3], "tilesX": 4, "tilesY": 2,
                                   "animationType": 1, "rowIndex": 1, "cycles": 2, "uvChannelMask": 3,
                                   "randomRow": false, "sprites": ["Right", "Left"] } } } } ] } ] }
  ]
})";
    ASSERT_EQ(0, WriteBundle(scene)) << m_Errors;
    RunBundle(1, -1, [] {
        for (ParticleSystem* system : ObjectsOfType<ParticleSystem>())
        {
            // Not const, because building the table changes the module.
            UVModule& uv = system->GetModules().uv;
            std::printf("sheet %d mode %d time %d fps %g frame %g start %g speed %g %g tiles %d %d type %d row %d "
                        "cycles %g mask %d random %d\n",
                        uv.GetEnabled() ? 1 : 0, uv.mode, uv.timeMode, uv.fps, uv.frameOverTime.GetScalar(),
                        uv.startFrame.GetScalar(), uv.speedRange.x, uv.speedRange.y, uv.tilesX, uv.tilesY,
                        uv.animationType, uv.rowIndex, uv.cycles, uv.uvChannelMask, uv.randomRow ? 1 : 0);
            // Resolves the stored references first, so a missing sprite is seen apart from a
            // mistake in the table made from them.
            for (const UVModule::SpriteData& entry : uv.sprites)
            {
                const Sprite* sprite = PPtrResolveTyped<Sprite>(entry.sprite.GetInstanceID(), false);
                std::printf("frame sprite %s\n", sprite != nullptr ? sprite->GetName() : "none");
            }
            // Must run before the table is read below. What it returns identifies the texture the
            // frames are drawn from, printed only as present or not.
            const uint32_t texture = uv.BuildSpriteUVTable();
            std::printf("texture %d\n", texture != 0 ? 1 : 0);
            for (const SpriteUVTable& e : uv.GetSpriteUVTable())
                std::printf("frame %g %g %g %g pivot %g %g scale %g %g\n", e.uMin, e.vMin, e.uMax, e.vMax,
                            e.pivotOffsetX, e.pivotOffsetY, e.sizeScaleX, e.sizeScaleY);
        }
    });
    const std::string console = ReadFile(ConsoleFile());
    // The start frame and the range are kept in bounds by the record's own transfer.
    EXPECT_EQ(1, CountOf(console, "sheet 1 mode 1 time 2 fps 12 frame 0.5 start 0.9999 speed 0 3 tiles 4 2 type 1 "
                                  "row 1 cycles 2 mask 3 random 0\n"))
        << console;
    // The three lines in one search string, so the sprites must come in the listed order and
    // directly after each other.
    EXPECT_EQ(1, CountOf(console, "frame sprite Right\nframe sprite Left\ntexture 1\n")) << console;
    // "Right" covers [32, 0, 32, 16] of 64 x 32: u from 32 / 64 = 0.5 to 1 and v from 0 to 16 / 32
    // = 0.5. Its pivot 1 gives 0.5 - 1 = -0.5, and its height is half its width, hence the scale 1
    // 0.5.
    EXPECT_EQ(1, CountOf(console, "frame 0.5 0 1 0.5 pivot -0.5 -0.5 scale 1 0.5\n"
                                  "frame 0 0 0.5 1 pivot 0.5 0.5 scale 1 1\n"))
        << console;

    // Frames on two textures cannot be drawn together: every frame shows the first.
    const std::string box = std::string(VURUZ_FIXTURES_DIR) + "/Bundles/Box.png";
    // The inner call adds a second texture from the same image file, and the outer one moves the
    // "Left" sprite onto it. The pixels are alike, so only the texture's identity differs.
    const std::string twoTextures =
        Replace(Replace(scene, "\"image\": \"" + box + "\" }", "\"image\": \"" + box + "\" }, { \"name\": \"Other\", \"image\": \"" + box + "\" }"),
                "\"name\": \"Left\", \"texture\": \"BoxImage\"", "\"name\": \"Left\", \"texture\": \"Other\"");
    ASSERT_EQ(0, WriteBundle(twoTextures)) << m_Errors;
    // Prints only the table this time; the result of the build is not needed, since the lines
    // themselves show which sprite each frame uses.
    RunBundle(1, -1, [] {
        for (ParticleSystem* system : ObjectsOfType<ParticleSystem>())
        {
            UVModule& uv = system->GetModules().uv;
            uv.BuildSpriteUVTable();
            for (const SpriteUVTable& e : uv.GetSpriteUVTable())
                std::printf("frame %g %g %g %g pivot %g %g scale %g %g\n", e.uMin, e.vMin, e.uMax, e.vMax,
                            e.pivotOffsetX, e.pivotOffsetY, e.sizeScaleX, e.sizeScaleY);
        }
    });
    const std::string copies = ReadFile(ConsoleFile());
    // Both frames must be the first sprite's, so its line is expected twice and the second
    // sprite's not at all.
    EXPECT_EQ(2, CountOf(copies, "frame 0.5 0 1 0.5 pivot -0.5 -0.5 scale 1 0.5\n")) << copies;
    EXPECT_EQ(0, CountOf(copies, "frame 0 0 0.5 1")) << copies;

    // The wrong name is put second, to see that the index in the message is the entry's own and
    // not always 0.
    EXPECT_NE(0, WriteBundle(Replace(scene, "\"Right\", \"Left\"", "\"Left\", \"Up\"")));
    EXPECT_EQ("error: $.scenes[0].gameObjects[0].components[0].particleSystem.modules.UVModule.sprites[1]: no sprite "
              "'Up' in the scene\n",
              m_Errors);
}

// The described settings and the box shape come back in the player as they were written.
TEST_F(VuruzDataBundleCommandTest, AParticleSystemLoadsWithItsSettingsAndShape)
{
    // One good run of the scene whose variants are rejected in a later test.
    ASSERT_EQ(0, WriteBundle(kSparksScene)) << m_Errors;
    RunBundle(1, -1, &PrintParticleSystems);
    const std::string console = ReadFile(ConsoleFile());
    // The shape begins with 1: a module that is described without "enabled" is on here. The
    // numbers after it are its type, angle and radius.
    EXPECT_EQ(1, CountOf(console, "particles on Sparks: length 2.5, speed 1.5, looping 0, play on awake 0, stop action "
                                  "2, culling 3, ring 0.25 0.75, delay 0.5, space 1, seed 0 1234, shape 1 5 40 2\n"))
        << console;
}

namespace
{
// Two falling fountains; the player has no 3D physics. Without a shape the particles start along the
// emitter's forward axis, so gravity alone turns every one downwards.
const char* const kFountainsScene = R"({
  "graphicsAPIs": [16],
  "scenes": [
    { "path": "Assets/Scenes/Fountains.vuruz",
      "gameObjects": [
        { "name": "Left", "components": [ { "particleSystem": { "autoRandomSeed": false, "randomSeed": 3,
          "modules": { "InitialModule": { "gravityModifier": 1, "startLifetime": 2, "maxNumParticles": 50,
                                          "size3D": true },
                       "EmissionModule": { "rateOverTime": 3000 }, "ShapeModule": { "enabled": false } } } } ] },
        { "name": "Right", "components": [ { "particleSystem": { "autoRandomSeed": false, "randomSeed": 4,
          "modules": { "InitialModule": { "gravityModifier": 0.5 }, "EmissionModule": { "rateOverTime": 5000 },
                       "ShapeModule": { "enabled": false } } } } ] } ] }
  ]
})";

void PrintFountains()
{
    // The order of the two systems does not matter, because each line begins with the name of its
    // object.
    for (ParticleSystem* system : ObjectsOfType<ParticleSystem>())
    {
        const InitialModule& initial = system->GetModules().initial;
        const ParticleStorage& particles = system->GetParticles();
        // False for an empty system, so a fountain that emitted nothing cannot pass as falling.
        bool falling = particles.count() > 0;
        // One particle that still rises or stands makes the whole answer 0. Index 1 of the
        // velocity is y.
        for (size_t i = 0; i < particles.count(); ++i)
            falling = falling && particles.velocity[1][i] < 0.0f;
        std::printf("fountain %s: gravity %g, lifetime %g, max %d, size3D %d, rate %g, falling %d\n",
                    GameObjectName(system), initial.gravityModifier.GetScalar(), initial.startLifetime.GetScalar(),
                    initial.maxNumParticles, initial.size3D ? 1 : 0,
                    system->GetModules().emission.m_Data.rateOverTime.GetScalar(), falling ? 1 : 0);
    }
}
} // namespace

// The modules' records come back in the player, and the missing physics is reported once.
TEST_F(VuruzDataBundleCommandTest, ParticleModulesLoadAndFallWithOneMissingPhysicsWarning)
{
    // Both systems leave playOnAwake out, so they start by themselves once the player counts as
    // playing.
    ASSERT_EQ(0, WriteBundle(kFountainsScene)) << m_Errors;
    // As the device player does, so that the systems start on awake.
    RunBundle(60, -1, &PrintFountains, [] { SetIsPlaying(true); });
    const std::string console = ReadFile(ConsoleFile());
    // The described values come back for the left fountain; the right one below gives only its
    // gravity and rate and keeps a lifetime of 5 and a maximum of 1000.
    EXPECT_EQ(1, CountOf(console, "fountain Left: gravity 1, lifetime 2, max 50, size3D 1, rate 3000, falling 1\n"))
        << console;
    EXPECT_EQ(1, CountOf(console, "fountain Right: gravity 0.5, lifetime 5, max 1000, size3D 0, rate 5000, falling 1\n"))
        << console;
    // Two systems over 60 frames, and still a single line: the warning must not be repeated for
    // each system or frame.
    EXPECT_EQ(1, CountOf(console, "the Physics Module is stripped")) << console;
}

// Changes the sparks scene one fragment at a time, from a setting of the system to a module's
// name, a module's key and references to scene objects.
TEST_F(VuruzDataBundleCommandTest, BadParticleSystemDescriptionsNameTheJsonPath)
{
    // The common start of all messages, so each case states only the part below the particle
    // system.
    const char* const at = "error: $.scenes[0].gameObjects[0].components[0].particleSystem.";
    // The modules that name scene objects, in the shape record's place.
    const char* const shape = "\"ShapeModule\": { \"type\": 5, \"angle\": 40, \"radius\": 2 }";
    // The object "Sparks" exists but has no light, which is a different message from an object
    // that does not exist.
    const struct
    {
        const char* from;
        const char* to;
        std::string message;
    } cases[] = {
        {"\"stopAction\": 2", "\"stopAction\": 4", std::string(at) + "stopAction: expected an integer from 0 to 3\n"},
        {"\"looping\": false", "\"loop\": false", std::string(at) + "loop: unknown key\n"},
        {"\"ShapeModule\"", "\"SparkleModule\"", std::string(at) + "modules.SparkleModule: unknown module\n"},
        {shape, "\"TriggerModule\": { \"collisionShapes\": [\"Nowhere\"] }",
         std::string(at) + "modules.TriggerModule.collisionShapes[0]: no game object 'Nowhere' in the scene\n"},
        {shape, "\"LightsModule\": { \"light\": \"Sparks\" }",
         std::string(at) + "modules.LightsModule.light: game object 'Sparks' has no light\n"},
        {shape, "\"TrailModule\": { \"light\": \"Sparks\" }",
         std::string(at) + "modules.TrailModule.light: unknown key\n"},
        {"\"angle\": 40", "\"angle\": true", std::string(at) + "modules.ShapeModule.angle: expected a number\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The scene text is a constant and Replace works on a copy, so each case starts from the
        // good description.
        EXPECT_EQ(1, WriteBundle(Replace(kSparksScene, c.from, c.to)));
        EXPECT_EQ(c.message, m_Errors);
    }
}

namespace
{
// A distance-field and a bitmap font baked from the same face, the first falling back on the second,
// and a style sheet beside them.
std::string TypesetResources(const std::string& fontFile)
{
    // The settings both fonts share. The text is left open after its last comma, and each font
    // adds its render mode and characters.
    const std::string font = std::string(R"({"file": ")") + fontFile + R"(", "size": 48, "atlas": [512, 512], "padding": 5, )";
    // Ends with the "scenes" key, so the caller can put it in place of that key. The characters
    // differ on purpose: the accented letter is in the first font only.
    return R"("resources": [{"path": "Fonts & Materials/DejaVu Sans SDF", "script": "Typeset.TYP_FontAsset",
                             "font": )" + font + R"("renderMode": "sdf", "characters": " HOé"},
                             "fields": {"fallbackFontAssets": ["DejaVu Sans Bitmap"], "tabSize": 4}},
                            {"path": "Fonts & Materials/DejaVu Sans Bitmap", "script": "Typeset.TYP_FontAsset",
                             "font": )" + font + R"("renderMode": "bitmap", "characters": "HO"}},
                            {"path": "Style Sheets/Default Style Sheet", "script": "Typeset.TYP_StyleSheet",
                             "fields": {"styleList": [{"name": "Title", "openingDefinition": "<b>"}]}}],
  "scenes")";
}

// As a resource load should: the asset's dependencies first, then the asset.
Typeset_TYP_FontAsset* LoadedFontAsset(const char* path)
{
    // Asks by path as a script would and returns the first script object found there. The caller
    // must pass a font's path, since the instance is not checked to be one.
    ResourceManager* resources = GetResourceManager();
    const ResourceManager::range found = resources->GetPathRange(core::string(path));
    for (auto entry = found.first; entry != found.second; ++entry)
    {
        // Must come before the asset itself is resolved, so that its atlas, material and fallback
        // fonts are there when the asset wakes up.
        resources->PreloadDependencies(entry->second.GetInstanceID());
        // Resolving the entry loads the object. Other objects under the path are passed over,
        // since only a script component has an instance to return.
        if (Object* object = entry->second; object != nullptr && object->Is<MonoBehaviour>())
            return reinterpret_cast<Typeset_TYP_FontAsset*>(static_cast<MonoBehaviour*>(object)->GetInstance());
    }
    return nullptr;
}

// Null when the font has no record for the character. The getter for the dictionary is used, so
// the font can build it from the stored records first.
Typeset_TYP_FontGlyph* GlyphOf(Typeset_TYP_FontAsset* font, int32_t code)
{
    Typeset_TYP_FontGlyph* glyph = nullptr;
    return Dictionary_TryGetValue(TYP_FontAsset_get_characterDictionary(font), code, &glyph) ? glyph : nullptr;
}

// The atlas's alpha at glyph-record coordinates, which count rows from the top.
int AtlasAt(Typeset_TYP_FontAsset* font, float x, float y)
{
    const Texture2D* atlas = static_cast<Texture2D*>(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(font->atlas)));
    // The texture counts rows from the bottom and the record from the top: in an atlas 512 high, y
    // = 0 is row 511.
    const int row = atlas->GetDataHeight() - 1 - static_cast<int>(y);
    // The alpha comes as 0 to 1; adding 0.5 before the cut rounds to the nearest of 0 to 255.
    return static_cast<int>(atlas->GetPixel(0, static_cast<int>(x), row).a * 255.0f + 0.5f);
}

// Stops with a line of its own at the first thing missing, so the test's console says whether a
// font, the O or the H was absent.
void PrintTypesetFonts()
{
    Typeset_TYP_FontAsset* field = LoadedFontAsset("Fonts & Materials/DejaVu Sans SDF");
    Typeset_TYP_FontAsset* bitmap = LoadedFontAsset("Fonts & Materials/DejaVu Sans Bitmap");
    if (field == nullptr || bitmap == nullptr || field->faceInfo == nullptr || field->atlas == nullptr)
        return (void)std::printf("fonts missing\n");
    std::printf("padding %g, tab size %d, family %s\n", field->faceInfo->atlasPadding, field->tabSize,
                scripting_string_to_utf8(field->faceInfo->familyName).c_str());
    // Compares with the font loaded by its own path, so the reference must lead to that same
    // object and not to a second copy.
    const bool fallsBack = List_get_Count(field->fallbackFontAssets) == 1 &&
                           List_get_Item(field->fallbackFontAssets, 0) == bitmap;
    // 0xE9 is the accented letter in the first font's character list, which shows that text beyond
    // ASCII survives the JSON.
    std::printf("falls back on the bitmap font %d, e acute %d\n", fallsBack ? 1 : 0,
                GlyphOf(field, 0xE9) != nullptr ? 1 : 0);
    const Typeset_TYP_FontGlyph* o = GlyphOf(field, 'O');
    if (o == nullptr)
        return (void)std::printf("no O\n");
    // The glyph's box in the atlas, on which the sample points below are based.
    const Typeset_TYP_TextElement& box = o->base;
    // Half-way down the letter, where a horizontal line crosses the ring's left and right strokes
    // and its empty middle.
    const float middle = box.y + box.height / 2;
    // Values above 128 lie inside the letter. At 6 and 94 percent of the width the strokes are
    // hit, at half the width the hole, and half a pixel in from each corner the outside. Rows read
    // upside down or a shifted box would break this pattern.
    std::printf("O ring %d %d, centre %d, corners %d %d %d %d\n", AtlasAt(field, box.x + box.width * 0.06f, middle) > 128,
                AtlasAt(field, box.x + box.width * 0.94f, middle) > 128, AtlasAt(field, box.x + box.width / 2, middle) < 128,
                AtlasAt(field, box.x + 0.5f, box.y + 0.5f) < 128,
                AtlasAt(field, box.x + box.width - 0.5f, box.y + 0.5f) < 128,
                AtlasAt(field, box.x + 0.5f, box.y + box.height - 0.5f) < 128,
                AtlasAt(field, box.x + box.width - 0.5f, box.y + box.height - 0.5f) < 128);
    const Typeset_TYP_FontGlyph* h = GlyphOf(field, 'H');
    const Typeset_TYP_FontGlyph* bitmapH = GlyphOf(bitmap, 'H');
    if (h == nullptr || bitmapH == nullptr)
        return (void)std::printf("no H\n");
    // One pixel of tolerance, since the two render modes measure the same outline in different
    // ways.
    const auto within = [](float a, float b) { return std::fabs(a - b) <= 1.0f; };
    // The materials draw with the text shaders the player finds by name.
    Material* material = static_cast<Material*>(
        GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(field->base.material)));
    // No asset here refers to this shader, so it can be found only through the shader name map.
    const Object* sprite = GetScriptMapper()->FindShader(core::string("Typeset/Sprite"));
    std::printf("material shader %s, gradient scale %g, sprite shader %d\n",
                material != nullptr && material->GetShader() != nullptr ? material->GetShader()->GetShaderName() : "none",
                material != nullptr ? material->GetSavedProperties().m_Floats.at(FastPropertyName("_GradientScale")) : 0.0f,
                sprite != nullptr && sprite->Is<Shader>() ? 1 : 0);
    // Both fonts come from one file at one size, so the two records must describe the same box;
    // padding counted into one of them would show here.
    std::printf("H boxes agree %d\n", within(h->base.width, bitmapH->base.width) &&
                                          within(h->base.height, bitmapH->base.height) &&
                                          within(h->base.xOffset, bitmapH->base.xOffset) &&
                                          within(h->base.yOffset, bitmapH->base.yOffset));
}
} // namespace

// Baked text fonts and other script assets go into "resources.assets" by their paths: the atlas
// holds the distance field the records point at, and references between the assets hold.
TEST_F(VuruzDataBundleCommandTest, BakedTextFontsLoadFromTheResources)
{
    // Two edits: the resources take the place of the "scenes" key, and the text package's image is
    // added to the managed images, which its script classes need.
    const std::string withFonts = Replace(Replace(SampleDescription(), "\"scenes\"", TypesetResources(kDejaVuSans)),
                                          "\"PlayerSample.dll\"", "\"PlayerSample.dll\", \"Typeset.dll\"");
    ASSERT_EQ(0, WriteBundle(withFonts)) << m_Errors;
    RunBundle(1, -1, &PrintTypesetFonts);
    const std::string console = ReadFile(ConsoleFile());
    EXPECT_EQ(1, CountOf(console, "padding 5, tab size 4, family DejaVu Sans\n")) << console;
    EXPECT_EQ(1, CountOf(console, "falls back on the bitmap font 1, e acute 1\n")) << console;
    // All seven samples as expected: both strokes filled, the centre empty and the four corners
    // outside.
    EXPECT_EQ(1, CountOf(console, "O ring 1 1, centre 1, corners 1 1 1 1\n")) << console;
    EXPECT_EQ(1, CountOf(console, "H boxes agree 1\n")) << console;
    EXPECT_EQ(1, CountOf(console, "material shader Typeset/Distance Field, gradient scale 6, sprite shader 1\n"))
        << console;
}

// Feeds the tool a font cut off after its first third. The fault must be reported as one of that
// resource, and no Data folder may remain.
TEST_F(VuruzDataBundleCommandTest, ATruncatedFontFailsNamingItAndWritesNothing)
{
    std::ifstream in(kDejaVuSans, std::ios::binary);
    // The extra parentheses around the first argument keep the line from being read as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A third of the file keeps the beginning, so it still starts like a font and fails later,
    // when the tables are read.
    bytes.resize(bytes.size() / 3);
    const std::string truncated = m_Folder / "Truncated.ttf";
    std::ofstream(truncated, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The same resources as in the test that succeeds, so the cut file is the only difference.
    const std::string withFont = Replace(Replace(SampleDescription(), "\"scenes\"", TypesetResources(truncated)),
                                         "\"PlayerSample.dll\"", "\"PlayerSample.dll\", \"Typeset.dll\"");
    EXPECT_EQ(1, WriteBundle(withFont));
    // The message is compared up to the file's name; what the font reader then says about the
    // damage is left open. It is expected once, although two fonts in the description use the
    // file.
    EXPECT_EQ(1, CountOf(m_Errors, "error: $.resources[0].font: font '" + truncated + "': ")) << m_Errors;
    EXPECT_FALSE(fs::exists(DataPath())) << "nothing is written";
}

// The inherit-velocity, colour-by-speed and noise records are written by the modules and read back in
// the player, kept in their bounds by their own transfers.
TEST_F(VuruzDataBundleCommandTest, AParticleSystemsInheritColourBySpeedAndNoiseModulesLoadAsDescribed)
{
    // A range that starts at -2 and a frequency of 0 lie outside their bounds, to show that the
    // records correct them.
    const char* const scene = R"({
  "graphicsAPIs": [16],
  "scenes": [
    { "path": "Assets/Scenes/Drift.vuruz",
      "gameObjects": [ { "name": "Drift", "components": [ { "particleSystem": { "playOnAwake": false,
        "modules": { "InheritVelocityModule": { "enabled": true, "m_Mode": 1, "m_Curve": 0.75 },
                     "ColorBySpeedModule": { "enabled": true, "gradient": [0.5, 1, 0.25, 1], "range": [-2, 5] },
                     "NoiseModule": { "enabled": true, "strength": 2, "separateAxes": true, "frequency": 0,
                                      "octaves": 3, "quality": 1, "scrollSpeed": 1.5, "sizeAmount": 0.25 } } } } ] } ] }
  ]
})";
    ASSERT_EQ(0, WriteBundle(scene)) << m_Errors;
    RunBundle(1, -1, [] {
        for (ParticleSystem* system : ObjectsOfType<ParticleSystem>())
        {
            // All three modules are read from the same set and printed one line each, so a fault
            // can be placed at once.
            const ParticleSystemModules& m = system->GetModules();
            std::printf("inherit %d %d %g\n", m.inheritVelocity.GetEnabled() ? 1 : 0, m.inheritVelocity.m_Mode,
                        m.inheritVelocity.m_Curve.GetScalar());
            const MinMaxGradient& c = m.colorBySpeed.gradient;
            std::printf("by speed %d mode %d %g %g, %g %g\n", m.colorBySpeed.GetEnabled() ? 1 : 0, c.GetMode(),
                        c.maxColor.r, c.maxColor.b, m.colorBySpeed.range.x, m.colorBySpeed.range.y);
            const NoiseModule& n = m.noise;
            std::printf("noise %d %g %d %g %d %d %g %g\n", n.GetEnabled() ? 1 : 0, n.strength.GetScalar(),
                        n.separateAxes ? 1 : 0, n.frequency, n.octaves, n.quality, n.scrollSpeed.GetScalar(),
                        n.sizeAmount.GetScalar());
        }
    });
    const std::string console = ReadFile(ConsoleFile());
    EXPECT_EQ(1, CountOf(console, "inherit 1 1 0.75\n")) << console;
    // The lower end -2 is raised to 0 and the upper end 5 kept. Of the colour, red and blue are
    // printed.
    EXPECT_EQ(1, CountOf(console, "by speed 1 mode 0 0.5 0.25, 0 5\n")) << console;
    // The frequency 0 comes back as 0.0001, the smallest value the record keeps; the other numbers
    // are as described.
    EXPECT_EQ(1, CountOf(console, "noise 1 2 1 0.0001 3 1 1.5 0.25\n")) << console;
}

// The external-forces record as the player reads it: a filter out of range is refused by the tool.
TEST_F(VuruzDataBundleCommandTest, AParticleSystemsExternalForcesLoadAsDescribed)
{
    // The mask is negative on purpose, to see that all 32 bits are carried over.
    const char* const scene = R"({
  "graphicsAPIs": [16],
  "scenes": [
    { "path": "Assets/Scenes/Pushed.vuruz",
      "gameObjects": [ { "name": "Pushed", "components": [ { "particleSystem": { "playOnAwake": false,
        "modules": { "ExternalForcesModule": { "enabled": true, "multiplier": 2.5, "influenceFilter": 2,
                                               "influenceMask": -16 } } } } ] } ] }
  ]
})";
    ASSERT_EQ(0, WriteBundle(scene)) << m_Errors;
    RunBundle(1, -1, [] {
        for (ParticleSystem* system : ObjectsOfType<ParticleSystem>())
        {
            const ExternalForcesModule& f = system->GetModules().externalForces;
            // The mask is printed in hexadecimal, where -16 is fffffff0; the last number is the
            // length of the list, which the description leaves out.
            std::printf("forces %d %g %d %x %zu\n", f.GetEnabled() ? 1 : 0, f.multiplier, f.influenceFilter,
                        f.influenceMask, f.influenceList.size());
        }
    });
    const std::string console = ReadFile(ConsoleFile());
    EXPECT_EQ(1, CountOf(console, "forces 1 2.5 2 fffffff0 0\n")) << console;
    // The first value above the range. It is refused by the tool, while the bounds in the tests
    // above are applied in silence.
    EXPECT_EQ(1, WriteBundle(Replace(scene, "\"influenceFilter\": 2", "\"influenceFilter\": 3")));
    // Only the key's name is looked for, so the wording and the limits in the message are left
    // open.
    EXPECT_NE(std::string::npos, m_Errors.find("influenceFilter")) << m_Errors;
}

namespace
{
// Rain over a static box floor whose top is at y = 0.5: the drops slide on it (no bounce), resting on
// the box's 0.01 skin, and each hit names the box and its body.
const char* const kRainOnFloorScene = R"({
  "graphicsAPIs": [16],
  "scenes": [
    { "path": "Assets/Scenes/Rain.vuruz",
      "gameObjects": [
        { "name": "Floor", "components": [ { "rigidbody2D": { "bodyType": 2 } }, { "boxCollider2D": { "size": [40, 1] } } ] },
        { "name": "Splash", "position": [0, 10, 0], "components": [ { "particleSystem": { "playOnAwake": false,
          "modules": { "EmissionModule": { "rateOverTime": 0 }, "ShapeModule": { "enabled": false } } } } ] },
        { "name": "Rain", "position": [0, 3, 0], "components": [ { "particleSystem": { "autoRandomSeed": false,
          "randomSeed": 5, "moveWithTransform": 1,
          "modules": { "InitialModule": { "gravityModifier": 1, "startLifetime": 10, "startSpeed": 0,
                                          "startSize": 0.2 },
                       "EmissionModule": { "rateOverTime": 40 }, "ShapeModule": { "enabled": false },
                       "SubModule": { "enabled": true, "subEmitters": [ { "emitter": "Splash", "type": 1 } ] },
                       "CollisionModule": { "enabled": true, "type": 1, "collisionMode": 1, "m_Bounce": 0,
                                            "collisionMessages": true } } } } ] } ] }
  ]
})";

// Each reading of the clock moves it on 20 ms, so the frames cover seconds however fast they run.
double RainClock()
{
    // Lives in the child process, so each run starts at 0 again. Since the time moves only when it
    // is read, 120 readings cover 2.4 seconds on any machine.
    static double now = 0.0;
    return now += 0.02;
}

// Prints one line of numbers for the rain alone, which the test takes apart with sscanf, because
// the exact counts are not fixed.
void PrintRain()
{
    for (ParticleSystem* system : ObjectsOfType<ParticleSystem>())
    {
        // The splash system is in the scene as well but emits nothing by itself.
        if (std::string(GameObjectName(system)) != "Rain")
            continue;
        const ParticleStorage& particles = system->GetParticles();
        // A height no drop reaches, so the first one replaces it. With no drops it stays, and the
        // floor check would hold; the test therefore also asks for a number of drops.
        float lowest = 1e9f;
        // The lowest edge and not the centre: 0.1 is half the described start size of 0.2.
        for (size_t i = 0; i < particles.count(); ++i)
            lowest = std::min(lowest, particles.position[1][i] - 0.1f);
        // The scene has one box and one body, so each loop ends with that object's ID.
        int32_t box = 0, body = 0;
        for (BoxCollider2D* collider : ObjectsOfType<BoxCollider2D>())
            box = collider->GetInstanceID();
        for (Rigidbody2D* rigidbody : ObjectsOfType<Rigidbody2D>())
            body = rigidbody->GetInstanceID();
        // An event counts when it names both the floor's collider and its body.
        size_t fromFloor = 0;
        for (const ParticleCollisionEvent& event : particles.collisionEvents)
            fromFloor += event.hitInstanceID == box && event.colliderInstanceID == body ? 1 : 0;
        const SubModule& sub = system->GetModules().sub;
        // The floor's top is at 0.5 and a drop may sink into it by the skin of 0.01; the other
        // 0.0001 allows for rounding.
        std::printf("rain: %zu drops, lowest edge above floor %d, events %zu of %zu from the floor, %zu sub-emitter\n",
                    particles.count(), lowest >= 0.5f - 0.0101f ? 1 : 0, fromFloor, particles.collisionEvents.size(),
                    sub.subEmitters.size());
    }
}
} // namespace

// After 120 frames no drop is below the floor, and the last frame's hits name the floor's collider.
TEST_F(VuruzDataBundleCommandTest, RainCollidesWithABoxFloorAndStaysAboveIt)
{
    // The floor is static and nothing else holds the drops, so staying above it depends on the
    // collisions alone.
    ASSERT_EQ(0, WriteBundle(kRainOnFloorScene)) << m_Errors;
    // All three steps are needed before the engine starts: the game's modules with their 2D
    // physics, the playing state that lets the system start on awake, and the clock that moves by
    // itself.
    RunBundle(120, -1, &PrintRain, [] {
        PrepareGameModulesAsThePlayerDoes();
        SetIsPlaying(true);
        SetTimeSinceStartupFunction(&RainClock);
    });
    const std::string console = ReadFile(ConsoleFile());
    const size_t at = console.find("rain: ");
    ASSERT_NE(std::string::npos, at) << console;
    unsigned drops = 0, above = 0, fromFloor = 0, events = 0, subs = 0;
    // All five numbers must be read, so a line of another form fails here and not with zeros
    // below.
    ASSERT_EQ(5, std::sscanf(console.c_str() + at,
                             "rain: %u drops, lowest edge above floor %u, events %u of %u from the floor, %u sub-emitter",
                             &drops, &above, &fromFloor, &events, &subs))
        << console;
    // At 40 drops a second and a lifetime of 10 seconds none has died yet; more than 20 shows that
    // the rain ran for a good part of the time.
    EXPECT_GT(drops, 20u);
    EXPECT_EQ(1u, above) << console;
    // Needed before the comparison below, which two zeros would satisfy.
    EXPECT_GT(events, 0u) << console;
    EXPECT_EQ(events, fromFloor) << console;
    EXPECT_EQ(1u, subs);
}

// Changes the rain scene so that a reference or a module's key is wrong. An object that does not
// exist and one without a particle system get different messages.
TEST_F(VuruzDataBundleCommandTest, BadParticleReferencesNameTheJsonPath)
{
    // The rain is the third game object, after the floor and the splash, hence index 2.
    const char* const at = "error: $.scenes[0].gameObjects[2].components[0].particleSystem.modules.";
    // Some fragments carry a neighbour to hit the right place: "type": 1 with the closing brace is
    // the sub-emitter's and not the collision's, and the rate of 40 leads to the rain's shape
    // module and not the splash's earlier one.
    const struct
    {
        const char* from;
        const char* to;
        std::string message;
    } cases[] = {
        {"\"emitter\": \"Splash\"", "\"emitter\": \"Hail\"",
         std::string(at) + "SubModule.subEmitters[0].emitter: no game object 'Hail' in the scene\n"},
        {"\"emitter\": \"Splash\"", "\"emitter\": \"Floor\"",
         std::string(at) + "SubModule.subEmitters[0].emitter: game object 'Floor' has no particleSystem\n"},
        {"\"type\": 1 }", "\"type\": 5 }",
         std::string(at) + "SubModule.subEmitters[0].type: expected an integer from 0 to 4\n"},
        {"\"collisionMessages\": true", "\"collisionMessages\": true, \"planes\": [\"Roof\"]",
         std::string(at) + "CollisionModule.planes[0]: no game object 'Roof' in the scene\n"},
        {"40 }, \"ShapeModule\": { \"enabled\": false }", "40 }, \"ShapeModule\": { \"planes\": [] }",
         std::string(at) + "ShapeModule.planes: unknown key\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(1, WriteBundle(Replace(kRainOnFloorScene, c.from, c.to)));
        EXPECT_EQ(c.message, m_Errors);
    }
}

namespace
{
// The image's path begins with "Generated/", which marks it as one the tool draws itself. The
// sprite gives no rectangle, so the tool's own choice is used.
const char kPictureScene[] = R"({
  "graphicsAPIs": [11],
  "playerSettings": { "splashScreen": false },
  "scenes": [
    { "path": "Assets/Scenes/Pictures.vuruz",
      "textures": [ { "name": "Key", "image": "Generated/Images/key.png" } ],
      "sprites": [ { "name": "Key", "texture": "Key" } ],
      "gameObjects": [ { "name": "Key", "components": [ { "spriteRenderer": { "sprite": "Key" } } ] } ] }
  ]
})";
} // namespace

// A generated image the tool has no drawing of comes from the picture of that name beside the
// description, stored bottom row first like every image; a bad picture fails the bundle by its path.
TEST_F(VuruzDataBundleCommandTest, AGeneratedImageIsDrawnFromItsPicture)
{
    // Beside the description that WriteBundle stores, since pictures are looked for relative to
    // it.
    fs::create_directories(m_Folder / "Pictures");
    const std::string picture = m_Folder / "Pictures/key.json";
    // A red bar one pixel high along the top edge of an 8 x 4 image; the rest stays clear, so top
    // and bottom can be told apart.
    std::ofstream(picture) << R"({"size": [8, 4], "shapes": [{"rect": [0, 0, 8, 1], "color": [1, 0, 0]}]})";
    const std::string generated = m_Folder / "generated";
    // The option also gives the folder in which the tool leaves the drawn image as a PNG, which is
    // how the test can look at it.
    ASSERT_EQ(0, WriteBundle(kPictureScene, "--generated '" + generated + "'")) << m_Errors;
    ImageBuffer image;
    // ASSERT, as are the two size checks, because the rows below are addressed by pointer and must
    // exist.
    ASSERT_TRUE(DecodePngFile(generated + "/Images/key.png", image));
    ASSERT_EQ(8, image.GetWidth());
    ASSERT_EQ(4, image.GetHeight());
    // The decoded rows start at the bottom, so the top one is number 3 of the four.
    const uint8_t* top = image.GetImageData() + 3 * image.GetRowBytes();
    EXPECT_EQ(255, top[0]);
    EXPECT_EQ(255, top[3]);
    // Byte 3 is the alpha of the first pixel in memory, at the lower left, where the picture has
    // no shape.
    EXPECT_EQ(0, image.GetImageData()[3]) << "the bottom row is clear";

    // A circle with two numbers instead of three. The message gives the picture's own file and the
    // path inside it, not a path in the bundle's description.
    std::ofstream(picture) << R"({"size": [8, 4], "shapes": [{"circle": [1, 1], "color": [1, 0, 0]}]})";
    EXPECT_EQ(1, WriteBundle(kPictureScene, "--generated '" + generated + "'"));
    EXPECT_EQ("error: Pictures/key.json:$.shapes[0].circle: expected 3 numbers\n", m_Errors);
    // With the picture gone the same scene has no source for its image, although the PNG of the
    // earlier run is still in the generated folder.
    fs::remove(picture);
    EXPECT_EQ(1, WriteBundle(kPictureScene, "--generated '" + generated + "'"));
    // The message names both places that were tried, the tool's own drawings and the picture file.
    EXPECT_EQ("error: Generated/Images/key.png: the tool draws no image of that name, and there is no "
              "Pictures/key.json\n",
              m_Errors);
}
