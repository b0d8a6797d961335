#pragma once
// Mixers from a readable description: the constant's stored bytes written straight from the
// description (not through the engine's transfer, so that reader and writer check each other), the
// constant read from them, and the mixer and group objects that carry it.
#include <cstdint>
#include <string>
#include <vector>
#include "Modules/Audio/Public/mixer/AudioMixerConstant.h"
#include "Tools/DataTool/SerializedFileWriter.h"

class AudioMixer;
class AudioMixerGroup;

struct MixerGroupDescription
{
    std::string name;
    int32_t parent = -1;
    uint32_t volumeIndex = 0;
    uint32_t pitchIndex = 0;
    bool mute = false;
    bool solo = false;
    bool bypassEffects = false;
};

struct MixerEffectDescription
{
    int32_t type = -1;
    uint32_t group = audio::mixer::kNoIndex;
    uint32_t sendTarget = audio::mixer::kNoIndex;
    uint32_t wetMixLevelIndex = audio::mixer::kNoIndex;
    uint32_t previous = audio::mixer::kNoIndex;  // filled in from the order when not given
    bool bypass = false;
    std::vector<uint32_t> parameterIndices;
};

struct MixerSnapshotDescription
{
    std::string name;
    std::vector<float> values;
    std::vector<uint32_t> transitionTypes;
    std::vector<uint32_t> transitionIndices;
};

// The arrays as stored. Paired arrays are separate vectors, so a description can also hold the
// broken pairs that stored data must never have.
struct MixerDescription
{
    std::vector<MixerGroupDescription> groups;
    std::vector<GUID> groupGUIDs;
    std::vector<MixerEffectDescription> effects;
    std::vector<GUID> effectGUIDs;
    uint32_t numSideChainBuffers = 0;
    std::vector<MixerSnapshotDescription> snapshots;
    std::vector<GUID> snapshotGUIDs;
    std::vector<std::string> pluginEffectNames;
    std::vector<std::string> exposedNames;
    std::vector<uint32_t> exposedIndices;
    // Raw name buffers when set (for broken ones); else built from the names.
    bool rawNameBuffers = false;
    std::vector<char> groupNameBuffer;
    std::vector<char> snapshotNameBuffer;
    std::vector<char> pluginEffectNameBuffer;
};

// The JSON form:
// {"groups": [{"name": "Master", "parent": -1, "volume": 0, "pitch": 1, "mute": false, "solo": false,
//              "bypassEffects": false, "guid": [1, 2, 3, 4]}],
//  "effects": [{"type": -3, "group": 0, "sendTarget": 1, "wetMixLevel": 4, "bypass": false,
//               "parameters": [5]}],
//  "sideChainBuffers": 1,
//  "snapshots": [{"name": "Snapshot", "values": [0, 1], "transitions": [[2, 0]]}],
//  "plugins": ["Echo"], "exposed": [{"name": "MasterVolume", "parameter": 0}]}
// Group and effect GUIDs default to {index + 1, 0, 0, 0}; "previous" links follow the effect order.
bool ReadMixerDescription(const std::string& text, MixerDescription& description, std::string& error);

// The binary stream of the constant, little-endian, as the engine's reader takes it.
std::vector<uint8_t> WriteMixerConstantStream(const MixerDescription& description);

// Reads stored constant bytes into a new constant from the allocator (null when it gives none).
AudioMixerConstant* ReadMixerConstant(const std::vector<uint8_t>& bytes,
                                      animcore::memory::RuntimeBaseAllocator& allocator);
// The engine's own write of a constant.
std::vector<uint8_t> WriteMixerConstant(AudioMixerConstant& constant);

// A mixer holding the description's constant (checked, as if read), and its group objects, each
// naming the mixer and carrying its group's GUID. The caller deletes the objects.
struct MixerObjects
{
    AudioMixer* mixer = nullptr;
    std::vector<AudioMixerGroup*> groups;
};
MixerObjects MakeMixerObjects(const MixerDescription& description, const char* name = "Mixer");

// Both kinds of object as a serialized file stores them.
bool AddAudioMixer(SerializedFileWriter& writer, int64_t localID, AudioMixer& mixer, std::string* error = nullptr);
bool AddAudioMixerGroup(SerializedFileWriter& writer, int64_t localID, AudioMixerGroup& group,
                        std::string* error = nullptr);
