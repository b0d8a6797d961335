#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ScriptingClass;

// A loaded assembly. The runtime has one image per assembly file name; classes belong to one image.
struct ScriptingImage
{
    std::string name;          // file name, "mscorlib.dll"
    std::string assemblyName;  // the name without extension
    std::vector<ScriptingClass*> classes; // registration order
    uint32_t describedClassCount; // classes the checksum covers: all but generic instances
    uint32_t checksum;         // over the class records, compared with the metadata file
    bool loaded;               // listed by the metadata file
};
