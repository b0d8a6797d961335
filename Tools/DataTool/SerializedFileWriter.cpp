/*
 * Collects types and objects and lays them out as one serialized file, in the form its format
 * version asks for. The checking AddObject compares a body with its type tree, brings it into the
 * file's byte order and files it under a type entry. Write then fixes the object order, computes
 * the byte starts from it, builds the metadata that records those starts and joins header,
 * metadata and object bytes. WriteFile puts the result on disk and settles the resource appends:
 * kept on success, taken back on failure.
 */
#include "Tools/DataTool/SerializedFileWriter.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tools/DataTool/ByteSink.h"
#include "Tools/DataTool/ObjectByteSwap.h"
#include "Tools/DataTool/TypeTreeWriter.h"

namespace
{
// The reader treats negative class ids of formats up to 15 as script classes (-1).
bool CarriesScriptID(const SerializedTypeEntry& type, int32_t formatVersion)
{
    // Class -7 counts as -1 in format 15 and carries a script ID; in format 16 it stays -7 and
    // carries none.
    const int32_t classID = formatVersion <= 15 && type.classID < 0 ? -1 : type.classID;
    return classID == -1 || classID == 114 || (formatVersion >= 17 && type.scriptTypeIndex >= 0);
}

void PutHash(ByteSink& sink, const Hash128Words& hash)
{
    for (uint32_t word : hash.words)
        sink.Put<uint32_t>(word);
}

uint32_t AlignUp(uint32_t value)
{
    // The mask trick holds for powers of two only. With an alignment of 8, 20 would become 24, and
    // 24 would stay.
    const uint32_t mask = SerializedFileWriter::kObjectAlignment - 1;
    return (value + mask) & ~mask;
}

void PutBigEndian32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    // The shifts run 24, 16, 8, 0, so 0x01020304 is stored as 01 02 03 04 on a host of either byte
    // order.
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}
} // namespace

const char* const SerializedFileWriter::kDefaultEngineVersion = "10.42.113f1";

std::vector<uint8_t> CollectWrittenBytes(BlockMemoryCacheWriter& stream)
{
    std::vector<uint8_t> bytes(stream.GetFileLength());
    const uint64_t block = BlockMemoryCacheWriter::kBlockSize;
    // The last block is copied only up to the file length: with blocks of 256 bytes, 600 bytes
    // would be copied as 256, 256 and 88.
    for (uint64_t at = 0; at < bytes.size(); at += block)
        std::memcpy(bytes.data() + at, stream.GetCacheBlocks()[at / block],
                    std::min<uint64_t>(block, bytes.size() - at));
    return bytes;
}

ObjectBody MakeObjectBody(Object& object, TransferInstructionFlags flags)
{
    ObjectBody body;
    body.tree = std::make_shared<TypeTree>();
    // Tree and bytes are made with the same flags, because the tree has to describe exactly the
    // fields that were written.
    GenerateTypeTree(object, *body.tree, flags);
    body.bytes = WrittenBytes(object, flags);
    return body;
}

Object* ProduceForWriting(const Vuruz::Type* type, MemLabelId label, const char* className, std::string& error)
{
    // The caller owns the object and deletes it after writing. Its fields are not reset here,
    // unlike in ProduceResetObject, so callers do that before filling it in.
    Object* object = Produce(type, type, 0, label, kCreateObjectDefault);
    if (object == nullptr)
        error = std::string("the ") + className + " class is not registered";
    return object;
}

Object* ProduceResetObject(const Vuruz::Type* type, MemLabelId label)
{
    Object* object = Produce(type, type, 0, label, kCreateObjectDefault);
    if (object != nullptr)
        object->ResetFields();
    return object;
}

SerializedFileWriter::SerializedFileWriter(int32_t version, bool big, bool trees)
    : formatVersion(version), bigEndian(big), typeTrees(trees), engineVersion(kDefaultEngineVersion)
{
}

uint32_t SerializedFileWriter::AddType(SerializedTypeEntry type)
{
    types.push_back(std::move(type));
    return static_cast<uint32_t>(types.size() - 1);
}

