#pragma once
#include <string>
#include "Runtime/Shaders/SerializedShaderObject.h"

// The text engine's shaders, with GLSL ES programs for the OpenGL ES platforms: the distance-field
// face with its dilation, outline and softness; the coverage bitmaps; the sprites of sprite assets.
// Their material properties are the text engine's list (Typeset/ShaderPropertyList.inc), the stencil
// ones the UI masks' names, so the text materials and the masks set what these read.
extern const char* const kTypesetDistanceFieldShaderName;
extern const char* const kTypesetBitmapShaderName;
extern const char* const kTypesetSpriteShaderName;

enum TypesetShaderKind
{
    kTypesetDistanceFieldShader,
    kTypesetBitmapShader,
    kTypesetSpriteShader,
    kTypesetShaderKindCount,
};

// The text engine's material property or state name by its token in the list ("GradientScale" gives
// "_GradientScale"); null for a token the list lacks.
const char* TypesetListedName(const char* token);

// False with the reader's message, which only a fault in the sources can cause.
bool MakeTypesetShader(TypesetShaderKind kind, SerializedShaderObject& shader, std::string& error);
// The program text of the shader, both stages under VERTEX and FRAGMENT.
const char* TypesetShaderProgram(TypesetShaderKind kind);
