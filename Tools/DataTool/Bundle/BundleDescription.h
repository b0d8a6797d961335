#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "Tools/DataTool/Animation/AnimationClipWriter.h"
#include "Tools/DataTool/AnimatorController/AnimatorControllerWriter.h"
#include "Tools/DataTool/Bundle/BundleSettings.h"
#include "Tools/DataTool/Bundle/SceneAssetForms.h"
#include "Tools/DataTool/Fonts/FontAtlasBaker.h"

// A value given for a script's serialized field, as the JSON had it; the writer checks it against
// the field's type once the class is known. Numbers, true or false, and strings (a string is also the
// scene path of a game object, "Canvas/Button", for fields of game objects and components, and for
// fields of assets the name of a scene texture or "Arial.ttf", the built-in default font); an array
// of numbers for colours (r, g, b, a), vectors, rectangles (x, y, width, height) and rotations; an
// object for a nested record, by its fields' names; any other array for an array field, one value per
// element (an array of numbers also fills an array of numbers).
struct BundleFieldValue
{
    enum Kind
    {
        kInteger,
        kNumber,
        kBoolean,
        kText,
        kNumbers,
        kRecord,
        kList,
    };
    Kind kind = kInteger;
    int64_t integer = 0;
    double number = 0.0;
    bool boolean = false;
    std::string text;
    // An array of numbers as doubles, for the records of floats; its elements as given are its fields.
    std::vector<double> numbers;
    // A record's fields, in the JSON's order; a list's or an array's elements.
    std::vector<std::string> names;
    std::vector<BundleFieldValue> fields;
    // Where the value stands in the description, for messages.
    std::string path;
};

