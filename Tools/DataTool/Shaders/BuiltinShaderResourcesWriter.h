#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Shaders/SerializedShaderObject.h"

class SerializedFileWriter;

// The engine's built-in shaders as the built-in resource file stores them.
struct BuiltinShaderResources
{
    // "Internal-ErrorShader.shader": one pass, drawn for every shader the device cannot run.
    SerializedShaderObject errorShader;
    // "Internal-Clear.shader": the eight clear passes of the render-pass clear.
    SerializedShaderObject clearShader;
    // "Hidden/Internal-GUITexture": the splash screen's and the GUI layer's textured, vertex-coloured
    // quads, with GLSL programs for the OpenGL ES platforms. Found by name through the shader name map.
    SerializedShaderObject guiTextureShader;
    // "Hidden/Internal-GUITextureClip" and "Hidden/Internal-GUITextureClipText": the immediate-mode
    // GUI's textures and text, clipped through the global "_GUIClipTexture". Found by name.
    SerializedShaderObject guiClipShader;
    SerializedShaderObject guiClipTextShader;
    // "Sprites/Mask": the sprite mask's stencil draw, the sprite's alpha tested against "_Cutoff" and no
    // colour written. Found by name through the shader name map, like the GUI texture shader.
    SerializedShaderObject spriteMaskShader;
    // "Sprites/Default": the sprite's texture times its vertex colour, the material's "_Color" and the
    // draw's "_RendererColor", premultiplied and blended over what is there; the default sprite
    // material draws with it.
    SerializedShaderObject spriteDefaultShader;
    // "UI/Default" and "UI/DefaultETC1": canvas batches, texture plus "_TextureSampleAdd" times the vertex
    // colour and "_Color", alpha-blended, depth-tested by "vuruz_GUIZTestMode"; a variant for the
    // "VURUZ_UI_CLIP_RECT" keyword. The ETC1 one takes its alpha from "_AlphaTex". Found by name.
    SerializedShaderObject uiDefaultShader;
    SerializedShaderObject uiDefaultETC1Shader;
    // "Hidden/BlitCopy": the blits' plain copy of "_MainTex" under "_MainTex_ST", which carries a
    // camera's intermediate texture out to its target. Found by name.
    SerializedShaderObject blitCopyShader;
};

// The GUI texture shader's local ID in the built-in resource file (the resource table has no row for
// it: the shader name map refers to it).
constexpr int64_t kBuiltinGUITextureShaderLocalID = 70;
// The name the engine finds it by.
extern const char* const kBuiltinGUITextureShaderName;
constexpr int64_t kBuiltinGUIClipShaderLocalID = 10757;
constexpr int64_t kBuiltinGUIClipTextShaderLocalID = 10758;
extern const char* const kBuiltinGUIClipShaderName;
extern const char* const kBuiltinGUIClipTextShaderName;
constexpr int64_t kBuiltinSpriteMaskShaderLocalID = 71;
extern const char* const kBuiltinSpriteMaskShaderName;
// The default sprite material "Sprites-Default" over "Sprites/Default", which the graphics settings
// give every sprite renderer of a bundle.
constexpr int64_t kBuiltinSpriteDefaultShaderLocalID = 10753;
constexpr int64_t kBuiltinSpriteDefaultMaterialLocalID = 10754;
extern const char* const kBuiltinSpriteDefaultShaderName;
extern const char* const kBuiltinSpriteDefaultMaterialName;
constexpr int64_t kBuiltinUIDefaultShaderLocalID = 90;
extern const char* const kBuiltinUIDefaultShaderName;
constexpr int64_t kBuiltinUIDefaultETC1ShaderLocalID = 91;
extern const char* const kBuiltinUIDefaultETC1ShaderName;
constexpr int64_t kBuiltinBlitCopyShaderLocalID = 92;
extern const char* const kBuiltinBlitCopyShaderName;

// The error and clear shaders with one vertex and one fragment variant of the program type per pass, and
// the GUI texture, sprite mask and default sprite shaders. For the OpenGL ES program types (4 and 5) the
// variants run GLSL of our own, stored in the OpenGL ES platforms' blobs; for the others there is no blob
// (the variants carry their own parameter tables).
void MakeBuiltinShaders(BuiltinShaderResources& shaders, int32_t programType);
// "GUI/Text Shader": a font's glyph coverage as the alpha of the vertex colour, alpha-blended, with
// GLSL programs for the OpenGL ES platforms; the default font's material draws with it.
void MakeBuiltinTextShader(SerializedShaderObject& shader);
// Adds the shaders to a built-in resource file under their local IDs.
bool AddBuiltinShaderResources(SerializedFileWriter& writer, BuiltinShaderResources& shaders,
                               std::string* error = nullptr);
// Adds "Sprites-Default" over the file's "Sprites/Default". Material's class must be registered.
bool AddBuiltinSpriteDefaultMaterial(SerializedFileWriter& writer, std::string* error = nullptr);
// Writes "vuruz default resources" holding the shaders under their local IDs.
bool WriteBuiltinShaderResources(const std::string& path, BuiltinShaderResources& shaders,
                                 std::string* error = nullptr);
