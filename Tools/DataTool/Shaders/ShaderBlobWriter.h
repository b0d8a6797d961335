#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Shaders/SerializedShaderObject.h"

class SerializedFileWriter;

// One program blob entry in the layout the engine's blob reader parses.
struct ShaderBlobEntryDescription
{
    struct Parameter
    {
        std::string name;
        uint32_t type = 0, rows = 1, columns = 4;
        bool matrix = false;
        uint32_t arraySize = 0, index = 0;
    };
    struct Structure
    {
        std::string name;
        uint32_t index = 0, arraySize = 0, structSize = 0;
        std::vector<Parameter> members;
    };
    struct ConstantBufferBlock
    {
        std::string name;
        uint32_t size = 0;
        std::vector<Parameter> parameters;
        std::vector<Structure> structures;
    };
    struct Resource
    {
        std::string name;
        uint32_t kind = 0, index = 0, extra = 0, flags = 0;
    };

    uint32_t version = 201802150u;
    uint32_t programType = 0;
    std::vector<std::string> keywords;
    std::vector<uint8_t> code;
    uint32_t sourceMask = 0;
    std::vector<std::pair<uint32_t, uint32_t>> bindings;
    // The first block carries the parameters outside any constant buffer.
    std::vector<ConstantBufferBlock> blocks{ConstantBufferBlock()};
    std::vector<Resource> resources;
};

std::vector<uint8_t> WriteShaderBlobEntry(const ShaderBlobEntryDescription& entry);
// {count, (offset, length) x count, entries}.
std::vector<uint8_t> PackShaderBlob(const std::vector<std::vector<uint8_t>>& entries);
// Appends one platform's blob, LZ4-compressed, to the stored tables. False when compression fails.
bool AddShaderPlatformBlob(ShaderBlobTables& tables, uint32_t platform, const std::vector<uint8_t>& blob);
// Adds the shader as a class-48 object of the file.
bool AddShaderObject(SerializedFileWriter& writer, int64_t localID, SerializedShaderObject& shader,
                     std::string* error = nullptr);
