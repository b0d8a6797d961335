#pragma once
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Shaders/ShaderJsonReader.h"

// A shader stored by the data tool from its description and read back as the player reads it; the
// loader hands out the program text of each file the description names.
inline Shader& NewStoredShader(const std::string& json, const ShaderProgramFileLoader& loader)
{
    SerializedShaderObject stored;
    std::string error;
    EXPECT_TRUE(ReadShaderJson(json, loader, stored, error)) << error;
    const ObjectBody body = MakeObjectBody(stored, "Shader");
    Shader& shader = static_cast<Shader&>(
        *Produce(Shader::GetStaticType(), Shader::GetStaticType(), 0, kMemShader, kCreateObjectDefault));
    StoredBytes(body.bytes).ReadBinary(shader);
    shader.AwakeFromLoadThreaded();
    shader.AwakeFromLoad(kAwakeFromLoadDidLoad);
    return shader;
}
