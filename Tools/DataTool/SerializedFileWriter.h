#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Tools/DataTool/ResourceAppendJournal.h"

class Object;
namespace Vuruz
{
class Type;
}

// A GUID or hash as the file stores it: four u32 words, each in the file's byte order.
struct Hash128Words
{
    uint32_t words[4] = {0, 0, 0, 0};
};

struct SerializedTypeEntry
{
    int32_t classID = 0;
    bool stripped = false;
    int16_t scriptTypeIndex = -1;
    Hash128Words scriptID;
    Hash128Words oldTypeHash;
    // Null: the entry carries no tree (the file's type-tree flag is then 0, or the entry is corrupt on purpose).
    std::shared_ptr<const TypeTree> tree;
};

struct SerializedObjectEntry
{
    int64_t localID = 0;
    uint32_t typeIndex = 0;
    std::vector<uint8_t> bytes;
    // Formats up to 16 repeat these per object; unset takes the type entry's value.
    std::optional<int16_t> classID;
    std::optional<int16_t> scriptTypeIndex;
    std::optional<bool> stripped;
};

struct ScriptReferenceEntry
{
    int32_t fileIndex = 0;
    int64_t localID = 0;
};

struct ExternalEntry
{
    std::string skippedText;
    Hash128Words guid;
    int32_t type = 0;
    std::string path;
};

// An object's stored bytes with the tree that describes them, in little-endian order.
struct ObjectBody
{
    std::vector<uint8_t> bytes;
    std::shared_ptr<TypeTree> tree;
};

// Copies what a BlockMemoryCacheWriter holds.
std::vector<uint8_t> CollectWrittenBytes(BlockMemoryCacheWriter& stream);

// The bytes BinaryStreamWriteTransfer writes of the object.
template <class T> std::vector<uint8_t> WrittenBytes(T& object, TransferInstructionFlags flags)
{
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    BinaryStreamWriteTransfer write(flags);
    write.GetCachedWriter().InitWrite(&stream);
    object.Transfer(write);
    write.GetCachedWriter().CompleteWriting();
    return CollectWrittenBytes(stream);
}

// The body of a live object through its own transfer function: the bytes from
// BinaryStreamWriteTransfer and the tree from TypeTreeGenerateTransfer, whose root is the field
// "Base" of the given class name.
template <class T>
ObjectBody MakeObjectBody(T& object, const char* className,
                          TransferInstructionFlags flags = kReadWriteFromSerializedFile)
{
    ObjectBody body;
    body.tree = std::make_shared<TypeTree>();
    TypeTreeGenerateTransfer generate(*body.tree, flags);
    generate.SetNativeObject(&object, static_cast<int32_t>(sizeof(T)));
    generate.BeginTransfer("Base", className, &object, kNoTransferMetaFlags);
    object.Transfer(generate);
    generate.EndTransfer();
    body.bytes = WrittenBytes(object, flags);
    return body;
}

// The same for a live engine object through its own transfer operations: its class names the root.
ObjectBody MakeObjectBody(Object& object, TransferInstructionFlags flags = kReadWriteFromSerializedFile);

// A new object of the type for a writer to fill, write and delete; null, with "the <class name>
// class is not registered" as the error, when this program has no such class.
Object* ProduceForWriting(const Vuruz::Type* type, MemLabelId label, const char* className, std::string& error);
// A new object of the type with its reset values; null when this program has no such class.
Object* ProduceResetObject(const Vuruz::Type* type, MemLabelId label);

// Writes a serialized file from its parts, in the layout the engine's reader expects for every
// format version it accepts: metadata behind the header from version 9 on, at the end before.
// Objects start at multiples of kObjectAlignment from the data offset, which is itself such a
// multiple. Entries are written as given (no validation), so tests can write broken files too.
class SerializedFileWriter
{
public:
    static constexpr uint32_t kObjectAlignment = 16;
    static constexpr int32_t kNewestFormatVersion = 17;
    static constexpr int32_t kTargetPlatform = 9;
    static const char* const kDefaultEngineVersion;