// A component of a game object, one of
//   {"script": "PlayerSample.FrameCounter", "fields": {"quitAfterFrames": 0}}   the managed class by its full name
//   {"animator": {"controller": "Hero", "cullingMode": 0, "updateMode": 0}}    a controller of the scene by name
//   {"spriteRenderer": {"sprite": "Box", "color": [1, 1, 1, 1], "sortingOrder": 0, "flipX": false,
//                       "flipY": false, "maskInteraction": 0, "enabled": true}} a sprite of the scene by name;
//       masks: 0 none, 1 visible inside, 2 visible outside; "enabled": false stores the renderer switched off
//   {"spriteMask": {"sprite": "Box", "alphaCutoff": 0.2, "customRange": false, "frontSortingOrder": 0,
//                   "backSortingOrder": 0, "spriteSortPoint": 0}}             a sprite of the scene by name
//   {"light": {"type": 1, "color": [1, 1, 1, 1], "intensity": 1, "range": 10, "spotAngle": 30, "shadows": 0,
//              "shadowResolution": -1, "shadowStrength": 1, "shadowBias": 0.05, "shadowNormalBias": 0.4,
//              "shadowNearPlane": 0.2, "cookie": "Stripes", "cookieSize": 10}}   cookie: a texture of the scene by name
//   {"camera": {"orthographic": true, "orthographicSize": 5, "backgroundColor": [0, 0, 0, 1], "renderingPath": 3}}
//   {"rigidbody2D": {"bodyType": 2, "mass": 1, "gravityScale": 1}}                 0 dynamic, 1 kinematic, 2 static
//   {"boxCollider2D": {"size": [1, 1], "offset": [0, 0]}}                          also circleCollider2D ("radius"),
//       capsuleCollider2D ("size", "direction") and polygonCollider2D ("points": [[0, 0], [1, 0], [0, 1]]); a
//       collider attaches to the rigid body of its game object or of the nearest parent that has one
//   {"hingeJoint2D": {"connectedBody": "Ground", "anchor": [0, 0], "useLimits": true}} the connected body by
//       its game object's name; without one the joint holds to the world
//   {"audioSource": {"clip": "Tone", "loop": true, "playOnAwake": true, "volume": 1}} a clip of the scene by name
//   {"audioListener": {}}
//   {"canvas": {"renderMode": 0, "sortingOrder": 0, "pixelPerfect": false, "additionalShaderChannels": 0,
//               "camera": "Main Camera"}}                                   the camera by its game object's name
//   {"canvasRenderer": {"cullTransparentMesh": false}}
//   {"canvasGroup": {"alpha": 1, "interactable": true, "blocksRaycasts": true, "ignoreParentGroups": false}}
//   {"particleSystem": {"lengthInSec": 2, "looping": false, "modules": {"ShapeModule": {"type": 5}}}}
//       the main settings by their stored names; "modules" by record name, each with its settings
//       table ("ShapeModule", "InitialModule", "EmissionModule"; curves as constants); "TriggerModule" names
//       its "collisionShapes" and "LightsModule" its "light" by game-object name;
//       "SubModule" takes "subEmitters": [{"emitter": "Sparks", "type": 2, "properties": 0,
//       "emitProbability": 1}] (0 birth, 1 collision, 2 death, 3 trigger, 4 manual), each system by its
//       game object's name, and "CollisionModule" takes "planes": ["Floor"], up to six transforms by
//       their game objects' names
//   {"meshRenderer": {"material": "Stone", "castShadows": 1, "receiveShadows": true}}  a material of the scene
//   {"meshFilter": {"mesh": "Floor"}}                                              a mesh of the scene
//   {"particleSystemRenderer": {"renderMode": 0, "sortMode": 0, "material": "Particles Unlit", "mesh": "Quad"}}
//       the renderer of the particle system on its game object; "material" is the bundle's own particle
//       material (the default), one of the scene's materials by name, or "" for none, drawing nothing;
//       "mesh" one of the scene's meshes, which render mode 4 draws each particle as
// Besides the names above, a kind's keys are those of its settings table (BundleSettings.cpp), each
// named after the stored field it sets.
struct BundleComponent
{
    enum Kind
    {
        kScript,
        kAnimator,
        kSpriteRenderer,
        kSpriteMask,
        kLight,
        kCamera,
        kRigidbody2D,
        kRigidbody,
        kCircleCollider2D,
        kBoxCollider2D,
        kCapsuleCollider2D,
        kPolygonCollider2D,
        kHingeJoint2D,
        kAudioSource,
        kAudioListener,
        kCanvas,
        kCanvasRenderer,
        kCanvasGroup,
        kParticleSystem,
        kParticleSystemRenderer,
        kMeshRenderer,
        kMeshFilter,
    };
    Kind kind = kScript;
    std::string script;
    std::vector<std::pair<std::string, BundleFieldValue>> fields;
    // Animator: the controller by name, among the scene's controllers.
    std::string controller;
    int32_t cullingMode = 0;
    int32_t updateMode = 0;
    // SpriteRenderer; no sprite when the name is empty.
    std::string sprite;
    float color[4] = {1, 1, 1, 1};
    int32_t sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    int32_t maskInteraction = 0;
    bool rendererEnabled = true;
    // SpriteMask (its sprite in sprite).
    float maskAlphaCutoff = 0.2f;
    bool customRange = false;
    int32_t frontSortingOrder = 0;
    int32_t backSortingOrder = 0;
    int32_t spriteSortPoint = 0;
    // Light (and its colour in color): unset values keep the light's reset values.
    std::optional<int32_t> lightType;
    bool hasColor = false;
    std::optional<float> intensity;
    std::optional<float> range;
    std::optional<float> spotAngle;
    std::optional<int32_t> shadows;
    std::optional<int32_t> shadowResolution;
    std::optional<float> shadowStrength;
    std::optional<float> shadowBias;
    std::optional<float> shadowNormalBias;
    std::optional<float> shadowNearPlane;
    // The light's cookie, a texture of the scene by name; its size in world units for a directional light.
    std::string cookie;
    std::optional<float> cookieSize;
    // The components with settings tables: their values, in the JSON's order.
    std::vector<BundleSetting> settings;
    // PolygonCollider2D: its one path.
    std::vector<std::array<float, 2>> points;
    // HingeJoint2D: the game object of the connected body; none when empty.
    std::string connectedBody;
    // AudioSource: its clip among the scene's audio clips; none when empty.
    std::string clip;
    // Canvas: the game object whose camera it draws through; none when empty.
    std::string camera;
    // ParticleSystem: the scene's sprites its texture-sheet module animates through, by name.
    std::vector<std::string> sheetSprites;
    // ParticleSystem: the game objects whose colliders its trigger module tests, and the one whose light
    // its lights module copies, by name; none when empty.
    std::vector<std::string> triggerShapes;
    std::string particleLight;
    // ParticleSystem: its sub-emitters, each system by its game object's name.
    struct SubEmitter
    {
        std::string emitter;
        int32_t type = 0;
        int32_t properties = 0;
        float emitProbability = 1.0f;
    };
    std::vector<SubEmitter> subEmitters;
    // ParticleSystem: the game objects whose transforms place its collision planes.
    std::vector<std::string> collisionPlanes;
    // ParticleSystemRenderer: its first slot's material, the bundle's particle material by default, and
    // its mesh; each none when empty. MeshRenderer: its one material; MeshFilter: its mesh.
    std::string material;
    std::string mesh;
    std::string path;
};

