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
};

// Both shaders with one vertex and one fragment variant of the program type per pass (no blob: the
// variants carry their own parameter tables).
void MakeBuiltinShaders(BuiltinShaderResources& shaders, int32_t programType);
// Adds the two shaders to a built-in resource file under the local IDs the engine reserves.
bool AddBuiltinShaderResources(SerializedFileWriter& writer, BuiltinShaderResources& shaders,
                               std::string* error = nullptr);
// Writes "vuruz default resources" holding the two shaders under the local IDs the engine reserves.
bool WriteBuiltinShaderResources(const std::string& path, BuiltinShaderResources& shaders,
                                 std::string* error = nullptr);