    explicit SerializedFileWriter(int32_t formatVersion = kNewestFormatVersion, bool bigEndian = false,
                                  bool typeTrees = true);

    int32_t formatVersion;
    bool bigEndian;
    // Written from format 13 on; older files always carry trees (a type without one gets a bare root).
    bool typeTrees;
    std::string engineVersion;
    int32_t targetPlatform = kTargetPlatform;
    std::string userInformation;
    // The reader only finds objects stored in ascending local-id order; off keeps the order given.
    bool sortObjects = true;
    // The name the persistent manager knows the written file by. When set, references in the bodies
    // of the objects added are stored as the manager maps their IDs: into this file and into the
    // externals (fill those first); any other reference is null. Empty: every reference is null
    // (writers that name objects which do not exist here install their own reference hook).
    std::string pathName;
    // Appends to resource files made for the objects added; taken back when WriteFile fails.
    ResourceAppendJournal resourceAppends;

    std::vector<SerializedTypeEntry> types;
    std::vector<SerializedObjectEntry> objects;
    std::vector<ScriptReferenceEntry> scriptReferences;
    std::vector<ExternalEntry> externals;

    uint32_t AddType(SerializedTypeEntry type);
    // The first entry of the class with that script type index, added with the tree when missing.
    uint32_t FindOrAddType(int32_t classID, std::shared_ptr<const TypeTree> tree, int16_t scriptTypeIndex = -1);
    void AddObject(int64_t localID, uint32_t typeIndex, std::vector<uint8_t> bytes);
    // A body in little-endian order, swapped by its tree for a big-endian file. False (with a message)
    // when the tree does not describe the bytes, in either byte order, or in format 3 when the body
    // has alignment padding.
    bool AddObject(int64_t localID, int32_t classID, const ObjectBody& body, std::string* error = nullptr,
                   int16_t scriptTypeIndex = -1);
    template <class T> bool AddLiveObject(int64_t localID, int32_t classID, T& object, const char* className)
    {
        SelectWriteStream();
        const ObjectBody body = MakeObjectBody(object, className);
        ClearWriteStream();
        return AddObject(localID, classID, body);
    }
    // Of the object's own class.
    bool AddLiveObject(int64_t localID, Object& object, std::string* error = nullptr);

    // The metadata block alone: for v9+ the bytes behind the header, before v9 the bytes after the
    // endianness byte at the file's end.
    std::vector<uint8_t> WriteMetadata() const;
    std::vector<uint8_t> Write() const;
    // A failure takes back the resource appends of the objects added; success keeps them.
    bool WriteFile(const std::string& path, std::string* error = nullptr);

    // Around the making of a body: references are stored against pathName while it is set.
    void SelectWriteStream() const;
    void ClearWriteStream() const;

private:
    std::vector<uint8_t> WriteMetadata(const std::vector<uint32_t>& byteStarts) const;
    std::vector<size_t> ObjectOrder() const;
    std::vector<uint32_t> ByteStarts(const std::vector<size_t>& order, uint32_t first) const;
};

// What the writers' Add...Object functions do: the body from make (description, body, message),
// then the object of the class; the text of a failure goes to `error` when given. What make appended
// to the resource file is taken back when the object is not added.
template <class Description, class Make>
bool AddMadeObject(SerializedFileWriter& writer, int64_t localID, int32_t classID, const Description& description,
                   Make make, std::string* error, const std::string& resourcePath = std::string())
{
    const size_t mark = resourcePath.empty() ? 0 : writer.resourceAppends.Note(resourcePath);
    ObjectBody body;
    std::string message;
    writer.SelectWriteStream();
    const bool made = make(description, body, message);
    writer.ClearWriteStream();
    const bool added = made && writer.AddObject(localID, classID, body, error);
    if (!made && error != nullptr)
        *error = message;
    if (!added && !resourcePath.empty())
        writer.resourceAppends.UndoSince(mark);
    return added;
}