// A scene's lighting managers, {"ambientLight": [r, g, b, a], "fog": false, "lightProbes": true}:
// its render settings (a given ambient colour is flat ambient) and lightmap settings, and with
// "lightProbes" a set of five probes in two cells that the lightmap settings name. "realtimeGI": true
// maps one 16 x 16 realtime GI system into a 16-texel atlas and writes its files into the scene's GI
// folder.
struct BundleSceneLighting
{
    std::optional<std::vector<float>> ambientLight;
    std::optional<bool> fog;
    bool lightProbes = false;
    bool realtimeGI = false;
};

// The layout of a game object's RectTransform: {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
// "anchoredPosition": [0, 0], "sizeDelta": [100, 100], "pivot": [0.5, 0.5]}; unset values keep the
// rect transform's reset values.
struct BundleRectTransform
{
    std::optional<std::array<float, 2>> anchorMin;
    std::optional<std::array<float, 2>> anchorMax;
    std::optional<std::array<float, 2>> anchoredPosition;
    std::optional<std::array<float, 2>> sizeDelta;
    std::optional<std::array<float, 2>> pivot;
};

// A game object; it always gets a Transform (at its local position), or a RectTransform when
// "rectTransform" is given, then its components in order, then its children.
struct BundleGameObject
{
    std::string name;
    // The engine's tag number ("tag": 5 marks the main camera); 0 is untagged.
    int32_t tag = 0;
    // "layer": 0 to 31; ray casts and drops filter by it.
    int32_t layer = 0;
    // "active": false stores the object inactive (its scripts wait until something shows it).
    bool active = true;
    float position[3] = {0, 0, 0};
    // "rotation": the local Euler angles in degrees about x, y and z, applied z first, then x, then y.
    float rotation[3] = {0, 0, 0};
    std::optional<BundleRectTransform> rectTransform;
    std::vector<BundleComponent> components;
    std::vector<BundleGameObject> children;
    // Where it stands in the description, for messages.
    std::string path;
};

// A controller of the scene's shared assets: the controller reader's JSON, except that "clips" names
// the scene's clips (["Walk", "Run"]) instead of giving references.
struct BundleAnimatorController
{
    AnimatorControllerDescription description;
    std::vector<std::string> clipNames;
    std::string path;
};

// A texture of the scene's shared assets: {"name": "Box", "image": "box.png"}, a PNG named relative to
// the description's folder, stored readable in RGBA32 without mipmaps.
struct BundleTexture
{
    std::string name;
    std::string image;
    std::string path;
};

// A sprite of the scene's shared assets over one of its textures: {"name": "Box", "texture": "Box",
// "rect": [0, 0, 64, 32], "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "border": [0, 0, 0, 0]}; without a
// rectangle it covers the whole texture.
struct BundleSprite
{
    std::string name;
    std::string texture;
    bool hasRect = false;
    float rect[4] = {0, 0, 0, 0};
    float pivot[2] = {0.5f, 0.5f};
    float pixelsPerUnit = 100;
    float border[4] = {0, 0, 0, 0};
    std::string path;
};

// An audio clip of the scene's shared assets: {"name": "Tone", "sound": "tone.wav", "loadType": 0}, a PCM
// WAV named relative to the description's folder. Its sound goes into the scene's resource file as a
// sound bank of that one WAV, and the clip's format is the WAV's. A generated sound that scripts play
// from an offset names that offset, {"lead": 1.5}: its tone starts there, so the play is heard.
struct BundleAudioClip
{
    std::string name;
    std::string sound;
    float lead = 0.0f;
    std::vector<BundleSetting> settings;
    std::string path;
};