uint32_t SerializedFileWriter::FindOrAddType(int32_t classID, std::shared_ptr<const TypeTree> tree,
                                             int16_t scriptTypeIndex)
{
    // A class ID and script index pair shares one entry, which keeps the tree it was first added
    // with. A tree passed for a later match is not used.
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].classID == classID && types[i].scriptTypeIndex == scriptTypeIndex)
            return static_cast<uint32_t>(i);
    SerializedTypeEntry type;
    type.classID = classID;
    type.scriptTypeIndex = scriptTypeIndex;
    type.tree = std::move(tree);
    return AddType(std::move(type));
}

// Takes the bytes as they are, with neither a check against a tree nor a swap, so they must
// already be in the file's byte order.
void SerializedFileWriter::AddObject(int64_t localID, uint32_t typeIndex, std::vector<uint8_t> bytes)
{
    SerializedObjectEntry object;
    object.localID = localID;
    object.typeIndex = typeIndex;
    object.bytes = std::move(bytes);
    objects.push_back(std::move(object));
}

bool SerializedFileWriter::AddObject(int64_t localID, int32_t classID, const ObjectBody& body, std::string* error,
                                     int16_t scriptTypeIndex)
{
    // Format 3 stores no meta flags, so its trees cannot say where a body is padded.
    if (formatVersion == 3)
        for (const TypeTreeNode& node : body.tree->Nodes())
            if ((node.m_MetaFlag & kAlignBytesFlag) != 0)
            {
                if (error != nullptr)
                    *error = "format 3 cannot describe the padding after an aligned field";
                return false;
            }
    // A tree that does not describe its bytes misleads every converting read of them, whatever the
    // byte order.
    if (!bigEndian && !TreeDescribesObjectBytes(*body.tree, body.bytes, false, error))
        return false;
    // Bodies arrive in little-endian order. The swap works in place and the body is const, so a
    // copy is turned around.
    std::vector<uint8_t> bytes = body.bytes;
    if (bigEndian && !SwapObjectByteOrder(*body.tree, bytes, false, error))
        return false;
    // Reached only after the checks, so a refused body leaves neither a type entry nor an object
    // behind.
    AddObject(localID, FindOrAddType(classID, body.tree, scriptTypeIndex), std::move(bytes));
    return true;
}

bool SerializedFileWriter::AddLiveObject(int64_t localID, Object& object, std::string* error)
{
    // The stream has to be selected while the body is made, since that is when the object writes
    // its data. The path and externals are read at this point; externals added later are not in
    // the list the manager gets.
    SelectWriteStream();
    const ObjectBody body = MakeObjectBody(object);
    ClearWriteStream();
    return AddObject(localID, object.GetType()->GetPersistentTypeID(), body, error);
}

void SerializedFileWriter::SelectWriteStream() const
{
    PersistentManager* manager = GetHookedPersistentManager();
    if (pathName.empty() || manager == nullptr)
        return;
    dynamic_array<core::string> externalPaths(kMemTempAlloc);
    for (const ExternalEntry& external : externals)
        externalPaths.push_back(core::string(external.path.c_str()));
    manager->SetWriteStream(pathName.c_str(), externalPaths);
}

void SerializedFileWriter::ClearWriteStream() const
{
    PersistentManager* manager = GetHookedPersistentManager();
    // The same condition as in SelectWriteStream, so the two calls pair up as long as the path and
    // the hooked manager do not change in between.
    if (!pathName.empty() && manager != nullptr)
        manager->ClearWriteStream();
}

