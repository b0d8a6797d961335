/*
 * Turns the JSON description of a serialized file into the settings, types, tables and objects of
 * a SerializedFileWriter. ReadFile takes the settings first, then externals, script references and
 * objects, because later parts are checked against earlier ones. For an object, ReadObject builds
 * its type tree or finds the one already stored, and PutValue walks that tree and the JSON value
 * side by side to make the object's bytes. Bad input is reported by throwing JsonError with the
 * JSON path of the value. The writer is filled along the way, so after a failure it can hold part
 * of the description.
 */
#include "Tools/DataTool/Cli/JsonDescription.h"
#include "Tools/DataTool/JsonReading.h"
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <stdexcept>
#include <rapidjson/document.h>
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Tools/DataTool/ByteSink.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/TypeTreeWriter.h"

namespace
{
using rapidjson::Value;

using JsonError = JsonReading::Error;
using JsonReading::CheckKeys;
using JsonReading::Find;
using JsonReading::Index;
using JsonReading::Key;
using JsonReading::OptionalArray;
using JsonReading::OptionalBool;
using JsonReading::OptionalString;
using JsonReading::Require;

// Both bounds are allowed values. IsInt64 is asked first because GetInt64 needs a number that
// fits: a string, a fraction, 1.0 and anything above 9223372036854775807 are refused here.
int64_t IntegerIn(const Value& value, const std::string& path, int64_t low, int64_t high)
{
    if (!value.IsInt64() || value.GetInt64() < low || value.GetInt64() > high)
        throw JsonError(path, "expected an integer from " + std::to_string(low) + " to " + std::to_string(high));
    return value.GetInt64();
}

int64_t OptionalInteger(const Value& object, const char* key, const std::string& path, int64_t fallback, int64_t low,
                        int64_t high)
{
    const Value* value = Find(object, key);
    // The fallback is returned unchecked; low and high bind just a value that is given.
    return value == nullptr ? fallback : IntegerIn(*value, Key(path, key), low, high);
}

Hash128Words OptionalHash(const Value& object, const char* key, const std::string& path)
{
    Hash128Words hash;
    const Value* value = Find(object, key);
    if (value == nullptr)
        return hash;
    // A key that is present must give all four words, each from 0 to 4294967295; a shorter list is
    // not filled up.
    if (!value->IsArray() || value->Size() != 4)
        throw JsonError(Key(path, key), "expected four 32-bit words");
    for (rapidjson::SizeType i = 0; i < 4; ++i)
        hash.words[i] = static_cast<uint32_t>(IntegerIn((*value)[i], Index(Key(path, key), i), 0, 0xFFFFFFFFll));
    return hash;
}

// Width of the basic types a value can be given for; 0 for any other type name.
int32_t BasicWidth(const char* type)
{
    // Names are matched exactly, so each alias needs its own row. PutBasic tests for the same
    // names: a type added here alone would get a width in the tree, but no value could be written
    // for it.
    static const struct
    {
        const char* name;
        int32_t width;
    } kBasic[] = {{"bool", 1},
                  {"char", 1},
                  {"SInt8", 1},
                  {"UInt8", 1},
                  {"SInt16", 2},
                  {"short", 2},
                  {"UInt16", 2},
                  {"unsigned short", 2},
                  {"int", 4},
                  {"SInt32", 4},
                  {"unsigned int", 4},
                  {"UInt32", 4},
                  {"float", 4},
                  {"SInt64", 8},
                  {"long long", 8},
                  {"UInt64", 8},
                  {"unsigned long long", 8},
                  {"double", 8}};
    for (const auto& basic : kBasic)
        if (std::strcmp(basic.name, type) == 0)
            return basic.width;
    return 0;
}

// --- Type trees -----------------------------------------------------------------------------------

void SetNode(TypeTree& tree, const TypeTreeIterator& it, const char* type, const char* name, int32_t byteSize,
             uint32_t flags, bool isArray)
{
    tree.AssignTypeString(it, type);
    tree.AssignNameString(it, name);
    // The strings are assigned through the iterator, the plain fields straight into the node at
    // its position.
    TypeTreeNode& node = tree.Nodes()[it.GetPosition()];
    node.m_ByteSize = byteSize;
    node.m_MetaFlag = flags;
    node.m_IsArray = isArray ? 1 : 0;
}

// A string field without children gets the layout the engine's transfer gives every string.
void AddStringChildren(TypeTree& tree, const TypeTreeIterator& string)
{
    // The array node carries the align flag, so PutValue pads after the characters. "counter"
    // becomes a 4-byte count, 7 characters and one zero: 12 bytes, when it starts on a multiple of
    // 4.
    const TypeTreeIterator array = tree.AddChildNode(string);
    SetNode(tree, array, "Array", "Array", -1, kHideInEditorMask | kAlignBytesFlag, true);
    SetNode(tree, tree.AddChildNode(array), "int", "size", 4, kHideInEditorMask, false);
    SetNode(tree, tree.AddChildNode(array), "char", "data", 1, kHideInEditorMask, false);
}

// Fills the node at the iterator from one JSON object and recurses into its children before
// working out its own size, which depends on theirs. The root may leave out its name and is then
// "Base"; other nodes must give one, because PutValue matches the fields of an object by name.
void BuildNode(TypeTree& tree, const TypeTreeIterator& it, const Value& json, const std::string& path, bool isRoot)
{
    CheckKeys(json, path, {"type", "name", "byteSize", "flags", "version", "isArray", "children"});
    const Value& type = Require(json, "type", path);
    if (!type.IsString())
        throw JsonError(Key(path, "type"), "expected a string");
    if (!isRoot && Find(json, "name") == nullptr)
        throw JsonError(Key(path, "name"), "missing");
    const std::string name = OptionalString(json, "name", path, "Base");
    const uint32_t flags = static_cast<uint32_t>(OptionalInteger(json, "flags", path, 0, 0, 0xFFFFFFFFll));
    // The two type names set just the default, and an explicit "isArray" overrides it. The answer
    // decides both the size below and whether PutValue writes a count in front of the data.
    const bool isArray =
        OptionalBool(json, "isArray", path,
                     std::strcmp(type.GetString(), "Array") == 0 || std::strcmp(type.GetString(), "TypelessData") == 0);
    // The size of -1 is provisional and is replaced at the end of this method, once the children
    // have theirs.
    SetNode(tree, it, type.GetString(), name.c_str(), -1, flags, isArray);
    tree.Nodes()[it.GetPosition()].m_Version =
        static_cast<int16_t>(OptionalInteger(json, "version", path, 1, -32768, 32767));

    const Value* children = Find(json, "children");
    if (children != nullptr && !children->IsArray())
        throw JsonError(Key(path, "children"), "expected an array");
    // An empty "children" list still counts as given: a string with "children": [] does not get
    // the standard layout, stays a leaf and then needs a "byteSize".
    if (children != nullptr)
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i)
            BuildNode(tree, tree.AddChildNode(it), (*children)[i], Index(Key(path, "children"), i), false);
    else if (std::strcmp(type.GetString(), "string") == 0)
        AddStringChildren(tree, it);