// A shader of the scene's shared assets, {"name": "Reveal/Brush", "shader": "Shaders/Brush.json"}: the
// shader reader's JSON named relative to the description's folder, its program files relative to that
// JSON's own folder. Scripts' fields of shader type name it.
struct BundleShader
{
    std::string name;
    std::string shader;
    std::string path;
};

struct BundleScene
{
    std::string path;
    std::vector<BundleGameObject> gameObjects;
    // Assets the scene's shared-assets file holds next to its scripts, referred to by name:
    // "animationClips" in the clip reader's JSON, then "animatorControllers", "textures", "sprites",
    // "shaders" and "audioClips".
    std::vector<AnimationClipDescription> animationClips;
    std::vector<std::string> animationClipPaths;
    // Per clip and object-reference curve, the scene's assets its keys switch to, by name, one per key
    // time: a curve's "sprites": ["Idle", "Run"], "materials", "meshes" or "textures".
    struct CurveObjects
    {
        enum Kind
        {
            kSprites,
            kMaterials,
            kMeshes,
            kTextures,
        };
        Kind kind = kSprites;
        std::vector<std::string> names;
    };
    std::vector<std::vector<CurveObjects>> animationClipObjects;
    std::vector<BundleAnimatorController> animatorControllers;
    std::vector<BundleTexture> textures;
    std::vector<BundleSprite> sprites;
    std::vector<BundleShader> shaders;
    std::vector<BundleAudioClip> audioClips;
    // Then "materials", "meshes", "computeShaders", "spriteAtlases" and "audioMixers"
    // (SceneAssetForms.h), and "prefabs": game objects as "gameObjects" has them, stored as assets that
    // scripts' fields name by the root's name (a scene object of that path comes first) and may
    // instantiate.
    std::vector<BundleMaterial> materials;
    std::vector<BundleMesh> meshes;
    std::vector<BundleComputeShader> computeShaders;
    std::vector<BundleSpriteAtlas> spriteAtlases;
    std::vector<BundleAudioMixer> audioMixers;
    std::vector<BundleGameObject> prefabs;
    // Unset: the scene holds no lighting managers and the player makes them with their reset values.
    std::optional<BundleSceneLighting> lighting;
};

// What "vuruz default resources" holds: {"splashLogo": "logo.png", "shaderProgramType": 4}. The logo
// (a PNG named like a scene texture's image) becomes the splash screen's engine logo, texture and
// sprite; with a program type the error and clear shaders go in with programs of that type. A
// "defaultFont" (a TrueType file) becomes the dynamic "Arial.ttf" with its texture. "guiSkin": true
// adds the immediate-mode GUI's default skin (its style slots empty) with its script, which needs
// "VuruzEngine.IMGUIModule.dll" among the managed images.
struct BundleBuiltinResources
{
    bool guiSkin = false;
    std::string guiSkinPath;
    std::string splashLogo;
    std::string splashLogoPath;
    std::string defaultFont;
    std::string defaultFontPath;
    std::optional<int32_t> shaderProgramType;
};

// A text the game loads by resource path, {"path": "Tables/Levels", "text": "levels.json"}: a file named
// relative to the description's folder, stored as a TextAsset named after the path's last part in
// "resources.assets", which the resource manager maps the path (in lower case) onto.
struct BundleTextResource
{
    std::string resourcePath;
    std::string text;
    std::string path;
};

// "connectSettings": the connected services' switches and addresses.
struct BundleConnectSettings
{
    bool enabled = false;
    bool testMode = false;
    int32_t testInitMode = 0;
    std::string eventOldUrl;
    std::string eventUrl;
    std::string configUrl;
    bool analytics = false;
    // Set the way the settings set it, so that it turns analytics on.
    bool purchasing = false;
    bool ads = false;
    bool crashReporting = false;
    std::string crashReportingUrl;
    // How many recent log messages a crash report carries (the reporter uses at most 50).
    uint32_t crashReportingLogBufferSize = 10;
    bool performanceReporting = false;
};

