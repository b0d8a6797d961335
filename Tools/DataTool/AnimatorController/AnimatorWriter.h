#pragma once
#include <string>
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// An Animator component as the data tool writes it into scenes: class version 3, or the older
// version 2 that still carried "m_AnimatePhysics" (written only when set to a value).
struct AnimatorDescription
{
    int32_t classVersion = 3;
    LocalSerializedObjectIdentifier gameObject{0, 0};
    bool enabled = true;
    LocalSerializedObjectIdentifier avatar{0, 0};
    LocalSerializedObjectIdentifier controller{0, 0};
    int32_t cullingMode = 0;
    int32_t updateMode = 0;
    bool applyRootMotion = false;
    bool linearVelocityBlending = false;
    bool hasTransformHierarchy = true;
    bool allowConstantClipSamplingOptimization = true;
    bool keepAnimatorControllerStateOnDisable = false;
    // Version 2 only; absent when unset.
    int32_t animatePhysics = -1;
};

// The stored body (bytes and type tree) of the described Animator. The class registry must be set up.
bool MakeAnimatorBody(const AnimatorDescription& description, ObjectBody& body, std::string& error);
// Adds it as a class-95 object of the file.
bool AddAnimatorObject(SerializedFileWriter& writer, int64_t localID, const AnimatorDescription& description,
                       std::string* error = nullptr);
