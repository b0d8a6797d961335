#pragma once
#include <string>
#include <vector>
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// An override controller as the data tool writes it: the base controller and the replaced clips,
// each given as a stored reference.
struct AnimatorOverrideControllerDescription
{
    struct Pair
    {
        LocalSerializedObjectIdentifier original;
        LocalSerializedObjectIdentifier replacement;
    };
    std::string name = "Override";
    LocalSerializedObjectIdentifier controller{0, 0};
    std::vector<Pair> clips;
};

// The stored body of the described override controller. The class registry must be set up.
bool MakeAnimatorOverrideControllerBody(const AnimatorOverrideControllerDescription& description, ObjectBody& body,
                                        std::string& error);
// Adds it as a class-221 object of the file.
bool AddAnimatorOverrideControllerObject(SerializedFileWriter& writer, int64_t localID,
                                         const AnimatorOverrideControllerDescription& description,
                                         std::string* error = nullptr);
