/*
 * Turns mixer descriptions into streams, reads them back as AudioMixerConstant and checks layout,
 * lookups, validation and memory ownership. MasterOnly and WithChildren supply valid descriptions
 * that tests extend or break in one place. Arrays of a constant that is read come from a
 * CountingAllocator, and FreeConstant has to hand them back to the same one, which lets a test
 * compare live blocks and array sizes with the counts. Two further tests check the CRC against
 * zlib and the field list of the type tree.
 */
#include <gtest/gtest.h>
#include <zlib.h>
#include <cstdlib>
#include <cstring>
#include <map>
#include "Modules/Audio/Public/mixer/AudioMixerConstant.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tools/DataTool/Audio/AudioMixerWriter.h"

namespace
{
// Remembers every live block and its size, so that a test can see what a constant holds on to.
class CountingAllocator : public animcore::memory::RuntimeBaseAllocator
{
public:
    ~CountingAllocator() override
    {
        // Frees what a test left behind, for example after a failed assertion returned before
        // FreeConstant.
        for (auto& block : m_Live)
            std::free(block.first);
    }
    void* Allocate(size_t size, size_t alignment) override
    {
        // The size is rounded up to a multiple of 16, as 5 to 16 or 17 to 32, because
        // aligned_alloc wants a multiple of the alignment; this covers alignments up to 16. The
        // map keeps the size asked for, so SizeOf does not count the rounding as usable storage.
        void* memory = std::aligned_alloc(alignment < 8 ? 8 : alignment, (size + 15) / 16 * 16);
        m_Live[memory] = size;
        ++allocations;
        return memory;
    }
    void Deallocate(void* pointer) override
    {
        // The assertion returns from this function on failure, so an unknown or already released
        // pointer never reaches free.
        ASSERT_EQ(1u, m_Live.erase(pointer)) << "a block given back twice or never handed out";
        std::free(pointer);
    }
    size_t Live() const { return m_Live.size(); }
    size_t SizeOf(const void* block) const
    {
        const auto found = m_Live.find(const_cast<void*>(block));
        // An unknown or null block has size 0, so an array that was never allocated passes a size
        // check only with a count of 0.
        return found != m_Live.end() ? found->second : 0;
    }
    size_t allocations = 0;

private:
    std::map<void*, size_t> m_Live;
};

// Builds the smallest mixer that validates: one group and one snapshot, each paired with a GUID.
// The volume and pitch indices point into the snapshot's values, so slot 0 holds 0.0 and slot 1
// holds 1.0. The group's parent stays at its default, which reads back as -1.
MixerDescription MasterOnly()
{
    MixerDescription d;
    MixerGroupDescription master;
    master.name = "Master";
    master.volumeIndex = 0;
    master.pitchIndex = 1;
    d.groups.push_back(master);
    d.groupGUIDs.push_back(GUID{{1, 2, 3, 4}});
    MixerSnapshotDescription snapshot;
    snapshot.name = "Snapshot";
    snapshot.values = {0.0f, 1.0f};
    d.snapshots.push_back(snapshot);
    d.snapshotGUIDs.push_back(GUID{{5, 6, 7, 8}});
    return d;
}

MixerDescription WithChildren(size_t children)
{
    MixerDescription d = MasterOnly();
    for (size_t i = 0; i < children; ++i)
    {
        MixerGroupDescription child;
        child.name = "Child" + std::to_string(i);
        child.parent = 0;
        // Children share the master's two value slots, so the snapshot needs no further values
        // however many groups are added.
        child.volumeIndex = 0;
        child.pitchIndex = 1;
        d.groups.push_back(child);
        // Starting at 10 keeps the children's GUIDs different from each other and from the
        // master's.
        d.groupGUIDs.push_back(GUID{{uint32_t(10 + i), 0, 0, 0}});
    }
    return d;
}

// Writes, reads and validates a description, and returns true when validation fails. The reason is
// copied out whatever the result, and the constant is freed before returning, so the allocator
// ends up with no more live blocks than it had.
bool Refused(const MixerDescription& d, CountingAllocator& allocator, std::string* reason = nullptr)
{
    AudioMixerConstant* constant = ReadMixerConstant(WriteMixerConstantStream(d), allocator);
    core::string why;
    const bool valid = audio::mixer::ValidateConstant(*constant, why);
    if (reason != nullptr)
        *reason = why.c_str();
    audio::mixer::FreeConstant(constant, allocator);
    return !valid;
}
} // namespace