std::vector<size_t> SerializedFileWriter::ObjectOrder() const
{
    std::vector<size_t> order(objects.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // A stable sort keeps objects with equal IDs in the order they were added, so the same input
    // gives the same file.
    if (sortObjects)
        std::stable_sort(order.begin(), order.end(),
                         [this](size_t a, size_t b) { return objects[a].localID < objects[b].localID; });
    return order;
}

// Byte starts by object index, counted from the data offset, the first at first.
std::vector<uint32_t> SerializedFileWriter::ByteStarts(const std::vector<size_t>& order, uint32_t first) const
{
    std::vector<uint32_t> starts(objects.size());
    uint32_t at = first;
    for (size_t index : order)
    {
        at = AlignUp(at);
        // Stored by object index, not by place in the order. If object 1 (3 bytes) goes before
        // object 0 and the alignment is 8, starts[1] is 0 and starts[0] is 8.
        starts[index] = at;
        at += static_cast<uint32_t>(objects[index].bytes.size());
    }
    return starts;
}

// Before format 9 the data offset is 0 and the objects follow the header.
static uint32_t FirstByteStart(int32_t formatVersion)
{
    return formatVersion >= 9 ? 0 : AlignUp(20);
}

std::vector<uint8_t> SerializedFileWriter::WriteMetadata() const
{
    // Uses the same order and starts as Write, so the result equals the metadata inside the
    // written file.
    return WriteMetadata(ByteStarts(ObjectOrder(), FirstByteStart(formatVersion)));
}

std::vector<uint8_t> SerializedFileWriter::WriteMetadata(const std::vector<uint32_t>& byteStarts) const
{
    const int32_t v = formatVersion;
    std::vector<uint8_t> out;
    ByteSink sink(out, bigEndian);
    // Formats before 13 have no flag byte to say that trees are left out, so they get them
    // whatever typeTrees says.
    const bool writeTrees = v < 13 || typeTrees;

    if (v >= 7)
        sink.Text(engineVersion);
    if (v >= 8)
        sink.Put<int32_t>(targetPlatform);
    if (v >= 13)
        sink.Put<uint8_t>(typeTrees ? 1 : 0);

    sink.Put<int32_t>(static_cast<int32_t>(types.size()));
    for (const SerializedTypeEntry& type : types)
    {
        sink.Put<int32_t>(type.classID);
        if (v >= 16)
            sink.Put<uint8_t>(type.stripped ? 1 : 0);
        if (v >= 17)
            sink.Put<int16_t>(type.scriptTypeIndex);
        if (v >= 13)
        {
            if (CarriesScriptID(type, v))
                PutHash(sink, type.scriptID);
            PutHash(sink, type.oldTypeHash);
        }
        if (writeTrees)
        {
            // An entry without a tree still writes an empty one, because a reader of this layout
            // expects a tree after each type.
            if (type.tree != nullptr)
                WriteTypeTree(*type.tree, v, bigEndian, out);
            else
                WriteTypeTree(TypeTree(), v, bigEndian, out);
        }
    }
    if (v >= 7 && v <= 13)
        sink.Put<int32_t>(0);

    sink.Put<int32_t>(static_cast<int32_t>(objects.size()));
    // The table lists the objects in the order Write lays down their bytes; byteStarts is looked
    // up by object index.
    for (size_t index : ObjectOrder())
    {
        const SerializedObjectEntry& object = objects[index];
        // An index past the type list is not refused: it is written as it is, and where the format
        // stores them, class 0, script index -1 and not stripped stand in unless the object sets
        // its own.
        const SerializedTypeEntry* type = object.typeIndex < types.size() ? &types[object.typeIndex] : nullptr;
        if (v >= 14)
        {
            // Fields before this can leave the position uneven, so padding goes ahead of the
            // 8-byte ID.
            sink.Align4();
            sink.Put<int64_t>(object.localID);
        }
        else
            sink.Put<int32_t>(static_cast<int32_t>(object.localID));
        sink.Put<uint32_t>(byteStarts[index]);
        sink.Put<uint32_t>(static_cast<uint32_t>(object.bytes.size()));
        // Up to 15 the object names its type by the entry's class id.
        if (v >= 16 || type == nullptr)
            sink.Put<uint32_t>(object.typeIndex);
        else
            sink.Put<uint32_t>(static_cast<uint32_t>(type->classID));
        // A value set on the object itself wins over its type's, here and for the script index and
        // the stripped flag below.
        if (v <= 15)
            sink.Put<int16_t>(object.classID.value_or(type != nullptr ? static_cast<int16_t>(type->classID) : 0));
        if (v <= 10)
            sink.Put<int16_t>(0);
        if (v >= 11 && v <= 16)
            sink.Put<int16_t>(object.scriptTypeIndex.value_or(type != nullptr ? type->scriptTypeIndex : -1));
        // Format 15 keeps this flag per object, 16 per object and per type, and later formats per
        // type only.
        if (v == 15 || v == 16)
            sink.Put<uint8_t>(object.stripped.value_or(type != nullptr && type->stripped) ? 1 : 0);
    }

    if (v >= 11)
    {
        sink.Put<int32_t>(static_cast<int32_t>(scriptReferences.size()));
        for (const ScriptReferenceEntry& reference : scriptReferences)
        {
            sink.Put<int32_t>(reference.fileIndex);
            if (v >= 14)
            {
                sink.Align4();
                sink.Put<int64_t>(reference.localID);
            }
            else
                sink.Put<int32_t>(static_cast<int32_t>(reference.localID));
        }
    }

    sink.Put<int32_t>(static_cast<int32_t>(externals.size()));
    for (const ExternalEntry& external : externals)
    {
        // Before format 5 an external is its path alone; 5 adds the GUID and the type, and 6 adds
        // this text in front.
        if (v >= 6)
            sink.Text(external.skippedText);
        if (v >= 5)
        {
            PutHash(sink, external.guid);
            sink.Put<int32_t>(external.type);
        }
        sink.Text(external.path);
    }
    if (v >= 5)
        sink.Text(userInformation);
    return out;
}

std::vector<uint8_t> SerializedFileWriter::Write() const
{
    const std::vector<size_t> order = ObjectOrder();
    // Starts count from the data offset, not from the beginning of the file, so they can be known
    // before the metadata that records them has a length.
    const std::vector<uint32_t> starts = ByteStarts(order, FirstByteStart(formatVersion));
    const std::vector<uint8_t> metadata = WriteMetadata(starts);

    // Room for the header: four words filled in at the end, then, from format 9 on, the endianness
    // byte at 16. The rest stays zero.
    std::vector<uint8_t> file(20, 0);
    uint32_t metadataSize = 0;
    uint32_t dataOffset = 0;
    if (formatVersion >= 9)
    {
        // Grown first and copied in place: GCC 12 at -O3 misreads insert into the 20-byte vector.
        file.resize(20 + metadata.size());
        std::copy(metadata.begin(), metadata.end(), file.begin() + 20);
        metadataSize = static_cast<uint32_t>(metadata.size());
        // With 101 bytes of metadata the file is 121 bytes long here; an alignment of 8 would put
        // the data at 128.
        dataOffset = AlignUp(static_cast<uint32_t>(file.size()));
        file[16] = bigEndian ? 1 : 0;
    }
    for (size_t index : order)
    {
        const size_t at = dataOffset + starts[index];
        // Fills the gap up to the aligned start with zeros. Starts rise along the order, so this
        // does not cut off bytes already placed.
        file.resize(at, 0);
        file.insert(file.end(), objects[index].bytes.begin(), objects[index].bytes.end());
    }
    // Old formats put the metadata behind the objects. In newer ones, a file without objects is
    // still padded up to its data offset.
    if (formatVersion < 9)
    {
        // The endianness byte counts as part of the metadata.
        file.push_back(bigEndian ? 1 : 0);
        file.insert(file.end(), metadata.begin(), metadata.end());
        metadataSize = static_cast<uint32_t>(metadata.size() + 1);
    }
    else
        file.resize(std::max<size_t>(file.size(), dataOffset), 0);

    // The header words are big-endian whatever the file's own byte order, and come last because
    // the total size is known only now.
    PutBigEndian32(file, 0, metadataSize);
    PutBigEndian32(file, 4, static_cast<uint32_t>(file.size()));
    PutBigEndian32(file, 8, static_cast<uint32_t>(formatVersion));
    PutBigEndian32(file, 12, dataOffset);
    return file;
}

bool SerializedFileWriter::WriteFile(const std::string& path, std::string* error)
{
    const std::vector<uint8_t> bytes = Write();
    FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file != nullptr;
    if (ok)
        ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes what is still buffered, so a write can fail here even though fwrite reported
    // every byte.
    if (file != nullptr && std::fclose(file) != 0)
        ok = false;
    // The message is built before Undo below, whose file calls can change errno.
    if (!ok && error != nullptr)
        *error = "cannot write '" + path + "': " + std::strerror(errno);
    // The resource bytes belong to this file's objects: without the file nothing names them.
    if (ok)
        resourceAppends.Keep();
    else
        resourceAppends.Undo();
    return ok;
}