    // Sizes and the padding flag follow the engine's generator: sums up the tree, -1 once variable.
    int32_t byteSize = 0;
    // A child passes the mark on if it aligns itself or already carries the mark, so one aligned
    // field marks its ancestors up to the root.
    uint32_t padding = 0;
    const bool leaf = it.Children().IsNull();
    for (TypeTreeIterator child = it.Children(); !child.IsNull(); child = child.Next())
    {
        const TypeTreeNode& node = child.GetNode();
        // Once -1, the sum stays -1: children of 4, 4 and 8 bytes give 16, while 4, -1 and 8 give
        // -1. Alignment zeros are not counted.
        byteSize = byteSize == -1 || node.m_ByteSize == -1 ? -1 : byteSize + node.m_ByteSize;
        if ((node.m_MetaFlag & (kAlignBytesFlag | kAnyChildUsesAlignBytesFlag)) != 0)
            padding = kAnyChildUsesAlignBytesFlag;
    }
    // An array is variable whatever its children add up to. A leaf has nothing to sum, so its type
    // name gives the width, and 0 marks a name that is not in the table.
    if (isArray)
        byteSize = -1;
    else if (leaf)
        byteSize = BasicWidth(type.GetString());
    // A given size replaces the computed one and is what the parent adds up. It does not change
    // how values are written: PutBasic still refuses a value for a leaf of unknown type, so such a
    // leaf can serve, for instance, as the data of an array that is given empty.
    if (const Value* given = Find(json, "byteSize"))
        byteSize = static_cast<int32_t>(IntegerIn(*given, Key(path, "byteSize"), -1, 0x7FFFFFFF));
    else if (leaf && !isArray && byteSize == 0)
        throw JsonError(path, std::string("\"") + type.GetString() + "\" is not a basic type: give byteSize");
    // Looked up again by position: a reference taken before the AddChildNode calls would hold good
    // only if the node array had not moved.
    TypeTreeNode& node = tree.Nodes()[it.GetPosition()];
    node.m_ByteSize = byteSize;
    // Added to the flags from the JSON, which stay set.
    node.m_MetaFlag |= padding;
}