TEST(AudioMixerConstant, OneGroupOneSnapshotReadsAndWritesBackByteForByte)
{
    CountingAllocator allocator;
    const std::vector<uint8_t> stored = WriteMixerConstantStream(MasterOnly());
    AudioMixerConstant* constant = ReadMixerConstant(stored, allocator);
    ASSERT_NE(nullptr, constant);
    // The parameter count equals the number of values per snapshot, here the volume and the pitch.
    EXPECT_EQ(2u, constant->GetParameterCount());
    // -1 marks a group without a parent, which is the master.
    EXPECT_EQ(-1, constant->groups[0].parentConstantIndex);
    EXPECT_EQ(1u, constant->groups[0].pitchIndex);
    EXPECT_EQ(GUID({{1, 2, 3, 4}}), constant->groupGUIDs[0]);
    EXPECT_STREQ("Master", audio::mixer::GetGroupName(*constant, 0));
    core::string reason;
    EXPECT_TRUE(audio::mixer::ValidateConstant(*constant, reason)) << reason.c_str();
    // Comparing whole streams covers padding and array counts too, not just the fields checked
    // above.
    EXPECT_EQ(stored, WriteMixerConstant(*constant));
    audio::mixer::FreeConstant(constant, allocator);
    EXPECT_EQ(0u, allocator.Live());
}

TEST(AudioMixerConstant, StreamSizesOfGroupsAndNameBuffers)
{
    const size_t one = WriteMixerConstantStream(WithChildren(0)).size();
    // Each group: 16 bytes of record, 16 of GUID and its name; the names here are "ChildN\0", 7 bytes,
    // which with the master's 7 bytes pad to 16 for two names and 24 for three.
    const size_t two = WriteMixerConstantStream(WithChildren(1)).size();
    const size_t three = WriteMixerConstantStream(WithChildren(2)).size();
    EXPECT_EQ(one + 16 + 16 + 8, two);
    EXPECT_EQ(two + 16 + 16 + 8, three);

    // A 5-byte buffer is followed by 3 alignment bytes, an 8-byte one by none.
    MixerDescription five = MasterOnly();
    // With this flag the name bytes given here go into the stream as they stand, instead of being
    // built from the group names.
    five.rawNameBuffers = true;
    five.groupNameBuffer = {'M', 'a', 's', 't', '\0'};
    MixerDescription eight = five;
    eight.groupNameBuffer = {'M', 'a', 's', 't', 'e', 'r', 'X', '\0'};
    const std::vector<uint8_t> fiveBytes = WriteMixerConstantStream(five);
    EXPECT_EQ(fiveBytes.size() + 0, WriteMixerConstantStream(eight).size());
    CountingAllocator allocator;
    for (const MixerDescription* d : {&five, &eight})
    {
        const std::vector<uint8_t> stored = WriteMixerConstantStream(*d);
        AudioMixerConstant* constant = ReadMixerConstant(stored, allocator);
        // The constant must keep the true length, 5 or 8, without the padding; writing it back
        // then has to produce the same padding again.
        EXPECT_EQ(d->groupNameBuffer.size(), constant->groupNameBufferSize);
        EXPECT_EQ(0, std::memcmp(d->groupNameBuffer.data(), constant->groupNameBuffer.Get(), d->groupNameBuffer.size()));
        EXPECT_EQ(stored, WriteMixerConstant(*constant));
        audio::mixer::FreeConstant(constant, allocator);
    }
}

TEST(AudioMixerConstant, AnEffectWithoutParametersKeepsItsBypassByteAndAlignment)
{
    MixerDescription d = MasterOnly();
    MixerEffectDescription effect;
    effect.type = 2;
    effect.group = 0;
    effect.bypass = true;
    d.effects.push_back(effect);
    d.effectGUIDs.push_back(GUID{{9, 9, 9, 9}});
    const size_t plain = WriteMixerConstantStream(MasterOnly()).size();
    // 5 words, the bypass byte padded to 4, the empty array's count, and the GUID.
    EXPECT_EQ(plain + 20 + 4 + 4 + 16, WriteMixerConstantStream(d).size());
    CountingAllocator allocator;
    AudioMixerConstant* constant = ReadMixerConstant(WriteMixerConstantStream(d), allocator);
    EXPECT_TRUE(constant->effects[0].bypass);
    EXPECT_EQ(0u, constant->effects[0].parameterCount);
    // An empty array stays a null pointer, so parameterCount has to be checked before the indices
    // are read.
    EXPECT_TRUE(constant->effects[0].parameterIndices.IsNull());
    audio::mixer::FreeConstant(constant, allocator);
}

