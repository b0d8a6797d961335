#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include <rapidjson/document.h>
#include "Modules/JSONSerialize/JsonTempAllocator.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

struct Vector2f;
struct Vector3f;
struct Vector4f;
struct Quaternionf;
struct ColorRGBAf;
struct ColorRGBA32;
struct Rectf;
class Matrix4x4f;
struct RectOffset;
struct AABB;
class Gradient;
struct RectInt;
struct JsonInt2Record;
struct JsonInt3Record;
struct JsonBoundsIntRecord;
struct JsonBitFieldRecord;
struct JsonPropertyNameRecord;
struct JsonObjectReferenceRecord;
template <typename T> struct KeyframeTpl;
template <typename T> class AnimationCurveTpl;

// Field meta flags the writer interprets.
constexpr uint32_t kJsonWriteMetaBoolean = 0x100;          // a byte prints as false or true
constexpr uint32_t kJsonWriteMetaSkippable = 0x80000;      // omitted when the writer has kJsonWriteOmitSkippable
constexpr uint32_t kJsonWriteMetaHex64 = 0x1000000;        // a 64-bit integer prints as 16 hex digits
constexpr uint32_t kJsonWriteMetaVector3 = 0x200000;       // set by the three-component vector, changes nothing

// Writer instruction flags.
constexpr uint32_t kJsonWriteObjectReferencesAsFileIDs = 0x1;
constexpr uint32_t kJsonWriteOmitSkippable = 0x2;
constexpr uint32_t kJsonWriteSkipBeforeSerialize = 0x80;

// Builds a JSON document from named field transfers, then prints it. Each transfer appends one member to
// the current node (one element when that node is an array); structured values write their members
// through the same protocol. One writer per document and per thread.
class JSONWrite
{
public:
    typedef rapidjson::GenericValue<rapidjson::UTF8<>, JsonTempAllocator> Value;
    typedef rapidjson::GenericDocument<rapidjson::UTF8<>, JsonTempAllocator, JsonTempAllocator> Document;

    explicit JSONWrite(uint32_t flags = 0);
    ~JSONWrite();
    JSONWrite(const JSONWrite&) = delete;
    JSONWrite& operator=(const JSONWrite&) = delete;

    uint32_t GetFlags() const { return m_Flags; }
    // Combined meta flags of the field being written.
    uint32_t GetCurrentMetaFlags() const { return static_cast<uint32_t>(m_MetaFlags.back()); }
    Value* GetCurrentNode() { return m_CurrentNode; }
    void SetCurrentNode(Value* node) { m_CurrentNode = node; }
    Document& GetDocument() { return m_Document; }

    void Transfer(const int8_t& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const uint8_t& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const int16_t& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const uint16_t& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const int32_t& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const uint32_t& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const int64_t& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const uint64_t& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const float& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const double& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const bool& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const core::string& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const Vector2f& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const Vector3f& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const Vector4f& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const Quaternionf& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const ColorRGBAf& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const ColorRGBA32& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const Rectf& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const Matrix4x4f& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const RectOffset& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const AABB& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const RectInt& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const JsonInt2Record& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const JsonInt3Record& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const JsonBoundsIntRecord& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const JsonBitFieldRecord& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const JsonPropertyNameRecord& data, const char* name, uint32_t metaFlags = 0);
    // "m_FileID" and "m_PathID": the instance ID and 0, or with kJsonWriteObjectReferencesAsFileIDs the
    // object's place in its serialized file (0 and 0 for none).
    void Transfer(const JsonObjectReferenceRecord& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const KeyframeTpl<float>& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const AnimationCurveTpl<float>& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const Gradient& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const std::vector<core::string>& data, const char* name, uint32_t metaFlags = 0);
    void Transfer(const std::map<core::string, uint32_t>& data, const char* name, uint32_t metaFlags = 0);

    // A JSON array of the elements, each written under the ignored name "data".
    template <class Container>
    void TransferArray(const Container& data, const char* name, uint32_t metaFlags = 0)
    {
        Field field;
        if (!BeginField(field, metaFlags))
            return;
        m_CurrentNode->SetArray();
        for (const auto& element : data)
            Transfer(element, "data");
        EndField(field, name);
    }

    // The member "serializedVersion" with the version's decimal digits as a string.
    void TransferSerializedVersion(int version);
    // Replaces the current node by a copy of the NUL-terminated text.
    void SetStringValue(const char* text);
    // Named groups: fields written in between become members of the group's object.
    void BeginMetaGroup(const char* name);
    void EndMetaGroup();

    // Moves the value into an object parent as a member or into an array parent as an element; any
    // other parent logs and drops it.
    void AppendToNode(Value& parent, const char* name, Value& value);

    // Prints the document; false (and an empty output) when the printer refused a value.
    bool OutputToString(core::string& output, bool pretty = false) const;

    // One field in the making: the node it returns to and the value it fills.
    struct Field
    {
        Value* parent = nullptr;
        Value value;
    };
    // The field protocol, for transfers written outside this class. False: the field is omitted.
    bool BeginField(Field& field, uint32_t metaFlags);
    void EndField(Field& field, const char* name);

private:
    struct Group
    {
        Value value;
        core::string name;
    };

    template <class T>
    void TransferScalar(const T& data, const char* name, uint32_t metaFlags);
    // An object of the given members, led by "serializedVersion" when version is not 0.
    template <class T>
    void TransferMembers(const char* name, uint32_t metaFlags, int version, const char* const* names, const T* values,
                         int count);
    void TransferHex64(const void* bytes, const char* name, uint32_t metaFlags);

    // Nesting this deep needs no allocation: most writers live for one small record.
    static const size_t kInlineDepth = 16;

    uint32_t m_Flags;
    dynamic_array<Group*> m_Groups;
    dynamic_array<int32_t> m_MetaFlags;
    Group* m_GroupsInline[kInlineDepth];
    int32_t m_MetaFlagsInline[kInlineDepth];
    Value* m_CurrentNode;
    Document m_Document;
};