std::shared_ptr<TypeTree> BuildTree(const Value& json, const std::string& path)
{
    auto tree = std::make_shared<TypeTree>();
    BuildNode(*tree, tree->Root(), json, path, true);
    // Numbered in one pass after the last node is in place, so each index equals the node's
    // position.
    for (size_t i = 0; i < tree->Nodes().size(); ++i)
        tree->Nodes()[i].m_Index = static_cast<int32_t>(i);
    return tree;
}

// --- Values ---------------------------------------------------------------------------------------

template <class T> void PutInteger(ByteSink& sink, const Value& value, const std::string& path)
{
    // Unsigned types need a path of their own because UInt64 values above 9223372036854775807 do
    // not fit the signed range of IntegerIn. For UInt8, 255 is written and 300 is refused by the
    // second branch, while -1 is not a Uint64, goes to IntegerIn and fails the lower bound of 0.
    if (std::numeric_limits<T>::is_signed || !value.IsUint64())
        sink.Put<T>(static_cast<T>(IntegerIn(value, path, std::numeric_limits<T>::min(),
                                             static_cast<int64_t>(std::numeric_limits<T>::max()))));
    else if (value.GetUint64() > std::numeric_limits<T>::max())
        throw JsonError(path, "expected an integer from 0 to " + std::to_string(std::numeric_limits<T>::max()));
    else
        sink.Put<T>(static_cast<T>(value.GetUint64()));
}

void PutBasic(const TypeTreeIterator& it, const Value& value, const std::string& path, ByteSink& sink)
{
    const std::string type = it.Type();
    if (type == "bool")
    {
        // Strict: 0 and 1 are refused.
        if (!value.IsBool())
            throw JsonError(path, "expected true or false");
        sink.Put<uint8_t>(value.GetBool() ? 1 : 0);
    }
    else if (type == "char" && value.IsString())
    {
        // The length is in bytes, so a character that takes two or more in UTF-8 is refused. A
        // char may also be given as a number from -128 to 127, through the next branch.
        if (value.GetStringLength() != 1)
            throw JsonError(path, "expected a string of one character");
        sink.Put<char>(value.GetString()[0]);
    }
    else if (type == "char" || type == "SInt8")
        PutInteger<int8_t>(sink, value, path);
    else if (type == "UInt8")
        PutInteger<uint8_t>(sink, value, path);
    else if (type == "SInt16" || type == "short")
        PutInteger<int16_t>(sink, value, path);
    else if (type == "UInt16" || type == "unsigned short")
        PutInteger<uint16_t>(sink, value, path);
    else if (type == "int" || type == "SInt32")
        PutInteger<int32_t>(sink, value, path);
    else if (type == "unsigned int" || type == "UInt32")
        PutInteger<uint32_t>(sink, value, path);
    else if (type == "SInt64" || type == "long long")
        PutInteger<int64_t>(sink, value, path);
    else if (type == "UInt64" || type == "unsigned long long")
        PutInteger<uint64_t>(sink, value, path);
    else if (type == "float" || type == "double")
    {
        // Whole numbers pass too, so 3 is accepted for a float field. A float keeps the nearest
        // value it can hold.
        if (!value.IsNumber())
            throw JsonError(path, "expected a number");
        if (type == "float")
            sink.Put<float>(static_cast<float>(value.GetDouble()));
        else
            sink.Put<double>(value.GetDouble());
    }
    else
        throw JsonError(path, "no value can be given for a field of type \"" + type + "\"");
}

