/*
 * Builds a bundle from one JSON scene, starts the player on it in a forked child, and compares
 * what the child prints about the loaded objects with fixed lines. The child's stdout goes to a
 * file, which the parent reads after the exit, since it can't reach the child's objects. The Print
 * functions look objects up by type and name once some frames have run, and print a word such as
 * "missing" when a lookup fails. The second test swaps one piece of the same JSON at a time and
 * compares the tool's error text, so an edit to the description can affect both tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <string>
#include "Modules/Audio/Public/AudioMixer.h"
#include "Modules/Audio/Public/AudioMixerGroup.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteAtlas.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/BundleInProcess.h"
#include "Typeset/SpriteAsset.h"
#include "UI/Widgets/Image.h"
#include "Tests/Tools/DataTool/Bundle/ReadManagerStoppedForChild.h"

namespace
{
// One asset of each described kind, a prefab that a script instantiates, and a clip whose keys switch
// materials. The box image is 16 x 16.
std::string Description()
{
    // The raw string breaks off to splice in the fixtures directory unescaped, so a quote or
    // backslash in that path would spoil the JSON. Assets refer to one another by name, and a name
    // may recur across kinds: "Box" is both a texture and a sprite. The fault test searches for
    // pieces of this text verbatim, spaces included, so reformatting a line can leave a case
    // without its match.
    return R"({
  "graphicsAPIs": [11, 16], "playerSettings": {"splashScreen": false}, "managedImages": ["PlayerSample.dll", "VuruzEngine.UIModule.dll", "VuruzEngine.UI.dll", "VuruzEngine.TextRenderingModule.dll", "Typeset.dll"],
  "resources": [{"path": "Sprites/Pieces", "script": "Typeset.TYP_SpriteAsset", "fields": {"spriteSheet": "Box"}}],
  "scenes": [{"path": "Assets/Scenes/Forms.vuruz",
    "textures": [{"name": "Box", "image": ")" +
           std::string(VURUZ_FIXTURES_DIR) + R"(/Bundles/Box.png"}],
    "sprites": [{"name": "Box", "texture": "Box"}, {"name": "Corner", "texture": "Box", "rect": [0, 0, 8, 8], "pivot": [0, 0]}],
    "materials": [
      {"name": "Glow", "shader": "Vuruz/Particles Unlit", "keywords": ["SOFT", "BRIGHT"], "renderQueue": 3100,
       "floats": {"_Cutoff": 0.25}, "colors": {"_TintColor": [1, 0.5, 0, 1]}, "vectors": {"_Wind": [1, 2, 3, 4]},
       "textures": {"_MainTex": {"texture": "Box", "scale": [2, 3], "offset": [0.5, 0.25]}}},
      {"name": "Plain", "shader": "Vuruz/Particles Unlit"}],
    "meshes": [{"name": "Tri",
      "vertices": {"position": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "normal": [[0, 0, -1], [0, 0, -1], [0, 0, -1]],
                   "tangent": [[1, 0, 0, 1], [1, 0, 0, 1], [1, 0, 0, 1]],
                   "color": [[255, 0, 0, 255], [0, 255, 0, 255], [0, 0, 255, 255]],
                   "uv0": [[0, 0], [1, 0], [0, 1]], "uv2": [[0, 0, 1], [1, 0, 1], [0, 1, 1]]},
      "indices": [0, 1, 2, 0, 2, 1], "subMeshes": [{"firstIndex": 0, "indexCount": 3}, {"firstIndex": 3, "indexCount": 3}],
      "indexFormat": 1, "bounds": {"center": [0.5, 0.5, 0], "extent": [2, 2, 1]}},
      {"name": "Dot", "vertices": {"position": [[0, 0, 0], [0.1, 0, 0], [0, 0.1, 0]]}, "indices": [0, 1, 2]}],
    "computeShaders": [{"name": "Fill", "variants": [{"renderer": 11, "level": 1,
      "kernels": [{"name": "CSMain", "code": "fill.comp", "threadGroupSize": [8, 4, 1],
                   "textures": [{"name": "Result", "bindPoint": 2}], "constantBuffers": [{"name": "Params", "bindPoint": 0}]}],
      "constantBuffers": [{"name": "Params", "byteSize": 16, "params": [{"name": "Size", "offset": 4, "rows": 1, "columns": 3}]}]}]}],
    "spriteAtlases": [{"name": "Pieces", "tag": "PiecesTag", "sprites": ["Box", "Corner"]}],
    "audioMixers": [{"name": "Music", "groups": [{"name": "Master", "volume": 0, "pitch": 1},
                                                 {"name": "Drums", "parent": 0, "volume": 2, "pitch": 3}],
                     "snapshots": [{"name": "Loud", "values": [0, 1, -6, 1]}]}],
    "animationClips": [{"name": "Swap", "pptrCurves": [{"path": "", "attribute": "m_Materials.Array.data[0]",
                        "classID": 23, "times": [0, 1], "materials": ["Glow", "Plain"]}]}],
    "prefabs": [{"name": "Spark", "position": [1, 2, 3],
                 "children": [{"name": "Tail", "rectTransform": {},
                               "components": [{"script": "VuruzEngine.UI.Image", "fields": {"m_Sprite": "Box"}}]}],
                 "components": [{"particleSystem": {"lengthInSec": 1}},
                                {"particleSystemRenderer": {"renderMode": 4, "material": "Glow", "mesh": "Dot"}}]}],
    "gameObjects": [
      {"name": "Holder", "components": [{"script": "PlayerSample.AssetHolder", "fields": {"prefab": "Spark",
        "material": "Glow", "mesh": "Tri", "computeShader": "Fill", "atlas": "Pieces", "mixerGroup": "Drums",
        "sprite": "Corner"}}]},
      {"name": "Badge", "rectTransform": {}, "components": [{"script": "VuruzEngine.UI.Image", "fields": {"m_Sprite": "Corner"}}]},
      {"name": "Sparks", "components": [{"particleSystem": {"lengthInSec": 2}},
                                        {"particleSystemRenderer": {"material": "Plain", "mesh": "Dot"}}]}]}]
})";
}

// Gives the first object of type T whose whole name matches, or null. The type tells the texture
// "Box" from the sprite "Box", but two objects of one type and name would leave the pick to the
// order of the search.
template <class T> T* FindNamed(const char* name)
{
    dynamic_array<Object*> found(kMemTempAlloc);
    // Searching by T's own type is what makes the static_cast below valid.
    Object::FindObjectsOfType(T::GetStaticType(), found, true);
    for (Object* object : found)
        if (std::string(object->GetName()) == name)
            return static_cast<T*>(object);
    return nullptr;
}

// A null object becomes "none", so a reference that did not load shows in the printed line instead
// of passing a null pointer to %s.
const char* NameOf(const Object* object)
{
    return object != nullptr ? object->GetName() : "none";
}

// Goes from a managed instance's field, which holds a scripting wrapper, to the engine object
// behind it. An unset field gives null, which NameOf then prints as "none".
Object* NativeOf(void* wrapper)
{
    return wrapper != nullptr ? GetCachedPtrFromScriptingWrapper(static_cast<ScriptingObjectPtr>(wrapper)) : nullptr;
}

// "<label>: image sprite <name>" for the UI image on the game object.
void PrintImage(const char* label, GameObject* gameObject)
{
    // Nothing checks the script's type before the cast below, so the behaviour found here must be
    // a UI image. Holder, for one, carries PlayerSample.AssetHolder and must not be passed in.
    MonoBehaviour* behaviour = gameObject != nullptr ? gameObject->QueryComponent<MonoBehaviour>() : nullptr;
    auto* image = behaviour != nullptr ? reinterpret_cast<VuruzEngine_UI_Image*>(behaviour->GetInstance()) : nullptr;
    // "missing" means there was no game object, behaviour or instance; "none" means the image is
    // there but has no sprite.
    std::printf("%s: image sprite %s\n", label, image != nullptr ? NameOf(NativeOf(image->m_Sprite)) : "missing");
}

// The sprite asset the resources hold under its path, and whether its sheet is the scene's texture.
void PrintSpriteAsset()
{
    const ResourceManager* resources = GetResourceManager();
    Object* object = nullptr;
    if (resources != nullptr)
    {
        const ResourceManager::range found = resources->GetPathRange(core::string("Sprites/Pieces"));
        // An empty range has equal ends, and its first iterator must not be dereferenced. With
        // several entries under the path, the first is taken.
        object = found.first != found.second ? static_cast<Object*>(found.first->second) : nullptr;
    }
    // The type is tested before the cast to MonoBehaviour. Casting printf's result to void lets a
    // void function print and leave in one statement.
    if (object == nullptr || !object->Is<MonoBehaviour>())
        return (void)std::printf("sprite asset: missing\n");
    auto* asset = reinterpret_cast<Typeset_TYP_SpriteAsset*>(static_cast<MonoBehaviour*>(object)->GetInstance());
    Object* sheet = asset != nullptr ? NativeOf(asset->spriteSheet) : nullptr;
    // Comparing pointers, not names, tells whether the resource and the scene share one texture: a
    // second copy would also be called Box, but print 0. The null test keeps two failed lookups
    // from counting as a match.
    std::printf("sprite asset %s: sheet %s, the scene's %d\n", object->GetName(), NameOf(sheet),
                sheet != nullptr && sheet == FindNamed<Texture2D>("Box") ? 1 : 0);
}

void PrintMaterial()
{
    const Material* material = FindNamed<Material>("Glow");
    if (material == nullptr)
        return (void)std::printf("material: missing\n");
    const VuruzPropertySheet& saved = material->GetSavedProperties();
    const auto texture = saved.m_TexEnvs.find(FastPropertyName("_MainTex"));
    const auto tint = saved.m_Colors.find(FastPropertyName("_TintColor"));
    // Vectors are kept in the same map as colours, so _Wind [1, 2, 3, 4] is read back as r 1, g 2,
    // b 3, a 4.
    const auto wind = saved.m_Colors.find(FastPropertyName("_Wind"));
    const auto cutoff = saved.m_Floats.find(FastPropertyName("_Cutoff"));
    // All four iterators are dereferenced below, so a single absent property has to end the report
    // here.
    if (texture == saved.m_TexEnvs.end() || tint == saved.m_Colors.end() || wind == saved.m_Colors.end() ||
        cutoff == saved.m_Floats.end())
        return (void)std::printf("material: properties missing\n");
    // Keywords are not expected in the described order: ["SOFT", "BRIGHT"] should print as "BRIGHT
    // SOFT".
    std::printf("material: shader %s, keywords %s, queue %d, cutoff %g, tint %g %g %g %g, wind %g %g %g %g, "
                "texture %s scale %g %g offset %g %g\n",
                NameOf(material->GetShader()), material->GetShaderKeywordsText().c_str(),
                material->GetCustomRenderQueue(), cutoff->second, tint->second.r, tint->second.g, tint->second.b,
                tint->second.a, wind->second.r, wind->second.g, wind->second.b, wind->second.a,
                NameOf(texture->second.m_Texture), texture->second.m_Scale.x, texture->second.m_Scale.y,
                texture->second.m_Offset.x, texture->second.m_Offset.y);
}

void PrintMesh()
{
    const Mesh* mesh = FindNamed<Mesh>("Tri");
    if (mesh == nullptr)
        return (void)std::printf("mesh: missing\n");
    dynamic_array<float> uv2(kMemTempAlloc);
    // Three floats for each of three vertices make 9 values, so entries 3 to 5 are the second
    // vertex, [1, 0, 1]. The third component shows that the channel kept more than the usual two.
    mesh->GetChannelAsFloats(kShaderChannelTexCoord0 + 2, 3, uv2);
    dynamic_array<float> tangents(kMemTempAlloc);
    mesh->GetChannelAsFloats(kShaderChannelTangent, 4, tangents);
    dynamic_array<uint8_t> colors(kMemTempAlloc);
    // Four bytes per vertex make 12, and entries 4 to 7 are the second vertex's green, 0 255 0
    // 255.
    mesh->GetColors32(colors);
    dynamic_array<uint32_t> second(kMemTempAlloc);
    // Submesh 1 starts at index 3 of [0, 1, 2, 0, 2, 1] and so gives 0 2 1. Submesh 0 would give 0
    // 1 2, so the two can't be confused.
    mesh->GetTriangles(second, 1, false);
    const AABB& bounds = mesh->GetLocalAABB();
    // Each size is tested before an element is read, so a channel of the wrong length prints a
    // filler rather than reading past the array. The fillers can't pass for the expected values:
    // -1 for floats, 99 for an index among three vertices, 0 where the colour needs 255. No uv1 is
    // described, so that channel must be reported absent.
    std::printf("mesh: vertices %u, normal %d, uv0 %d, uv1 %d, uv2 %g %g %g, tangent %g %g %g %g, colour %u %u %u %u, "
                "index format %d, submeshes %u, second %u %u %u, bounds %g %g %g / %g %g %g\n",
                mesh->GetVertexCount(), mesh->HasChannel(kShaderChannelNormal),
                mesh->HasChannel(kShaderChannelTexCoord0), mesh->HasChannel(kShaderChannelTexCoord0 + 1),
                uv2.size() == 9 ? uv2[3] : -1.0f, uv2.size() == 9 ? uv2[4] : -1.0f, uv2.size() == 9 ? uv2[5] : -1.0f,
                tangents.size() == 12 ? tangents[0] : -1.0f, tangents.size() == 12 ? tangents[1] : -1.0f,
                tangents.size() == 12 ? tangents[2] : -1.0f, tangents.size() == 12 ? tangents[3] : -1.0f,
                colors.size() == 12 ? colors[4] : 0u, colors.size() == 12 ? colors[5] : 0u,
                colors.size() == 12 ? colors[6] : 0u, colors.size() == 12 ? colors[7] : 0u, mesh->GetIndexFormat(),
                mesh->GetSubMeshCount(), second.size() == 3 ? second[0] : 99u, second.size() == 3 ? second[1] : 99u,
                second.size() == 3 ? second[2] : 99u, bounds.center.x, bounds.center.y, bounds.center.z,
                bounds.extent.x, bounds.extent.y, bounds.extent.z);
}

void PrintComputeShader()
{
    // The device's load adds an empty variant of its own renderer when the shader has none.
    ComputeShader* shader = FindNamed<ComputeShader>("Fill");
    // Stays null both without a shader and without a variant for renderer 11, so the test after
    // the loop covers both. If several variants matched, the last would be taken.
    const ComputeShaderVariant* stored = nullptr;
    for (size_t i = 0; shader != nullptr && i < shader->GetVariants().size(); ++i)
        if (shader->GetVariants()[i].targetRenderer == 11)
            stored = &shader->GetVariants()[i];
    // The exact counts make the [0] reads of the kernel and the constant buffer valid.
    if (stored == nullptr || stored->kernels.size() != 1 || stored->constantBuffers.size() != 1)
        return (void)std::printf("compute shader: missing\n");
    const ComputeShaderVariant& variant = *stored;
    const ComputeShaderKernel& kernel = variant.kernels[0];
    const ComputeShaderCB& buffer = variant.constantBuffers[0];
    // Copied by length, so the bytes need no terminating zero of their own before they are printed
    // with %s.
    const std::string code(kernel.code.begin(), kernel.code.end());
    // Textures, buffers and parameters may be empty, so each [0] is read only behind its own test.
    // The described shader ends in "constants Params of 16, Size at 4 1x3": a 16-byte buffer whose
    // parameter at byte 4 has one row and three columns.
    std::printf("compute shader: renderer %d level %d, kernel %s code '%s' groups %u %u %u, texture %s at %d, "
                "buffer %s at %d, constants %s of %d, %s at %d %dx%d\n",
                variant.targetRenderer, variant.targetLevel, kernel.name.GetName(), code.c_str(),
                kernel.threadGroupSize[0], kernel.threadGroupSize[1], kernel.threadGroupSize[2],
                kernel.textures.empty() ? "none" : kernel.textures[0].name.GetName(),
                kernel.textures.empty() ? -1 : kernel.textures[0].bindPoint,
                kernel.cbs.empty() ? "none" : kernel.cbs[0].name.GetName(), kernel.cbs.empty() ? -1 : kernel.cbs[0].bindPoint,
                buffer.name.GetName(), buffer.byteSize, buffer.params.empty() ? "none" : buffer.params[0].name.GetName(),
                buffer.params.empty() ? -1 : buffer.params[0].offset, buffer.params.empty() ? -1 : buffer.params[0].rowCount,
                buffer.params.empty() ? -1 : buffer.params[0].colCount);
}

void PrintAtlas()
{
    SpriteAtlas* atlas = FindNamed<SpriteAtlas>("Pieces");
    Sprite* corner = FindNamed<Sprite>("Corner");
    if (atlas == nullptr || corner == nullptr)
        return (void)std::printf("atlas: missing\n");
    // The map is keyed by the sprite's render data key, not its name, so an entry is found only if
    // sprite and atlas agree on that key.
    const auto entry = atlas->GetRenderDataMap().find(corner->GetRenderDataKey());
    // The joined names are a temporary string that lives until the whole printf statement ends, so
    // its c_str() stays valid during the call. GetSprite is expected to give a copy,
    // "Corner(Clone)", while the scene's own sprite must point back to Pieces. Without an entry
    // the rect prints -1, which can't pass for 0 0 8 8.
    std::printf("atlas: tag %s, packed %zu (%s), corner entry %s over %s, rect %g %g %g %g, finds a copy of %s, "
                "corner bound to %s\n",
                atlas->GetTag().c_str(), atlas->GetPackedSprites().size(),
                atlas->GetPackedSpriteNames().size() == 2 ? (atlas->GetPackedSpriteNames()[0] + " " +
                                                             atlas->GetPackedSpriteNames()[1]).c_str()
                                                          : "?",
                entry != atlas->GetRenderDataMap().end() ? "found" : "missing",
                entry != atlas->GetRenderDataMap().end() ? NameOf(entry->second.texture) : "none",
                entry != atlas->GetRenderDataMap().end() ? entry->second.textureRect.x : -1.0f,
                entry != atlas->GetRenderDataMap().end() ? entry->second.textureRect.y : -1.0f,
                entry != atlas->GetRenderDataMap().end() ? entry->second.textureRect.width : -1.0f,
                entry != atlas->GetRenderDataMap().end() ? entry->second.textureRect.height : -1.0f,
                NameOf(atlas->GetSprite("Corner")), NameOf(static_cast<SpriteAtlas*>(corner->GetSpriteAtlas())));
}

void PrintMixer()
{
    AudioMixer* mixer = FindNamed<AudioMixer>("Music");
    AudioMixerGroup* drums = FindNamed<AudioMixerGroup>("Drums");
    AudioMixerGroup* master = FindNamed<AudioMixerGroup>("Master");
    // The group count and the snapshot below are read through the constant, so it is tested along
    // with the objects.
    if (mixer == nullptr || drums == nullptr || master == nullptr || mixer->GetConstant() == nullptr)
        return (void)std::printf("mixer: missing\n");
    const AudioMixerConstant& constant = *mixer->GetConstant();
    // With exactly one snapshot, the pointer to the array is also the pointer to that snapshot.
    // Any other count is reported as "none" with 0 values.
    const SnapshotConstant* snapshot = constant.snapshotCount == 1 ? constant.snapshots.Get() : nullptr;
    // The name buffer is printed as a C string, so the text stops at its first zero: Loud. Two
    // groups with a volume and a pitch each make 4 values; the third, at index 2, belongs to the
    // volume of Drums, which the snapshot sets to -6.
    std::printf("mixer: groups %u, master %s with %zu child %s, drums of %s, snapshot %s values %u third %g\n",
                constant.groupCount, NameOf(mixer->m_MasterGroup), master->m_Children.size(),
                master->m_Children.empty() ? "none" : NameOf(master->m_Children[0]), NameOf(drums->m_AudioMixer),
                snapshot != nullptr && constant.snapshotNameBufferSize > 0 ? constant.snapshotNameBuffer.Get() : "none",
                snapshot != nullptr ? snapshot->valueCount : 0u,
                snapshot != nullptr && snapshot->valueCount > 2 ? snapshot->values.Get()[2] : 0.0f);
}

void PrintClip()
{
    AnimationClip* clip = FindNamed<AnimationClip>("Swap");
    // Both keys are read by index below, so there must be one curve with exactly two of them.
    if (clip == nullptr || clip->GetPPtrCurves().size() != 1 || clip->GetPPtrCurves()[0].curve.size() != 2)
        return (void)std::printf("clip: missing\n");
    const auto& keys = clip->GetPPtrCurves()[0].curve;
    // Key order counts: time 0 carries Glow and time 1 Plain. A material that did not load prints
    // "none".
    std::printf("clip: keys %s, %s\n", NameOf(keys[0].value), NameOf(keys[1].value));
}

// "<label>: renderer mode <m>, material <name>, mesh <name>" for the renderer on the game object.
void PrintParticleRenderer(const char* label, GameObject* gameObject)
{
    ParticleSystemRenderer* renderer =
        gameObject != nullptr ? gameObject->QueryComponent<ParticleSystemRenderer>() : nullptr;
    if (renderer == nullptr)
        return (void)std::printf("%s: no renderer\n", label);
    // Sparks gives no renderMode and is expected to print 0, while the prefab's renderer asks for
    // 4, so the copy's line shows that a described value arrives.
    std::printf("%s: renderer mode %d, material %s, mesh %s\n", label, renderer->GetFields().renderMode,
                NameOf(renderer->GetMaterialSlot(0)), NameOf(renderer->GetMesh(0)));
}

// The prefab must stay a persistent, inactive asset while its copy is active in the scene. The
// copy exists only once Holder's script has instantiated it, so this has to run after the player's
// frames.
void PrintPrefab()
{
    GameObject* prefab = nullptr;
    GameObject* copy = nullptr;
    dynamic_array<Object*> found(kMemTempAlloc);
    Object::FindObjectsOfType(GameObject::GetStaticType(), found, true);
    for (Object* object : found)
    {
        // One pass finds both because names are compared whole, so "Spark(Clone)" is not taken for
        // "Spark". If a name occurs twice the last object wins, unlike in FindNamed.
        const std::string name = object->GetName();
        if (name == "Spark")
            prefab = static_cast<GameObject*>(object);
        else if (name == "Spark(Clone)")
            copy = static_cast<GameObject*>(object);
    }
    // Says which of the two is absent, to tell a prefab that did not load from one that was not
    // instantiated.
    if (prefab == nullptr || copy == nullptr)
        return (void)std::printf("prefab: %s, copy %s\n", prefab != nullptr ? "found" : "missing",
                                 copy != nullptr ? "found" : "missing");
    Transform& transform = *copy->QueryComponent<Transform>();
    const Vector3f position = transform.GetLocalPosition();
    // The position 1 2 3 is the one described for the prefab. GetChild(0) is called only when
    // there is exactly one child, so it can't run on an empty list.
    std::printf("prefab: persistent %d active %d, copy active %d at %g %g %g with %zu child %s\n",
                prefab->IsPersistent() ? 1 : 0, prefab->IsActive() ? 1 : 0, copy->IsActive() ? 1 : 0, position.x,
                position.y, position.z, transform.GetChildrenCount(),
                transform.GetChildrenCount() == 1 ? transform.GetChild(0).GetGameObject().GetName() : "none");
    PrintParticleRenderer("copy", copy);
    // With any other number of children a null goes in, and PrintImage reports "missing".
    PrintImage("copy's tail", transform.GetChildrenCount() == 1 ? &transform.GetChild(0).GetGameObject() : nullptr);
}

TEST(SceneAssetFormsBundleTest, EachDescribedAssetLoadsWithItsFieldsAsDescribed)
{
    TemporaryFolder folder;
    // The description names this file as the kernel's code, so it must exist before the tool runs.
    // The stream is a temporary, so it is flushed and closed when this statement ends.
    std::ofstream(folder / "fill.comp") << "compute-program";
    // An empty string means success. Otherwise the tool's error appears in the failure, and ASSERT
    // ends the test before a player is started without a bundle.
    ASSERT_EQ("", WriteBundleWithDataTool(folder.Path(), Description()));
    const std::string bundle = folder / "bundle";
    const std::string console = folder / "console.txt";
    const std::string home = folder.Path();
    // Declared ahead of EXPECT_EXIT because the fork happens inside that macro.
    const ReadManagerStoppedForChild readManagerStopped;
    // The child's exit code tells failures apart: 3 when stdout can't be redirected, 1 when the
    // player doesn't start, 0 after the last print. _exit does not flush stdio, hence the fflush
    // before it; line buffering gets finished lines into the file even if a later print crashes.
    // The frames run before the prints to give the scene's script time to instantiate its prefab.
    EXPECT_EXIT(
        {
            if (std::freopen(console.c_str(), "w", stdout) == nullptr)
                _exit(3);
            setenv("HOME", home.c_str(), 1);
            PrepareGameModulesAsThePlayerDoes();
            std::setvbuf(stdout, nullptr, _IOLBF, 0);
            if (!StartBundleInProcess(bundle, true))
                _exit(1);
            for (int frame = 0; frame < 3; ++frame)
                PlayerLoop();
            PrintMaterial();
            PrintMesh();
            PrintComputeShader();
            PrintAtlas();
            PrintMixer();
            PrintClip();
            PrintPrefab();
            PrintParticleRenderer("scene", FindNamed<GameObject>("Sparks"));
            PrintImage("badge", FindNamed<GameObject>("Badge"));
            PrintSpriteAsset();
            std::fflush(stdout);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string output = ReadTextFile(console);
    // Each line is searched for on its own, so order and extra output don't matter. The closing
    // newline makes the last value match to its end. The AssetHolder line is printed by none of
    // the functions above; it is expected from the scene's script of that name.
    const char* const expected[] = {
        "material: shader Vuruz/Particles Unlit, keywords BRIGHT SOFT, queue 3100, cutoff 0.25, tint 1 0.5 0 1, "
        "wind 1 2 3 4, texture Box scale 2 3 offset 0.5 0.25\n",
        "mesh: vertices 3, normal 1, uv0 1, uv1 0, uv2 1 0 1, tangent 1 0 0 1, colour 0 255 0 255, index format 1, "
        "submeshes 2, second 0 2 1, bounds 0.5 0.5 0 / 2 2 1\n",
        "compute shader: renderer 11 level 1, kernel CSMain code 'compute-program' groups 8 4 1, texture Result at 2, "
        "buffer Params at 0, constants Params of 16, Size at 4 1x3\n",
        "atlas: tag PiecesTag, packed 2 (Box Corner), corner entry found over Box, rect 0 0 8 8, finds a copy of Corner(Clone), "
        "corner bound to Pieces\n",
        "mixer: groups 2, master Master with 1 child Drums, drums of Music, snapshot Loud values 4 third -6\n",
        "clip: keys Glow, Plain\n",
        "AssetHolder: instantiated Spark(Clone)\n",
        "prefab: persistent 1 active 0, copy active 1 at 1 2 3 with 1 child Tail\n",
        "copy: renderer mode 4, material Glow, mesh Dot\n",
        "scene: renderer mode 0, material Plain, mesh Dot\n",
        "copy's tail: image sprite Box\n",
        "badge: image sprite Corner\n",
        "sprite asset Pieces: sheet Box, the scene's 1\n",
    };
    for (const char* line : expected)
        EXPECT_NE(std::string::npos, output.find(line)) << line << "\n" << output;
    // The packed sprites bound through their atlas: nothing was asked of managed code.
    EXPECT_EQ(std::string::npos, output.find("wasn't listened to")) << output;
}

// Changes only the first occurrence, so the searched text must be long enough to single out the
// intended place.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // EXPECT is used because ASSERT returns without a value, which this function can't do. After a
    // failure the text goes back unchanged.
    EXPECT_NE(std::string::npos, at) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Each fault in a described asset, or in a name that refers to one, fails the bundle with its JSON path.
TEST(SceneAssetFormsBundleTest, BadAssetsAndNamesOfThemNameTheJsonPath)
{
    TemporaryFolder folder;
    std::ofstream(folder / "fill.comp") << "compute-program";
    const std::string scene = "error: $.scenes[0].";
    // The searched pieces carry neighbouring keys to pick the right asset: "keywords" after the
    // shader selects Glow rather than Plain, and six indices select Tri rather than Dot. The
    // limits in the messages follow from the data: Tri has 3 vertices, so index 3 is out of range,
    // and a submesh starting at 3 of 6 indices can hold at most 3.
    const struct
    {
        const char* from;
        const char* to;
        std::string message;
    } cases[] = {
        {R"("shader": "Vuruz/Particles Unlit", "keywords")", R"("shader": "Nope", "keywords")",
         scene + "materials[0].shader: no shader 'Nope' in the scene\n"},
        {R"("texture": "Box", "scale")", R"("texture": "Crate", "scale")",
         scene + "materials[0].textures._MainTex.texture: no texture 'Crate' in the scene\n"},
        {R"("renderQueue": 3100)", R"("renderQueue": 6000)",
         scene + "materials[0].renderQueue: expected an integer from -1 to 5000\n"},
        {R"("vectors": {"_Wind": [1, 2, 3, 4]})", R"("vectors": {"_Wind": [1, 2, 3]})",
         scene + "materials[0].vectors._Wind: expected an array of 4 numbers\n"},
        {R"("indices": [0, 1, 2, 0, 2, 1])", R"("indices": [0, 1, 3, 0, 2, 1])",
         scene + "meshes[0].indices[2]: expected a vertex index below 3\n"},
        {R"("normal": [[0, 0, -1], [0, 0, -1], [0, 0, -1]])", R"("normal": [[0, 0, -1], [0, 0, -1]])",
         scene + "meshes[0]: the normals do not match the vertex count\n"},
        {R"("uv2": [[0, 0, 1])", R"("uv8": [[0, 0, 1])", scene + "meshes[0].vertices.uv8: unknown key\n"},
        {R"({"firstIndex": 3, "indexCount": 3})", R"({"firstIndex": 3, "indexCount": 4})",
         scene + "meshes[0].subMeshes[1].indexCount: expected an integer from 0 to 3\n"},
        {R"("code": "fill.comp")", R"("code": "none.comp")",
         scene + "computeShaders[0].variants[0].kernels[0].code: cannot read '" + (folder / "none.comp") + "'\n"},
        {R"("sprites": ["Box", "Corner"])", R"("sprites": ["Box", "Crate"])",
         scene + "spriteAtlases[0].sprites[1]: no sprite 'Crate' in the scene\n"},
        {R"("materials": ["Glow", "Plain"])", R"("materials": ["Glow", "Gone"])",
         scene + "animationClips[0].pptrCurves[0].materials[1]: no material 'Gone' in the scene\n"},
        {R"("renderMode": 4, "material": "Glow", "mesh": "Dot")", R"("renderMode": 4, "material": "Glow", "mesh": "Cube")",
         scene + "prefabs[0].components[1].particleSystemRenderer.mesh: no mesh 'Cube' in the scene\n"},
        {R"("material": "Plain", "mesh": "Dot")", R"("material": "Shiny", "mesh": "Dot")",
         scene + "gameObjects[2].components[1].particleSystemRenderer.material: no material 'Shiny' in the bundle\n"},
        {R"({"name": "Plain", "shader")", R"({"name": "Glow", "shader")",
         scene + "materials[1].name: a second material named 'Glow'\n"},
        {R"("prefab": "Spark")", R"("prefab": "Ember")",
         scene + "gameObjects[0].components[0].fields.prefab: no game object at 'Ember' in the scene\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        // Each case starts from a fresh description, so it holds one fault. The whole text is
        // compared, so a second error or a missing newline would fail too.
        EXPECT_EQ(c.message, WriteBundleWithDataTool(folder.Path(), Replaced(Description(), c.from, c.to)));
    }
}
} // namespace