// A script asset the game loads by resource path, {"path": "Typeset Settings", "script":
// "Typeset.TYP_Settings", "fields": {...}}: a scriptable object named after the path's last part in
// "resources.assets", after the texts. Its fields of asset types name the other script resources, and
// a baked font's atlas and material, by their names. A text font asset may be baked from
// "font": {"file": "DejaVuSans.ttf" (or "family": "DejaVu Sans"), "size": 48, "atlas": [512, 512],
// "padding": 5, "renderMode": "sdf" (or "bitmap"), "characters": " !\"#"}; its face metrics, glyphs,
// kerning, atlas texture ("<name> Atlas") and material ("<name> Material") are filled in before the
// described fields.
struct BundleScriptResource
{
    std::string resourcePath;
    std::string script;
    std::vector<std::pair<std::string, BundleFieldValue>> fields;
    std::optional<FontBakeDescription> font;
    std::string path;
};

// A font the game loads by resource path whose glyphs come from an installed family, {"path":
// "Fonts/Label", "installedFont": {"family": "Noto Sans CJK JP", "size": 32}}: a dynamic font without
// font data of its own (the system font look-up finds the face when it loads), with its empty glyph
// texture and its material over the text shader, stored after the script assets' objects.
struct BundleFontResource
{
    std::string resourcePath;
    std::string family;
    int32_t size = 16;
    std::string path;
};

// The readable source of a player bundle. Unset settings keep the managers' reset values.
struct BundleDescription
{
    // The build settings' renderer codes, in order of preference.
    std::vector<int32_t> graphicsAPIs;
    std::optional<bool> splashScreen;
    std::optional<int32_t> defaultScreenOrientation;
    std::optional<int32_t> iosAppInBackgroundBehavior;
    std::optional<bool> enableNativePlatformBackendsForNewInputSystem;
    // "qualitySettings" "antiAliasing": the multisample count of every quality level.
    std::optional<int32_t> antiAliasing;
    // "graphicsSettings" "deferredShader" and "screenSpaceShadowsShader": the built-in shader slots
    // the deferred lighting and the shadow collector draw with, each a scene shader by name (the
    // first scene that has one of that name). Empty: the slot names no shader.
    std::string deferredShader;
    std::string screenSpaceShadowsShader;
    // "audioSettings" and "physics2DSettings": the audio manager's and the 2D physics settings' fields
    // by the keys of their tables; both managers are always written.
    std::vector<BundleSetting> audioSettings;
    std::vector<BundleSetting> physics2DSettings;
    // "physicsSettings": the 3D physics settings' fields ("gravity" [x, y, z], "autoSimulation").
    std::vector<BundleSetting> physicsSettings;
    // Unset: "globalgamemanagers" holds no connect settings, and every service is off.
    std::optional<BundleConnectSettings> connectSettings;
    // Unset: no boot.config.
    std::optional<std::vector<std::string>> bootConfig;
    // The game's managed images, in the order scripts are looked up in.
    std::vector<std::string> managedImages;
    std::vector<std::string> managedImagePaths;
    // Unset: the bundle has no built-in resource file.
    std::optional<BundleBuiltinResources> builtinResources;
    // "resources": unset or empty, the bundle has no resource file and no resource manager.
    std::vector<BundleTextResource> resources;
    // The entries of "resources" with a "script".
    std::vector<BundleScriptResource> scriptResources;
    // The entries of "resources" with an "installedFont".
    std::vector<BundleFontResource> fontResources;
    // In build order: scene i becomes "level<i>". An entry {"include": "Scenes/Menu.json"} reads the
    // scene from that file, named relative to the source folder.
    std::vector<BundleScene> scenes;
    // Where relative image names start (the description's folder, with its trailing slash); not part
    // of the JSON.
    std::string sourceFolder;
    // Where names under "Generated/" are written and read (with its trailing slash); empty, they are
    // sources like any other. Not part of the JSON.
    std::string generatedFolder;
};

// Fills the description from its JSON text. False with a message that starts with the JSON path of
// the bad value ("$.scenes[0].gameObjects[1].name: expected a string"); unknown keys are errors.
bool ReadBundleDescription(const std::string& text, BundleDescription& description, std::string& error);
// The same, with the folder (its trailing slash included) that included scenes and every other file
// the description names are found in; it becomes the description's source folder.
bool ReadBundleDescription(const std::string& text, const std::string& sourceFolder, BundleDescription& description,
                           std::string& error);
