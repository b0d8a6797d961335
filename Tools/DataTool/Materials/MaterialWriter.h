#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// A material as the data tool writes it (the current stored version, through Material's own transfer).
// References name objects by their stored identifiers (file index 0 = this file); {0, 0} is none.
struct MaterialDescription
{
    struct TexEnv
    {
        LocalSerializedObjectIdentifier texture = {0, 0};
        float scale[2] = {1.0f, 1.0f};
        float offset[2] = {0.0f, 0.0f};
    };

    std::string name;
    LocalSerializedObjectIdentifier shader = {0, 0};
    // Enabled keyword names; stored sorted and joined by single spaces.
    std::vector<std::string> keywords;
    uint32_t lightmapFlags = 4;
    bool enableInstancingVariants = false;
    bool doubleSidedGI = false;
    int32_t customRenderQueue = -1;
    // Override tags (name, value); a tag with an empty value is not written.
    std::vector<std::pair<std::string, std::string>> tags;
    std::vector<std::string> disabledPasses;
    std::vector<std::pair<std::string, TexEnv>> texEnvs;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, ColorRGBAf>> colors;
};

// The stored body of the described material. The class registry must be set up (the tool's start-up).
bool MakeMaterialBody(const MaterialDescription& description, ObjectBody& body, std::string& error);
// Adds it as a class-21 object of the file.
bool AddMaterialObject(SerializedFileWriter& writer, int64_t localID, const MaterialDescription& description,
                       std::string* error = nullptr);
