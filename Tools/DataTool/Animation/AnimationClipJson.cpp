/*
 * Parses a JSON clip description into an AnimationClipDescription, checking shape and number
 * counts on the way. ReadAnimationClipJson hands the document root to Read, which takes the scalar
 * settings first and then walks the curve and event arrays through ForEach and ForEachKey. The
 * JSON path of the current element travels along with each value, so an error can name the exact
 * place. Bad input is reported by throwing JsonError, which ends the reading at the first bad
 * value.
 */
#include "Tools/DataTool/Animation/AnimationClipJson.h"
#include <rapidjson/document.h>
#include "Runtime/Animation/AnimationClip.h"
#include "Tools/DataTool/JsonReading.h"

namespace
{
using rapidjson::Value;
using JsonError = JsonReading::Error;
using JsonReading::CheckKeys;
using JsonReading::Find;
using JsonReading::Index;
using JsonReading::Key;
using JsonReading::Number;
using JsonReading::OptionalNumber;
using JsonReading::OptionalArray;
using JsonReading::OptionalBool;
using JsonReading::OptionalInt;
using JsonReading::OptionalString;

// [t, c0, c1, ...] with exactly count numbers after the time.
std::vector<float> Tuple(const Value& value, const std::string& path, size_t count)
{
    // The time is extra: a quaternion key with count 4 needs an array of 5. Callers index the
    // result up to count without checking again, so they depend on this test.
    if (!value.IsArray() || value.Size() != count + 1)
        throw JsonError(path, "expected an array of " + std::to_string(count + 1) + " numbers");
    std::vector<float> numbers;
    for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
        numbers.push_back(Number(value[i], Index(path, i)));
    return numbers;
}

// Calls each with every object in the array under key and with that element's path. A missing
// array means no calls, which makes the whole list optional; an element that is not an object
// throws.
template <class Function> void ForEach(const Value& object, const char* key, const std::string& path, Function each)
{
    if (const Value* array = OptionalArray(object, key, path))
        for (rapidjson::SizeType i = 0; i < array->Size(); ++i)
        {
            const std::string at = Index(Key(path, key), i);
            if (!(*array)[i].IsObject())
                throw JsonError(at, "expected an object");
            each((*array)[i], at);
        }
}

// Passes each key on as a checked tuple, time first. A curve without "keys" is kept with no keys.
template <class Function> void ForEachKey(const Value& curve, const std::string& path, size_t count, Function each)
{
    if (const Value* keys = OptionalArray(curve, "keys", path))
        for (rapidjson::SizeType i = 0; i < keys->Size(); ++i)
            each(Tuple((*keys)[i], Index(Key(path, "keys"), i), count));
}

// Euler, position and scale curves have the same JSON shape and differ just in the key they are
// read from and the list they are added to.
void ReadVector3Curves(const Value& root, const char* key, std::vector<AnimationClipDescription::Vector3Curve>& out)
{
    ForEach(root, key, "$", [&](const Value& curve, const std::string& path) {
        CheckKeys(curve, path, {"path", "keys"});
        AnimationClipDescription::Vector3Curve described;
        described.path = OptionalString(curve, "path", path);
        ForEachKey(curve, path, 3, [&](const std::vector<float>& k) {
            described.keys.push_back({k[0], Vector3f(k[1], k[2], k[3])});
        });
        out.push_back(described);
    });
}

// Throws at the first bad value and leaves d partly filled, so the caller must pass an object it
// can throw away.
void Read(const Value& root, AnimationClipDescription& d)
{
    if (!root.IsObject())
        throw JsonError("$", "expected an object");
    // The keys read below are the ones listed here; a new field has to be added in both places.
    CheckKeys(root, "$",
              {"name", "version", "animationType", "legacy", "compressed", "highQualityCurve", "sampleRate",
               "wrapMode", "bakeMuscleClip", "loopTime", "skipPackedCurves", "rotationCurves", "eulerCurves",
               "positionCurves", "scaleCurves", "floatCurves", "pptrCurves", "events"});
    // This call takes no fallback, so presence is tested first to keep the description's own
    // default name when the key is absent.
    if (Find(root, "name") != nullptr)
        d.name = OptionalString(root, "name", "$");
    // The fallback is 6 whatever the description holds, so a clip without "version" gets the
    // newest layout accepted here.
    d.version = OptionalInt(root, "version", "$", 6);
    if (d.version < 4 || d.version > 6)
        throw JsonError("$.version", "expected 4, 5 or 6");
    // Left at the description's default when absent, because the writer adds m_AnimationType to
    // layouts 4 and 5 only when there is a value.
    if (Find(root, "animationType") != nullptr)
        d.animationType = OptionalInt(root, "animationType", "$", 1);
    // Passing the current value as the fallback keeps the defaults in AnimationClipDescription,
    // here and in the similar lines below.
    d.legacy = OptionalBool(root, "legacy", "$", d.legacy);
    d.compressed = OptionalBool(root, "compressed", "$", d.compressed);
    d.highQualityCurve = OptionalBool(root, "highQualityCurve", "$", d.highQualityCurve);
    d.sampleRate = OptionalNumber(root, "sampleRate", "$", d.sampleRate);
    d.wrapMode = OptionalInt(root, "wrapMode", "$", d.wrapMode);
    d.bakeMuscleClip = OptionalBool(root, "bakeMuscleClip", "$", d.bakeMuscleClip);
    d.loopTime = OptionalBool(root, "loopTime", "$", d.loopTime);
    // The bit is added to the flags; false or an absent key leaves them as they were.
    if (OptionalBool(root, "skipPackedCurves", "$", false))
        d.flags |= kSkipCompressedRotationCurves;

    ForEach(root, "rotationCurves", "$", [&](const Value& curve, const std::string& path) {
        CheckKeys(curve, path, {"path", "keys"});
        AnimationClipDescription::RotationCurve described;
        described.path = OptionalString(curve, "path", path);
        // Asking for 4 numbers guarantees k[0] to k[4]: the time, then x, y, z and w. The JSON
        // holds no slopes, so the key keeps its default ones.
        ForEachKey(curve, path, 4, [&](const std::vector<float>& k) {
            AnimationClipDescription::QuaternionKey key;
            key.time = k[0];
            key.value = Quaternionf(k[1], k[2], k[3], k[4]);
            described.keys.push_back(key);
        });
        d.rotationCurves.push_back(described);
    });
    ReadVector3Curves(root, "eulerCurves", d.eulerCurves);
    ReadVector3Curves(root, "positionCurves", d.positionCurves);
    ReadVector3Curves(root, "scaleCurves", d.scaleCurves);
    ForEach(root, "floatCurves", "$", [&](const Value& curve, const std::string& path) {
        CheckKeys(curve, path, {"path", "attribute", "classID", "keys"});
        AnimationClipDescription::FloatCurve described;
        described.path = OptionalString(curve, "path", path);
        described.attribute = OptionalString(curve, "attribute", path);
        // -1 stands for no class and becomes a null type when the clip is filled.
        described.classID = OptionalInt(curve, "classID", path, -1);
        ForEachKey(curve, path, 1, [&](const std::vector<float>& k) { described.keys.push_back({k[0], k[1]}); });
        d.floatCurves.push_back(described);
    });
    ForEach(root, "pptrCurves", "$", [&](const Value& curve, const std::string& path) {
        CheckKeys(curve, path, {"path", "attribute", "classID", "times", "objects"});
        AnimationClipDescription::PPtrCurve described;
        described.path = OptionalString(curve, "path", path);
        described.attribute = OptionalString(curve, "attribute", path);
        described.classID = OptionalInt(curve, "classID", path, -1);
        // Times are read before objects, wherever they stand in the JSON, because the size check
        // below compares against them.
        if (const Value* times = OptionalArray(curve, "times", path))
            for (rapidjson::SizeType i = 0; i < times->Size(); ++i)
                described.keyTimes.push_back(Number((*times)[i], Index(Key(path, "times"), i)));
        if (const Value* objects = OptionalArray(curve, "objects", path))
        {
            const std::string at = Key(path, "objects");
            // With times [0, 2] exactly two objects are needed. Objects given without times
            // therefore fail too, unless the array is empty.
            if (objects->Size() != described.keyTimes.size())
                throw JsonError(at, "expected one object per key time");
            for (rapidjson::SizeType i = 0; i < objects->Size(); ++i)
            {
                const Value& reference = (*objects)[i];
                // The file index must fit 32 bits and the local ID 64 bits. A number written with
                // a fraction, such as 2.0, is refused, since rapidjson stores it as a double.
                if (!reference.IsArray() || reference.Size() != 2 || !reference[0].IsInt() || !reference[1].IsInt64())
                    throw JsonError(Index(at, i), "expected [file index, local ID]");
                described.keyReferences.push_back(
                    LocalSerializedObjectIdentifier{reference[0].GetInt(), reference[1].GetInt64()});
            }
        }
        d.pptrCurves.push_back(described);
    });
    ForEach(root, "events", "$", [&](const Value& event, const std::string& path) {
        CheckKeys(event, path, {"time", "functionName", "data", "floatParameter", "intParameter", "messageOptions"});
        AnimationClipDescription::Event described;
        described.time = OptionalNumber(event, "time", path, 0);
        described.functionName = OptionalString(event, "functionName", path);
        described.data = OptionalString(event, "data", path);
        described.floatParameter = OptionalNumber(event, "floatParameter", path, 0);
        described.intParameter = OptionalInt(event, "intParameter", path, 0);
        described.messageOptions = OptionalInt(event, "messageOptions", path, 0);
        d.events.push_back(described);
    });
}
} // namespace

bool ReadAnimationClipJson(const std::string& text, AnimationClipDescription& description, std::string& error)
{
    // The caller's description changes only when the whole clip reads.
    AnimationClipDescription read;
    // JsonError is the type Read throws and is named here for ReadDocument; a false result returns
    // before the copy below.
    if (!JsonReading::ReadDocument<JsonError>(text, JsonReading::ParseErrorWording::kReasonFirst,
                                              [&read](const Value& root) { Read(root, read); }, error))
        return false;
    description = read;
    return true;
}