// The tree leads the walk. An array node writes a count and its elements, a leaf goes to PutBasic,
// a node whose single child is an array takes that array's value directly, and any other node
// needs an object with its fields.
void PutValue(const TypeTreeIterator& it, const Value& value, const std::string& path, ByteSink& sink)
{
    const TypeTreeNode& node = it.GetNode();
    const TypeTreeIterator first = it.Children();
    if (node.m_IsArray)
    {
        // The first child describes the count and the second the elements. The count is written as
        // a 4-byte integer without consulting the first child, but both must exist, even for an
        // empty array.
        const TypeTreeIterator data = first.IsNull() ? first : first.Next();
        if (data.IsNull())
            throw JsonError(path, "the array node needs the children size and data");
        // An array of one-byte leaves may be given as a string: "abc" becomes the count 3 and
        // three bytes, with no terminating zero.
        const bool bytes = data.Children().IsNull() && BasicWidth(data.Type()) == 1;
        if (value.IsString() && bytes)
        {
            sink.Put<int32_t>(static_cast<int32_t>(value.GetStringLength()));
            sink.Bytes(value.GetString(), value.GetStringLength());
        }
        else if (value.IsArray())
        {
            sink.Put<int32_t>(static_cast<int32_t>(value.Size()));
            // Elements share the one data node, so an align flag on that node pads after each
            // element, while a flag on the array pads once after the last.
            for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
                PutValue(data, value[i], Index(path, i), sink);
        }
        else
            throw JsonError(path, bytes ? "expected an array or a string" : "expected an array");
    }
    else if (first.IsNull())
        PutBasic(it, value, path, sink);
    else if (first.Next().IsNull() && first.GetNode().m_IsArray && !value.IsObject())
        // A container (string, vector, ...) is given as its array.
        PutValue(first, value, path, sink);
    else
    {
        // A container can also be spelt out, as {"Array": [...]}: being an object, that value
        // skips the short form above and is read here as a field.
        if (!value.IsObject())
            throw JsonError(path, std::string("expected an object with the fields of \"") + it.Type() + "\"");
        // Unknown names are looked for before any field is written, so a misspelt "m_Cuont" is
        // reported as such and not as a missing "m_Count".
        for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member)
        {
            bool known = false;
            for (TypeTreeIterator child = first; !child.IsNull() && !known; child = child.Next())
                known = std::strcmp(child.Name(), member->name.GetString()) == 0;
            if (!known)
                throw JsonError(Key(path, member->name.GetString()), "no such field in the tree");
        }
        // Fields go out in the order of the tree, whatever their order in the JSON, and none has a
        // default: leaving one out is an error.
        for (TypeTreeIterator child = first; !child.IsNull(); child = child.Next())
            PutValue(child, Require(value, child.Name(), path), Key(path, child.Name()), sink);
    }
    // The padding counts from the start of the vector, which ReadObject begins empty for each
    // object, so it is relative to the object's first byte. A lone bool with this flag takes 1
    // byte and 3 zeros. The mark for aligned children writes nothing by itself.
    if ((node.m_MetaFlag & kAlignBytesFlag) != 0)
        sink.Align4();
}

// --- The file -------------------------------------------------------------------------------------