TEST(AudioMixerConstant, PluginTypeNamesTheStringItCountsFromAThousand)
{
    MixerDescription d = MasterOnly();
    d.pluginEffectNames = {"Echo", "Chorus", "Distortion"};
    CountingAllocator allocator;
    AudioMixerConstant* constant = ReadMixerConstant(WriteMixerConstantStream(d), allocator);
    // The type minus 1000 is a zero-based position in the packed names: 1002 gives 2, the third
    // string. 1003 would be a fourth string, so the answer is null.
    EXPECT_STREQ("Distortion", audio::mixer::GetPluginEffectName(*constant, 1002));
    EXPECT_STREQ("Echo", audio::mixer::GetPluginEffectName(*constant, 1000));
    EXPECT_EQ(nullptr, audio::mixer::GetPluginEffectName(*constant, 1003));
    audio::mixer::FreeConstant(constant, allocator);
}

TEST(AudioMixerConstant, NamesAreFoundByTheCrcOfTheirBytes)
{
    MixerDescription d = MasterOnly();
    // Copying the first snapshot gives the new one the same number of values, which validation
    // requires of all snapshots.
    MixerSnapshotDescription loud = d.snapshots[0];
    loud.name = "Loud";
    d.snapshots.push_back(loud);
    d.snapshotGUIDs.push_back(GUID{{1, 1, 1, 1}});
    d.exposedNames = {"MasterVolume", "MasterVolume"};
    d.exposedIndices = {0, 1};
    CountingAllocator allocator;
    AudioMixerConstant* constant = ReadMixerConstant(WriteMixerConstantStream(d), allocator);
    const char* const name = "Loud";
    // The hash covers the 4 characters and leaves out the terminating zero.
    EXPECT_EQ(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(name), 4)), constant->snapshots[1].nameHash);
    EXPECT_EQ(1, audio::mixer::FindSnapshot(*constant, "Loud"));
    // Lookup goes by exact bytes, so a change of case or a trailing space is a miss.
    EXPECT_EQ(-1, audio::mixer::FindSnapshot(*constant, "loud"));
    EXPECT_EQ(-1, audio::mixer::FindSnapshot(*constant, "Loud "));
    // Equal hashes: the first entry wins.
    EXPECT_EQ(0, audio::mixer::FindExposedParameter(*constant, "MasterVolume"));
    EXPECT_EQ(0, audio::mixer::FindGroup(*constant, GUID{{1, 2, 3, 4}}));
    // A difference in the last of the four words is enough for a miss; the whole GUID is compared.
    EXPECT_EQ(-1, audio::mixer::FindGroup(*constant, GUID{{1, 2, 3, 5}}));
    audio::mixer::FreeConstant(constant, allocator);
}

TEST(AudioMixerConstant, Crc32UpdateAgreesWithZlib)
{
    // 4099 is 4096 + 3, so a CRC that works in larger steps is left with a tail of odd length. The
    // shifted term in the pattern keeps one 256-byte stretch from repeating the one before it.
    std::vector<uint8_t> bytes(4099);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 3));
    // Length 0 checks that Begin followed by End gives zlib's value for no data, which is 0; 1 and
    // 3 stay below one word.
    for (size_t length : {size_t(0), size_t(1), size_t(3), size_t(8), size_t(63), size_t(4099)})
    {
        uint32_t crc = Crc32Begin();
        Crc32Update(crc, bytes.data(), bytes.data() + length);
        EXPECT_EQ(static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(length))), Crc32End(crc)) << length;
    }
}

TEST(AudioMixerConstant, ReReadingGivesTheOldArraysBackThroughTheAllocator)
{
    // Fills effects, transitions and exposed parameters as well, so that arrays nested inside
    // records are replaced on a second read, not just the outer ones.
    MixerDescription d = WithChildren(2);
    MixerEffectDescription effect;
    effect.type = 2;
    effect.group = 1;
    effect.parameterIndices = {0, 1};
    d.effects.push_back(effect);
    d.effectGUIDs.push_back(GUID{{7, 0, 0, 0}});
    d.snapshots[0].transitionIndices = {1};
    d.snapshots[0].transitionTypes = {3};
    d.exposedNames = {"Volume"};
    d.exposedIndices = {0};
    const std::vector<uint8_t> stored = WriteMixerConstantStream(d);
    CountingAllocator allocator;
    AudioMixerConstant* constant = ReadMixerConstant(stored, allocator);
    // The number of blocks one complete read holds; further reads into the same constant must come
    // back to exactly this number.
    const size_t once = allocator.Live();
    for (int again = 0; again < 3; ++again)
    {
        std::vector<uint8_t> padded(stored);
        // The block is 16 bytes longer than the stream, while the reader's range below still ends
        // at the stored size.
        padded.resize(stored.size() + 16);
        uint8_t* block = padded.data();
        MemoryCacherReadBlocks cacher(&block, static_cast<int32_t>(stored.size()), padded.size());
        // The transfer takes the allocator that made the first arrays, since the old arrays are
        // released through it while new ones are requested.
        BinaryStreamReadTransfer transfer(kNoTransferInstructionFlags, &allocator);
        transfer.GetCachedReader().Init(&cacher, 0, stored.size());
        // Reads over a constant that is already filled. Each old array has to be released when it
        // is replaced, otherwise the live count would grow with every round.
        constant->Transfer(transfer);
        transfer.GetCachedReader().End();
        EXPECT_EQ(once, allocator.Live());
    }
    EXPECT_EQ(stored, WriteMixerConstant(*constant));
    audio::mixer::FreeConstant(constant, allocator);
    EXPECT_EQ(0u, allocator.Live());
}

