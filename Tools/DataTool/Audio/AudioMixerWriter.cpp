/*
 * Turns a JSON description of an audio mixer into the engine's binary constant and into mixer and
 * group objects that can be stored. ReadMixerDescription fills a MixerDescription,
 * WriteMixerConstantStream lays it out as bytes, and ReadMixerConstant lets the constant's own
 * Transfer load them, so the field order written here must match that Transfer. MakeMixerObjects
 * chains the last two steps and links the groups, while WriteMixerConstant goes from a constant
 * back to bytes. Groups and effects are referred to by list position, so their order in the JSON
 * matters.
 */
#include "Tools/DataTool/Audio/AudioMixerWriter.h"
#include <cstring>
#include <rapidjson/document.h>
#include "Modules/Audio/Public/AudioMixer.h"
#include "Modules/Audio/Public/AudioMixerGroup.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Tools/DataTool/JsonReading.h"

namespace
{
using JsonReading::Array;
using JsonReading::Bool;
using JsonReading::Error;
using JsonReading::Index;
using JsonReading::Key;
using JsonReading::String;

// Builds the byte layout the binary reader expects: little-endian words, lists led by their count,
// and padding measured from the start of the stream. Callers must call Align themselves after
// single bytes; Chars does it on its own.
class Stream
{
public:
    void U32(uint32_t value)
    {
        // Lowest byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value)
    {
        uint32_t bits;
        // Copies the bit pattern; a cast would convert the number, and reading through another
        // pointer type is undefined in C++.
        std::memcpy(&bits, &value, sizeof(bits));
        U32(bits);
    }
    void Byte(bool value) { bytes.push_back(value ? 1 : 0); }
    void Align()
    {
        // Pads to the next multiple of four: 9 bytes become 12, and 12 stay 12.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    void Count(size_t count) { I32(static_cast<int32_t>(count)); }
    void Words(const std::vector<uint32_t>& words)
    {
        Count(words.size());
        for (uint32_t word : words)
            U32(word);
    }
    void GUIDs(const std::vector<GUID>& guids)
    {
        Count(guids.size());
        for (const GUID& guid : guids)
            for (uint32_t word : guid.data)
                U32(word);
    }
    void Chars(const std::vector<char>& chars)
    {
        // The count excludes the padding, so a reader must skip to the next multiple of four after
        // the characters.
        Count(chars.size());
        bytes.insert(bytes.end(), chars.begin(), chars.end());
        Align();
    }
    std::vector<uint8_t> bytes;
};

// Joins the names into one buffer, each closed by a zero byte, so position in the list is what
// identifies a name. "Master" and "SFX" give 7 + 4 = 11 bytes; no names give an empty buffer.
std::vector<char> NameBuffer(const std::vector<std::string>& names)
{
    std::vector<char> buffer;
    for (const std::string& name : names)
    {
        buffer.insert(buffer.end(), name.begin(), name.end());
        buffer.push_back('\0');
    }
    return buffer;
}

int32_t ReadInt(const rapidjson::Value& value, const std::string& path)
{
    if (!value.IsInt())
        throw Error(path, "expected an integer");
    return value.GetInt();
}

uint32_t ReadIndex(const rapidjson::Value& value, const std::string& path)
{
    // In the JSON, -1 stands for "no index". Other negative numbers fail the unsigned test below,
    // while values above the signed range, such as 3000000000, still pass it.
    if (value.IsInt() && value.GetInt() == -1)
        return audio::mixer::kNoIndex;
    if (!value.IsUint())
        throw Error(path, "expected an index or -1");
    return value.GetUint();
}

GUID ReadGUID(const rapidjson::Value& value, const std::string& path)
{
    const rapidjson::Value& words = Array(value, path);
    if (words.Size() != 4)
        throw Error(path, "expected four words");
    GUID guid;
    for (rapidjson::SizeType i = 0; i < 4; ++i)
    {
        // The error path names the word at fault, not just the GUID as a whole.
        if (!words[i].IsUint())
            throw Error(Index(path, i), "expected an unsigned word");
        guid.data[i] = words[i].GetUint();
    }
    return guid;
}

// Makes a repeatable GUID for an entry that gives none, so the same JSON yields the same IDs. The
// kind keeps the lists apart: 0 for groups, 1 for effects, 2 for snapshots. The third effect gets
// 3 and 1 as its first two words. Adding one keeps the first word of entry 0 from being zero.
GUID IndexGUID(size_t index, uint32_t kind)
{
    GUID guid;
    guid.data[0] = static_cast<uint32_t>(index + 1);
    guid.data[1] = kind;
    return guid;
}

// Walks the parsed JSON and appends to the description's lists, so it expects them empty at the
// start. Groups and snapshots are required, the other sections optional. A wrong type throws an
// error carrying the path of the value, which leaves the description partly filled.
void ReadDescription(const rapidjson::Value& root, MixerDescription& d)
{
    const std::string top = "$";
    if (!root.IsObject())
        throw Error(top, "expected an object");
    // Keys are checked before the reading starts, so that a misspelt optional key is not silently
    // taken as absent.
    JsonReading::CheckKeys(root, top, {"groups", "effects", "sideChainBuffers", "snapshots", "plugins", "exposed"});
    const std::string groupsPath = Key(top, "groups");
    const rapidjson::Value& groups = Array(JsonReading::Require(root, "groups", top), groupsPath);
    for (rapidjson::SizeType i = 0; i < groups.Size(); ++i)
    {
        const std::string path = Index(groupsPath, i);
        const rapidjson::Value& g = groups[i];
        if (!g.IsObject())
            throw Error(path, "expected an object");
        JsonReading::CheckKeys(g, path, {"name", "parent", "volume", "pitch", "mute", "solo", "bypassEffects", "guid"});
        MixerGroupDescription group;
        group.name = String(JsonReading::Require(g, "name", path), Key(path, "name"));
        // Without a "parent" key the first group is the root and later ones hang directly under
        // it, so a flat mixer needs no parents at all.
        group.parent = i == 0 ? -1 : 0;
        if (const rapidjson::Value* v = JsonReading::Find(g, "parent"))
            group.parent = ReadInt(*v, Key(path, "parent"));
        group.volumeIndex = ReadIndex(JsonReading::Require(g, "volume", path), Key(path, "volume"));
        group.pitchIndex = ReadIndex(JsonReading::Require(g, "pitch", path), Key(path, "pitch"));
        if (const rapidjson::Value* v = JsonReading::Find(g, "mute"))
            group.mute = Bool(*v, Key(path, "mute"));
        if (const rapidjson::Value* v = JsonReading::Find(g, "solo"))
            group.solo = Bool(*v, Key(path, "solo"));
        if (const rapidjson::Value* v = JsonReading::Find(g, "bypassEffects"))
            group.bypassEffects = Bool(*v, Key(path, "bypassEffects"));
        const rapidjson::Value* guid = JsonReading::Find(g, "guid");
        // Added for every group, given or made up, so groupGUIDs stays parallel to groups. Effects
        // and snapshots do the same with their own lists.
        d.groupGUIDs.push_back(guid != nullptr ? ReadGUID(*guid, Key(path, "guid")) : IndexGUID(i, 0));
        d.groups.push_back(group);
    }
    if (const rapidjson::Value* effects = JsonReading::Find(root, "effects"))
    {
        const std::string effectsPath = Key(top, "effects");
        Array(*effects, effectsPath);
        for (rapidjson::SizeType i = 0; i < effects->Size(); ++i)
        {
            const std::string path = Index(effectsPath, i);
            const rapidjson::Value& e = (*effects)[i];
            if (!e.IsObject())
                throw Error(path, "expected an object");
            JsonReading::CheckKeys(e, path, {"type", "group", "sendTarget", "wetMixLevel", "bypass", "parameters", "guid"});
            MixerEffectDescription effect;
            effect.type = ReadInt(JsonReading::Require(e, "type", path), Key(path, "type"));
            effect.group = ReadIndex(JsonReading::Require(e, "group", path), Key(path, "group"));
            if (const rapidjson::Value* v = JsonReading::Find(e, "sendTarget"))
                effect.sendTarget = ReadIndex(*v, Key(path, "sendTarget"));
            if (const rapidjson::Value* v = JsonReading::Find(e, "wetMixLevel"))
                effect.wetMixLevelIndex = ReadIndex(*v, Key(path, "wetMixLevel"));
            if (const rapidjson::Value* v = JsonReading::Find(e, "bypass"))
                effect.bypass = Bool(*v, Key(path, "bypass"));
            if (const rapidjson::Value* v = JsonReading::Find(e, "parameters"))
            {
                Array(*v, Key(path, "parameters"));
                for (rapidjson::SizeType p = 0; p < v->Size(); ++p)
                    effect.parameterIndices.push_back(ReadIndex((*v)[p], Index(Key(path, "parameters"), p)));
            }
            // The previous effect is the last one listed before on the same group.
            for (size_t earlier = d.effects.size(); earlier-- > 0;)
                if (d.effects[earlier].group == effect.group)
                {
                    effect.previous = static_cast<uint32_t>(earlier);
                    break;
                }
            const rapidjson::Value* guid = JsonReading::Find(e, "guid");
            d.effectGUIDs.push_back(guid != nullptr ? ReadGUID(*guid, Key(path, "guid")) : IndexGUID(i, 1));
            d.effects.push_back(effect);
        }
    }
    if (const rapidjson::Value* v = JsonReading::Find(root, "sideChainBuffers"))
        d.numSideChainBuffers = ReadIndex(*v, Key(top, "sideChainBuffers"));
    const std::string snapshotsPath = Key(top, "snapshots");
    const rapidjson::Value& snapshots = Array(JsonReading::Require(root, "snapshots", top), snapshotsPath);
    for (rapidjson::SizeType i = 0; i < snapshots.Size(); ++i)
    {
        const std::string path = Index(snapshotsPath, i);
        const rapidjson::Value& s = snapshots[i];
        if (!s.IsObject())
            throw Error(path, "expected an object");
        JsonReading::CheckKeys(s, path, {"name", "values", "transitions", "guid"});
        MixerSnapshotDescription snapshot;
        snapshot.name = String(JsonReading::Require(s, "name", path), Key(path, "name"));
        const std::string valuesPath = Key(path, "values");
        const rapidjson::Value& values = Array(JsonReading::Require(s, "values", path), valuesPath);
        for (rapidjson::SizeType k = 0; k < values.Size(); ++k)
        {
            // Accepts whole numbers too, so 1 and 1.0 both work.
            if (!values[k].IsNumber())
                throw Error(Index(valuesPath, k), "expected a number");
            snapshot.values.push_back(values[k].GetFloat());
        }
        if (const rapidjson::Value* t = JsonReading::Find(s, "transitions"))
        {
            const std::string transitionsPath = Key(path, "transitions");
            Array(*t, transitionsPath);
            for (rapidjson::SizeType k = 0; k < t->Size(); ++k)
            {
                const std::string pairPath = Index(transitionsPath, k);
                const rapidjson::Value& pair = Array((*t)[k], pairPath);
                if (pair.Size() != 2)
                    throw Error(pairPath, "expected [parameter, type]");
                // Splits the pair into two parallel lists: [5, 2] adds 5 to the indices and 2 to
                // the types. Both must grow together, as entry k of one belongs to entry k of the
                // other.
                snapshot.transitionIndices.push_back(ReadIndex(pair[0], Index(pairPath, 0)));
                snapshot.transitionTypes.push_back(ReadIndex(pair[1], Index(pairPath, 1)));
            }
        }
        const rapidjson::Value* guid = JsonReading::Find(s, "guid");
        d.snapshotGUIDs.push_back(guid != nullptr ? ReadGUID(*guid, Key(path, "guid")) : IndexGUID(i, 2));
        d.snapshots.push_back(snapshot);
    }
    if (const rapidjson::Value* plugins = JsonReading::Find(root, "plugins"))
    {
        Array(*plugins, Key(top, "plugins"));
        for (rapidjson::SizeType i = 0; i < plugins->Size(); ++i)
            d.pluginEffectNames.push_back(String((*plugins)[i], Index(Key(top, "plugins"), i)));
    }
    if (const rapidjson::Value* exposed = JsonReading::Find(root, "exposed"))
    {
        const std::string exposedPath = Key(top, "exposed");
        Array(*exposed, exposedPath);
        for (rapidjson::SizeType i = 0; i < exposed->Size(); ++i)
        {
            const std::string path = Index(exposedPath, i);
            const rapidjson::Value& x = (*exposed)[i];
            if (!x.IsObject())
                throw Error(path, "expected an object");
            JsonReading::CheckKeys(x, path, {"name", "parameter"});
            // Name and parameter index are kept in two parallel lists, and the stream later stores
            // them as such.
            d.exposedNames.push_back(String(JsonReading::Require(x, "name", path), Key(path, "name")));
            d.exposedIndices.push_back(ReadIndex(JsonReading::Require(x, "parameter", path), Key(path, "parameter")));
        }
    }
}
} // namespace

bool ReadMixerDescription(const std::string& text, MixerDescription& description, std::string& error)
{
    return JsonReading::ReadDocument<Error>(text, JsonReading::ParseErrorWording::kNotValidJson,
                                            [&description](const rapidjson::Value& root) {
                                                // The reader only appends to the lists, so without
                                                // this reset a reused description would keep entries
                                                // from its previous contents.
                                                description = MixerDescription();
                                                ReadDescription(root, description);
                                            },
                                            error);
}

// Writes the lists in the order the constant's Transfer reads them. No field carries a tag, so a
// value added, dropped or moved here shifts everything after it. Indices are written as they
// stand, without a range check against the lists they point into.
std::vector<uint8_t> WriteMixerConstantStream(const MixerDescription& d)
{
    Stream s;
    s.Count(d.groups.size());
    for (const MixerGroupDescription& g : d.groups)
    {
        s.I32(g.parent);
        s.U32(g.volumeIndex);
        s.U32(g.pitchIndex);
        s.Byte(g.mute);
        s.Byte(g.solo);
        s.Byte(g.bypassEffects);
        // Three flag bytes and one byte of padding close the record: a group takes 12 + 3 + 1 = 16
        // bytes.
        s.Align();
    }
    s.GUIDs(d.groupGUIDs);
    s.Count(d.effects.size());
    for (const MixerEffectDescription& e : d.effects)
    {
        s.I32(e.type);
        s.U32(e.group);
        s.U32(e.sendTarget);
        s.U32(e.wetMixLevelIndex);
        s.U32(e.previous);
        s.Byte(e.bypass);
        s.Align();
        // The parameter list follows the fixed part of 20 + 1 + 3 = 24 bytes, so effects vary in
        // size: two parameters add 4 + 8 bytes, 36 in all.
        s.Words(e.parameterIndices);
    }
    s.GUIDs(d.effectGUIDs);
    s.U32(d.numSideChainBuffers);
    s.Count(d.snapshots.size());
    for (const MixerSnapshotDescription& snapshot : d.snapshots)
    {
        // The record holds the hash of the name; the text itself goes into the snapshot name
        // buffer further down.
        s.U32(audio::mixer::HashName(snapshot.name.c_str()));
        s.Count(snapshot.values.size());
        for (float value : snapshot.values)
            s.F32(value);
        // Types go before indices here, the reverse of the order in a JSON pair.
        s.Words(snapshot.transitionTypes);
        s.Words(snapshot.transitionIndices);
    }
    s.GUIDs(d.snapshotGUIDs);
    // Raw buffers are written byte for byte, so terminators and the number of names are up to
    // whoever filled them. The lists of names are then ignored, although snapshot hashes still
    // come from the snapshot names.
    if (d.rawNameBuffers)
    {
        s.Chars(d.groupNameBuffer);
        s.Chars(d.snapshotNameBuffer);
        s.Chars(d.pluginEffectNameBuffer);
    }
    else
    {
        std::vector<std::string> groupNames;
        for (const MixerGroupDescription& g : d.groups)
            groupNames.push_back(g.name);
        std::vector<std::string> snapshotNames;
        for (const MixerSnapshotDescription& snapshot : d.snapshots)
            snapshotNames.push_back(snapshot.name);
        // Names follow the order of the records above, which is what ties the n-th name to the
        // n-th group or snapshot.
        s.Chars(NameBuffer(groupNames));
        s.Chars(NameBuffer(snapshotNames));
        s.Chars(NameBuffer(d.pluginEffectNames));
    }
    // Exposed parameters are stored by hash alone, without their text. Hash i belongs to
    // exposedIndices[i], so the order must be kept.
    std::vector<uint32_t> hashes;
    for (const std::string& name : d.exposedNames)
        hashes.push_back(audio::mixer::HashName(name.c_str()));
    s.Words(hashes);
    s.Words(d.exposedIndices);
    return s.bytes;
}

// Builds a constant by running its Transfer over the bytes, as a load would. The constant is
// created from the given allocator, which therefore has to outlive it. Null when the constant
// cannot be created.
AudioMixerConstant* ReadMixerConstant(const std::vector<uint8_t>& bytes,
                                      animcore::memory::RuntimeBaseAllocator& allocator)
{
    AudioMixerConstant* constant = audio::mixer::CreateConstant(allocator);
    if (constant == nullptr)
        return nullptr;
    std::vector<uint8_t> padded(bytes);
    // Adds 16 zero bytes behind the data as slack for the cached reader. The cacher and the reader
    // are still given bytes.size() as the length of the data.
    padded.resize(bytes.size() + 16);
    // The cacher takes an array of block pointers; with a single block, the address of this local
    // serves as that array. It and the padded copy must stay alive until End.
    uint8_t* block = padded.data();
    MemoryCacherReadBlocks cacher(&block, static_cast<int32_t>(bytes.size()), padded.size());
    // The transfer gets the same allocator as the constant, so what it allocates through it shares
    // the constant's lifetime.
    BinaryStreamReadTransfer transfer(kNoTransferInstructionFlags, &allocator);
    transfer.GetCachedReader().Init(&cacher, 0, bytes.size());
    constant->Transfer(transfer);
    transfer.GetCachedReader().End();
    return constant;
}

// The counterpart of ReadMixerConstant: the constant's Transfer runs against a writer in memory.
// It can be used to compare a constant with the stream it was read from.
std::vector<uint8_t> WriteMixerConstant(AudioMixerConstant& constant)
{
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    BinaryStreamWriteTransfer write;
    write.GetCachedWriter().InitWrite(&stream);
    constant.Transfer(write);
    // Finishes the cached writer first; bytes it still held would otherwise be missing from the
    // collected result.
    write.GetCachedWriter().CompleteWriting();
    return CollectWrittenBytes(stream);
}

// Creates the mixer, then one object per group in description order, so objects.groups[i] matches
// description.groups[i]. Linking waits until all the groups exist.
MixerObjects MakeMixerObjects(const MixerDescription& description, const char* name)
{
    MixerObjects objects;
    Object* made = Produce(&TypeRecords::AudioMixer, &TypeRecords::AudioMixer, 0, kMemAudio, kCreateObjectDefault);
    objects.mixer = static_cast<AudioMixer*>(made);
    objects.mixer->SetName(name);
    // The mixer has to exist before its constant, because the constant is built in the mixer's own
    // allocator. The description takes the full route through bytes, so the engine's Transfer
    // fills the constant.
    objects.mixer->SetConstant(ReadMixerConstant(WriteMixerConstantStream(description), objects.mixer->GetAllocator()));
    for (size_t i = 0; i < description.groups.size(); ++i)
    {
        Object* object =
            Produce(&TypeRecords::AudioMixerGroup, &TypeRecords::AudioMixerGroup, 0, kMemAudio, kCreateObjectDefault);
        AudioMixerGroup* group = static_cast<AudioMixerGroup*>(object);
        group->SetName(description.groups[i].name.c_str());
        group->m_AudioMixer = PPtr<AudioMixer>(objects.mixer);
        // A description filled by hand may have fewer GUIDs than groups; the remaining groups keep
        // the ID they were created with.
        if (i < description.groupGUIDs.size())
            group->m_GroupID = description.groupGUIDs[i];
        objects.groups.push_back(group);
    }
    // A second pass, since a parent may be listed after its child: with parents -1, 2, 0, group 1
    // belongs under group 2, which the first pass creates later. Children end up in description
    // order.
    for (size_t i = 0; i < description.groups.size(); ++i)
    {
        const int32_t parent = description.groups[i].parent;
        // The sign is tested before the cast, which would turn -1 into a huge index. A group whose
        // parent is negative or past the end is added to no child list.
        if (parent >= 0 && static_cast<size_t>(parent) < objects.groups.size())
            objects.groups[parent]->m_Children.push_back(PPtr<AudioMixerGroup>(objects.groups[i]));
    }
    // The first group becomes the master whatever its own parent says, so the root must be listed
    // first.
    if (!objects.groups.empty())
        objects.mixer->m_MasterGroup = PPtr<AudioMixerGroup>(objects.groups[0]);
    return objects;
}

// Adds the mixer object alone; its groups need their own AddAudioMixerGroup calls with local IDs
// of their own.
bool AddAudioMixer(SerializedFileWriter& writer, int64_t localID, AudioMixer& mixer, std::string* error)
{
    return writer.AddObject(localID, TypeRecords::AudioMixer.GetPersistentTypeID(), MakeObjectBody(mixer), error);
}

bool AddAudioMixerGroup(SerializedFileWriter& writer, int64_t localID, AudioMixerGroup& group, std::string* error)
{
    // The body is made from the group's current fields, so m_Children and m_AudioMixer have to be
    // set before this call.
    return writer.AddObject(localID, TypeRecords::AudioMixerGroup.GetPersistentTypeID(), MakeObjectBody(group), error);
}
