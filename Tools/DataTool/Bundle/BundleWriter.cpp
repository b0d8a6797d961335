#include "Tools/DataTool/Bundle/BundleWriter.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>
#include "Modules/Audio/Public/AudioClip.h"
#include "Modules/Audio/Public/AudioListener.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioMixer.h"
#include "Modules/Audio/Public/AudioMixerGroup.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Modules/IMGUI/GUIStyleFieldTransfer.h"
#include "Modules/Physics2D/HingeJoint2D.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/Rigidbody.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/CapsuleCollider2D.h"
#include "Modules/Physics2D/Public/CircleCollider2D.h"
#include "Modules/Physics2D/Public/PolygonCollider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Platform/AudioKit/WavReader.h"
#include "Platform/VO2ROD/MetadataFile.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Math/EulerAngles.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteAtlas.h"
#include "Runtime/Graphics/SpriteMask.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Scripting/IMGUIScriptingClasses.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataTool/Audio/AudioClipWriter.h"
#include "Tools/DataTool/Audio/AudioSettingsWriter.h"
#include "Tools/DataTool/Audio/ResourceFileWriter.h"
#include "Tools/DataTool/Bundle/BundleDescription.h"
#include "Tools/DataTool/Bundle/DefaultGUISkinStyles.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Tools/DataTool/GameManagers/GlobalGameManagersWriter.h"
#include "Tools/DataTool/Lighting/GIDataFileWriter.h"
#include "Tools/DataTool/Lighting/SceneLightingWriter.h"
#include "Tools/DataTool/ManagedMetadataWriter.h"
#include "Tools/DataTool/Meshes/LightVolumeMeshes.h"
#include "Tools/DataTool/Meshes/PrimitiveMeshes.h"
#include "Tools/DataTool/Physics/PhysicsManagerWriter.h"
#include "Tools/DataTool/Physics2D/Physics2DSettingsWriter.h"
#include "Tools/DataTool/PreloadData/PreloadDataWriter.h"
#include "Tools/DataTool/ScopedReferenceHook.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/Shaders/BuiltinShaderResourcesWriter.h"
#include "Tools/DataTool/Shaders/ComputeShaderWriter.h"
#include "Tools/DataTool/SoundBankWriter.h"
#include "Tools/DataTool/Bundle/BundleFieldWriter.h"
#include "Tools/DataTool/Bundle/PlaceholderAssets.h"
#include "Tools/DataTool/Fonts/FontWriter.h"
#include "Tools/DataTool/Bundle/BakedFontFields.h"
#include "Tools/DataTool/Materials/MaterialWriter.h"
#include "Tools/DataTool/Shaders/ParticleShaderSource.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"
#include "Tools/DataTool/Shaders/ShaderJsonReader.h"
#include "Tools/DataTool/Shaders/TypesetShaderSources.h"
#include "Tools/DataTool/Sprites/SpriteWriter.h"
#include "Tools/DataTool/TextAssets/TextAssetWriter.h"
#include "Tools/DataTool/Textures/SoftTexture.h"
#include "Tools/DataTool/Textures/Texture2DWriter.h"

namespace fs = std::filesystem;

namespace
{
// Thrown inside this file only: the first failure ends the bundle.
struct BundleError : std::runtime_error
{
    // The second form puts the place in the description before the message. A deferred shader that
    // no scene has reads "$.graphicsSettings.deferredShader: no scene has a shader named 'X'".
    explicit BundleError(const std::string& what) : std::runtime_error(what) {}
    BundleError(const std::string& path, const std::string& what) : std::runtime_error(path + ": " + what) {}
};

// Images every bundle's scripts need: the core library, the facade that forwards to the core
// module (the scripting manager's first assembly), and the core module itself.
const char* const kCorlibImage = "mscorlib.dll";
// This name also begins with "VuruzEngine.", so code that sorts engine modules from the facade has
// to compare against it explicitly; see ConfigureManagers.
const char* const kFacadeImage = "VuruzEngine.dll";
const char* const kCoreModuleImage = "VuruzEngine.CoreModule.dll";
// Assembly type of the engine's modules: part of the facade's fall-back class search.
constexpr int32_t kEngineModuleAssemblyType = 2;
// The preload data takes local ID 1 in a shared-assets file, so the file's other objects count
// from 2; SharedLocalID relies on this.
constexpr int64_t kPreloadDataLocalID = 1;

// The engine modules whose managed classes the engine looks up by name: a build ships each of them
// whether or not the game's scripts use it, so that the engine finds what it asks for.
const char* const kEngineTableImages[] = {
#define SCRIPTING_CLASS_TABLE(module, assembly, visibility) assembly,
#include "Runtime/Scripting/ScriptingClassTables.inc"
#undef SCRIPTING_CLASS_TABLE
};

// Gives the image names in the order in which the metadata is written and the scripting manager
// lists them: the three fixed images, the description's own, then the engine table's. A name is
// kept at its first place, so a description that lists the core module again does not add it
// twice.
std::vector<std::string> MetadataImages(const BundleDescription& description)
{
    std::vector<std::string> images = {kCorlibImage, kFacadeImage, kCoreModuleImage};
    for (const std::string& name : description.managedImages)
        if (std::find(images.begin(), images.end(), name) == images.end())
            images.push_back(name);
    // A table image that is not compiled into the program is left out without an error, while the
    // description's images went in unasked: CheckImages has already ended the bundle if one of
    // those is absent.
    for (const char* name : kEngineTableImages)
        if (std::find(images.begin(), images.end(), name) == images.end() &&
            !MetadataFile::DescribeCompiledImages({name}).empty())
            images.push_back(name);
    return images;
}

// Tests the prefix alone. "VuruzEngine.CoreModule.dll" passes, and so does the facade
// "VuruzEngine.dll"; "Game.dll" does not. A name shorter than the prefix compares unequal, so it
// needs no length check.
bool IsEngineModule(const std::string& name)
{
    const std::string prefix = "VuruzEngine.";
    return name.compare(0, prefix.size(), prefix) == 0;
}

// --- The engine inside the tool -------------------------------------------------------------------

// What the player does before it reads data: the class registry, the managed runtime over the
// bundle's metadata, the field transfer of script components and the classes' start-up.
void StartEngine(const std::string& managedFolder)
{
    // The order matters from here to the end: the type manager needs the native classes
    // registered, and Make needs the types. WriteData calls this once the managed metadata is on
    // disk, since the runtime is started over that folder.
    RunStaticInitializers();
    InitializeObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
    InitializeManagerContext();
    // A file system that the process already has is kept.
    if (GetFileSystemPointer() == nullptr)
        CreateFileSystem(kMemFile);
    // Before the scripting manager loads: its load fills the field-transfer tables.
    InstallManagedFieldTransfer();
    const char* const argv[] = {"vuruzdata"};
    // The one metadata folder serves as both folder arguments. A runtime that does not start ends
    // the bundle here, before an object is made.
    if (!StartScriptingRuntime(managedFolder.c_str(), managedFolder.c_str(), 1, argv))
        throw BundleError("the managed runtime did not start: " + vo2rod_get_startup_error());
    FinalizeEngineMessages();
    MessageHandler& handler = GetMessageHandler();
    handler.SetRootType(&TypeRecords::Object);
    handler.Initialize();
    // As in the player, before the classes start: their animation bindings register with the module,
    // and the clips' object curves find the one that takes them when their muscle clips are built.
    AnimationModuleLoad();
    TypeManager::Get().CallInitializeClass();
}

// Makes an object of the engine class and gives it the reset values that the description's
// optional fields fall back on. The object belongs to nobody yet: callers pass it to
// MadeObjects::Add, which sees to its deletion. The cast holds because the object was produced for
// T's own type.
template <class T> T& Make()
{
    const Vuruz::Type* type = T::GetStaticType();
    Object* object = Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        throw BundleError(std::string("no ") + type->GetName() + " could be made");
    // Without this, a field the description leaves out would be stored with whatever the bare
    // construction left in it.
    object->ResetFields();
    return *static_cast<T*>(object);
}

// Objects made for the bundle; deleted when it is written, components before their game objects.
class MadeObjects
{
public:
    // Copying is forbidden because two lists with the same IDs would both try to delete the
    // objects.
    MadeObjects() = default;
    MadeObjects(const MadeObjects&) = delete;
    MadeObjects& operator=(const MadeObjects&) = delete;
    ~MadeObjects()
    {
        // Marked first, as the engine's own destruction does: a component's clean-up (an audio
        // source's look for script filters) then skips the list that still names freed siblings.
        for (int32_t id : m_IDs)
            if (Object* object = InstanceIDToObjectMap::find(id); object != nullptr && object->Is<GameObject>())
                static_cast<GameObject*>(object)->SetIsDestroying();
        // Backwards, because MakeHierarchy adds a game object before its transform and its
        // components come later still. The look-up by ID passes over an object that is already
        // gone, for example one that went together with its owner.
        for (auto it = m_IDs.rbegin(); it != m_IDs.rend(); ++it)
            if (Object* object = InstanceIDToObjectMap::find(*it))
                DeleteObject(object);
    }
    // Keeps the instance ID and not the address, which lets the destructor find out whether the
    // object still exists. The same reference comes back, so a call can wrap Make directly.
    template <class T> T& Add(T& object)
    {
        m_IDs.push_back(object.GetInstanceID());
        return object;
    }

private:
    std::vector<int32_t> m_IDs;
};

// --- References between the written files ---------------------------------------------------------

// The built-in resource file as the player's start-up maps it.
const char* const kBuiltinResourceFileName = "library/vuruz default resources";

// Decides whether the built-in file carries shaders. The default sprite material and the shader
// name map's rows depend on it, since both would otherwise refer to objects that file does not
// hold.
bool HasBuiltinShaders(const BundleDescription& description)
{
    return description.builtinResources.has_value() && description.builtinResources->shaderProgramType.has_value();
}

// Stored references by instance ID while one file is written; anything else is stored as null.
std::map<int32_t, LocalSerializedObjectIdentifier> s_StoredReferences;

// The look-up the engine calls for a reference it stores. An ID missing from the map gives file 0
// and local ID 0, the null reference, so an object left out of a file's map loses its links
// without an error.
void StoredReferenceOf(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    const auto found = s_StoredReferences.find(instanceID);
    identifier = found != s_StoredReferences.end() ? found->second : LocalSerializedObjectIdentifier{0, 0};
}

// Puts a file's reference map in force for as long as it lives. The map is a global, so two of
// these must not overlap: the inner one would replace the outer one's map and clear it on the way
// out. Callers therefore close a block around one file's objects before they start the next file.
class StoredReferences
{
public:
    // Takes the map by value, so that a caller may pass its own and go on using it.
    explicit StoredReferences(std::map<int32_t, LocalSerializedObjectIdentifier> references)
        : m_Hook(&StoredReferenceOf)
    {
        s_StoredReferences = std::move(references);
    }
    ~StoredReferences() { s_StoredReferences.clear(); }

private:
    ScopedReferenceHook m_Hook;
};

// Turns the writer's failure into a BundleError, as the helpers around it do; the writer's message
// is used as it is.
void WriteFile(SerializedFileWriter& writer, const fs::path& path)
{
    std::string error;
    if (!writer.WriteFile(path.string(), &error))
        throw BundleError(error);
}

// --- Scripts ----------------------------------------------------------------------------------------

// A managed class by its full name, among the bundle's images in order; path names the value in messages.
ScriptingClassPtr FindScriptClass(const BundleDescription& description, const std::string& fullName,
                                  const std::string& path)
{
    // The last dot splits the name: "Typeset.TypesetUI" is class TypesetUI in namespace Typeset,
    // and a name without a dot has an empty namespace. The first image that has the class wins.
    // Just the description's images are searched, so a script from the core module is found only
    // if the description lists that module.
    const size_t dot = fullName.rfind('.');
    const std::string nameSpace = dot == std::string::npos ? std::string() : fullName.substr(0, dot);
    const std::string name = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    const MonoManager& manager = GetMonoManager();
    for (const std::string& image : description.managedImages)
        if (ScriptingClassPtr klass = manager.GetScriptingClass(image.c_str(), nameSpace.c_str(), name.c_str()))
            return klass;
    throw BundleError(path, "no class " + fullName + " in the managed images");
}

// Walks from the class up through its bases, so a field of the derived class hides one of the same
// name further up. Null when no class on the way has it; callers report that together with the
// field's path.
ScriptingFieldPtr FindField(ScriptingClassPtr klass, const char* name)
{
    for (ScriptingClassPtr at = klass; at != nullptr; at = scripting_class_get_parent(at))
        if (ScriptingFieldPtr field = scripting_class_get_field_from_name(at, name))
            return field;
    return nullptr;
}

// The script's fields that the behaviour's transfer stores: the top-level nodes after "m_Name".
std::vector<std::string> SerializedFieldNames(MonoBehaviour& behaviour)
{
    // The names come from the type tree the engine would store, not from reflection, so a field
    // that exists in the class but is not serialized is absent here, and callers can refuse it.
    TypeTree tree;
    GenerateTypeTree(behaviour, tree, kReadWriteFromSerializedFile);
    std::vector<std::string> names;
    bool afterName = false;
    for (const TypeTreeNode& node : tree.Nodes())
    {
        // Level 1 holds the direct children of the root. Deeper nodes are the insides of a field
        // and would otherwise pass for fields.
        if (node.m_Level != 1)
            continue;
        const std::string name = tree.GetText(node.m_NameStrOffset);
        if (afterName)
            names.push_back(name);
        // Updated after the push, so "m_Name" itself stays out. For nodes a, m_Name, speed, target
        // the result is speed and target.
        afterName = afterName || name == "m_Name";
    }
    return names;
}

// --- Scenes -----------------------------------------------------------------------------------------

struct LevelObject
{
    // The object stays owned by MadeObjects; the pointer holds until the bundle's objects are
    // deleted.
    Object* object;
    // Counted from 1 within the level, or within the scene's prefabs. A prefab's number is shifted
    // by SceneFiles::PrefabLocalID when it is written.
    int64_t localID;
    // Script components: the index of their script among the level's script references.
    int16_t scriptIndex;
};

// A sprite of the shared-assets file. Nothing of it is loaded in the tool: renderers name it by a
// placeholder instance ID, which the level and the clips store as the reference into the shared assets.
struct SceneSprite
{
    // Holds the sprite's data until WriteScene, which copies it and fills in the texture and atlas
    // references. MakeDescribedAssets adds the atlas tags and the render data key to it in
    // between.
    SpriteDescription description;
    int32_t placeholderID;
    // Its texture's local ID is known once the scene's scripts are.
    size_t textureIndex;
    // The first master atlas that packs it, which it binds through when it loads; -1 for none.
    int32_t atlasIndex = -1;
};

// One scene's files: the level's objects, and what its shared-assets file holds: the scripts (one
// asset per class), then the clips, controllers and audio clips, then the textures and the sprites over
// them. The audio clips' sounds go into the scene's resource file.
struct SceneFiles
{
    // While the prefabs are being made this list holds their objects, because the same functions
    // build both; MakeScene then moves them to prefabObjects and starts the level with an empty
    // list.
    std::vector<LevelObject> levelObjects;
    // A script's position here is the script index that the level, the prefabs and the script
    // resources store, so entries are appended and not reordered.
    std::vector<MonoScript*> scripts;
    std::vector<AnimationClip*> clips;
    std::vector<AnimatorController*> controllers;
    // Runs in step with the controllers: the same index gives an animator the controller of that
    // name.
    std::vector<std::string> controllerNames;
    // The clips, their names and their sounds are three lists in step, filled by MakeAudioClips
    // one entry at a time.
    std::vector<AudioClip*> audioClips;
    std::vector<std::string> audioClipNames;
    std::vector<AudioClipPlacement> sounds;
    std::vector<Texture2DDescription> textures;
    std::vector<SceneSprite> sprites;
    std::string sharedAssetsName;
    std::string resourceName;
    // Stands for the built-in default sprite material (0 when the bundle has none); set when a
    // sprite renderer of the level refers to it.
    int32_t spriteMaterialID = 0;
    bool usesSpriteMaterial = false;
    // Stands for the built-in default font once a script's field names it; 0 until then.
    int32_t defaultFontID = 0;
    // Textures that scripts' fields name: the instance ID standing for each, and its index in textures.
    std::vector<std::pair<int32_t, size_t>> textureReferences;
    // The same for sprites: the stand-in's instance ID and the sprite's index in sprites.
    std::vector<std::pair<int32_t, size_t>> spriteReferences;
    // The scene's shaders, stored after the sprites, and the scripts' references to them. Storing a
    // shader compresses its programs in place, so they are held by pointer.
    std::vector<std::unique_ptr<SerializedShaderObject>> shaders;
    std::vector<std::string> shaderNames;
    std::vector<std::pair<int32_t, size_t>> shaderReferences;
    // Stands for the particle material, made once a particle renderer of the level takes it; 0 until
    // then. The material and its shader follow the sprites.
    int32_t particleMaterialID = 0;
    // A material of the scene names the particle shader: it is written even without the material.
    bool usesParticleShader = false;
    // With realtime GI: the lightmap settings that map its systems, and their folder under the data.
    LightmapSettings* realtimeGI = nullptr;
    // Relative to the data folder; set together with the lightmap settings above.
    std::string giFolder;
    // The assets written from their descriptions after the shaders, each named by a stand-in object
    // until then: materials, meshes, compute shaders and sprite atlases, in the scene's order.
    const BundleScene* scene = nullptr;
    std::vector<int32_t> materialIDs;
    std::vector<int32_t> meshIDs;
    std::vector<int32_t> computeShaderIDs;
    std::vector<int32_t> atlasIDs;
    std::vector<std::unique_ptr<ComputeShaderDescription>> computeShaders;
    // The mixers, each followed by its groups: live objects after the audio clips.
    std::vector<Object*> mixerObjects;
    // The prefabs' objects, written last into the shared-assets file (local IDs from 1, counted from
    // PrefabLocalID), and their roots by name.
    std::vector<LevelObject> prefabObjects;
    // Filled after the prefabs' components are in, so script fields of the prefabs themselves find
    // their objects by path and not through this list.
    std::vector<GameObject*> prefabRoots;

