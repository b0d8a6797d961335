#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Tools/DataTool/SerializedFileWriter.h"

class AnimationClip;

// An animation clip as the data tool writes it. Curves are given as keys (slopes 0 unless set);
// events keep the order given, so stored data that is not sorted can be made.
struct AnimationClipDescription
{
    struct QuaternionKey
    {
        float time = 0;
        Quaternionf value = Quaternionf(0, 0, 0, 1);
        Quaternionf inSlope = Quaternionf(0, 0, 0, 0);
        Quaternionf outSlope = Quaternionf(0, 0, 0, 0);
    };
    struct Vector3Key
    {
        float time = 0;
        Vector3f value = Vector3f(0, 0, 0);
    };
    struct FloatKey
    {
        float time = 0;
        float value = 0;
    };
    struct RotationCurve
    {
        std::string path;
        std::vector<QuaternionKey> keys;
    };
    struct Vector3Curve
    {
        std::string path;
        std::vector<Vector3Key> keys;
    };
    struct FloatCurve
    {
        std::string path;
        std::string attribute;
        int32_t classID = -1; // persistent type ID; -1 none
        std::vector<FloatKey> keys;
    };
    // The keys switch to the objects of keyObjects (instance IDs), key by key; keys past its end
    // switch to null.
    struct PPtrCurve
    {
        std::string path;
        std::string attribute;
        int32_t classID = -1;
        std::vector<float> keyTimes;
        std::vector<int32_t> keyObjects;
        // For a clip written on its own: the keys' objects as stored references (file index, local
        // ID), key by key, in place of keyObjects.
        std::vector<LocalSerializedObjectIdentifier> keyReferences;
    };
    struct Event
    {
        float time = 0;
        std::string functionName;
        std::string data;
        float floatParameter = 0;
        int32_t intParameter = 0;
        int32_t messageOptions = 0;
    };

    std::string name = "Clip";
    // 6 is the current layout; 5 and 4 are the older ones the reader upgrades.
    int32_t version = 6;
    // Stored as "m_AnimationType" in layouts 5 and 4 when set.
    std::optional<int32_t> animationType;
    bool legacy = false;
    bool compressed = false;
    bool highQualityCurve = true;
    float sampleRate = 60;
    int32_t wrapMode = 0;
    // Builds the muscle clip from the transform and float curves (streamed) with the curves' range.
    bool bakeMuscleClip = false;
    bool loopTime = false;
    std::vector<RotationCurve> rotationCurves;
    std::vector<Vector3Curve> eulerCurves;
    std::vector<Vector3Curve> positionCurves;
    std::vector<Vector3Curve> scaleCurves;
    std::vector<FloatCurve> floatCurves;
    std::vector<PPtrCurve> pptrCurves;
    std::vector<Event> events;
    TransferInstructionFlags flags = kReadWriteFromSerializedFile;
};

// Fills a live clip (curves, events, settings and, when asked, its muscle clip).
bool FillAnimationClip(const AnimationClipDescription& description, AnimationClip& clip, std::string& error);
// The stored body of the described clip. The class registry must be set up (the tool's start-up).
bool MakeAnimationClipBody(const AnimationClipDescription& description, ObjectBody& body, std::string& error);
// Adds it as a class-74 object of the file.
bool AddAnimationClipObject(SerializedFileWriter& writer, int64_t localID, const AnimationClipDescription& description,
                            std::string* error = nullptr);