TEST(AudioMixerConstant, TheTypeTreeNamesEveryArrayAsAVector)
{
    AudioMixerConstant constant;
    TypeTree tree;
    TypeTreeGenerateTransfer generate(tree, kNoTransferInstructionFlags);
    // Begin and End put the constant under a root node, so its fields appear as the root's
    // children in the order Transfer visits them.
    generate.BeginTransfer("Base", "AudioMixerConstant", &constant, kNoTransferMetaFlags);
    constant.Transfer(generate);
    generate.EndTransfer();
    std::vector<std::string> names;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
        names.push_back(std::string(child.Name()) + ":" + child.Type());
    // The comparison depends on order as well as on names and types. The array counts do not show
    // up as fields of their own; the single plain number is numSideChainBuffers.
    const std::vector<std::string> expected = {
        "groups:vector", "groupGUIDs:vector", "effects:vector", "effectGUIDs:vector", "numSideChainBuffers:unsigned int",
        "snapshots:vector", "snapshotGUIDs:vector", "groupNameBuffer:vector", "snapshotNameBuffer:vector",
        "pluginEffectNameBuffer:vector", "exposedParameterNames:vector", "exposedParameterIndices:vector"};
    EXPECT_EQ(expected, names);
}

// Broken constants are refused; the reader never leaves a count above the storage it holds.
TEST(AudioMixerConstant, BrokenConstantsAreRefused)
{
    // One broken variant: a label for failure messages and a lambda without captures, which
    // converts to a plain function pointer.
    struct Case
    {
        const char* what;
        void (*breakIt)(MixerDescription& d);
    };
    // Each row edits a fresh WithChildren(2), which has groups 0 to 2 and two parameters. Index 2
    // is therefore the first one out of range for volume, exposed and transition indices.
    const Case cases[] = {
        {"parent index out of range", [](MixerDescription& d) { d.groups[1].parent = 7; }},
        {"second group claims to be a master", [](MixerDescription& d) { d.groups[1].parent = -1; }},
        {"parent cycle", [](MixerDescription& d) { d.groups[1].parent = 2; d.groups[2].parent = 1; }},
        {"volume index N", [](MixerDescription& d) { d.groups[1].volumeIndex = 2; }},
        {"exposed index N", [](MixerDescription& d) { d.exposedNames = {"V"}; d.exposedIndices = {2}; }},
        {"transition index N", [](MixerDescription& d) { d.snapshots[0].transitionIndices = {2}; d.snapshots[0].transitionTypes = {0}; }},
        {"snapshot with fewer values", [](MixerDescription& d) {
             d.snapshots.push_back(d.snapshots[0]);
             // Leaves the second snapshot with one value against two in the first.
             d.snapshots[1].values.pop_back();
             d.snapshotGUIDs.push_back(GUID{});
         }},
        {"unequal group pair", [](MixerDescription& d) { d.groupGUIDs.pop_back(); }},
        {"unequal group pair, GUIDs longer", [](MixerDescription& d) { d.groupGUIDs.push_back(GUID{}); }},
        {"unequal exposed pair", [](MixerDescription& d) { d.exposedNames = {"A", "B"}; d.exposedIndices = {0}; }},
        {"unequal transition pair", [](MixerDescription& d) { d.snapshots[0].transitionIndices = {0, 1}; d.snapshots[0].transitionTypes = {0}; }},
        {"no snapshot", [](MixerDescription& d) { d.snapshots.clear(); d.snapshotGUIDs.clear(); }},
        {"unterminated group names", [](MixerDescription& d) {
             d.rawNameBuffers = true;
             // Holds a name for each of the three groups, but the last one, "B", lacks its closing
             // zero, so reading it as a string would run past the buffer.
             d.groupNameBuffer = {'M', '\0', 'A', '\0', 'B'};
         }},
        {"plug-in without a name", [](MixerDescription& d) {
             MixerEffectDescription e;
             // Type 1001 asks for the second plug-in name, while just one is listed.
             e.type = 1001;
             e.group = 0;
             d.effects.push_back(e);
             d.effectGUIDs.push_back(GUID{});
             d.pluginEffectNames = {"Echo"};
         }},
        {"effect on a group out of range", [](MixerDescription& d) {
             MixerEffectDescription e;
             e.type = 2;
             // One past the last group, which is 2.
             e.group = 3;
             d.effects.push_back(e);
             d.effectGUIDs.push_back(GUID{});
         }},
        {"duck without a side-chain buffer", [](MixerDescription& d) {
             MixerEffectDescription e;
             e.type = -5;
             e.group = 0;
             d.effects.push_back(e);
             d.effectGUIDs.push_back(GUID{});
         }},
        {"effects linked out of order", [](MixerDescription& d) {
             MixerEffectDescription e;
             e.type = 2;
             e.group = 0;
             d.effects.push_back(e);
             d.effects.push_back(e);
             d.effectGUIDs = {GUID{}, GUID{}};
         }},
    };
    for (const Case& c : cases)
    {
        MixerDescription d = WithChildren(2);
        c.breakIt(d);
        CountingAllocator allocator;
        // Reading does not refuse a broken stream; it must still return a constant that can be
        // inspected and freed. The refusal comes from ValidateConstant.
        AudioMixerConstant* constant = ReadMixerConstant(WriteMixerConstantStream(d), allocator);
        core::string reason;
        EXPECT_FALSE(audio::mixer::ValidateConstant(*constant, reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
        // Every count stays within what its arrays hold.
        EXPECT_LE(constant->groupCount * sizeof(GroupConstant), allocator.SizeOf(constant->groups.Get())) << c.what;
        // One count serves both arrays, so it must fit the shorter one: with 3 groups and 2 GUIDs
        // it can be 2 at most.
        EXPECT_LE(constant->groupCount * sizeof(GUID), allocator.SizeOf(constant->groupGUIDs.Get())) << c.what;
        // Four bytes per entry. Two names with one index allow a count of 1 at most.
        EXPECT_LE(constant->exposedParameterCount * 4, allocator.SizeOf(constant->exposedParameterIndices.Get())) << c.what;
        EXPECT_LE(constant->exposedParameterCount * 4, allocator.SizeOf(constant->exposedParameterNames.Get())) << c.what;
        for (uint32_t s = 0; s < constant->snapshotCount; ++s)
        {
            const SnapshotConstant& snapshot = constant->snapshots[s];
            // Transitions follow the same rule inside each snapshot, as types and indices share
            // transitionCount.
            EXPECT_LE(snapshot.transitionCount * 4, allocator.SizeOf(snapshot.transitionTypes.Get())) << c.what;
            EXPECT_LE(snapshot.transitionCount * 4, allocator.SizeOf(snapshot.transitionIndices.Get())) << c.what;
        }
        audio::mixer::FreeConstant(constant, allocator);
        // Arrays that came out longer than the shared count must be released as well, so nothing
        // may stay live even for a refused constant.
        EXPECT_EQ(0u, allocator.Live()) << c.what;
    }
    // The unbroken one passes.
    CountingAllocator allocator;
    std::string reason;
    // Without this check, a validator that refused everything would pass all the cases above.
    EXPECT_FALSE(Refused(WithChildren(2), allocator, &reason)) << reason;
}

TEST(AudioMixerConstant, ACountTheBytesCannotHoldReadsAsEmpty)
{
    std::vector<uint8_t> stored = WriteMixerConstantStream(MasterOnly());
    // The group count claims a billion records.
    stored[0] = 0x00;
    // The count is the first word of the stream, lowest byte first: 00 CA 9A 3B is 0x3B9ACA00, or
    // 1,000,000,000. At 16 bytes a record that would need 16 GB.
    stored[1] = 0xCA;
    stored[2] = 0x9A;
    stored[3] = 0x3B;
    CountingAllocator allocator;
    AudioMixerConstant* constant = ReadMixerConstant(stored, allocator);
    // The reader has to measure the count against the bytes that are left and drop it to 0, not
    // allocate for it first.
    EXPECT_EQ(0u, constant->groupCount);
    core::string reason;
    // An oversized count raises no error while reading, so the caller learns of the damage through
    // validation.
    EXPECT_FALSE(audio::mixer::ValidateConstant(*constant, reason));
    audio::mixer::FreeConstant(constant, allocator);
    EXPECT_EQ(0u, allocator.Live());
}