    // Decides whether the shared-assets file is written and whether the level names it as an
    // external. The particle shader needs no test of its own: its flag is set for a material,
    // which is then in the list of material IDs.
    bool HasSharedAssets() const
    {
        return !scripts.empty() || !clips.empty() || !controllers.empty() || !audioClips.empty() ||
               !textures.empty() || !sprites.empty() || !shaders.empty() || particleMaterialID != 0 ||
               !materialIDs.empty() || !meshIDs.empty() || !computeShaderIDs.empty() || !atlasIDs.empty() ||
               !mixerObjects.empty() || !prefabObjects.empty();
    }
    // Live objects first, then the textures and sprites written from their descriptions.
    int64_t TextureLocalID(size_t index) const;
    // Each kind starts where the one before it ends. With 2 scripts, 1 clip, 3 textures and 2
    // sprites, the live objects take 2 to 4, the textures 5 to 7 and the sprites 8 and 9; with
    // nothing further the particle shader's ID is 10. A kind put in between has to be chained in
    // here and written by WriteScene under the same IDs.
    int64_t SpriteLocalID(size_t index) const { return TextureLocalID(textures.size() + index); }
    int64_t ShaderLocalID(size_t index) const { return SpriteLocalID(sprites.size() + index); }
    int64_t MaterialLocalID(size_t index) const { return ShaderLocalID(shaders.size() + index); }
    int64_t MeshLocalID(size_t index) const { return MaterialLocalID(materialIDs.size() + index); }
    int64_t ComputeShaderLocalID(size_t index) const { return MeshLocalID(meshIDs.size() + index); }
    int64_t AtlasLocalID(size_t index) const { return ComputeShaderLocalID(computeShaderIDs.size() + index); }
    // This ID and the two after it are reserved whether or not the particle shader, material and
    // white texture are written, which keeps the prefabs' IDs independent of that choice.
    int64_t ParticleShaderLocalID() const { return AtlasLocalID(atlasIDs.size()); }
    int64_t ParticleMaterialLocalID() const { return ParticleShaderLocalID() + 1; }
    // After the particle material's own white texture.
    int64_t PrefabLocalID(int64_t prefabLocalID) const { return ParticleMaterialLocalID() + 1 + prefabLocalID; }
    // The shared-assets file's objects after its preload data, in order.
    std::vector<Object*> SharedObjects() const
    {
        // The order here is the order of the local IDs, and TextureLocalID adds up the same five
        // lists. Changing one without the other makes references point at the wrong object.
        std::vector<Object*> objects(scripts.begin(), scripts.end());
        objects.insert(objects.end(), clips.begin(), clips.end());
        objects.insert(objects.end(), controllers.begin(), controllers.end());
        objects.insert(objects.end(), audioClips.begin(), audioClips.end());
        objects.insert(objects.end(), mixerObjects.begin(), mixerObjects.end());
        return objects;
    }
    // Local IDs in the shared-assets file of everything the level and the file itself name by a
    // placeholder or stand-in: sprites, scripts' textures, sprites and shaders, the particle material,
    // the described assets and the prefabs' objects.
    std::map<int32_t, int64_t> AssetLocalIDs() const;
};

// Position 0 gets local ID 2, right after the preload data.
int64_t SharedLocalID(size_t index)
{
    return kPreloadDataLocalID + 1 + static_cast<int64_t>(index);
}

// The count of live objects is the textures' base, so a script added after a texture ID was stored
// would shift that ID. WriteData makes the script resources, which may add scripts to the first
// scene, before a scene is written for this reason.
int64_t SceneFiles::TextureLocalID(size_t index) const
{
    return SharedLocalID(scripts.size() + clips.size() + controllers.size() + audioClips.size() + mixerObjects.size() +
                         index);
}

// Worked out from the current list sizes at each call, so it is asked for while writing, when no
// list grows any more. The objects of SharedObjects are absent; callers enter those themselves.
std::map<int32_t, int64_t> SceneFiles::AssetLocalIDs() const
{
    std::map<int32_t, int64_t> ids;
    for (size_t i = 0; i < sprites.size(); ++i)
        ids[sprites[i].placeholderID] = SpriteLocalID(i);
    for (const auto& texture : textureReferences)
        ids[texture.first] = TextureLocalID(texture.second);
    for (const auto& sprite : spriteReferences)
        ids[sprite.first] = SpriteLocalID(sprite.second);
    for (const auto& shader : shaderReferences)
        ids[shader.first] = ShaderLocalID(shader.second);
    if (particleMaterialID != 0)
        ids[particleMaterialID] = ParticleMaterialLocalID();
    const std::pair<const std::vector<int32_t>*, int64_t (SceneFiles::*)(size_t) const> described[] = {
        {&materialIDs, &SceneFiles::MaterialLocalID},
        {&meshIDs, &SceneFiles::MeshLocalID},
        {&computeShaderIDs, &SceneFiles::ComputeShaderLocalID},
        {&atlasIDs, &SceneFiles::AtlasLocalID}};
    for (const auto& list : described)
        for (size_t i = 0; i < list.first->size(); ++i)
            ids[(*list.first)[i]] = (this->*list.second)(i);
    // Prefab objects are live and go in under their own instance IDs, which lets a level's script
    // refer to one.
    for (const LevelObject& object : prefabObjects)
        ids[object.object->GetInstanceID()] = PrefabLocalID(object.localID);
    return ids;
}

// Returns the scene's script asset for the class, making it at the first use, and gives its index
// in files.scripts. The sharing is per scene: a class used in two scenes gets a MonoScript in each
// one's shared-assets file.
MonoScript& ScriptOfScene(SceneFiles& files, MadeObjects& made, ScriptingClassPtr klass, int16_t& index)
{
    for (size_t i = 0; i < files.scripts.size(); ++i)
        if (files.scripts[i]->GetClass() == klass)
        {
            index = static_cast<int16_t>(i);
            return *files.scripts[i];
        }
    // Listed with the scripting manager, so "globalgamemanagers" names it too.
    MonoScript* script = CreateMonoScriptForClass(klass);
    if (script == nullptr)
        throw BundleError("no MonoScript could be made");
    made.Add(*script);
    script->SetName(scripting_class_get_name(klass));
    // Taken before the push, so it is the new script's own position.
    index = static_cast<int16_t>(files.scripts.size());
    files.scripts.push_back(script);
    return *script;
}

// The component is appended, never added: nothing of it wakes inside the tool, so an animator
// builds no graph and a renderer joins no scene.
void AddAnimator(const BundleComponent& component, GameObject& gameObject, SceneFiles& files, MadeObjects& made,
                 int64_t& nextLocalID)
{
    // The animator gets the controller's instance ID alone. The level stores it as a reference
    // into the shared assets, where the controller is one of the live objects.
    const auto named = std::find(files.controllerNames.begin(), files.controllerNames.end(), component.controller);
    if (named == files.controllerNames.end())
        throw BundleError(component.path + ".controller",
                          "no animator controller '" + component.controller + "' in the scene");
    Animator& animator = made.Add(Make<Animator>());
    animator.SetReferencePlaceholders(files.controllers[named - files.controllerNames.begin()]->GetInstanceID(), 0);
    animator.SetCullingMode(component.cullingMode);
    animator.SetUpdateMode(component.updateMode);
    gameObject.AppendComponentPair(animator);
    files.levelObjects.push_back(LevelObject{&animator, nextLocalID++, -1});
}

// Makes the renderer with its one material slot and its described colour, order and flips. A
// description without a sprite gives a renderer without one; a sprite that is named but missing
// ends the bundle.
void AddSpriteRenderer(const BundleComponent& component, GameObject& gameObject, SceneFiles& files, MadeObjects& made,
                       int64_t& nextLocalID)
{
    const SceneSprite* sprite = nullptr;
    if (!component.sprite.empty())
    {
        // The loop need not stop at the match: MakeTexturesAndSprites has refused second sprites
        // of the same name.
        for (const SceneSprite& candidate : files.sprites)
            if (candidate.description.name == component.sprite)
                sprite = &candidate;
        if (sprite == nullptr)
            throw BundleError(component.path + ".sprite", "no sprite '" + component.sprite + "' in the scene");
    }
    SpriteRenderer& renderer = made.Add(Make<SpriteRenderer>());
    // One slot with the default sprite material, as a renderer made in the editor has it: the player
    // gives a loaded renderer none of its own.
    renderer.SetMaterialCount(1);
    // With no built-in shaders the ID is 0 and the slot stays empty. The flag makes WriteScene
    // name the built-in resource file, so it is set just when the slot really refers there.
    if (files.spriteMaterialID != 0)
    {
        renderer.SetMaterialSlot(0, PPtr<Material>(files.spriteMaterialID));
        files.usesSpriteMaterial = true;
    }
    renderer.SetColor(ColorRGBAf(component.color[0], component.color[1], component.color[2], component.color[3]));
    renderer.SetSortingOrder(static_cast<int16_t>(component.sortingOrder));
    renderer.SetFlipX(component.flipX);
    renderer.SetFlipY(component.flipY);
    renderer.SetMaskInteraction(component.maskInteraction);
    // Not in a scene yet: this only stores the flag.
    renderer.SetEnabled(component.rendererEnabled);
    if (sprite != nullptr)
        renderer.SetStoredSpriteID(sprite->placeholderID);
    gameObject.AppendComponentPair(renderer);
    files.levelObjects.push_back(LevelObject{&renderer, nextLocalID++, -1});
}

// Unlike a sprite renderer, a mask has no branch for a missing sprite name: one that matches none
// of the scene's sprites ends the bundle.
void AddSpriteMask(const BundleComponent& component, GameObject& gameObject, SceneFiles& files, MadeObjects& made,
                   int64_t& nextLocalID)
{
    const SceneSprite* sprite = nullptr;
    for (const SceneSprite& candidate : files.sprites)
        if (candidate.description.name == component.sprite)
            sprite = &candidate;
    if (sprite == nullptr)
        throw BundleError(component.path + ".sprite", "no sprite '" + component.sprite + "' in the scene");
    SpriteMask& mask = made.Add(Make<SpriteMask>());
    // One slot, left empty: the player's reset material is not stored, so the mask finds its own.
    mask.SetMaterialCount(1);
    mask.SetStoredSpriteID(sprite->placeholderID);
    mask.SetMaskAlphaCutoff(component.maskAlphaCutoff);
    // The two ends of the mask's range are stored separately. Both are narrowed to 16 bits, as the
    // sprite renderer's sorting order is.
    mask.SetSortingOrder(SpriteMask::kFrontEnd, static_cast<int16_t>(component.frontSortingOrder));
    mask.SetSortingOrder(SpriteMask::kBackEnd, static_cast<int16_t>(component.backSortingOrder));
    mask.SetCustomRangeActive(component.customRange);
    mask.SetSpriteSortPoint(component.spriteSortPoint);
    gameObject.AppendComponentPair(mask);
    files.levelObjects.push_back(LevelObject{&mask, nextLocalID++, -1});
}

// A file the description names, relative to its folder unless absolute; generated files come from
// the generated folder when there is one.
std::string SourcePath(const std::string& name, const BundleDescription& description)
{
    // Three cases: a name with the generated prefix has it replaced by the generated folder, an
    // absolute name stays, and others get the source folder in front. The parts are joined as
    // plain text, so both folders must end in a slash. With "/tmp/x/Generated/" the prefix plus
    // "a.png" gives "/tmp/x/Generated/a.png". Without a generated folder, a prefixed name is
    // looked for in the source folder.
    const std::string generated = kGeneratedPrefix;
    if (!description.generatedFolder.empty() && name.compare(0, generated.size(), generated) == 0)
        return description.generatedFolder + name.substr(generated.size());
    return name.compare(0, 1, "/") == 0 ? name : description.sourceFolder + name;
}

void MakeTexturesAndSprites(const BundleScene& scene, const BundleDescription& description, SceneFiles& files)
{
    // Textures are read before the sprites because a sprite's default rectangle and its bounds
    // check need the image's size. The names are kept in step with files.textures, so a name's
    // position is the texture's index.
    std::vector<std::string> textureNames;
    for (const BundleTexture& described : scene.textures)
    {
        if (std::find(textureNames.begin(), textureNames.end(), described.name) != textureNames.end())
            throw BundleError(described.path + ".name", "a second texture named '" + described.name + "'");
        Texture2DDescription texture;
        texture.name = described.name;
        std::string error;
        if (!ReadPNGIntoDescription(SourcePath(described.image, description), texture, error))
            throw BundleError(described.path + ".image", error);
        textureNames.push_back(described.name);
        files.textures.push_back(std::move(texture));
    }
    for (const BundleSprite& described : scene.sprites)
    {
        for (const SceneSprite& earlier : files.sprites)
            if (earlier.description.name == described.name)
                throw BundleError(described.path + ".name", "a second sprite named '" + described.name + "'");
        const auto named = std::find(textureNames.begin(), textureNames.end(), described.texture);
        if (named == textureNames.end())
            throw BundleError(described.path + ".texture", "no texture '" + described.texture + "' in the scene");
        const size_t textureIndex = static_cast<size_t>(named - textureNames.begin());
        const Texture2DDescription& texture = files.textures[textureIndex];
        SpriteDescription sprite;
        sprite.name = described.name;
        // Without a rectangle the sprite covers the whole texture.
        sprite.rect = described.hasRect ? Rectf{described.rect[0], described.rect[1], described.rect[2], described.rect[3]}
                                        : Rectf{0, 0, float(texture.width), float(texture.height)};
        const Rectf& rect = sprite.rect;
        // Written as a negated conjunction so that a NaN fails too. On a 64 x 32 texture, a
        // rectangle at x 48 with width 32 ends at 80 and is refused; with width 16 it ends at 64
        // and passes.
        if (!(rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
              rect.x + rect.width <= float(texture.width) && rect.y + rect.height <= float(texture.height)))
            throw BundleError(described.path + ".rect", "expected a rectangle inside the texture's " +
                                                            std::to_string(texture.width) + " x " +
                                                            std::to_string(texture.height) + " pixels");
        sprite.pivot = Vector2f(described.pivot[0], described.pivot[1]);
        sprite.pixelsPerUnit = described.pixelsPerUnit;
        sprite.border = Vector4f(described.border[0], described.border[1], described.border[2], described.border[3]);
        sprite.textureWidth = texture.width;
        sprite.textureHeight = texture.height;
        // The placeholder is a bare number from the engine's runtime range: no object carries it.
        // It gains a meaning through AssetLocalIDs when the files are written.
        files.sprites.push_back(SceneSprite{std::move(sprite), AllocateRuntimeID(), textureIndex});
    }
}

// Declared early because AddLight, which comes before the other name look-ups, needs both for its
// cookie.
int32_t TextureIndex(const SceneFiles& files, const std::string& name);
int32_t TextureStandIn(SceneFiles& files, MadeObjects& made, size_t index);

void AddLight(const BundleComponent& component, GameObject& gameObject, SceneFiles& files, MadeObjects& made,
              int64_t& nextLocalID)
{
    // Starts from the reset light and sets the values the description gives; an empty optional
    // leaves the reset value.
    Light& light = made.Add(Make<Light>());
    if (component.lightType)
        light.SetType(*component.lightType);
    if (component.hasColor)
        light.SetColor(ColorRGBAf(component.color[0], component.color[1], component.color[2], component.color[3]));
    if (component.intensity)
        light.SetIntensity(*component.intensity);
    if (component.range)
        light.SetRange(*component.range);
    if (component.spotAngle)
        light.SetSpotAngle(*component.spotAngle);
    if (component.shadows || component.shadowResolution || component.shadowStrength || component.shadowBias ||
        component.shadowNormalBias || component.shadowNearPlane)
    {
        // The fields below are written straight into the light's data, so the light first takes
        // data of its own; a write into shared data would reach whoever else holds it.
        light.UnshareLightData();
        ShadowSettings& shadows = light.GetLightData().m_Shadows;
        // Each value falls back on what is already there, so naming just the bias, say, leaves the
        // type and strength as reset.
        shadows.m_Type = component.shadows.value_or(shadows.m_Type);
        shadows.m_Resolution = component.shadowResolution.value_or(shadows.m_Resolution);
        shadows.m_Strength = component.shadowStrength.value_or(shadows.m_Strength);
        shadows.m_Bias = component.shadowBias.value_or(shadows.m_Bias);
        shadows.m_NormalBias = component.shadowNormalBias.value_or(shadows.m_NormalBias);
        shadows.m_NearPlane = component.shadowNearPlane.value_or(shadows.m_NearPlane);
    }
    if (!component.cookie.empty() || component.cookieSize)
    {
        // Repeated here because the shadow block above may not have run.
        light.UnshareLightData();
        SharedLightState& data = light.GetLightData();
        data.m_CookieSize = component.cookieSize.value_or(data.m_CookieSize);
        if (!component.cookie.empty())
        {
            const int32_t index = TextureIndex(files, component.cookie);
            if (index < 0)
                throw BundleError(component.path + ".cookie", "no texture '" + component.cookie + "' in the scene");
            data.m_Cookie = TextureStandIn(files, made, static_cast<size_t>(index));
        }
    }
    gameObject.AppendComponentPair(light);
    files.levelObjects.push_back(LevelObject{&light, nextLocalID++, -1});
}

// One system over the whole of one atlas, under a hash of the scene's own.
void MapRealtimeGISystem(LightmapSettings& lightmaps, size_t sceneIndex)
{
    // Builds the smallest mapping that has one system: the system's entry names atlas 0, the one
    // pushed just before it.
    constexpr int32_t kAtlasSize = 16;
    Hash128Value system{};
    Hash128Value atlas{};
    for (int i = 0; i < 16; ++i)
    {
        // Scenes are 16 apart so that neighbours get different hashes: scene 0's system bytes run
        // from 0x47 to 0x56 and scene 1's from 0x57 to 0x66, while the atlas bytes run from 0xa0
        // to 0xaf and from 0xb0 to 0xbf.
        system.bytes[i] = uint8_t(0x47 + i + sceneIndex * 16);
        atlas.bytes[i] = uint8_t(0xa0 + i + sceneIndex * 16);
    }
    EnlightenSceneMapping& mapping = lightmaps.GetSceneMapping();
    mapping.m_SystemAtlases.push_back(EnlightenSystemAtlasInformation{kAtlasSize, atlas, 0});
    mapping.m_Systems.push_back(EnlightenSystemInformation{0, 0, 0, 0, 0, system, system});
    lightmaps.GetSharedData().m_GISettings.m_EnableRealtimeLightmaps = true;
}

// The scene's render and lightmap settings, and the probes the lightmap settings name, in the level
// file next to its game objects.
void AddSceneLighting(const BundleScene& scene, size_t sceneIndex, SceneFiles& files, MadeObjects& made,
                      int64_t& nextLocalID)
{
    // The caller makes sure that the scene has lighting. MakeScene calls this before the game
    // objects, so the render settings get local ID 1, the lightmap settings 2 and the probes, when
    // there are some, 3.
    const BundleSceneLighting& lighting = *scene.lighting;
    RenderSettings& render = made.Add(Make<RenderSettings>());
    if (lighting.ambientLight)
    {
        const std::vector<float>& c = *lighting.ambientLight;
        const ColorRGBAf ambient(c[0], c[1], c[2], c[3]);
        // The one described colour goes into all three ambient colours.
        render.SetAmbientColors(ambient, ambient, ambient);
        // Flat ambient: the sky colour alone.
        render.SetAmbientMode(3);
    }
    if (lighting.fog)
        render.SetUseFog(*lighting.fog);
    LightmapSettings& lightmaps = made.Add(Make<LightmapSettings>());
    files.levelObjects.push_back(LevelObject{&render, nextLocalID++, -1});
    files.levelObjects.push_back(LevelObject{&lightmaps, nextLocalID++, -1});
    if (lighting.realtimeGI)
    {
        MapRealtimeGISystem(lightmaps, sceneIndex);
        // Kept for WriteScene, which writes the scene's GI folder from these same settings, so the
        // level and the folder describe one mapping.
        files.realtimeGI = &lightmaps;
        files.giFolder = GetSceneGIFolder(scene.path.c_str()).c_str();
    }
    if (!lighting.lightProbes)
        return;
    LightProbes& probes = made.Add(Make<LightProbes>());
    MakeFiveProbeSet(probes);
    // The lightmap settings name the probes by instance ID. The entry on the next line is what
    // makes that ID resolvable in the level file; without it the reference would be stored as
    // null.
    lightmaps.SetLightProbesID(probes.GetInstanceID());
    files.levelObjects.push_back(LevelObject{&probes, nextLocalID++, -1});
}

// The index of the named entry among the names, or -1.
template <class Entry, class NameOf>
int32_t IndexNamed(const std::vector<Entry>& entries, const std::string& name, NameOf nameOf)
{
    // A linear search that returns the first match. The lists it serves refuse duplicates while
    // they are built, so the first match is the one match once they are complete.
    for (size_t i = 0; i < entries.size(); ++i)
        if (nameOf(entries[i]) == name)
            return static_cast<int32_t>(i);
    return -1;
}

// The small wrappers below differ just in where an entry keeps its name. Their results index the
// parallel lists of SceneFiles as well.
int32_t SpriteIndex(const SceneFiles& files, const std::string& name)
{
    return IndexNamed(files.sprites, name, [](const SceneSprite& s) -> const std::string& { return s.description.name; });
}

int32_t TextureIndex(const SceneFiles& files, const std::string& name)
{
    return IndexNamed(files.textures, name, [](const Texture2DDescription& t) -> const std::string& { return t.name; });
}

int32_t MaterialIndex(const BundleScene& scene, const std::string& name)
{
    return IndexNamed(scene.materials, name, [](const BundleMaterial& m) -> const std::string& { return m.name; });
}

int32_t MeshIndex(const BundleScene& scene, const std::string& name)
{
    return IndexNamed(scene.meshes, name, [](const BundleMesh& m) -> const std::string& { return m.description.name; });
}

// A stand-in for the scene's texture, stored as the reference to it.
int32_t TextureStandIn(SceneFiles& files, MadeObjects& made, size_t index)
{
    // An empty texture object whose instance ID is what counts. Each call makes a new one, and
    // AssetLocalIDs maps them to the same stored texture.
    Texture2D& texture = made.Add(Make<Texture2D>());
    files.textureReferences.emplace_back(texture.GetInstanceID(), index);
    return texture.GetInstanceID();
}

// The clip's object-reference keys switch to the scene's assets that the description names.
AnimationClipDescription WithObjectKeys(const BundleScene& scene, size_t clipIndex, SceneFiles& files, MadeObjects& made)
{
    // Both tables are indexed by the curve's kind, so their order has to follow the order of the
    // kinds in the enum.
    static const char* const kKinds[] = {"sprites", "materials", "meshes", "textures"};
    static const char* const kKindNames[] = {"sprite", "material", "mesh", "texture"};
    // Works on a copy: the description stays as read, while the copy's curves receive instance
    // IDs. Sprites, materials and meshes must have their placeholders by now, which is why
    // MakeScene makes the clips after them.
    AnimationClipDescription clip = scene.animationClips[clipIndex];
    const std::vector<BundleScene::CurveObjects>& curves = scene.animationClipObjects[clipIndex];
    for (size_t c = 0; c < curves.size() && c < clip.pptrCurves.size(); ++c)
    {
        const BundleScene::CurveObjects& objects = curves[c];
        const std::string path =
            scene.animationClipPaths[clipIndex] + ".pptrCurves[" + std::to_string(c) + "]." + kKinds[objects.kind];
        // A curve with no names at all is let through and keeps no objects. Otherwise the counts
        // must agree, since name k belongs to key time k: three key times with two names end the
        // bundle.
        if (!objects.names.empty() && objects.names.size() != clip.pptrCurves[c].keyTimes.size())
            throw BundleError(path, std::string("expected one ") + kKindNames[objects.kind] + " per key time");
        for (size_t k = 0; k < objects.names.size(); ++k)
        {
            const std::string& name = objects.names[k];
            // Zero means "not found" in the switch below, so one test after it serves the four
            // kinds.
            int32_t object = 0;
            switch (objects.kind)
            {
                case BundleScene::CurveObjects::kSprites:
                    if (const int32_t i = SpriteIndex(files, name); i >= 0)
                        object = files.sprites[i].placeholderID;
                    break;
                case BundleScene::CurveObjects::kMaterials:
                    if (const int32_t i = MaterialIndex(scene, name); i >= 0)
                        object = files.materialIDs[i];
                    break;
                case BundleScene::CurveObjects::kMeshes:
                    if (const int32_t i = MeshIndex(scene, name); i >= 0)
                        object = files.meshIDs[i];
                    break;
                case BundleScene::CurveObjects::kTextures:
                    if (const int32_t i = TextureIndex(files, name); i >= 0)
                        object = TextureStandIn(files, made, size_t(i));
                    break;
            }
            if (object == 0)
                throw BundleError(path + "[" + std::to_string(k) + "]",
                                  std::string("no ") + kKindNames[objects.kind] + " '" + name + "' in the scene");
            clip.pptrCurves[c].keyObjects.push_back(object);
        }
    }
    return clip;
}

// Turns one list of bindings into the engine's form, keeping the order. The generated name is the
// same as the name, since there is no separate one in the description.
dynamic_array<ComputeShaderResource> ComputeResources(const std::vector<BundleComputeShader::Binding>& bindings)
{
    dynamic_array<ComputeShaderResource> resources(kMemShader);
    for (const BundleComputeShader::Binding& binding : bindings)
    {
        ComputeShaderResource resource;
        resource.name = FastPropertyName(binding.name.c_str());
        resource.generatedName = resource.name;
        resource.bindPoint = binding.bindPoint;
        resource.samplerBindPoint = binding.samplerBindPoint;
        resource.texDimension = binding.dimension;
        resources.push_back(resource);
    }
    return resources;
}

ComputeShaderVariant MakeComputeVariant(const BundleComputeShader::Variant& described,
                                        const BundleDescription& description, const std::string& path)
{
    // Reads the kernels' program files and copies the tables over in the described order. The path
    // is passed in so that a missing file can be reported by variant and kernel.
    ComputeShaderVariant variant;
    variant.targetRenderer = described.renderer;
    variant.targetLevel = described.level;
    for (size_t k = 0; k < described.kernels.size(); ++k)
    {
        const BundleComputeShader::Kernel& from = described.kernels[k];
        ComputeShaderKernel kernel;
        kernel.name = FastPropertyName(from.name.c_str());
        const std::string file = SourcePath(from.code, description);
        std::ifstream input(file, std::ios::binary);
        if (!input)
            throw BundleError(path + ".kernels[" + std::to_string(k) + "].code", "cannot read '" + file + "'");
        // The file is taken whole and unchanged, as bytes.
        const std::vector<char> code((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        kernel.code.assign(reinterpret_cast<const uint8_t*>(code.data()),
                           reinterpret_cast<const uint8_t*>(code.data()) + code.size());
        for (int i = 0; i < 3; ++i)
            kernel.threadGroupSize[i] = from.threadGroupSize[i];
        kernel.cbs = ComputeResources(from.constantBuffers);
        kernel.textures = ComputeResources(from.textures);
        kernel.inBuffers = ComputeResources(from.inBuffers);
        kernel.outBuffers = ComputeResources(from.outBuffers);
        variant.kernels.push_back(kernel);
    }
    for (const BundleComputeShader::ConstantBuffer& from : described.constantBuffers)
    {
        ComputeShaderCB buffer;
        buffer.name = FastPropertyName(from.name.c_str());
        buffer.byteSize = from.byteSize;
        for (const BundleComputeShader::Param& p : from.params)
        {
            ComputeShaderParam param;
            param.name = FastPropertyName(p.name.c_str());
            param.type = p.type;
            param.offset = p.offset;
            param.arraySize = p.arraySize;
            param.rowCount = p.rows;
            param.colCount = p.columns;
            buffer.params.push_back(param);
        }
        variant.constantBuffers.push_back(buffer);
    }
    return variant;
}

// Makes an empty object of the class for its instance ID; the real asset is written from its
// description under the local ID that this ID maps to.
template <class T> int32_t StandIn(MadeObjects& made)
{
    return made.Add(Make<T>()).GetInstanceID();
}

// A name the list of that kind already holds ends the bundle at the second one.
void CheckNewName(std::vector<std::string>& names, const std::string& name, const std::string& path, const char* kind)
{
    // The caller holds one list per kind, so a mesh and a material may share a name while two
    // meshes may not.
    if (std::find(names.begin(), names.end(), name) != names.end())
        throw BundleError(path + ".name", std::string("a second ") + kind + " named '" + name + "'");
    names.push_back(name);
}

// The described assets are checked against the scene's textures, sprites and shaders, and get their
// stand-ins; a compute shader's kernels read their program files here.
void MakeDescribedAssets(const BundleScene& scene, const BundleDescription& description, SceneFiles& files,
                         MadeObjects& made)
{
    // Kept as a pointer: look-ups by name during the component and field steps go back to the
    // description, which has to outlive the SceneFiles. The particle renderer, mesh renderer and
    // FindBundleAsset dereference it without a check, so this comes before them.
    files.scene = &scene;
    std::vector<std::string> names;
    for (const BundleMaterial& material : scene.materials)
    {
        // A scene's own shader is tried first, so one that carries the particle shader's name
        // takes its place. The built-in particle shader is marked as used only when the material
        // falls back on it.
        CheckNewName(names, material.name, material.path, "material");
        const bool ownShader =
            std::find(files.shaderNames.begin(), files.shaderNames.end(), material.shader) != files.shaderNames.end();
        if (!ownShader && material.shader != kParticleShaderName)
            throw BundleError(material.path + ".shader", "no shader '" + material.shader + "' in the scene");
        files.usesParticleShader = files.usesParticleShader || !ownShader;
        // An empty texture name is allowed and stored as a null reference; a name that does not
        // exist is not.
        for (const BundleMaterial::Texture& texture : material.textures)
            if (!texture.texture.empty() && TextureIndex(files, texture.texture) < 0)
                throw BundleError(material.path + ".textures." + texture.property + ".texture",
                                  "no texture '" + texture.texture + "' in the scene");
        files.materialIDs.push_back(StandIn<Material>(made));
    }
    names.clear();
    for (const BundleMesh& mesh : scene.meshes)
    {
        CheckNewName(names, mesh.description.name, mesh.path, "mesh");
        // The body is thrown away. Building it here brings out an error in the mesh's description
        // before a file is written, with the mesh's path; AddDescribedAssets stores the mesh
        // later.
        ObjectBody body;
        std::string error;
        if (!MakeMeshBody(mesh.description, body, error))
            throw BundleError(mesh.path, error);
        files.meshIDs.push_back(StandIn<Mesh>(made));
    }
    names.clear();
    for (const BundleComputeShader& described : scene.computeShaders)
    {
        CheckNewName(names, described.name, described.path, "compute shader");
        std::unique_ptr<ComputeShaderDescription> shader(new ComputeShaderDescription());
        shader->name = described.name;
        for (size_t v = 0; v < described.variants.size(); ++v)
            shader->variants.push_back(
                MakeComputeVariant(described.variants[v], description, described.path + ".variants[" + std::to_string(v) + "]"));
        files.computeShaders.push_back(std::move(shader));
        files.computeShaderIDs.push_back(StandIn<ComputeShader>(made));
    }
    names.clear();
    for (size_t a = 0; a < scene.spriteAtlases.size(); ++a)
    {
        const BundleSpriteAtlas& atlas = scene.spriteAtlases[a];
        CheckNewName(names, atlas.name, atlas.path, "sprite atlas");
        // Stores the atlas's marks on the sprites' descriptions, so the sprites must exist already
        // and must not be written yet.
        for (size_t i = 0; i < atlas.sprites.size(); ++i)
        {
            const int32_t sprite = SpriteIndex(files, atlas.sprites[i]);
            if (sprite < 0)
                throw BundleError(atlas.path + ".sprites[" + std::to_string(i) + "]",
                                  "no sprite '" + atlas.sprites[i] + "' in the scene");
            // Its key in the atlas's table: the atlas's and the sprite's places in the scene.
            SpriteDescription& packed = files.sprites[sprite].description;
            packed.renderDataKey.guid[0] = static_cast<uint32_t>(a + 1);
            packed.renderDataKey.guid[1] = static_cast<uint32_t>(sprite + 1);
            packed.atlasTags.push_back(atlas.tag);
            // The first atlas that is not a variant keeps the sprite; variants and later atlases
            // add just their tag.
            if (files.sprites[sprite].atlasIndex < 0 && !atlas.variant)
                files.sprites[sprite].atlasIndex = static_cast<int32_t>(a);
        }
        files.atlasIDs.push_back(StandIn<SpriteAtlas>(made));
    }
    names.clear();
    for (const BundleAudioMixer& described : scene.audioMixers)
    {
        CheckNewName(names, described.name, described.path, "audio mixer");
        // The mixer goes in before its groups. They are live objects, so the references among them
        // resolve through the instance IDs that WriteScene enters.
        const MixerObjects objects = MakeMixerObjects(described.description, described.name.c_str());
        files.mixerObjects.push_back(&made.Add(*objects.mixer));
        for (AudioMixerGroup* group : objects.groups)
            files.mixerObjects.push_back(&made.Add(*group));
    }
}

void MakeSceneAssets(const BundleScene& scene, SceneFiles& files, MadeObjects& made)
{
    // Clips come before controllers because a controller's clip list points at the made clips.
    // This list runs in step with files.clips, as controllerNames does with files.controllers.
    std::vector<std::string> clipNames;
    for (size_t i = 0; i < scene.animationClips.size(); ++i)
    {
        // The keys are turned into instance IDs before the clip is filled, since filling takes the
        // finished description.
        const AnimationClipDescription described = WithObjectKeys(scene, i, files, made);
        if (std::find(clipNames.begin(), clipNames.end(), described.name) != clipNames.end())
            throw BundleError(scene.animationClipPaths[i] + ".name", "a second clip named '" + described.name + "'");
        AnimationClip& clip = made.Add(Make<AnimationClip>());
        std::string error;
        if (!FillAnimationClip(described, clip, error))
            throw BundleError(scene.animationClipPaths[i], error);
        clipNames.push_back(described.name);
        files.clips.push_back(&clip);
    }
    for (const BundleAnimatorController& described : scene.animatorControllers)
    {
        const std::string& name = described.description.name;
        if (std::find(files.controllerNames.begin(), files.controllerNames.end(), name) != files.controllerNames.end())
            throw BundleError(described.path + ".name", "a second animator controller named '" + name + "'");
        AnimatorController& controller = made.Add(Make<AnimatorController>());
        std::string error;
        if (!FillAnimatorController(described.description, controller, error))
            throw BundleError(described.path, error);
        // Keeps the order of the described clip names, repeats included.
        dynamic_array<PPtr<AnimationClip>> clips(kMemTempAlloc);
        for (size_t i = 0; i < described.clipNames.size(); ++i)
        {
            const auto found = std::find(clipNames.begin(), clipNames.end(), described.clipNames[i]);
            if (found == clipNames.end())
                throw BundleError(described.path + ".clips[" + std::to_string(i) + "]",
                                  "no clip '" + described.clipNames[i] + "' in the scene");
            clips.push_back(PPtr<AnimationClip>(files.clips[found - clipNames.begin()]));
        }
        controller.SetClipList(clips);
        files.controllerNames.push_back(name);
        files.controllers.push_back(&controller);
    }
}

// A made game object and what its components need of the hierarchy.
struct SceneGameObject
{
    // Points into the description, which stays unchanged for the whole run.
    const BundleGameObject* described;
    GameObject* gameObject;
    // Its own rigid body: joints hold it, colliders attach to it.
    bool ownBody;
    // A rigid body on it or on a parent, which its colliders attach to.
    bool bodyInReach;
    // Null until AddComponents reaches the body. That is why ConnectJoints runs after the loop
    // over the components, while the two flags above are known from the description beforehand.
    Rigidbody2D* body;
    // Its camera, which canvases may name.
    Camera* camera;
};

// Reads the description and not the made object: MakeHierarchy calls this before a component
// exists, and a collider or joint may be listed ahead of its body.
bool DescribesBody(const BundleGameObject& described)
{
    return std::any_of(described.components.begin(), described.components.end(),
                       [](const BundleComponent& c) { return c.kind == BundleComponent::kRigidbody2D; });
}

// Game objects and transforms first, the whole hierarchy, so that parenting sends nothing to a
// component.
// After the parent is set: the layout is relative to the parent's rectangle.
void ApplyRectLayout(const BundleRectTransform& layout, RectTransform& rect)
{
    // Goes through the setters one by one and leaves out the values the description does not give,
    // which keep their reset state.
    const auto apply = [&rect](const std::optional<std::array<float, 2>>& value,
                               bool (RectTransform::*set)(const Vector2f&)) {
        if (value)
            (rect.*set)(Vector2f((*value)[0], (*value)[1]));
    };
    apply(layout.anchorMin, &RectTransform::SetAnchorMin);
    apply(layout.anchorMax, &RectTransform::SetAnchorMax);
    apply(layout.pivot, &RectTransform::SetPivot);
    apply(layout.sizeDelta, &RectTransform::SetSizeDelta);
    apply(layout.anchoredPosition, &RectTransform::SetAnchoredPosition);
}

// Makes a game object with its transform, then its children, parent before child. Starting at
// local ID 1, a root with one child takes 1 and 2, the child 3 and 4. The list "order" receives
// the objects in the same sequence, and AddComponents follows it. bodyAbove tells whether an
// ancestor has a 2D rigid body.
void MakeHierarchy(const BundleGameObject& described, Transform* parent, bool bodyAbove, SceneFiles& files,
                   MadeObjects& made, int64_t& nextLocalID, std::vector<SceneGameObject>& order)
{
    GameObject& gameObject = made.Add(Make<GameObject>());
    gameObject.SetName(described.name.c_str());
    gameObject.SetTagInternal(static_cast<uint16_t>(described.tag));
    gameObject.SetLayer(static_cast<uint32_t>(described.layer));
    Transform& transform = described.rectTransform ? static_cast<Transform&>(made.Add(Make<RectTransform>()))
                                                   : made.Add(Make<Transform>());
    // The transform has to be the game object's first component: ConnectParticleReferences falls
    // back on the component at index 0.
    gameObject.AppendComponentPair(transform);
    // Activated while the transform is its only component, so that no script of the game runs inside
    // the tool. One described inactive is turned off once its components are in (MakeScene).
    gameObject.SetActive(true);
    transform.SetLocalPosition(Vector3f(described.position[0], described.position[1], described.position[2]));
    // The description gives degrees: 90 becomes about 1.5708.
    const float toRadians = 3.14159265f / 180.0f;
    transform.SetLocalRotation(EulerToQuaternion(
        Vector3f(described.rotation[0], described.rotation[1], described.rotation[2]) * toRadians, kOrderZXY));
    if (parent != nullptr)
        transform.SetParent(parent, false);
    if (described.rectTransform)
        ApplyRectLayout(*described.rectTransform, static_cast<RectTransform&>(transform));
    files.levelObjects.push_back(LevelObject{&gameObject, nextLocalID++, -1});
    files.levelObjects.push_back(LevelObject{&transform, nextLocalID++, -1});
    // An object's own body also counts for its descendants, so a collider three levels below a
    // body still finds one in reach.
    const bool ownBody = DescribesBody(described);
    order.push_back(SceneGameObject{&described, &gameObject, ownBody, ownBody || bodyAbove, nullptr, nullptr});
    for (const BundleGameObject& child : described.children)
        MakeHierarchy(child, &transform, ownBody || bodyAbove, files, made, nextLocalID, order);
}

// A component whose stored fields come from its settings table.
template <class T>
T& AddTableComponent(const BundleComponent& component, GameObject& gameObject, SceneFiles& files, MadeObjects& made,
                     int64_t& nextLocalID)
{
    // The shared path of the plain components: make with reset values, set the described ones,
    // append, and enter under the next local ID. A component left out of levelObjects would be
    // stored by no file, and references to it would become null.
    T& added = made.Add(Make<T>());
    ApplyBundleSettings(added, component.settings);
    gameObject.AppendComponentPair(added);
    files.levelObjects.push_back(LevelObject{&added, nextLocalID++, -1});
    return added;
}

// The texture-sheet module names its sprites by the placeholders the level stores as references.
ParticleSystem& AddParticleSystem(const BundleComponent& component, GameObject& gameObject, SceneFiles& files,
                                  MadeObjects& made, int64_t& nextLocalID)
{
    // Adds the system from its settings table and then fills the list of sprites, if the
    // description names some. References to other game objects wait for ConnectParticleReferences.
    ParticleSystem& system = AddTableComponent<ParticleSystem>(component, gameObject, files, made, nextLocalID);
    if (component.sheetSprites.empty())
        return system;
    UVModule& sheet = system.GetModules().uv;
    // The described sprites replace whatever the reset left in the list.
    sheet.sprites.clear();
    for (size_t i = 0; i < component.sheetSprites.size(); ++i)
    {
        const std::string& name = component.sheetSprites[i];
        const auto named = std::find_if(files.sprites.begin(), files.sprites.end(),
                                        [&](const SceneSprite& s) { return s.description.name == name; });
        if (named == files.sprites.end())
            throw BundleError(component.path + ".modules.UVModule.sprites[" + std::to_string(i) + "]",
                              "no sprite '" + name + "' in the scene");
        sheet.sprites.push_back(UVModule::SpriteData{PPtr<Object>(named->placeholderID)});
    }
    return system;
}

// Two slots, the particles' and the trails', as the player's awake would make them; the first holds
// the bundle's particle material or one of the scene's, unless the description leaves it out.
void AddParticleSystemRenderer(const BundleComponent& component, GameObject& gameObject, SceneFiles& files,
                               MadeObjects& made, int64_t& nextLocalID)
{
    ParticleSystemRenderer& renderer =
        AddTableComponent<ParticleSystemRenderer>(component, gameObject, files, made, nextLocalID);
    // The second slot stays empty here; the material below goes into slot 0.
    renderer.SetMaterialCount(2);
    if (!component.mesh.empty())
    {
        const int32_t mesh = MeshIndex(*files.scene, component.mesh);
        if (mesh < 0)
            throw BundleError(component.path + ".mesh", "no mesh '" + component.mesh + "' in the scene");
        renderer.SetMesh(0, PPtr<Mesh>(files.meshIDs[mesh]));
    }
    // A material name is looked for among the scene's materials first and then compared with the
    // particle material's. A scene material of that name therefore takes precedence over the
    // generated one.
    if (component.material.empty())
        return;
    if (const int32_t material = MaterialIndex(*files.scene, component.material); material >= 0)
        return renderer.SetParticleMaterial(0, PPtr<Material>(files.materialIDs[material]));
    if (component.material != kParticleMaterialName)
        throw BundleError(component.path + ".material", "no material '" + component.material + "' in the bundle");
    if (files.particleMaterialID == 0)
        files.particleMaterialID = made.Add(Make<Material>()).GetInstanceID();
    renderer.SetParticleMaterial(0, PPtr<Material>(files.particleMaterialID));
}

void AddMeshRenderer(const BundleComponent& component, GameObject& gameObject, SceneFiles& files, MadeObjects& made,
                     int64_t& nextLocalID)
{
    MeshRenderer& renderer = AddTableComponent<MeshRenderer>(component, gameObject, files, made, nextLocalID);
    if (component.material.empty())
        return;
    const int32_t material = MaterialIndex(*files.scene, component.material);
    if (material < 0)
        throw BundleError(component.path + ".material", "no material '" + component.material + "' in the scene");
    renderer.SetMaterialCount(1);
    renderer.SetMaterialInstanceID(files.materialIDs[material], 0);
}

void AddMeshFilter(const BundleComponent& component, GameObject& gameObject, SceneFiles& files, MadeObjects& made,
                   int64_t& nextLocalID)
{
    // The filter is entered before its mesh is looked up. An unknown mesh ends the whole bundle,
    // so the half-filled filter is not stored.
    MeshFilter& filter = AddTableComponent<MeshFilter>(component, gameObject, files, made, nextLocalID);
    if (component.mesh.empty())
        return;
    const int32_t mesh = MeshIndex(*files.scene, component.mesh);
    if (mesh < 0)
        throw BundleError(component.path + ".mesh", "no mesh '" + component.mesh + "' in the scene");
    filter.SetSharedMesh(files.meshIDs[mesh]);
}

// As the engine attaches it: to the rigid body of its game object or of the nearest parent with one.
template <class T>
T& AddCollider(const BundleComponent& component, const SceneGameObject& entry, SceneFiles& files, MadeObjects& made,
               int64_t& nextLocalID)
{
    // Checked from the description's bodies, so the order of the components on the object does not
    // matter.
    if (!entry.bodyInReach)
        throw BundleError(component.path, "no rigidbody2D on its game object or a parent to attach to");
    return AddTableComponent<T>(component, *entry.gameObject, files, made, nextLocalID);
}

void AddAudioSource(const BundleComponent& component, GameObject& gameObject, SceneFiles& files, MadeObjects& made,
                    int64_t& nextLocalID)
{
    // The clip is a live object of the scene, so the source refers to it directly; the level
    // stores that as a reference into the shared assets.
    AudioSource& source = AddTableComponent<AudioSource>(component, gameObject, files, made, nextLocalID);
    if (component.clip.empty())
        return;
    const auto named = std::find(files.audioClipNames.begin(), files.audioClipNames.end(), component.clip);
    if (named == files.audioClipNames.end())
        throw BundleError(component.path + ".clip", "no audio clip '" + component.clip + "' in the scene");
    source.m_AudioClip = PPtr<AudioClip>(files.audioClips[named - files.audioClipNames.begin()]);
}

// A hinge and the game object whose rigid body it connects to, found once every body is made.
struct PendingJoint
{
    // The joint pointer is the live component and the other points into the description, so both
    // stay valid until ConnectJoints has run.
    HingeJoint2D* joint;
    const BundleComponent* component;
};

// The one game object of the scene with that name; `path` is the naming field's, for messages.
const SceneGameObject& FindNamedGameObject(const std::string& name, const std::string& path,
                                           const std::vector<SceneGameObject>& gameObjects)
{
    // Goes through the whole list even after a match, because a second object of the name makes
    // the reference ambiguous and ends the bundle. The list is either the level's or the prefabs',
    // so a name does not reach from one to the other.
    const SceneGameObject* found = nullptr;
    for (const SceneGameObject& entry : gameObjects)
        if (entry.described->name == name)
        {
            if (found != nullptr)
                throw BundleError(path, "more than one game object named '" + name + "' in the scene");
            found = &entry;
        }
    if (found == nullptr)
        throw BundleError(path, "no game object '" + name + "' in the scene");
    return *found;
}

void ConnectJoints(const std::vector<PendingJoint>& joints, const std::vector<SceneGameObject>& gameObjects)
{
    // Runs when every body is in place, so a joint may connect to an object further down the
    // hierarchy.
    for (const PendingJoint& pending : joints)
    {
        const std::string& name = pending.component->connectedBody;
        const std::string path = pending.component->path + ".connectedBody";
        const SceneGameObject& found = FindNamedGameObject(name, path, gameObjects);
        if (found.body == nullptr)
            throw BundleError(path, "game object '" + name + "' has no rigidbody2D");
        pending.joint->SetConnectedBody(PPtr<Rigidbody2D>(found.body));
    }
}

// A particle system whose sub-emitters, collision planes, trigger shapes and lights template name other
// game objects, found once every component is made.
struct PendingParticleReferences
{
    ParticleSystem* system;
    const BundleComponent* component;
};

// A trigger shape is the named object's first component, its collider when it has one: the module
// finds the collider from the component's game object. A lights template is the named object's light.
void ConnectParticleReferences(const std::vector<PendingParticleReferences>& pending,
                               const std::vector<SceneGameObject>& gameObjects)
{
    for (const PendingParticleReferences& entry : pending)
    {
        // Fills sub-emitters, collision planes, trigger shapes and the light, in that order, for
        // one system at a time.
        const BundleComponent& component = *entry.component;
        ParticleSystemModules& modules = entry.system->GetModules();
        const std::string at = component.path + ".modules.";
        SubModule& sub = modules.sub;
        // The list is rebuilt from the description, so a system that is here just for its planes
        // ends up with no sub-emitters.
        sub.subEmitters.clear();
        for (size_t i = 0; i < component.subEmitters.size(); ++i)
        {
            const BundleComponent::SubEmitter& described = component.subEmitters[i];
            const std::string path = at + "SubModule.subEmitters[" + std::to_string(i) + "]";
            const SceneGameObject& found = FindNamedGameObject(described.emitter, path + ".emitter", gameObjects);
            ParticleSystem* child = found.gameObject->QueryComponent<ParticleSystem>();
            if (child == nullptr)
                throw BundleError(path + ".emitter", "game object '" + described.emitter + "' has no particleSystem");
            SubEmitterData data;
            data.emitter = child->GetInstanceID();
            data.type = described.type;
            data.properties = described.properties;
            data.emitProbability = described.emitProbability;
            sub.subEmitters.push_back(data);
        }
        CollisionModule& collision = modules.collision;
        for (size_t i = 0; i < component.collisionPlanes.size(); ++i)
        {
            const std::string path = at + "CollisionModule.planes[" + std::to_string(i) + "]";
            const SceneGameObject& found = FindNamedGameObject(component.collisionPlanes[i], path, gameObjects);
            // The plane's position in the description is its slot in the module.
            collision.planes[i] = PPtr<Transform>(found.gameObject->QueryComponent<Transform>());
        }
        const std::vector<std::string>& shapes = component.triggerShapes;
        for (size_t i = 0; i < shapes.size(); ++i)
        {
            const std::string path = at + "TriggerModule.collisionShapes[" + std::to_string(i) + "]";
            GameObject& named = *FindNamedGameObject(shapes[i], path, gameObjects).gameObject;
            // A 2D collider is looked for first. Without one the object's first component is
            // taken, which is the transform that MakeHierarchy appended.
            Vuruz::Component* shape = named.QueryComponentByType(&TypeRecords::Collider2D);
            if (shape == nullptr)
                shape = &named.GetComponentAtIndex(0);
            modules.trigger.collisionShapes[i].SetInstanceID(shape->GetInstanceID());
        }
        const std::string& lightName = component.particleLight;
        // The light is the last of the four, so this ends the work for one system and goes on to
        // the next.
        if (lightName.empty())
            continue;
        const std::string path = at + "LightsModule.light";
        GameObject& named = *FindNamedGameObject(lightName, path, gameObjects).gameObject;
        const Light* light = named.QueryComponent<Light>();
        if (light == nullptr)
            throw BundleError(path, "game object '" + lightName + "' has no light");
        modules.lights.light.SetInstanceID(light->GetInstanceID());
    }
}

// A canvas and the game object whose camera draws it, found once every camera is made.
struct PendingCanvasCamera
{
    UI::Canvas* canvas;
    const BundleComponent* component;
};

void ConnectCanvasCameras(const std::vector<PendingCanvasCamera>& canvases,
                          const std::vector<SceneGameObject>& gameObjects)
{
    for (const PendingCanvasCamera& pending : canvases)
    {
        const std::string& name = pending.component->camera;
        const std::string path = pending.component->path + ".camera";
        const SceneGameObject& found = FindNamedGameObject(name, path, gameObjects);
        if (found.camera == nullptr)
            throw BundleError(path, "game object '" + name + "' has no camera");
        // The stored values are read, changed in one place and set back as a whole, so what the
        // settings table gave the canvas is kept.
        UI::Canvas::StoredValues values = pending.canvas->GetStoredValues();
        values.cameraInstanceID = found.camera->GetInstanceID();
        pending.canvas->SetStoredValues(values);
    }
}

// A script whose described fields are set once the whole level is made, so that they may name any
// of its objects.
struct PendingScriptFields
{
    // The instance, its class and the names its stored tree has, taken when the component was
    // made; SetScriptFields checks the described fields against those names.
    ScriptingObjectPtr instance;
    ScriptingClassPtr klass;
    const BundleComponent* component;
    std::vector<std::string> stored;
};

// For components that no description entry stands behind: appended and entered like the others,
// with their reset values. The reference it returns lets the caller add what is special.
template <typename T>
T& AddStoredComponent(GameObject& gameObject, SceneFiles& files, MadeObjects& made, int64_t& nextLocalID)
{
    T& added = made.Add(Make<T>());
    gameObject.AppendComponentPair(added);
    files.levelObjects.push_back(LevelObject{&added, nextLocalID++, -1});
    return added;
}

// A world-space text arrives with what its start-up would add: the mesh renderer and filter it draws
// through and the canvas renderer its graphic base asks for, hidden in the inspector.
void AddWorldTextCompanions(ScriptingClassPtr klass, GameObject& gameObject, SceneFiles& files, MadeObjects& made,
                            int64_t& nextLocalID)
{
    // Looked up once. When the class is not in the loaded images it is null and nothing is added.
    // The test covers the class itself and classes derived from it.
    static ScriptingClassPtr const s_WorldText = scripting_class_from_full_name("Typeset.Typeset");
    if (s_WorldText == nullptr || (klass != s_WorldText && !scripting_class_is_subclass_of(klass, s_WorldText)))
        return;
    // What the object already has is kept: a companion is added just where the look-up finds none,
    // so a renderer listed before the text is used as it is.
    if (gameObject.QueryComponent<Renderer>() == nullptr)
        AddStoredComponent<MeshRenderer>(gameObject, files, made, nextLocalID);
    if (gameObject.QueryComponent<MeshFilter>() == nullptr)
        AddStoredComponent<MeshFilter>(gameObject, files, made, nextLocalID);
    if (gameObject.QueryComponent<UI::CanvasRenderer>() == nullptr)
        AddStoredComponent<UI::CanvasRenderer>(gameObject, files, made, nextLocalID).SetHideFlags(2);
}

// A canvas text and its sub-mesh children arrive with the canvas renderer they draw through.
void AddCanvasTextCompanions(ScriptingClassPtr klass, GameObject& gameObject, SceneFiles& files, MadeObjects& made,
                             int64_t& nextLocalID)
{
    static ScriptingClassPtr const s_CanvasText = scripting_class_from_full_name("Typeset.TypesetUI");
    static ScriptingClassPtr const s_SubMesh = scripting_class_from_full_name("Typeset.TYP_SubMeshUI");
    // The text class also counts through derived classes, the sub-mesh class just by itself. The
    // renderer beside the text gets hide flags 2 and the sub-mesh's gets 0.
    const bool canvasText = s_CanvasText != nullptr && (klass == s_CanvasText || scripting_class_is_subclass_of(klass, s_CanvasText));
    const bool subMesh = s_SubMesh != nullptr && klass == s_SubMesh;
    if ((canvasText || subMesh) && gameObject.QueryComponent<UI::CanvasRenderer>() == nullptr)
        AddStoredComponent<UI::CanvasRenderer>(gameObject, files, made, nextLocalID).SetHideFlags(canvasText ? 2 : 0);
}

PendingScriptFields AddScriptComponent(const BundleDescription& description, const BundleComponent& component,
                                       GameObject& gameObject, SceneFiles& files, MadeObjects& made,
                                       int64_t& nextLocalID)
{
    // Adds the script's companions, its script asset and the behaviour, and returns what is needed
    // to set the fields later. The companions go first, so they stand before the behaviour in the
    // component list and take lower local IDs.
    const ScriptingClassPtr klass = FindScriptClass(description, component.script, component.path + ".script");
    AddWorldTextCompanions(klass, gameObject, files, made, nextLocalID);
    AddCanvasTextCompanions(klass, gameObject, files, made, nextLocalID);
    int16_t scriptIndex = -1;
    MonoScript& script = ScriptOfScene(files, made, klass, scriptIndex);
    // The class was found by name alone; this refuses one that cannot be a component, such as a
    // ScriptableObject.
    if (script.GetScriptType() != kScriptTypeMonoBehaviourDerived)
        throw BundleError(component.path + ".script",
                          component.script + " is not a MonoBehaviour a game object can hold");

    MonoBehaviour& behaviour = made.Add(Make<MonoBehaviour>());
    gameObject.AppendComponentPair(behaviour);
    // The script comes before the call to GetInstance, as the managed object is of the script's
    // class. The null check below turns a failed creation into a message with the script's path.
    SetScript(behaviour.GetManagedReference(), behaviour, &script);
    const ScriptingObjectPtr instance = behaviour.GetInstance();
    if (instance == nullptr)
        throw BundleError(component.path + ".script", "no instance of " + component.script + " could be made");
    files.levelObjects.push_back(LevelObject{&behaviour, nextLocalID++, scriptIndex});
    // The names are read after the script is set, since the script's own part of the type tree
    // depends on it.
    return PendingScriptFields{instance, klass, &component, SerializedFieldNames(behaviour)};
}

// The game object at a path of names from a root of the scene.
GameObject* FindGameObjectAtPath(const std::string& path, const std::vector<SceneGameObject>& gameObjects)
{
    // Builds each object's path by walking up its parents and compares the whole text:
    // "Canvas/Panel/Label" finds the Label under Panel under the root Canvas, and "Label" alone
    // finds just a root of that name. Where two paths are equal, the first in the hierarchy's
    // order wins.
    for (const SceneGameObject& entry : gameObjects)
    {
        std::string at = entry.gameObject->GetName();
        for (Transform* parent = entry.gameObject->QueryComponent<Transform>()->GetParent(); parent != nullptr;
             parent = parent->GetParent())
            at = std::string(parent->GetGameObject().GetName()) + "/" + at;
        if (at == path)
            return entry.gameObject;
    }
    return nullptr;
}

// Names the widgets' stored fields had before; descriptions may still give them.
struct FormerFieldName
{
    // A row applies to the named class's descendants, so that a game script's own field called
    // "text" or "colors" is left alone.
    const char* className;
    const char* former;
    const char* current;
};
const FormerFieldName kFormerFieldNames[] = {
    {"VuruzEngine.UI.Selectable", "navigation", "m_Navigation"},
    {"VuruzEngine.UI.Selectable", "transition", "m_Transition"},
    {"VuruzEngine.UI.Selectable", "colors", "m_Colors"},
    {"VuruzEngine.UI.Selectable", "spriteState", "m_SpriteState"},
    {"VuruzEngine.UI.Selectable", "animationTriggers", "m_AnimationTriggers"},
    {"VuruzEngine.UI.Selectable", "highlightGraphic", "m_TargetGraphic"},
    {"VuruzEngine.UI.Selectable", "m_HighlightGraphic", "m_TargetGraphic"},
    {"VuruzEngine.UI.InputField", "text", "m_TextComponent"},
    {"VuruzEngine.UI.InputField", "inputType", "m_InputType"},
    {"VuruzEngine.UI.InputField", "asteriskChar", "m_AsteriskChar"},
    {"VuruzEngine.UI.InputField", "keyboardType", "m_KeyboardType"},
    {"VuruzEngine.UI.InputField", "hideMobileInput", "m_HideMobileInput"},
    {"VuruzEngine.UI.InputField", "validation", "m_CharacterValidation"},
    {"VuruzEngine.UI.InputField", "characterLimit", "m_CharacterLimit"},
    {"VuruzEngine.UI.InputField", "onSubmit", "m_OnEndEdit"},
    {"VuruzEngine.UI.InputField", "m_OnSubmit", "m_OnEndEdit"},
    {"VuruzEngine.UI.InputField", "m_EndEdit", "m_OnEndEdit"},
    {"VuruzEngine.UI.InputField", "onValueChange", "m_OnValueChanged"},
    {"VuruzEngine.UI.InputField", "m_OnValueChange", "m_OnValueChanged"},
    {"VuruzEngine.UI.InputField", "onValidateInput", "m_OnValidateInput"},
    {"VuruzEngine.UI.InputField", "selectionColor", "m_SelectionColor"},
    {"VuruzEngine.UI.InputField", "mValue", "m_Text"},
};

// Gives the present name of a described field, or the name itself when no row fits. On a class
// derived from the input field, "text" becomes "m_TextComponent" and "mValue" becomes "m_Text"; on
// an unrelated class both stay. SetScriptFields uses it for scene and prefab scripts;
// MakeScriptResources takes names as they are.
std::string CurrentFieldName(ScriptingClassPtr klass, const std::string& name)
{
    for (const FormerFieldName& entry : kFormerFieldNames)
        if (name == entry.former)
        {
            ScriptingClassPtr owner = scripting_class_from_full_name(entry.className);
            if (owner != nullptr && scripting_class_is_subclass_of(klass, owner))
                return entry.current;
        }
    return name;
}

// Fonts named "Arial.ttf" are the built-in default font, when the bundle has one; textures, sprites
// and audio clips are the scene's by name. Neither is loaded in the tool: an object made here stands for it and the level
// stores it as the reference.
ScriptingObjectPtr FindBundleAsset(ScriptingClassPtr klass, const std::string& name,
                                   const BundleDescription& description, SceneFiles& files, MadeObjects& made)
{
    // Finds a bundle asset for a field of the given class and returns its managed wrapper, or null
    // when there is none. The class tests ask whether the asset's class derives from the field's,
    // and the first kind that fits decides: a field of a class that Texture2D derives from is
    // looked up among the textures and nowhere else.
    static ScriptingClassPtr const s_Font = scripting_class_from_full_name("VuruzEngine.Font");
    static ScriptingClassPtr const s_Texture2D = scripting_class_from_full_name("VuruzEngine.Texture2D");
    if (scripting_class_is_subclass_of(s_Texture2D, klass))
    {
        for (size_t i = 0; i < files.textures.size(); ++i)
            if (files.textures[i].name == name)
            {
                Texture2D& texture = made.Add(Make<Texture2D>());
                files.textureReferences.emplace_back(texture.GetInstanceID(), i);
                return GetOrCreateScriptingWrapper(&texture);
            }
        return nullptr;
    }
    static ScriptingClassPtr const s_Sprite = scripting_class_from_full_name("VuruzEngine.Sprite");
    if (s_Sprite != nullptr && scripting_class_is_subclass_of(s_Sprite, klass))
    {
        for (size_t i = 0; i < files.sprites.size(); ++i)
            if (files.sprites[i].description.name == name)
            {
                // A fresh sprite object is used here and not the scene sprite's placeholder,
                // because the field needs a real object to wrap. AssetLocalIDs maps both to the
                // same stored sprite.
                Sprite& sprite = made.Add(Make<Sprite>());
                files.spriteReferences.emplace_back(sprite.GetInstanceID(), i);
                return GetOrCreateScriptingWrapper(&sprite);
            }
        return nullptr;
    }
    static ScriptingClassPtr const s_Shader = scripting_class_from_full_name("VuruzEngine.Shader");
    if (s_Shader != nullptr && scripting_class_is_subclass_of(s_Shader, klass))
    {
        for (size_t i = 0; i < files.shaderNames.size(); ++i)
            if (files.shaderNames[i] == name)
            {
                // As for the textures and sprites: an empty shader object stands for the stored
                // one, by its index in files.shaders.
                Shader& shader = made.Add(Make<Shader>());
                files.shaderReferences.emplace_back(shader.GetInstanceID(), i);
                return GetOrCreateScriptingWrapper(&shader);
            }
        return nullptr;
    }
    // The described assets by their stand-ins, one kind per class.
    struct DescribedKind
    {
        ScriptingClassPtr klass;
        const std::vector<int32_t>* ids;
        std::function<int32_t(const std::string&)> index;
    };
    const BundleScene& scene = *files.scene;
    // Built at each call because its look-ups refer to this scene's lists.
    const DescribedKind described[] = {
        {scripting_class_from_full_name("VuruzEngine.Material"), &files.materialIDs,
         [&](const std::string& n) { return MaterialIndex(scene, n); }},
        {scripting_class_from_full_name("VuruzEngine.Mesh"), &files.meshIDs,
         [&](const std::string& n) { return MeshIndex(scene, n); }},
        {scripting_class_from_full_name("VuruzEngine.ComputeShader"), &files.computeShaderIDs,
         [&](const std::string& n) {
             return IndexNamed(scene.computeShaders, n, [](const BundleComputeShader& c) -> const std::string& { return c.name; });
         }},
        {scripting_class_from_full_name("VuruzEngine.U2D.SpriteAtlas"), &files.atlasIDs,
         [&](const std::string& n) {
             return IndexNamed(scene.spriteAtlases, n, [](const BundleSpriteAtlas& a) -> const std::string& { return a.name; });
         }},
    };
    for (const DescribedKind& kind : described)
        if (kind.klass != nullptr && scripting_class_is_subclass_of(kind.klass, klass))
        {
            const int32_t index = kind.index(name);
            return index < 0 ? nullptr : GetOrCreateScriptingWrapper(InstanceIDToObjectMap::find((*kind.ids)[index]));
        }
    static ScriptingClassPtr const s_Mixer = scripting_class_from_full_name("VuruzEngine.Audio.AudioMixer");
    static ScriptingClassPtr const s_MixerGroup = scripting_class_from_full_name("VuruzEngine.Audio.AudioMixerGroup");
    // A field whose class both a mixer and a group would satisfy counts as a mixer field. The
    // comparison in the loop then keeps mixers for mixer fields and groups for group fields, as
    // the list mixes the two.
    const bool mixer = s_Mixer != nullptr && scripting_class_is_subclass_of(s_Mixer, klass);
    if (mixer || (s_MixerGroup != nullptr && scripting_class_is_subclass_of(s_MixerGroup, klass)))
    {
        // The tool's scripting host may not load the audio module's image, whose classes then have no
        // native type: the wrapper is bound to the field's class.
        for (Object* object : files.mixerObjects)
            if (object->Is<AudioMixer>() == mixer && name == object->GetName())
            {
                const ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(object);
                return wrapper != nullptr ? wrapper : scripting_object_new_bound(mixer ? s_Mixer : s_MixerGroup, object);
            }
        return nullptr;
    }
    static ScriptingClassPtr const s_AudioClip = scripting_class_from_full_name("VuruzEngine.AudioClip");
    if (s_AudioClip != nullptr && scripting_class_is_subclass_of(s_AudioClip, klass))
    {
        for (size_t i = 0; i < files.audioClips.size(); ++i)
            if (files.audioClipNames[i] == name)
                return GetOrCreateScriptingWrapper(files.audioClips[i]);
        return nullptr;
    }
    // The remaining case is the default font, which needs the bundle to have one, the fixed name,
    // and a field that can hold a font.
    const bool hasDefaultFont = description.builtinResources && !description.builtinResources->defaultFont.empty();
    if (!hasDefaultFont || name != "Arial.ttf" || !scripting_class_is_subclass_of(s_Font, klass))
        return nullptr;
    // One font object per scene: the second field that names it finds the first one's. Its nonzero
    // ID also tells WriteScene to name the built-in resource file.
    Object* font = InstanceIDToObjectMap::find(files.defaultFontID);
    if (font == nullptr)
    {
        font = &made.Add(Make<TextRendering::Font>());
        files.defaultFontID = font->GetInstanceID();
    }
    return GetOrCreateScriptingWrapper(font);
}

void SetScriptFields(const std::vector<PendingScriptFields>& scripts, const std::vector<SceneGameObject>& gameObjects,
                     const BundleDescription& description, SceneFiles& files, MadeObjects& made)
{
    // A prefab by its root's name when no object of the scene has that path.
    const BundleSceneLookup find = [&gameObjects, &files](const std::string& path) {
        // Scene objects are looked up by path first, so an object of the scene hides a prefab root
        // of the same name. While the prefabs' own fields are set, the object list is the prefabs'
        // and the list of roots is still empty.
        GameObject* found = FindGameObjectAtPath(path, gameObjects);
        for (size_t i = 0; found == nullptr && i < files.prefabRoots.size(); ++i)
            if (path == files.prefabRoots[i]->GetName())
                found = files.prefabRoots[i];
        return found;
    };
    const BundleAssetLookup findAsset = [&](ScriptingClassPtr klass, const std::string& name) {
        return FindBundleAsset(klass, name, description, files, made);
    };
    for (const PendingScriptFields& pending : scripts)
        for (const auto& entry : pending.component->fields)
        {
            // The name is brought up to date first, so the checks and the assignment below see the
            // present name.
            const std::string name = CurrentFieldName(pending.klass, entry.first);
            ScriptingFieldPtr field = FindField(pending.klass, name.c_str());
            // The field has to exist in the class and be one that is stored. A field that exists
            // but is not serialized would take the value and lose it on writing, so it is refused
            // as well.
            if (field == nullptr || std::find(pending.stored.begin(), pending.stored.end(), name) == pending.stored.end())
                throw BundleError(entry.second.path, "no serialized field of that name in " + pending.component->script);
            try
            {
                SetBundleFieldValue(pending.instance, field, entry.second, find, findAsset);
            }
            catch (const BundleFieldError& failure)
            {
                // WriteBundle catches BundleError and file-system errors, so the field writer's
                // own error type is changed here.
                throw BundleError(failure.what());
            }
        }
}

// The level's components, game object by game object in the hierarchy's order.
void AddComponents(const BundleDescription& description, std::vector<SceneGameObject>& gameObjects, SceneFiles& files,
                   MadeObjects& made, int64_t& nextLocalID)
{
    // References to other objects wait in these four lists until each described component of this
    // group of objects is made, so an object may name one that comes later.
    std::vector<PendingJoint> joints;
    std::vector<PendingCanvasCamera> canvasCameras;
    std::vector<PendingParticleReferences> particleReferences;
    std::vector<PendingScriptFields> scripts;
    for (SceneGameObject& entry : gameObjects)
        for (const BundleComponent& component : entry.described->components)
        {
            GameObject& gameObject = *entry.gameObject;
            // Each case makes its component and enters it under the next local ID, so the order of
            // the components in the description is their order in the file.
            switch (component.kind)
            {
                case BundleComponent::kScript:
                    scripts.push_back(AddScriptComponent(description, component, gameObject, files, made, nextLocalID));
                    break;
                case BundleComponent::kAnimator:
                    AddAnimator(component, gameObject, files, made, nextLocalID);
                    break;
                case BundleComponent::kSpriteRenderer:
                    AddSpriteRenderer(component, gameObject, files, made, nextLocalID);
                    break;
                case BundleComponent::kSpriteMask:
                    AddSpriteMask(component, gameObject, files, made, nextLocalID);
                    break;
                case BundleComponent::kLight:
                    AddLight(component, gameObject, files, made, nextLocalID);
                    break;
                case BundleComponent::kCamera:
                    // Kept in the entry for canvases that name this object.
                    entry.camera = &AddTableComponent<Camera>(component, gameObject, files, made, nextLocalID);
                    break;
                case BundleComponent::kRigidbody2D:
                    // Kept in the entry for joints that connect to this object.
                    entry.body = &AddTableComponent<Rigidbody2D>(component, gameObject, files, made, nextLocalID);
                    break;
                case BundleComponent::kRigidbody:
                    AddTableComponent<Rigidbody>(component, gameObject, files, made, nextLocalID);
                    break;
                case BundleComponent::kCircleCollider2D:
                    AddCollider<CircleCollider2D>(component, entry, files, made, nextLocalID);
                    break;
                case BundleComponent::kBoxCollider2D:
                    AddCollider<BoxCollider2D>(component, entry, files, made, nextLocalID);
                    break;
                case BundleComponent::kCapsuleCollider2D:
                    AddCollider<CapsuleCollider2D>(component, entry, files, made, nextLocalID);
                    break;
                case BundleComponent::kPolygonCollider2D:
                {
                    // The described points form one closed path. They are set on the collider
                    // after its settings, because the settings table has no row for points.
                    Polygon2D::Path path;
                    for (const std::array<float, 2>& point : component.points)
                        path.push_back(Vector2f(point[0], point[1]));
                    PolygonCollider2D& polygon =
                        AddCollider<PolygonCollider2D>(component, entry, files, made, nextLocalID);
                    polygon.m_Points.SetPaths({path});
                    break;
                }
                case BundleComponent::kHingeJoint2D:
                {
                    // Having a body further up is enough for a collider but not for a joint, hence
                    // the stricter flag.
                    if (!entry.ownBody)
                        throw BundleError(component.path, "a hinge joint needs a rigidbody2D on its own game object");
                    HingeJoint2D& joint =
                        AddTableComponent<HingeJoint2D>(component, gameObject, files, made, nextLocalID);
                    // A joint without a named body keeps its reset connection.
                    if (!component.connectedBody.empty())
                        joints.push_back(PendingJoint{&joint, &component});
                    break;
                }
                case BundleComponent::kAudioSource:
                    AddAudioSource(component, gameObject, files, made, nextLocalID);
                    break;
                case BundleComponent::kAudioListener:
                    AddTableComponent<AudioListener>(component, gameObject, files, made, nextLocalID);
                    break;
                case BundleComponent::kCanvas:
                    // The check sits before the block, so a canvas on a plain transform is refused
                    // before it is made.
                    if (entry.described->rectTransform == std::nullopt)
                        throw BundleError(component.path, "a canvas needs a rectTransform on its game object");
                {
                    UI::Canvas& canvas = AddTableComponent<UI::Canvas>(component, gameObject, files, made, nextLocalID);
                    if (!component.camera.empty())
                        canvasCameras.push_back(PendingCanvasCamera{&canvas, &component});
                    break;
                }
                case BundleComponent::kCanvasRenderer:
                    AddTableComponent<UI::CanvasRenderer>(component, gameObject, files, made, nextLocalID);
                    break;
                case BundleComponent::kCanvasGroup:
                    AddTableComponent<UI::CanvasGroup>(component, gameObject, files, made, nextLocalID);
                    break;
                case BundleComponent::kParticleSystem:
                {
                    ParticleSystem& system = AddParticleSystem(component, gameObject, files, made, nextLocalID);
                    // A system that names no other object skips the later step and keeps the
                    // module lists its settings and reset gave it.
                    if (!component.subEmitters.empty() || !component.collisionPlanes.empty() ||
                        !component.triggerShapes.empty() || !component.particleLight.empty())
                        particleReferences.push_back(PendingParticleReferences{&system, &component});
                    break;
                }
                case BundleComponent::kParticleSystemRenderer:
                    AddParticleSystemRenderer(component, gameObject, files, made, nextLocalID);
                    break;
                case BundleComponent::kMeshRenderer:
                    AddMeshRenderer(component, gameObject, files, made, nextLocalID);
                    break;
                case BundleComponent::kMeshFilter:
                    AddMeshFilter(component, gameObject, files, made, nextLocalID);
                    break;
            }
        }
    // Script fields come last, as they may refer to whatever component was made. The three steps
    // before them rely on the bodies, cameras and colliders that the loop has put in place.
    ConnectJoints(joints, gameObjects);
    ConnectCanvasCameras(canvasCameras, gameObjects);
    ConnectParticleReferences(particleReferences, gameObjects);
    SetScriptFields(scripts, gameObjects, description, files, made);
}

// The scene's audio clips, each with its sound as a one-entry sound bank at the next aligned offset of
// the scene's resource file.
void MakeAudioClips(const BundleScene& scene, const BundleDescription& description, SceneFiles& files, MadeObjects& made)
{
    // The end of the last sound placed in the resource file; the next one starts at the first
    // aligned offset from there.
    uint64_t end = 0;
    for (const BundleAudioClip& described : scene.audioClips)
    {
        if (std::find(files.audioClipNames.begin(), files.audioClipNames.end(), described.name) !=
            files.audioClipNames.end())
            throw BundleError(described.path + ".name", "a second audio clip named '" + described.name + "'");
        const std::string file = SourcePath(described.sound, description);
        std::ifstream input(file, std::ios::binary);
        if (!input)
            throw BundleError(described.path + ".sound", "cannot read '" + file + "'");
        const std::vector<uint8_t> wav((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        std::vector<uint8_t> bank;
        std::string error;
        if (!BuildSoundBank({wav}, bank, error, {described.sound}))
            throw BundleError(described.path + ".sound", error);
        // The bank's check decoded it already.
        DecodedPcm pcm;
        // Decoded again for its header values, which the clip stores; the bank keeps its own form
        // of the sound.
        WavReader::Decode(wav.data(), wav.size(), pcm);

        AudioClip& clip = made.Add(Make<AudioClip>());
        clip.SetName(described.name.c_str());
        clip.m_Frequency = pcm.frequency;
        clip.m_Channels = pcm.channels;
        clip.m_BitsPerSample = pcm.bits;
        // 22050 frames at 44100 Hz give 0.5 seconds. A frequency of zero gives length zero and
        // avoids the division.
        clip.m_Length = pcm.frequency > 0 ? static_cast<float>(pcm.frames) / static_cast<float>(pcm.frequency) : 0.0f;
        // After the values taken from the sound, so a described setting wins where both write the
        // same field.
        ApplyBundleSettings(clip, described.settings);
        // Rounds up to the alignment. If the alignment were 16, a first bank of 100 bytes would
        // put the second at (100 + 15) / 16 * 16 = 112; an end that is already a multiple stays
        // where it is.
        const uint64_t offset = (end + kResourceEntryAlignment - 1) / kResourceEntryAlignment * kResourceEntryAlignment;
        end = offset + bank.size();
        // The bank is moved out, so its size had to be read for "end" beforehand.
        files.sounds.push_back(AudioClipPlacement{std::move(bank), offset});
        files.audioClips.push_back(&clip);
        files.audioClipNames.push_back(described.name);
    }
}

// Each shader from its JSON; its program files are found beside it.
void MakeShaders(const BundleScene& scene, const BundleDescription& description, SceneFiles& files)
{
    // Reads the shaders in the scene's order, so an entry's position in the two lists is its
    // position in the file. Materials check their shader names against this list, which is why
    // MakeScene calls this before MakeDescribedAssets.
    for (const BundleShader& described : scene.shaders)
    {
        if (std::find(files.shaderNames.begin(), files.shaderNames.end(), described.name) != files.shaderNames.end())
            throw BundleError(described.path + ".name", "a second shader named '" + described.name + "'");
        const fs::path file = SourcePath(described.shader, description);
        std::ifstream input(file, std::ios::binary);
        if (!input)
            throw BundleError(described.path + ".shader", "cannot read '" + file.string() + "'");
        const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        const fs::path folder = file.parent_path();
        // Handed to the JSON reader, which asks for program files by name. A file that does not
        // open is answered with false, and the reader's error then ends the bundle with the
        // shader's path.
        const ShaderProgramFileLoader loader = [&folder](const std::string& name, std::vector<uint8_t>& bytes) {
            std::ifstream program(folder / name, std::ios::binary);
            if (!program)
                return false;
            bytes.assign(std::istreambuf_iterator<char>(program), std::istreambuf_iterator<char>());
            return true;
        };
        std::unique_ptr<SerializedShaderObject> shader(new SerializedShaderObject());
        std::string error;
        if (!ReadShaderJson(text, loader, *shader, error))
            throw BundleError(described.path + ".shader", described.shader + ": " + error);
        files.shaders.push_back(std::move(shader));
        files.shaderNames.push_back(described.name);
    }
}

SceneFiles MakeScene(const BundleDescription& description, const BundleScene& scene, size_t index,
                     int32_t spriteMaterialID, MadeObjects& made)
{
    // Everything of one scene is made in memory here and nothing is written, so scripts can still
    // be added to it. The index gives the names: scene 0 has "sharedassets0.assets" and
    // "sharedassets0.resource".
    SceneFiles files;
    files.spriteMaterialID = spriteMaterialID;
    files.sharedAssetsName = "sharedassets" + std::to_string(index) + ".assets";
    files.resourceName = "sharedassets" + std::to_string(index) + ".resource";
    // Sprites first: clips may switch to them.
    MakeTexturesAndSprites(scene, description, files);
    // Shaders before the materials that name them, and materials and meshes before the clips whose
    // keys switch to them.
    MakeShaders(scene, description, files);
    MakeDescribedAssets(scene, description, files, made);
    MakeSceneAssets(scene, files, made);
    MakeAudioClips(scene, description, files, made);
    // Prefabs before the level, whose scripts may name them; theirs are made as the level's are.
    {
        // Prefabs count their local IDs from 1 on their own, separately from the level.
        int64_t prefabLocalID = 1;
        std::vector<SceneGameObject> prefabObjects;
        std::vector<std::string> names;
        for (size_t i = 0; i < scene.prefabs.size(); ++i)
        {
            CheckNewName(names, scene.prefabs[i].name, scene.prefabs[i].path, "prefab");
            MakeHierarchy(scene.prefabs[i], nullptr, false, files, made, prefabLocalID, prefabObjects);
        }
        AddComponents(description, prefabObjects, files, made, prefabLocalID);
        for (const SceneGameObject& object : prefabObjects)
        {
            // Turned off after the components are in, because MakeHierarchy has to activate an
            // object while it holds nothing but its transform.
            if (!object.described->active)
                object.gameObject->SetActive(false);
            if (object.gameObject->QueryComponent<Transform>()->GetParent() == nullptr)
                files.prefabRoots.push_back(object.gameObject);
        }
        // The shared helpers wrote into levelObjects. The list is moved aside, and the clear gives
        // the level a list that is empty for certain, as a moved-from vector has no promised
        // content.
        files.prefabObjects = std::move(files.levelObjects);
        files.levelObjects.clear();
    }
    int64_t nextLocalID = 1;
    std::vector<SceneGameObject> gameObjects;
    // Before the hierarchy, so the scene's settings take the lowest local IDs.
    if (scene.lighting)
        AddSceneLighting(scene, index, files, made, nextLocalID);
    for (const BundleGameObject& described : scene.gameObjects)
        MakeHierarchy(described, nullptr, false, files, made, nextLocalID, gameObjects);
    AddComponents(description, gameObjects, files, made, nextLocalID);
    for (const SceneGameObject& object : gameObjects)
        if (!object.described->active)
            object.gameObject->SetActive(false);
    return files;
}

// The particle shader with the material over it, in the shared-assets file after the sprites.
void AddParticleMaterial(SerializedFileWriter& sharedFile, const SceneFiles& files)
{
    // Writes the shader in any case and the material only when a renderer took it: a scene
    // material may use the shader alone. WriteScene calls this under the matching condition.
    std::string error;
    SerializedShaderObject shader;
    if (!MakeParticleShader(shader, error) ||
        !AddShaderObject(sharedFile, files.ParticleShaderLocalID(), shader, &error))
        throw BundleError(error);
    if (files.particleMaterialID == 0)
        return;
    MaterialDescription material;
    material.name = kParticleMaterialName;
    material.shader = LocalSerializedObjectIdentifier{0, files.ParticleShaderLocalID()};
    // The scene's "Default-Particle" texture when it has one, else a white texture of the material's
    // own: an empty entry would bind no texture at all.
    MaterialDescription::TexEnv mainTexture;
    const auto named = std::find_if(files.textures.begin(), files.textures.end(),
                                    [](const Texture2DDescription& t) { return t.name == kParticleTextureName; });
    if (named != files.textures.end())
        mainTexture.texture =
            LocalSerializedObjectIdentifier{0, files.TextureLocalID(size_t(named - files.textures.begin()))};
    else
    {
        Texture2DDescription white;
        white.name = kParticleTextureName;
        white.width = white.height = 4;
        // 4 x 4 pixels of four channels, 64 bytes of 255: opaque white.
        white.pixels.assign(4 * 4 * 4, 255);
        // The ID after the material, which PrefabLocalID leaves free.
        const int64_t whiteID = files.ParticleMaterialLocalID() + 1;
        if (!AddTexture2DObject(sharedFile, whiteID, white, &error))
            throw BundleError(error);
        mainTexture.texture = LocalSerializedObjectIdentifier{0, whiteID};
    }
    material.texEnvs.push_back({"_MainTex", mainTexture});
    material.colors.push_back({"_TintColor", ColorRGBAf(1, 1, 1, 1)});
    if (!AddMaterialObject(sharedFile, files.ParticleMaterialLocalID(), material, &error))
        throw BundleError(error);
}

// The built-in resource file as the file's next external, and the references into it.
void NameBuiltinResources(const SceneFiles& files, SerializedFileWriter& writer,
                          std::map<int32_t, LocalSerializedObjectIdentifier>& references)
{
    // A file's externals are numbered from 1 in the order in which they are added, so the size
    // after the push is this file's number: 2 in a level that already names its shared assets, 1
    // in one that has none. It is called when one of the two references is in use, so that no
    // unused external is listed.
    writer.externals.push_back(ExternalEntry{"", Hash128Words(), 0, kBuiltinResourceFileName});
    const int32_t builtinFile = static_cast<int32_t>(writer.externals.size());
    if (files.usesSpriteMaterial)
        references[files.spriteMaterialID] = LocalSerializedObjectIdentifier{builtinFile, kBuiltinSpriteDefaultMaterialLocalID};
    if (files.defaultFontID != 0)
        references[files.defaultFontID] = LocalSerializedObjectIdentifier{builtinFile, kDefaultFontLocalID};
}

MaterialDescription MakeMaterialDescription(const BundleMaterial& described, const SceneFiles& files)
{
    // Turns a described material into stored form with references inside the shared-assets file,
    // hence file 0 throughout. The names were checked in MakeDescribedAssets, so a shader not
    // found among the scene's can only be the particle shader, and a named texture has an index.
    MaterialDescription material;
    material.name = described.name;
    const auto shader = std::find(files.shaderNames.begin(), files.shaderNames.end(), described.shader);
    material.shader = LocalSerializedObjectIdentifier{
        0, shader != files.shaderNames.end() ? files.ShaderLocalID(size_t(shader - files.shaderNames.begin()))
                                             : files.ParticleShaderLocalID()};
    material.keywords = described.keywords;
    material.customRenderQueue = described.renderQueue;
    for (const BundleMaterial::Texture& texture : described.textures)
    {
        MaterialDescription::TexEnv env;
        // Without a texture name the entry still stores its scale and offset, over the default
        // reference.
        if (!texture.texture.empty())
            env.texture = LocalSerializedObjectIdentifier{0, files.TextureLocalID(size_t(TextureIndex(files, texture.texture)))};
        std::copy(texture.scale, texture.scale + 2, env.scale);
        std::copy(texture.offset, texture.offset + 2, env.offset);
        material.texEnvs.emplace_back(texture.property, env);
    }
    material.floats = described.floats;
    for (const auto& color : described.colors)
        material.colors.emplace_back(color.first, ColorRGBAf(color.second[0], color.second[1], color.second[2], color.second[3]));
    return material;
}

// Each packed sprite keeps its texture and rectangle; its texture coordinates follow from its pivot.
SpriteAtlasDescription MakeAtlasDescription(const BundleSpriteAtlas& described, const SceneFiles& files)
{
    // The packed sprites, their names and the render entries are filled in step, in the described
    // order.
    SpriteAtlasDescription atlas;
    atlas.name = described.name;
    atlas.tag = described.tag;
    atlas.isVariant = described.variant;
    for (const std::string& name : described.sprites)
    {
        const size_t index = size_t(SpriteIndex(files, name));
        const SceneSprite& sprite = files.sprites[index];
        atlas.packedSprites.push_back(LocalSerializedObjectIdentifier{0, files.SpriteLocalID(index)});
        atlas.packedSpriteNames.push_back(name);
        SpriteAtlasDescription::Entry entry;
        entry.key = sprite.description.renderDataKey;
        entry.texture = LocalSerializedObjectIdentifier{0, files.TextureLocalID(sprite.textureIndex)};
        const Rectf& rect = sprite.description.rect;
        entry.textureRect = rect;
        const float ppu = sprite.description.pixelsPerUnit;
        // The scale is the pixels per unit, the offset the pivot's place in the texture. With 100
        // pixels per unit, a rectangle at (10, 20) of size 40 x 60 and a centred pivot, it is
        // (100, 10 + 20, 100, 20 + 30) = (100, 30, 100, 50).
        entry.uvTransform = Vector4f(ppu, rect.x + rect.width * sprite.description.pivot.x, ppu,
                                     rect.y + rect.height * sprite.description.pivot.y);
        atlas.entries.push_back(entry);
    }
    return atlas;
}

// The described assets after the scene's shaders, in the order of their local IDs.
void AddDescribedAssets(SerializedFileWriter& sharedFile, const SceneFiles& files)
{
    std::string error;
    const BundleScene& scene = *files.scene;
    for (size_t i = 0; i < scene.materials.size(); ++i)
        if (!AddMaterialObject(sharedFile, files.MaterialLocalID(i), MakeMaterialDescription(scene.materials[i], files), &error))
            throw BundleError(scene.materials[i].path, error);
    for (size_t i = 0; i < scene.meshes.size(); ++i)
        if (!AddMeshObject(sharedFile, files.MeshLocalID(i), scene.meshes[i].description, &error))
            throw BundleError(scene.meshes[i].path, error);
    for (size_t i = 0; i < files.computeShaders.size(); ++i)
        if (!AddComputeShaderObject(sharedFile, files.ComputeShaderLocalID(i), *files.computeShaders[i], &error))
            throw BundleError(scene.computeShaders[i].path, error);
    for (size_t i = 0; i < scene.spriteAtlases.size(); ++i)
        if (!AddSpriteAtlasObject(sharedFile, files.AtlasLocalID(i), MakeAtlasDescription(scene.spriteAtlases[i], files), &error))
            throw BundleError(scene.spriteAtlases[i].path, error);
}

// Writes the level file and then, when the scene has shared assets, the resource file and the
// shared-assets file. By now the scene's lists must have stopped growing, since the local IDs are
// worked out from their sizes.
void WriteScene(const SceneFiles& files, size_t index, const fs::path& data)
{
    std::string giError;
    if (files.realtimeGI != nullptr && !WriteSceneGIFolder((data / files.giFolder).string(), *files.realtimeGI, {}, {}, &giError))
        throw BundleError(giError);
    const std::vector<Object*> shared = files.SharedObjects();
    // From instance ID to place as the level sees it: file 0 is the level itself and file 1 its
    // shared assets.
    std::map<int32_t, LocalSerializedObjectIdentifier> references;
    for (const LevelObject& object : files.levelObjects)
        references[object.object->GetInstanceID()] = LocalSerializedObjectIdentifier{0, object.localID};
    SerializedFileWriter level;
    if (files.HasSharedAssets())
    {
        // Has to be the first external, as the number 1 is written out in the references that
        // follow.
        level.externals.push_back(ExternalEntry{"", Hash128Words(), 0, files.sharedAssetsName});
        for (size_t i = 0; i < shared.size(); ++i)
            references[shared[i]->GetInstanceID()] = LocalSerializedObjectIdentifier{1, SharedLocalID(i)};
        for (const auto& asset : files.AssetLocalIDs())
            references[asset.first] = LocalSerializedObjectIdentifier{1, asset.second};
        // In the order of files.scripts, so the script index of a component picks the right entry.
        for (size_t i = 0; i < files.scripts.size(); ++i)
            level.scriptReferences.push_back(ScriptReferenceEntry{1, SharedLocalID(i)});
    }
    // The built-in file becomes the next external, after the shared assets if they are there.
    if (files.usesSpriteMaterial || files.defaultFontID != 0)
        NameBuiltinResources(files, level, references);
    {
        // The block ends this map's life before the shared-assets file puts in its own.
        StoredReferences stored(references);
        std::string error;
        // Script components of different classes have different trees: each script its own type.
        for (const LevelObject& object : files.levelObjects)
            if (!level.AddObject(object.localID, object.object->GetType()->GetPersistentTypeID(),
                                 MakeObjectBody(*object.object), &error, object.scriptIndex))
                throw BundleError(error);
    }
    WriteFile(level, data / ("level" + std::to_string(index)));

    // Scenes without shared assets consist of the level file alone.
    if (!files.HasSharedAssets())
        return;
    std::string error;
    // Before the clips are stored: this points them at their sounds.
    if (!files.audioClips.empty() && !WriteAudioClipResources((data / files.resourceName).string(), files.resourceName,
                                                              files.audioClips, files.sounds, error))
        throw BundleError(error);
    SerializedFileWriter sharedFile;
    PreloadDataDescription preload;
    // The same objects again as the shared-assets file sees them: they are now file 0, not file 1.
    std::map<int32_t, LocalSerializedObjectIdentifier> own;
    for (size_t i = 0; i < shared.size(); ++i)
    {
        preload.assets.push_back(LocalSerializedObjectIdentifier{0, SharedLocalID(i)});
        own[shared[i]->GetInstanceID()] = LocalSerializedObjectIdentifier{0, SharedLocalID(i)};
    }
    for (const auto& asset : files.AssetLocalIDs())
        own[asset.first] = LocalSerializedObjectIdentifier{0, asset.second};
    // One run over the IDs from the first texture up to the particle shader: textures, sprites,
    // shaders, materials, meshes, compute shaders and atlases. With textures at 5 to 7, sprites at
    // 8 and 9 and nothing else, it lists 5 to 9.
    for (int64_t id = files.TextureLocalID(0); id < files.ParticleShaderLocalID(); ++id)
        preload.assets.push_back(LocalSerializedObjectIdentifier{0, id});
    if (files.particleMaterialID != 0 || files.usesParticleShader)
        preload.assets.push_back(LocalSerializedObjectIdentifier{0, files.ParticleShaderLocalID()});
    if (files.particleMaterialID != 0)
        preload.assets.push_back(LocalSerializedObjectIdentifier{0, files.ParticleMaterialLocalID()});
    for (const LevelObject& object : files.prefabObjects)
        preload.assets.push_back(LocalSerializedObjectIdentifier{0, files.PrefabLocalID(object.localID)});
    // Prefabs' script components name their scripts, and may name the built-in resources as the level does.
    if (!files.prefabObjects.empty())
    {
        // The scripts are in this same file, hence file 0. The order matches the script indices
        // that the prefabs' components carry.
        for (size_t i = 0; i < files.scripts.size(); ++i)
            sharedFile.scriptReferences.push_back(ScriptReferenceEntry{0, SharedLocalID(i)});
        if (files.usesSpriteMaterial || files.defaultFontID != 0)
            NameBuiltinResources(files, sharedFile, own);
    }
    if (!AddPreloadData(sharedFile, preload, &error))
        throw BundleError(error);
    // Needed from here on for the live objects and, at the end, the prefabs. It stays in force
    // until the function returns.
    StoredReferences stored(own);
    for (size_t i = 0; i < shared.size(); ++i)
        if (!sharedFile.AddLiveObject(SharedLocalID(i), *shared[i], &error))
            throw BundleError(error);
    for (size_t i = 0; i < files.textures.size(); ++i)
        if (!AddTexture2DObject(sharedFile, files.TextureLocalID(i), files.textures[i], &error))
            throw BundleError(error);
    for (size_t i = 0; i < files.sprites.size(); ++i)
    {
        // A copy, because the references are filled in just for writing and the scene is constant
        // here.
        SpriteDescription sprite = files.sprites[i].description;
        sprite.texture = LocalSerializedObjectIdentifier{0, files.TextureLocalID(files.sprites[i].textureIndex)};
        // Bound through its reference when it loads, as a built atlas is; the tags stay for late binding.
        if (files.sprites[i].atlasIndex >= 0)
            sprite.atlas = LocalSerializedObjectIdentifier{0, files.AtlasLocalID(size_t(files.sprites[i].atlasIndex))};
        if (!AddSpriteObject(sharedFile, files.SpriteLocalID(i), sprite, &error))
            throw BundleError(error);
    }
    for (size_t i = 0; i < files.shaders.size(); ++i)
        if (!AddShaderObject(sharedFile, files.ShaderLocalID(i), *files.shaders[i], &error))
            throw BundleError(error);
    // The particle shader and material follow these, and the prefabs come last, so the objects go
    // in by rising local ID.
    AddDescribedAssets(sharedFile, files);
    if (files.particleMaterialID != 0 || files.usesParticleShader)
        AddParticleMaterial(sharedFile, files);
    for (const LevelObject& object : files.prefabObjects)
        if (!sharedFile.AddObject(files.PrefabLocalID(object.localID), object.object->GetType()->GetPersistentTypeID(),
                                  MakeObjectBody(*object.object), &error, object.scriptIndex))
            throw BundleError(error);
    WriteFile(sharedFile, data / files.sharedAssetsName);
}

// --- Managers ---------------------------------------------------------------------------------------

void ConfigureManagers(GlobalGameManagersWriter& managers, const BundleDescription& description)
{
    // Sets what the description gives over the managers' defaults; an absent value leaves the
    // default. This comes before a scene is made, because finding a script class needs the
    // assemblies that the last step opens.
    PlayerSettings& player = managers.GetPlayerSettings();
    if (description.splashScreen.has_value())
        player.GetSplashScreenSettings().m_ShowSplashScreen = *description.splashScreen;
    if (description.defaultScreenOrientation.has_value())
        player.defaultScreenOrientation = *description.defaultScreenOrientation;
    if (description.iosAppInBackgroundBehavior.has_value())
        player.iosAppInBackgroundBehavior = *description.iosAppInBackgroundBehavior;
    if (description.enableNativePlatformBackendsForNewInputSystem.has_value())
        player.enableNativePlatformBackendsForNewInputSystem = *description.enableNativePlatformBackendsForNewInputSystem;
    // Goes to each quality level, so the value holds whichever level the player picks.
    if (description.antiAliasing.has_value() && managers.GetQualitySettings() != nullptr)
        for (QualitySetting& level : managers.GetQualitySettings()->GetLevelsForUpdate())
            level.antiAliasing = *description.antiAliasing;

    BuildSettings& build = managers.GetBuildSettings();
    for (const BundleScene& scene : description.scenes)
        build.scenes.push_back(core::string(scene.path.c_str()));
    // The default list is emptied first, so the description's list is the complete one.
    build.m_GraphicsAPIs.clear();
    for (int32_t code : description.graphicsAPIs)
        build.m_GraphicsAPIs.push_back(code);

    // The facade first, the core module for its fall-back search, then the game's images.
    dynamic_array<core::string> names(kMemTempAlloc);
    dynamic_array<int32_t> types(kMemTempAlloc);
    for (const std::string& image : MetadataImages(description))
    {
        // The core library is part of the metadata but not of the scripting manager's list.
        if (image == kCorlibImage)
            continue;
        names.push_back(core::string(image.c_str()));
        // The facade gets type 0 although its name has the engine prefix. "VuruzEngine.dll" and
        // "Game.dll" are 0, "VuruzEngine.CoreModule.dll" is 2. The two arrays stay in step, one
        // type per name.
        types.push_back(image != kFacadeImage && IsEngineModule(image) ? kEngineModuleAssemblyType : 0);
    }
    MonoManager& scripting = managers.GetScriptingManager();
    scripting.SetAssemblyList(names, types);
    // Opens the assemblies, as the player's load does, so that scripts resolve against them.
    scripting.AwakeFromLoad(kAwakeFromLoadDidLoad);
}

// Stands for the built-in GUI texture shader while the managers are written; no live object has it.
const int32_t kGUITextureShaderStandIn = std::numeric_limits<int32_t>::max();
// Fixed numbers counted down from the largest 32-bit integer. They have to differ from one
// another, because each is a key in WriteManagers' reference map and a shared key would send two
// shader names to one shader.
const int32_t kSpriteMaskShaderStandIn = kGUITextureShaderStandIn - 1;
const int32_t kUIDefaultShaderStandIn = kGUITextureShaderStandIn - 10;
const int32_t kUIDefaultETC1ShaderStandIn = kGUITextureShaderStandIn - 11;
const int32_t kGUIClipShaderStandIn = kGUITextureShaderStandIn - 12;
const int32_t kGUIClipTextShaderStandIn = kGUITextureShaderStandIn - 13;

// The file the resource manager's entries refer into; its assets are the text resources in order.
const char* const kTextResourceFileName = "resources.assets";

// Texts take 1 to N in "resources.assets"; ResourceFiles::AssetLocalID goes on from there.
int64_t TextResourceLocalID(size_t index)
{
    return static_cast<int64_t>(index) + 1;
}

// Resource paths are kept with forward slashes and in ASCII lower case, the form look-ups ask for.
core::string StoredResourcePath(const std::string& path)
{
    // "UI\Fonts\Main" is kept as "ui/fonts/main". The cast to unsigned char is needed because
    // std::tolower is not defined for negative values, which a byte above 127 would give as a
    // plain char.
    core::string stored(path.c_str());
    for (size_t i = 0; i < stored.size(); ++i)
        stored[i] = stored[i] == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(stored[i])));
    return stored;
}

// What "resources.assets" holds after its texts: the script assets, then the baked fonts' atlases and
// materials. Nothing of it loads in the tool: the atlas and material are written from descriptions, and
// objects made here stand for them in the fields. Their scripts join the first scene's, whose shared
// assets load whole with it: an asset loaded alone from the resources cannot load its script on the way.
struct ResourceFiles
{
    // The assets, their scripts' indices, their materials and their references are lists in step,
    // one entry per script resource. The atlas and material lists are in step with each other, one
    // entry per baked font.
    std::vector<MonoBehaviour*> assets;
    // Each asset's script among the first scene's.
    std::vector<int16_t> assetScripts;
    std::vector<Texture2DDescription> atlases;
    std::vector<MaterialDescription> materials;
    // The stand-ins' instance IDs, one per atlas and per material.
    std::vector<int32_t> atlasIDs;
    std::vector<int32_t> materialIDs;

    // The same chaining as in SceneFiles, with the number of texts as the base. With 2 texts, 1
    // script asset and 1 baked font, the asset is 3, the atlas 4, the material 5, and the text
    // shaders start at 6.
    static int64_t AssetLocalID(size_t index, size_t texts) { return static_cast<int64_t>(texts + index) + 1; }
    int64_t AtlasLocalID(size_t index, size_t texts) const { return AssetLocalID(assets.size() + index, texts); }
    int64_t MaterialLocalID(size_t index, size_t texts) const { return AtlasLocalID(atlases.size() + index, texts); }
    // The text shaders follow, one of each kind, when there are script assets.
    int64_t ShaderLocalID(size_t kind, size_t texts) const { return MaterialLocalID(materials.size() + kind, texts); }
    // The text shaders go in with script assets of whatever kind, baked font or not.
    bool HasShaders() const { return !assets.empty(); }
    // Then the installed-family fonts' text shader, and per font its font, glyph texture and material.
    size_t fonts = 0;
    // Follows the text shaders when they are there and takes their place when they are not.
    int64_t FontShaderLocalID(size_t texts) const
    {
        return ShaderLocalID(HasShaders() ? kTypesetShaderKindCount : 0, texts);
    }
    int64_t FontLocalID(size_t index, size_t texts) const
    {
        // Three IDs per font: with the shader at 20, font 0 takes 21 to 23 and font 1 takes 24 to
        // 26, as font, glyph texture and material.
        return FontShaderLocalID(texts) + 1 + 3 * static_cast<int64_t>(index);
    }
    int64_t FontTextureLocalID(size_t index, size_t texts) const { return FontLocalID(index, texts) + 1; }
    int64_t FontMaterialLocalID(size_t index, size_t texts) const { return FontLocalID(index, texts) + 2; }
    // Their materials' shader kinds, one per material.
    std::vector<TypesetShaderKind> materialShaders;
    // Each asset's baked atlas and material by index; -1 when it has none.
    std::vector<int32_t> assetMaterials;
    // The other script assets each one's fields name, by index.
    std::vector<std::vector<size_t>> assetReferences;
};

// Decides both whether "resources.assets" is written and whether the resource manager names it, so
// the two stay together.
bool HasResources(const BundleDescription& description)
{
    return !description.resources.empty() || !description.scriptResources.empty() ||
           !description.fontResources.empty();
}

// Accepts both kinds of slash: "UI\Fonts/Main" gives "Main". A path without a slash is returned
// whole.
std::string LastPart(const std::string& resourcePath)
{
    const size_t slash = resourcePath.find_last_of("/\\");
    return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}

// The text engine's material property names, as its shaders and material code read them.
const char* TextMaterialProperty(const char* token)
{
    // Takes a short token and gives the listed property name; an unknown token ends the bundle.
    if (const char* name = TypesetListedName(token))
        return name;
    throw BundleError(std::string("no text material property ") + token);
}

// A text font baked into an Alpha8 atlas and its material; the asset's fields from the bake.
std::vector<std::pair<std::string, BundleFieldValue>> BakeResourceFont(const BundleScriptResource& resource,
                                                                      const std::string& name,
                                                                      const BundleDescription& description,
                                                                      ResourceFiles& files, MadeObjects& made)
{
    // The description is copied because its file name is made into a path. An empty name stays
    // empty, so that it is not mistaken for the source folder itself.
    FontBakeDescription font = *resource.font;
    if (!font.file.empty())
        font.file = SourcePath(font.file, description);
    BakedFontAtlas baked;
    std::string error;
    if (!BakeFontAtlas(font, baked, error))
        throw BundleError(resource.path + ".font", error);
    Texture2DDescription atlas;
    atlas.name = name + " Atlas";
    atlas.width = baked.width;
    atlas.height = baked.height;
    atlas.format = kTexFormatAlpha8;
    atlas.pixels = std::move(baked.pixels);
    MaterialDescription material;
    material.name = name + " Material";
    MaterialDescription::TexEnv mainTexture;
    // Null for now. WriteTextResources puts the atlas's reference in once the local IDs are
    // settled, and expects this entry to be the first.
    mainTexture.texture = LocalSerializedObjectIdentifier{0, 0};
    material.texEnvs.emplace_back(TextMaterialProperty("MainTex"), mainTexture);
    if (font.distanceField)
        material.floats.emplace_back(TextMaterialProperty("GradientScale"), baked.gradientScale);
    // The kind is kept beside the material and becomes a shader reference when the material is
    // written.
    files.materialShaders.push_back(font.distanceField ? kTypesetDistanceFieldShader : kTypesetBitmapShader);
    files.atlasIDs.push_back(made.Add(Make<Texture2D>()).GetInstanceID());
    files.materialIDs.push_back(made.Add(Make<Material>()).GetInstanceID());
    // The fields name the atlas and the material as text, which findAsset in MakeScriptResources
    // resolves. It has to run before the two descriptions are moved away, as it reads their names.
    auto fields = BakedFontAssetFields(baked, atlas.name, material.name, resource.path + ".font");
    files.atlases.push_back(std::move(atlas));
    files.materials.push_back(std::move(material));
    return fields;
}

// The script assets of the resources, each with its script, their fields set once all exist so that
// they may name each other.
ResourceFiles MakeScriptResources(const BundleDescription& description, SceneFiles& firstScene, MadeObjects& made)
{
    ResourceFiles files;
    files.fonts = description.fontResources.size();
    std::vector<std::vector<std::pair<std::string, BundleFieldValue>>> fields;
    for (const BundleScriptResource& resource : description.scriptResources)
    {
        const ScriptingClassPtr klass = FindScriptClass(description, resource.script, resource.path + ".script");
        int16_t index = -1;
        MonoScript& script = ScriptOfScene(firstScene, made, klass, index);
        if (script.GetScriptType() != kScriptTypeScriptableObjectDerived)
            throw BundleError(resource.path + ".script", resource.script + " is not a ScriptableObject");
        MonoBehaviour& asset = made.Add(Make<MonoBehaviour>());
        SetScript(asset.GetManagedReference(), asset, &script);
        const std::string name = LastPart(resource.resourcePath);
        asset.SetName(name.c_str());
        if (asset.GetInstance() == nullptr)
            throw BundleError(resource.path + ".script", "no instance of " + resource.script + " could be made");
        files.assets.push_back(&asset);
        files.assetScripts.push_back(index);
        fields.push_back(resource.font ? BakeResourceFont(resource, name, description, files, made)
                                       : std::vector<std::pair<std::string, BundleFieldValue>>());
        // The bake has just appended this font's material, so the last index is its own; an asset
        // without a font gets -1.
        files.assetMaterials.push_back(resource.font ? static_cast<int32_t>(files.materials.size()) - 1 : -1);
        // The described fields follow the baked ones, and fields are set in order, so a value from
        // the description replaces the bake's.
        fields.back().insert(fields.back().end(), resource.fields.begin(), resource.fields.end());
    }
    static ScriptingClassPtr const s_Texture2D = scripting_class_from_full_name("VuruzEngine.Texture2D");
    static ScriptingClassPtr const s_Material = scripting_class_from_full_name("VuruzEngine.Material");
    files.assetReferences.resize(files.assets.size());
    // Tells findAsset, which captures it by reference, which asset is being filled, so that the
    // names it finds are noted as that asset's references.
    size_t filling = 0;
    static ScriptingClassPtr const s_Font = scripting_class_from_full_name("VuruzEngine.Font");
    // Searches the script assets, then the baked atlases and materials, then the first scene's
    // assets. The class has to fit the field as well as the name, so a field for a material does
    // not receive a script asset of the same name.
    const BundleAssetLookup findAsset = [&](ScriptingClassPtr klass, const std::string& name) -> ScriptingObjectPtr {
        for (size_t i = 0; i < files.assets.size(); ++i)
            if (name == files.assets[i]->GetName() &&
                scripting_class_is_subclass_of(scripting_object_get_class(files.assets[i]->GetInstance()), klass))
            {
                files.assetReferences[filling].push_back(i);
                return files.assets[i]->GetInstance();
            }
        for (size_t i = 0; i < files.atlases.size(); ++i)
        {
            if (files.atlases[i].name == name && scripting_class_is_subclass_of(s_Texture2D, klass))
                return GetOrCreateScriptingWrapper(InstanceIDToObjectMap::find(files.atlasIDs[i]));
            if (files.materials[i].name == name && scripting_class_is_subclass_of(s_Material, klass))
                return GetOrCreateScriptingWrapper(InstanceIDToObjectMap::find(files.materialIDs[i]));
        }
        // Then the first scene's assets, whose shared-assets file the resources name already for their
        // scripts: a sprite asset's sheet, a sprite, a material. Its default font is the built-in
        // resources', which this file does not name.
        if (s_Font != nullptr && scripting_class_is_subclass_of(s_Font, klass))
            return nullptr;
        return FindBundleAsset(klass, name, description, firstScene, made);
    };
    // Resources belong to no scene, so a field that names a game object finds none.
    const BundleSceneLookup noScene = [](const std::string&) -> GameObject* { return nullptr; };
    for (size_t i = 0; i < files.assets.size(); ++i)
    {
        filling = i;
        const ScriptingClassPtr klass = firstScene.scripts[files.assetScripts[i]]->GetClass();
        // Read once per asset and used to refuse fields that are not stored, as SetScriptFields
        // does for components.
        const std::vector<std::string> stored = SerializedFieldNames(*files.assets[i]);
        for (const auto& entry : fields[i])
        {
            ScriptingFieldPtr field = FindField(klass, entry.first.c_str());
            if (field == nullptr || std::find(stored.begin(), stored.end(), entry.first) == stored.end())
                throw BundleError(entry.second.path,
                                  "no serialized field of that name in " + description.scriptResources[i].script);
            try
            {
                SetBundleFieldValue(files.assets[i]->GetInstance(), field, entry.second, noScene, findAsset);
            }
            catch (const BundleFieldError& failure)
            {
                throw BundleError(failure.what());
            }
        }
    }
    return files;
}

// Fills the resource manager with one entry per resource, and lists the resources' scripts with the
// scripting manager; its references stand for the assets of the resource file.
void AddTextResourceEntries(GlobalGameManagersWriter& managers, const BundleDescription& description,
                            const ResourceFiles& resourceFiles, SerializedFileWriter& writer,
                            std::map<int32_t, LocalSerializedObjectIdentifier>& references)
{
    if (!HasResources(description))
        return;
    ResourceManager* resources = managers.GetResourceManager();
    if (resources == nullptr)
        throw BundleError("no ResourceManager could be made");
    writer.externals.push_back(ExternalEntry{"", Hash128Words(), 0, kTextResourceFileName});
    const int32_t fileIndex = static_cast<int32_t>(writer.externals.size());
    ResourceManager::Container container;
    const size_t texts = description.resources.size();
    // A bare ID without an object, tied to a local ID in the resource file.
    const auto standInFor = [&](int64_t localID) {
        const int32_t standIn = AllocateRuntimeID();
        references[standIn] = LocalSerializedObjectIdentifier{fileIndex, localID};
        return standIn;
    };
    for (size_t i = 0; i < texts; ++i)
        container.insert(std::make_pair(StoredResourcePath(description.resources[i].resourcePath),
                                        PPtr<Object>(standInFor(TextResourceLocalID(i)))));
    // The text shaders are found by name.
    ScriptMapper* mapper = static_cast<ScriptMapper*>(managers.GetScriptMapper());
    const char* const shaderNames[kTypesetShaderKindCount] = {kTypesetDistanceFieldShaderName, kTypesetBitmapShaderName,
                                                              kTypesetSpriteShaderName};
    // Stays zero without script assets; then no baked font exists to ask for one.
    int32_t shaders[kTypesetShaderKindCount] = {};
    for (size_t kind = 0; resourceFiles.HasShaders() && kind < kTypesetShaderKindCount; ++kind)
    {
        if (mapper == nullptr)
            throw BundleError("no ScriptMapper could be made");
        shaders[kind] = standInFor(resourceFiles.ShaderLocalID(kind, texts));
        mapper->AddShader(shaders[kind], core::string(shaderNames[kind]));
    }
    // An asset loads what it names first: one object loaded alone cannot load another on the way. A
    // baked font names its shader, atlas and material; any asset names others by its fields.
    std::vector<int32_t> assets;
    for (size_t i = 0; i < description.scriptResources.size(); ++i)
    {
        assets.push_back(standInFor(resourceFiles.AssetLocalID(i, texts)));
        container.insert(std::make_pair(StoredResourcePath(description.scriptResources[i].resourcePath),
                                        PPtr<Object>(assets.back())));
    }
    dynamic_array<ResourceManager_Dependency> dependencies(kMemTempAlloc);
    // A font loaded alone needs its material's shader, its texture and its material loaded first.
    if (resourceFiles.fonts != 0)
    {
        // One text shader serves the installed-family fonts, so it is made once and listed first
        // for each of them.
        const int32_t shader = standInFor(resourceFiles.FontShaderLocalID(texts));
        for (size_t i = 0; i < resourceFiles.fonts; ++i)
        {
            const int32_t font = standInFor(resourceFiles.FontLocalID(i, texts));
            container.insert(std::make_pair(StoredResourcePath(description.fontResources[i].resourcePath),
                                            PPtr<Object>(font)));
            ResourceManager_Dependency dependency;
            dependency.m_Object = PPtr<Object>(font);
            dependency.m_Dependencies.push_back(PPtr<Object>(shader));
            dependency.m_Dependencies.push_back(PPtr<Object>(standInFor(resourceFiles.FontTextureLocalID(i, texts))));
            dependency.m_Dependencies.push_back(PPtr<Object>(standInFor(resourceFiles.FontMaterialLocalID(i, texts))));
            dependencies.push_back(dependency);
        }
    }
    // The engine loads an asset's list in order, each entry before what that entry lists: the list is
    // the whole closure, everything after what it names.
    std::vector<std::vector<int32_t>> bakedObjects(assets.size());
    // Per asset, what its own baked font brings: the shader of its kind, the atlas and the
    // material, in loading order. The atlas has the material's index, as both were added by one
    // bake.
    for (size_t i = 0; i < assets.size(); ++i)
        if (const int32_t material = resourceFiles.assetMaterials[i]; material >= 0)
            bakedObjects[i] = {shaders[resourceFiles.materialShaders[material]],
                               standInFor(resourceFiles.AtlasLocalID(material, texts)),
                               standInFor(resourceFiles.MaterialLocalID(material, texts))};
    for (size_t i = 0; i < assets.size(); ++i)
    {
        ResourceManager_Dependency dependency;
        dependency.m_Object = PPtr<Object>(assets[i]);
        // Starts empty for each asset, since each list has to be complete by itself.
        std::vector<bool> visited(assets.size(), false);
        // Depth first: what an asset names goes in before it. If A names B and B names C, A's list
        // is C's baked objects, C, B's baked objects, B, then A's baked objects; A itself is not
        // in its list. The marks stop the walk where assets name each other in a circle.
        const std::function<void(size_t)> visit = [&](size_t at) {
            visited[at] = true;
            for (size_t named : resourceFiles.assetReferences[at])
                if (!visited[named])
                {
                    visit(named);
                    dependency.m_Dependencies.push_back(PPtr<Object>(assets[named]));
                }
            for (int32_t object : bakedObjects[at])
                dependency.m_Dependencies.push_back(PPtr<Object>(object));
        };
        visit(i);
        // An asset that names nothing and has no baked font gets no entry.
        if (!dependency.m_Dependencies.empty())
            dependencies.push_back(dependency);
    }
    resources->SetContainer(container);
    resources->SetDependentAssets(dependencies);
}

// Each installed-family font as the built-in default font is written, without font data: its face is
// looked up by family when it loads.
void WriteInstalledFonts(const BundleDescription& description, const ResourceFiles& files,
                         SerializedFileWriter& writer)
{
    // Writes the shared shader and then each font's three objects, under the IDs that
    // AddTextResourceEntries has listed.
    if (files.fonts == 0)
        return;
    const size_t texts = description.resources.size();
    std::string error;
    SerializedShaderObject shader;
    MakeBuiltinTextShader(shader);
    if (!AddShaderObject(writer, files.FontShaderLocalID(texts), shader, &error))
        throw BundleError(error);
    for (size_t i = 0; i < files.fonts; ++i)
    {
        const BundleFontResource& resource = description.fontResources[i];
        const std::string name = LastPart(resource.resourcePath);
        Texture2DDescription texture;
        texture.name = name + " Texture";
        texture.width = 256;
        texture.height = 256;
        texture.format = kTexFormatAlpha8;
        // One byte per pixel: 256 x 256 gives 65536 zero bytes, an empty page for the glyphs.
        texture.pixels.assign(size_t(texture.width) * size_t(texture.height), 0);
        MaterialDescription material;
        material.name = name + " Material";
        material.shader = LocalSerializedObjectIdentifier{0, files.FontShaderLocalID(texts)};
        MaterialDescription::TexEnv mainTexture;
        mainTexture.texture = LocalSerializedObjectIdentifier{0, files.FontTextureLocalID(i, texts)};
        material.texEnvs.push_back({"_MainTex", mainTexture});
        FontDescription font;
        font.name = name;
        font.fontSize = resource.size;
        font.convertCase = TextRendering::Font::kDynamicFont;
        // The family is stored as the font's one name to look for, and stands in for the font data
        // that is left out.
        font.fontNames = {resource.family};
        font.texture = LocalSerializedObjectIdentifier{0, files.FontTextureLocalID(i, texts)};
        font.material = LocalSerializedObjectIdentifier{0, files.FontMaterialLocalID(i, texts)};
        if (!AddTexture2DObject(writer, files.FontTextureLocalID(i, texts), texture, &error) ||
            !AddMaterialObject(writer, files.FontMaterialLocalID(i, texts), material, &error) ||
            !AddFontObject(writer, files.FontLocalID(i, texts), font, &error))
            throw BundleError(resource.path + ": " + error);
    }
}

void WriteTextResources(const BundleDescription& description, const ResourceFiles& files,
                        const SceneFiles& firstScene, const fs::path& data)
{
    // Nothing to store means no file, matching AddTextResourceEntries, which then names none.
    if (!HasResources(description))
        return;
    SerializedFileWriter writer;
    const size_t texts = description.resources.size();
    // Texts come first and are stored byte for byte. The object's name is the last part of the
    // resource path.
    for (size_t i = 0; i < texts; ++i)
    {
        const BundleTextResource& resource = description.resources[i];
        const std::string path = SourcePath(resource.text, description);
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw BundleError(resource.path, "cannot read '" + path + "'");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        if (!AddTextAsset(writer, TextResourceLocalID(i), LastPart(resource.resourcePath), text, &error))
            throw BundleError(error);
    }
    std::map<int32_t, LocalSerializedObjectIdentifier> own;
    if (!files.assets.empty())
    {
        // The first scene's shared assets are external 1, which the references below count on. It
        // is needed just for script assets, whose scripts live there.
        writer.externals.push_back(ExternalEntry{"", Hash128Words(), 0, firstScene.sharedAssetsName});
        for (size_t i = 0; i < firstScene.scripts.size(); ++i)
        {
            own[firstScene.scripts[i]->GetInstanceID()] = LocalSerializedObjectIdentifier{1, SharedLocalID(i)};
            // The scripts are listed in the first scene's order, so the index kept for each asset
            // when it was made still points at its own script.
            writer.scriptReferences.push_back(ScriptReferenceEntry{1, SharedLocalID(i)});
        }
    }
    if (!files.assets.empty())
    {
        // A field may name an asset of the first scene, live or described, so both kinds go into
        // the map.
        const std::vector<Object*> shared = firstScene.SharedObjects();
        for (size_t i = 0; i < shared.size(); ++i)
            own[shared[i]->GetInstanceID()] = LocalSerializedObjectIdentifier{1, SharedLocalID(i)};
        for (const auto& asset : firstScene.AssetLocalIDs())
            own[asset.first] = LocalSerializedObjectIdentifier{1, asset.second};
    }
    // The script assets and the baked objects are in this file itself, hence file 0.
    for (size_t i = 0; i < files.assets.size(); ++i)
        own[files.assets[i]->GetInstanceID()] = LocalSerializedObjectIdentifier{0, files.AssetLocalID(i, texts)};
    for (size_t i = 0; i < files.atlases.size(); ++i)
    {
        own[files.atlasIDs[i]] = LocalSerializedObjectIdentifier{0, files.AtlasLocalID(i, texts)};
        own[files.materialIDs[i]] = LocalSerializedObjectIdentifier{0, files.MaterialLocalID(i, texts)};
    }
    std::string error;
    {
        StoredReferences stored(own);
        // Script assets of different classes have different trees: each script its own type.
        for (size_t i = 0; i < files.assets.size(); ++i)
            if (!writer.AddObject(files.AssetLocalID(i, texts), files.assets[i]->GetType()->GetPersistentTypeID(),
                                  MakeObjectBody(*files.assets[i]), &error, files.assetScripts[i]))
                throw BundleError(error);
    }
    for (size_t i = 0; i < files.atlases.size(); ++i)
    {
        // Completes a copy of the material with the two references the bake left open; the first
        // texture entry is the atlas's.
        MaterialDescription material = files.materials[i];
        material.texEnvs.front().second.texture = LocalSerializedObjectIdentifier{0, files.AtlasLocalID(i, texts)};
        material.shader = LocalSerializedObjectIdentifier{0, files.ShaderLocalID(files.materialShaders[i], texts)};
        if (!AddTexture2DObject(writer, files.AtlasLocalID(i, texts), files.atlases[i], &error) ||
            !AddMaterialObject(writer, files.MaterialLocalID(i, texts), material, &error))
            throw BundleError(error);
    }
    for (size_t kind = 0; files.HasShaders() && kind < kTypesetShaderKindCount; ++kind)
    {
        SerializedShaderObject shader;
        if (!MakeTypesetShader(static_cast<TypesetShaderKind>(kind), shader, error) ||
            !AddShaderObject(writer, files.ShaderLocalID(kind, texts), shader, &error))
            throw BundleError(error);
    }
    WriteInstalledFonts(description, files, writer);
    WriteFile(writer, data / kTextResourceFileName);
}

// Purchasing goes through its setter, which reaches analytics through the settings' slot.
void ApplyConnectSettings(VuruzConnectSettings& connect, const BundleConnectSettings& described)
{
    // The plain values are stored directly, without starting the services behind them.
    connect.m_Enabled = described.enabled;
    connect.m_TestMode = described.testMode;
    connect.m_TestInitMode = described.testInitMode;
    connect.m_EventOldUrl = described.eventOldUrl.c_str();
    connect.m_EventUrl = described.eventUrl.c_str();
    connect.m_ConfigUrl = described.configUrl.c_str();
    connect.m_CrashReportingSettings.m_EventUrl = described.crashReportingUrl.c_str();
    connect.m_CrashReportingSettings.m_LogBufferSize = described.crashReportingLogBufferSize;
    connect.m_CrashReportingSettings.StoreEnabled(described.crashReporting);
    connect.m_VuruzAnalyticsSettings.StoreEnabled(described.analytics);
    connect.m_VuruzAdsSettings.StoreEnabled(described.ads);
    connect.m_PerformanceReportingSettings.StoreEnabled(described.performanceReporting);
    // The slot is pointed at these settings for the length of the purchasing call and then given
    // back what it held. The object is a temporary of WriteManagers, so leaving it there would
    // keep a pointer to a deleted object.
    Object* previous = GetManagerPtrFromContext(ManagerContext::kVuruzConnectSettings);
    SetManagerPtrInContext(ManagerContext::kVuruzConnectSettings, &connect);
    connect.m_VuruzPurchasingSettings.SetEnabled(described.purchasing);
    SetManagerPtrInContext(ManagerContext::kVuruzConnectSettings, previous);
}

// The graphics settings' deferred and shadow-collector slots refer to scene shaders by name, in the
// shared-assets file of the first scene that has one of that name.
void NameBuiltinShaderSlots(GlobalGameManagersWriter& managers, const BundleDescription& description,
                            const std::vector<SceneFiles>& scenes, SerializedFileWriter& writer,
                            std::map<int32_t, LocalSerializedObjectIdentifier>& references)
{
    // The names are references into the description, and the key is what an error message shows.
    const struct
    {
        const std::string& name;
        int32_t slot;
        const char* key;
    } slots[] = {{description.deferredShader, kBuiltinShaderDeferred, "deferredShader"},
                 {description.screenSpaceShadowsShader, kBuiltinShaderScreenSpaceShadows, "screenSpaceShadowsShader"}};
    GraphicsSettings* graphics = managers.GetGraphicsSettings();
    for (const auto& named : slots)
    {
        // A slot the description leaves out keeps its default.
        if (named.name.empty() || graphics == nullptr)
            continue;
        bool found = false;
        // Stops at the first scene that has the shader. Other scenes may hold a shader of the same
        // name, since names are unique within a scene only.
        for (size_t s = 0; s < scenes.size() && !found; ++s)
        {
            const std::vector<std::string>& names = scenes[s].shaderNames;
            const auto shader = std::find(names.begin(), names.end(), named.name);
            if (shader == names.end())
                continue;
            writer.externals.push_back(ExternalEntry{"", Hash128Words(), 0, scenes[s].sharedAssetsName});
            const int32_t standIn = AllocateRuntimeID();
            references[standIn] = LocalSerializedObjectIdentifier{
                static_cast<int32_t>(writer.externals.size()),
                scenes[s].ShaderLocalID(static_cast<size_t>(shader - names.begin()))};
            BuiltinShaderSettings& setting = graphics->GetBuiltinShaderSettingsForUpdate(named.slot);
            setting.m_Shader = standIn;
            setting.m_Mode = 1;
            found = true;
        }
        if (!found)
            throw BundleError(std::string("$.graphicsSettings.") + named.key, "no scene has a shader named '" + named.name + "'");
    }
}

void WriteManagers(GlobalGameManagersWriter& managers, const BundleDescription& description,
                   const std::vector<SceneFiles>& scenes, const ResourceFiles& resourceFiles, int32_t spriteMaterialID,
                   const fs::path& data)
{
    // The scripting manager lists every script; each lives in its scene's shared-assets file.
    SerializedFileWriter writer;
    // Filled by the steps below in whatever order they add externals, because each takes its file
    // number from the size of the list at that moment. It must be complete before the managers are
    // stored.
    std::map<int32_t, LocalSerializedObjectIdentifier> references;
    // The built-in GUI texture shader has no row in the built-in resource table: the player finds it
    // by name through the shader name map, which refers into the built-in resource file.
    if (HasBuiltinShaders(description))
    {
        ScriptMapper* mapper = static_cast<ScriptMapper*>(managers.GetScriptMapper());
        if (mapper == nullptr)
            throw BundleError("no ScriptMapper could be made");
        writer.externals.push_back(ExternalEntry{"", Hash128Words(), 0, kBuiltinResourceFileName});
        references[kGUITextureShaderStandIn] = LocalSerializedObjectIdentifier{
            static_cast<int32_t>(writer.externals.size()), kBuiltinGUITextureShaderLocalID};
        mapper->AddShader(kGUITextureShaderStandIn, core::string(kBuiltinGUITextureShaderName));
        references[kSpriteMaskShaderStandIn] = LocalSerializedObjectIdentifier{
            static_cast<int32_t>(writer.externals.size()), kBuiltinSpriteMaskShaderLocalID};
        mapper->AddShader(kSpriteMaskShaderStandIn, core::string(kBuiltinSpriteMaskShaderName));
        const int32_t builtinFile = static_cast<int32_t>(writer.externals.size());
        const int32_t spriteShaderID = AllocateRuntimeID();
        references[spriteShaderID] = LocalSerializedObjectIdentifier{builtinFile, kBuiltinSpriteDefaultShaderLocalID};
        mapper->AddShader(spriteShaderID, core::string(kBuiltinSpriteDefaultShaderName));
        if (GraphicsSettings* graphics = managers.GetGraphicsSettings())
        {
            // The same ID that the scenes' sprite renderers use, but each file has its own map, so
            // it has to be entered here as well.
            references[spriteMaterialID] =
                LocalSerializedObjectIdentifier{builtinFile, kBuiltinSpriteDefaultMaterialLocalID};
            graphics->SetSpritesDefaultMaterial(spriteMaterialID);
        }
        references[kUIDefaultShaderStandIn] = LocalSerializedObjectIdentifier{
            static_cast<int32_t>(writer.externals.size()), kBuiltinUIDefaultShaderLocalID};
        mapper->AddShader(kUIDefaultShaderStandIn, core::string(kBuiltinUIDefaultShaderName));
        references[kUIDefaultETC1ShaderStandIn] = LocalSerializedObjectIdentifier{
            static_cast<int32_t>(writer.externals.size()), kBuiltinUIDefaultETC1ShaderLocalID};
        mapper->AddShader(kUIDefaultETC1ShaderStandIn, core::string(kBuiltinUIDefaultETC1ShaderName));
        const int32_t blitCopyID = AllocateRuntimeID();
        references[blitCopyID] = LocalSerializedObjectIdentifier{builtinFile, kBuiltinBlitCopyShaderLocalID};
        mapper->AddShader(blitCopyID, core::string(kBuiltinBlitCopyShaderName));
        references[kGUIClipShaderStandIn] = LocalSerializedObjectIdentifier{builtinFile, kBuiltinGUIClipShaderLocalID};
        mapper->AddShader(kGUIClipShaderStandIn, core::string(kBuiltinGUIClipShaderName));
        references[kGUIClipTextShaderStandIn] =
            LocalSerializedObjectIdentifier{builtinFile, kBuiltinGUIClipTextShaderLocalID};
        mapper->AddShader(kGUIClipTextShaderStandIn, core::string(kBuiltinGUIClipTextShaderName));
    }
    NameBuiltinShaderSlots(managers, description, scenes, writer, references);
    for (const SceneFiles& scene : scenes)
    {
        // A scene without scripts has nothing the managers refer to, and may have no shared-assets
        // file at all.
        if (scene.scripts.empty())
            continue;
        writer.externals.push_back(ExternalEntry{"", Hash128Words(), 0, scene.sharedAssetsName});
        const int32_t fileIndex = static_cast<int32_t>(writer.externals.size());
        for (size_t i = 0; i < scene.scripts.size(); ++i)
            references[scene.scripts[i]->GetInstanceID()] =
                LocalSerializedObjectIdentifier{fileIndex, SharedLocalID(i)};
    }
    AddTextResourceEntries(managers, description, resourceFiles, writer, references);
    {
        // Covers the filled managers and the module managers after them, which go into the same
        // file.
        StoredReferences stored(references);
        std::string error;
        if (!managers.Fill(writer, &error))
            throw BundleError(error);
        // The module managers: the described settings over their reset values.
        MadeObjects made;
        AudioManager& audio = made.Add(Make<AudioManager>());
        ApplyBundleSettings(audio, description.audioSettings);
        Physics2DSettings& physics = made.Add(Make<Physics2DSettings>());
        ApplyBundleSettings(physics, description.physics2DSettings);
        PhysicsManager& physics3D = made.Add(Make<PhysicsManager>());
        // The 3D physics settings have a reset of their own besides the fields' reset; the
        // described values go over it.
        physics3D.ResetSettings();
        ApplyBundleSettings(physics3D, description.physicsSettings);
        if (!AddAudioManagerSettings(writer, audio, 2, &error) || !AddPhysics2DSettings(writer, physics, 4, &error) ||
            !AddPhysicsManager(writer, physics3D, PhysicsManager::kClassVersion, &error))
            throw BundleError(error);
        if (description.connectSettings.has_value())
        {
            VuruzConnectSettings& connect = made.Add(Make<VuruzConnectSettings>());
            ApplyConnectSettings(connect, *description.connectSettings);
            // The manager's local ID is its context index plus one.
            if (!writer.AddObject(ManagerContext::kVuruzConnectSettings + 1,
                                  TypeRecords::VuruzConnectSettings.GetPersistentTypeID(), MakeObjectBody(connect), &error))
                throw BundleError(error);
        }
    }
    WriteFile(writer, data / "globalgamemanagers");

    // Start-up needs the preload list of the managers' assets; this build keeps none there.
    SerializedFileWriter assets;
    std::string error;
    if (!AddPreloadData(assets, PreloadDataDescription(), &error))
        throw BundleError(error);
    WriteFile(assets, data / "globalgamemanagers.assets");
}

void WriteBootConfig(const BundleDescription& description, const fs::path& data)
{
    // Without the entry no file is written; with an empty list the file is there and empty.
    if (!description.bootConfig.has_value())
        return;
    const fs::path path = data / "boot.config";
    std::ofstream file(path, std::ios::binary);
    for (const std::string& line : *description.bootConfig)
        file << line << '\n';
    // Closed before the check, because buffered text may fail to reach the disk only at this
    // point.
    file.close();
    if (!file)
        throw BundleError("cannot write '" + path.string() + "'");
}

// The built-in resource table's rows for the default skin and its script.
constexpr int64_t kDefaultGUISkinLocalID = 11000;
// Fixed like the skin's, because the player's table names these objects by number; a counted ID
// would not be found.
constexpr int64_t kGUISkinScriptLocalID = 12001;

// The skin with the twenty built-in styles of our own look, with its script beside it.
void AddDefaultGUISkin(SerializedFileWriter& writer, const BundleDescription& description)
{
    // Needs the built-in resources to be described; WriteBuiltinResources has checked that. The
    // image must be among the description's own, even where the engine table would bring it along.
    const char* const image = "VuruzEngine.IMGUIModule.dll";
    if (std::find(description.managedImages.begin(), description.managedImages.end(), image) ==
        description.managedImages.end())
        throw BundleError(description.builtinResources->guiSkinPath,
                          "the skin needs the managed image " + std::string(image));
    const MonoManager& manager = GetMonoManager();
    const ScriptingClassPtr skinClass = manager.GetScriptingClass(image, "VuruzEngine", "GUISkin");
    if (skinClass == nullptr)
        throw BundleError(description.builtinResources->guiSkinPath, "no GUISkin class in " + std::string(image));
    // The script and the skin live for this call only. They are written before it ends, and the
    // destructor then takes them away.
    MadeObjects made;
    MonoScript* script = CreateMonoScriptForClass(skinClass);
    if (script == nullptr)
        throw BundleError("no MonoScript could be made");
    made.Add(*script);
    script->SetName("GUISkin");
    MonoBehaviour& skin = made.Add(Make<MonoBehaviour>());
    SetScript(skin.GetManagedReference(), skin, script);
    skin.SetName("GameSkin");
    const ScriptingObjectPtr instance = skin.GetInstance();
    if (instance == nullptr)
        throw BundleError("no GUISkin instance could be made");
    const ScriptingClassPtr styleClass = GetIMGUIScriptingClasses().guiStyle;
    if (styleClass == nullptr)
        throw BundleError(description.builtinResources->guiSkinPath, "no GUIStyle class in " + std::string(image));
    // Installed before the styles are made and the skin is stored, so that style fields have their
    // transfer when the body is built.
    InstallGUIStyleFieldTransfer();
    const DefaultGUISkinStyles styles(instance, styleClass);
    writer.scriptReferences.push_back(ScriptReferenceEntry{0, kGUISkinScriptLocalID});
    // The new entry is the last one, so its index is the size less one, whatever the writer held
    // before.
    const int16_t scriptIndex = static_cast<int16_t>(writer.scriptReferences.size() - 1);
    std::map<int32_t, LocalSerializedObjectIdentifier> references;
    // The script lies in this same file. Other references of the skin have no entry and are stored
    // as null.
    references[script->GetInstanceID()] = LocalSerializedObjectIdentifier{0, kGUISkinScriptLocalID};
    StoredReferences stored(references);
    std::string error;
    if (!writer.AddLiveObject(kGUISkinScriptLocalID, *script, &error) ||
        !writer.AddObject(kDefaultGUISkinLocalID, skin.GetType()->GetPersistentTypeID(), MakeObjectBody(skin), &error,
                          scriptIndex))
        throw BundleError(error);
}

// "vuruz default resources", which the player maps its built-in resource table onto.
void WriteBuiltinResources(const BundleDescription& description, const fs::path& data)
{
    // A bundle without built-in resources gets no such file.
    if (!description.builtinResources.has_value())
        return;
    const BundleBuiltinResources& resources = *description.builtinResources;
    SerializedFileWriter writer;
    std::string error;
    // The deferred light pass asks for its volumes, spot lights for the soft cookie and scripts for the
    // primitives, whatever else the bundle's engine draws.
    if (!AddBuiltinLightVolumeMeshes(writer, &error) || !AddBuiltinPrimitiveMeshes(writer, &error) ||
        !AddBuiltinSoftTexture(writer, &error))
        throw BundleError(error);
    // Shaders, with the default sprite material over them, need a program type to be built for.
    // HasBuiltinShaders asks the same question for the files that refer to them.
    if (resources.shaderProgramType.has_value())
    {
        BuiltinShaderResources shaders;
        MakeBuiltinShaders(shaders, *resources.shaderProgramType);
        if (!AddBuiltinShaderResources(writer, shaders, &error) || !AddBuiltinSpriteDefaultMaterial(writer, &error))
            throw BundleError(error);
    }
    if (!resources.splashLogo.empty())
    {
        Texture2DDescription logo;
        if (!ReadPNGIntoDescription(SourcePath(resources.splashLogo, description), logo, error))
            throw BundleError(resources.splashLogoPath, error);
        if (!AddSplashScreenResources(writer, logo, &error))
            throw BundleError(error);
    }
    if (resources.guiSkin)
        AddDefaultGUISkin(writer, description);
    if (!resources.defaultFont.empty())
    {
        const std::string path = SourcePath(resources.defaultFont, description);
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened and one that is empty both give no bytes, so the one test
        // covers both.
        if (bytes.empty())
            throw BundleError(resources.defaultFontPath, "cannot read '" + path + "'");
        if (!AddDefaultFontResources(writer, bytes, &error))
            throw BundleError(error);
    }
    WriteFile(writer, data / "vuruz default resources");
}

void CheckImages(const BundleDescription& description)
{
    // Asks for one image at a time, so that the message can name the exact entry. This runs before
    // the engine starts, which keeps a wrong name from turning up as a missing class later.
    for (size_t i = 0; i < description.managedImages.size(); ++i)
        if (MetadataFile::DescribeCompiledImages({description.managedImages[i]}).empty())
            throw BundleError(description.managedImagePaths[i],
                              "image '" + description.managedImages[i] + "' is not compiled into this program");
}

// Fills the folder. Making comes before writing: the managers open the assemblies, the scenes find
// their classes in them, and the script resources then add to the first scene. There has to be at
// least one scene, since the first one carries the resources' scripts.
void WriteData(const BundleDescription& description, const fs::path& data)
{
    CheckImages(description);
    const fs::path managed = data / "Managed";
    std::string error;
    // The runtime reads these files on starting, so they have to be on disk first.
    if (!WriteManagedMetadata(managed.string(), MetadataImages(description), error))
        throw BundleError(error);
    StartEngine(managed.string());
    AllowEveryTextureOnWrite();

    // The made objects go first: their scripts and instances give their caches back to the manager.
    GlobalGameManagersWriter managers;
    MadeObjects made;
    ConfigureManagers(managers, description);
    // The default sprite material lives in the built-in resources, which only hold shaders when asked to.
    const int32_t spriteMaterialID = HasBuiltinShaders(description) ? AllocateRuntimeID() : 0;
    std::vector<SceneFiles> scenes;
    for (size_t i = 0; i < description.scenes.size(); ++i)
        scenes.push_back(MakeScene(description, description.scenes[i], i, spriteMaterialID, made));
    // Before the loop that writes, because it may add scripts to the first scene and so move the
    // local IDs of everything after them.
    const ResourceFiles resourceFiles = MakeScriptResources(description, scenes.front(), made);
    for (size_t i = 0; i < scenes.size(); ++i)
        WriteScene(scenes[i], i, data);
    WriteManagers(managers, description, scenes, resourceFiles, spriteMaterialID, data);
    WriteBuiltinResources(description, data);
    WriteTextResources(description, resourceFiles, scenes.front(), data);
    WriteBootConfig(description, data);
}
} // namespace

namespace
{
// Inside "Data": every path the tool wrote there, one a line after the first. A bundle folder that holds
// only "Data" (and the tool's own half-written folders), with exactly the files its list names, is an
// earlier bundle of this tool's and may be replaced without --force.
const char* const kBundleListName = ".vuruzdata-bundle";
// The first line of the list. A file that begins differently is not taken for a list of this
// tool's.
const char* const kBundleListHeader = "vuruzdata bundle";
// Folders a bundle is written into before it is renamed to "Data".
const char* const kStagingPrefix = ".Data-new-";

// Asks for a folder, so a plain file with such a name still counts as foreign. The folder that
// ReplaceWhole may leave under the "-old" name begins with the same prefix and is covered too.
bool IsStagingFolder(const fs::directory_entry& entry)
{
    std::error_code code;
    return entry.path().filename().string().compare(0, std::strlen(kStagingPrefix), kStagingPrefix) == 0 &&
           entry.is_directory(code);
}

// Every path under the folder but the list, relative and sorted; false when the folder cannot be read.
bool ListTree(const fs::path& folder, std::vector<std::string>& paths)
{
    // Walks without exceptions: an error ends the loop and makes the result false. Folders are
    // listed as well as files, with forward slashes, and the sort makes two listings comparable
    // whatever order the file system gives.
    std::error_code code;
    fs::recursive_directory_iterator it(folder, code), end;
    for (; !code && it != end; it.increment(code))
    {
        const std::string path = it->path().lexically_relative(folder).generic_string();
        if (path != kBundleListName)
            paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    return !code;
}

// Runs after the data is complete and before the folder is moved, so a folder called "Data" comes
// into place with its list. The list leaves itself out.
void WriteBundleList(const fs::path& data)
{
    std::vector<std::string> paths;
    if (!ListTree(data, paths))
        throw BundleError("cannot read '" + data.string() + "'");
    const fs::path path = data / kBundleListName;
    std::ofstream file(path, std::ios::binary);
    file << kBundleListHeader << '\n';
    for (const std::string& written : paths)
        file << written << '\n';
    file.close();
    if (!file)
        throw BundleError("cannot write '" + path.string() + "'");
}

// Answers whether the folder may be replaced without force. Doubt counts as no: an unreadable
// folder, a foreign file beside "Data", a missing list or another header give false.
bool HoldsOnlyItsOwnBundle(const fs::path& bundle)
{
    std::error_code code;
    for (fs::directory_iterator it(bundle, code), end; !code && it != end; it.increment(code))
        if (it->path().filename() != "Data" && !IsStagingFolder(*it))
            return false;
    if (code)
        return false;
    const fs::path data = bundle / "Data";
    // Looks at the entry itself and does not follow a link, so a dangling link counts as present.
    // With no "Data" there is nothing to lose and the answer is yes.
    if (!fs::exists(fs::symlink_status(data, code)))
        return true;
    std::ifstream list(data / kBundleListName, std::ios::binary);
    std::string line;
    // A "Data" that is a link is refused even when its target holds a valid list, as the files
    // would then lie elsewhere.
    if (fs::is_symlink(fs::symlink_status(data, code)) || !std::getline(list, line) || line != kBundleListHeader)
        return false;
    std::vector<std::string> listed, found;
    while (std::getline(list, line))
        listed.push_back(line);
    // The paths must match exactly: one file added to or missing from "Data" since it was written
    // makes the lists differ. The files' contents are not compared.
    return ListTree(data, found) && found == listed;
}

// A folder beside "Data", made as mkdir makes any folder (the user's umask applies).
fs::path MakeStagingFolder(const fs::path& bundle)
{
    // The first try in process 4321 is ".Data-new-4321-0". A name that is taken leads to the next
    // number; another error, such as a missing permission, would not change with the number, so
    // the loop ends. An empty path tells the caller that no folder was made.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const fs::path staging =
            bundle / (kStagingPrefix + std::to_string(getpid()) + "-" + std::to_string(attempt));
        if (mkdir(staging.c_str(), 0777) == 0)
            return staging;
        if (errno != EEXIST)
            break;
    }
    return fs::path();
}

// "Data" becomes the new folder in one step where the file system can swap the two; the old one is then
// removed from the new one's former place.
void ReplaceWhole(const fs::path& staging, const fs::path& data)
{
    // Both folders are in the bundle folder, so a rename moves no file contents.
    std::error_code code;
    if (!fs::exists(fs::symlink_status(data, code)))
    {
        // The throwing form: WriteBundle catches the error and cleans up.
        fs::rename(staging, data);
        return;
    }
    // After a successful exchange the old data lies under the staging name. If the call fails for
    // whatever reason, two renames do the work, with a short moment in which there is no "Data".
    if (renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, data.c_str(), RENAME_EXCHANGE) != 0)
    {
        const fs::path old = staging.string() + "-old";
        fs::rename(data, old);
        // Asks for an error code instead of an exception, so that the old folder can be put back
        // before the failure is reported.
        fs::rename(staging, data, code);
        if (code)
        {
            std::error_code ignored;
            fs::rename(old, data, ignored);
            throw fs::filesystem_error("cannot rename the bundle into place", staging, data, code);
        }
        // The new bundle is in place, so an old folder that cannot be removed is no failure; a
        // later run clears it by its prefix.
        fs::remove_all(old, code);
        return;
    }
    fs::remove_all(staging, code);
}
} // namespace

bool WriteBundle(const std::string& bundleFolder, const BundleDescription& description, bool force,
                 std::string& error)
{
    // Returns true with the bundle in place, or false with the reason in "error". The old "Data"
    // is left alone until the new one is complete, so a failed build does not cost the user the
    // earlier bundle.
    const fs::path bundle(bundleFolder);
    std::error_code code;
    // Remembered for the end: a folder this call made is removed again on failure, one that was
    // there is not.
    const bool bundleExisted = fs::is_directory(bundle, code);
    if (!bundleExisted && !fs::create_directories(bundle, code))
    {
        error = "cannot make '" + bundle.string() + "'";
        return false;
    }
    // A folder made just now is empty and needs no look. With force, other files in the folder
    // stay as they are; "Data" is what gets replaced.
    if (bundleExisted && !force && !HoldsOnlyItsOwnBundle(bundle))
    {
        error = "refusing to write into " + bundleFolder +
                ": it holds files that are not a bundle; use --force to replace its Data folder";
        return false;
    }
    // Earlier runs that stopped half-way.
    for (fs::directory_iterator it(bundle, code), end; !code && it != end; it.increment(code))
        if (IsStagingFolder(*it))
            fs::remove_all(it->path(), code);
    const fs::path staging = MakeStagingFolder(bundle);
    if (staging.empty())
    {
        error = "cannot make a folder in '" + bundle.string() + "'";
        return false;
    }
    const fs::path data = bundle / "Data";
    try
    {
        WriteData(description, staging);
        // After the data and before the swap, so the list covers what was written, and a later run
        // can recognise the bundle by it.
        WriteBundleList(staging);
        ReplaceWhole(staging, data);
        return true;
    }
    catch (const BundleError& failure)
    {
        error = failure.what();
    }
    catch (const fs::filesystem_error& failure)
    {
        error = failure.what();
    }
    // Reached on failure alone, as success returned above. Errors in the clean-up go into the code
    // and do not hide the first message.
    fs::remove_all(staging, code);
    if (!bundleExisted)
        fs::remove_all(bundle, code);
    return false;
}

bool CheckBundle(const BundleDescription& description, std::string& error)
{
    // Builds the whole bundle in a scratch folder to see whether it can be built, with placeholder
    // files in place of the generated assets. An unset or empty TMPDIR means "/tmp".
    const char* const temporary = std::getenv("TMPDIR");
    std::string scratch = std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
                          "/vuruzdata-check-XXXXXX";
    // mkdtemp puts the unique name into the string itself, so the text has to be writable, and
    // "scratch" holds the real path afterwards.
    if (mkdtemp(&scratch[0]) == nullptr)
    {
        error = "cannot make a scratch folder '" + scratch + "'";
        return false;
    }
    BundleDescription checked = description;
    // The slash at the end is needed, because SourcePath joins the folder and the name as they
    // are.
    checked.generatedFolder = scratch + "/Generated/";
    // The bundle is tried only when the placeholders are there. Its folder is new, so it needs no
    // force.
    const bool built =
        WritePlaceholderAssets(checked, error) && WriteBundle(scratch + "/bundle", checked, false, error);
    std::error_code code;
    // Cleared whether or not the bundle could be built.
    fs::remove_all(scratch, code);
    return built;
}