void ReadObject(const Value& json, const std::string& path, SerializedFileWriter& writer)
{
    CheckKeys(json, path, {"localId", "classId", "scriptTypeIndex", "stripped", "scriptId", "tree", "value"});
    const int64_t localID = IntegerIn(Require(json, "localId", path), Key(path, "localId"),
                                      std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    const int32_t classID =
        static_cast<int32_t>(IntegerIn(Require(json, "classId", path), Key(path, "classId"), INT32_MIN, INT32_MAX));
    const int16_t scriptTypeIndex = static_cast<int16_t>(OptionalInteger(json, "scriptTypeIndex", path, -1, -1, 32767));
    // -1 stands for no script and passes. The count is cast to a signed type because, compared as
    // unsigned, -1 would become a huge number and be refused.
    if (scriptTypeIndex >= static_cast<int64_t>(writer.scriptReferences.size()))
        throw JsonError(Key(path, "scriptTypeIndex"), "no such script reference");

    // Objects of one class share the type entry; its tree is given once.
    uint32_t typeIndex = 0;
    // Class and script index are matched together: two objects of class 114 with script indices 0
    // and 1 get separate entries, and each entry needs its tree. Without a match typeIndex ends at
    // the size of the list, the place the lookup below expects AddType to give the new entry.
    while (typeIndex < writer.types.size() &&
           (writer.types[typeIndex].classID != classID || writer.types[typeIndex].scriptTypeIndex != scriptTypeIndex))
        ++typeIndex;
    const Value* treeJson = Find(json, "tree");
    std::shared_ptr<const TypeTree> tree;
    if (treeJson != nullptr)
        tree = BuildTree(*treeJson, Key(path, "tree"));
    if (typeIndex == writer.types.size())
    {
        if (tree == nullptr)
            throw JsonError(Key(path, "tree"), "missing (the first object of a class gives its tree)");
        SerializedTypeEntry type;
        type.classID = classID;
        type.scriptTypeIndex = scriptTypeIndex;
        // "stripped" and "scriptId" are taken from the first object of a type; on later ones they
        // are not read.
        type.stripped = OptionalBool(json, "stripped", path, false);
        type.scriptID = OptionalHash(json, "scriptId", path);
        type.tree = tree;
        writer.AddType(std::move(type));
    }
    else if (tree != nullptr)
    {
        // Repeating the tree is allowed if it is the same. Both trees are written with the same
        // settings, so comparing the bytes compares all that the blob records.
        std::vector<uint8_t> mine;
        std::vector<uint8_t> earlier;
        WriteTypeTreeBlob(*tree, false, mine);
        WriteTypeTreeBlob(*writer.types[typeIndex].tree, false, earlier);
        if (mine != earlier)
            throw JsonError(Key(path, "tree"), "differs from the tree an earlier object of this class gave");
    }

    std::vector<uint8_t> bytes;
    ByteSink sink(bytes, writer.bigEndian);
    // Uses the tree stored with the type, since a later object may have given none; a new type
    // must therefore be added before this line.
    PutValue(writer.types[typeIndex].tree->Root(), Require(json, "value", path), Key(path, "value"), sink);
    writer.AddObject(localID, typeIndex, std::move(bytes));
}

void ReadFile(const Value& root, SerializedFileWriter& writer)
{
    const std::string path = "$";
    CheckKeys(root, path,
              {"formatVersion", "bigEndian", "typeTrees", "engineVersion", "targetPlatform", "userInformation",
               "externals", "scriptReferences", "objects"});
    writer.formatVersion = static_cast<int32_t>(OptionalInteger(root, "formatVersion", path, 17, 2, 17));
    // Has to be set before the objects are read, because ReadObject encodes their values in this
    // byte order straight away.
    writer.bigEndian = OptionalBool(root, "bigEndian", path, false);
    writer.typeTrees = OptionalBool(root, "typeTrees", path, true);
    writer.engineVersion = OptionalString(root, "engineVersion", path, SerializedFileWriter::kDefaultEngineVersion);
    writer.targetPlatform =
        static_cast<int32_t>(OptionalInteger(root, "targetPlatform", path, 9, INT32_MIN, INT32_MAX));
    writer.userInformation = OptionalString(root, "userInformation", path, "");

    if (const Value* externals = OptionalArray(root, "externals", path))
        for (rapidjson::SizeType i = 0; i < externals->Size(); ++i)
        {
            const Value& json = (*externals)[i];
            const std::string at = Index(Key(path, "externals"), i);
            CheckKeys(json, at, {"path", "guid", "type", "skippedText"});
            ExternalEntry external;
            const Value& externalPath = Require(json, "path", at);
            if (!externalPath.IsString())
                throw JsonError(Key(at, "path"), "expected a string");
            external.path = externalPath.GetString();
            external.guid = OptionalHash(json, "guid", at);
            external.type = static_cast<int32_t>(OptionalInteger(json, "type", at, 0, INT32_MIN, INT32_MAX));
            external.skippedText = OptionalString(json, "skippedText", at, "");
            writer.externals.push_back(external);
        }

    if (const Value* references = OptionalArray(root, "scriptReferences", path))
        for (rapidjson::SizeType i = 0; i < references->Size(); ++i)
        {
            const Value& json = (*references)[i];
            const std::string at = Index(Key(path, "scriptReferences"), i);
            CheckKeys(json, at, {"fileIndex", "localId"});
            ScriptReferenceEntry reference;
            // 0 means the file itself and n the nth external, so the upper bound is the number of
            // externals, not one less: with two externals, 0, 1 and 2 are valid.
            reference.fileIndex = static_cast<int32_t>(
                IntegerIn(Require(json, "fileIndex", at), Key(at, "fileIndex"), 0, writer.externals.size()));
            reference.localID = IntegerIn(Require(json, "localId", at), Key(at, "localId"),
                                          std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
            writer.scriptReferences.push_back(reference);
        }

    // Objects are read in the order listed, which is why the tree must come with the first one of
    // its class and script index.
    if (const Value* objects = OptionalArray(root, "objects", path))
        for (rapidjson::SizeType i = 0; i < objects->Size(); ++i)
            ReadObject((*objects)[i], Index(Key(path, "objects"), i), writer);
}
} // namespace

bool ReadJsonDescription(const std::string& text, SerializedFileWriter& writer, std::string& error)
{
    // ReadFile has no result and signals failure by throwing. JsonError is named here as the
    // exception type, so that callers get false and a message.
    return JsonReading::ReadDocument<JsonError>(text, JsonReading::ParseErrorWording::kNotValidJson,
                                                [&writer](const Value& root) { ReadFile(root, writer); }, error);
}
