/*
 * Turns named field transfers into a JSON tree in memory and then prints that tree as text.
 * BeginField opens a value outside the tree and makes it the current node, the typed transfers
 * fill it, and EndField moves it into its parent, so nested values are attached from the inside
 * out. Two stacks run alongside: the meta flags, which nested fields inherit, and the open groups.
 * Begin and end calls must pair up in strict nesting order, and OutputToString belongs after the
 * last of them, as it prints only what has been attached to the document.
 */
#include "Modules/JSONSerialize/JsonWrite.h"
#include <cstdio>
#include <cstring>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "Modules/JSONSerialize/JsonValueRecords.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/Camera/PixelRect.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Keyframe.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/RectOffset.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

namespace
{
// The library's default; the stack is only taken when a document parses, which a writer's never does.
const size_t kParseStackCapacity = 1024;
// Shared by the types with two, three and four components; TransferMembers reads just the first
// count names, so a count of 2 gives "x" and "y".
const char* const kXYZW[] = {"x", "y", "z", "w"};
const char* const kRGBA[] = {"r", "g", "b", "a"};

// The overloads choose the library's typed setter from the C++ type, so a uint32_t of 4000000000
// stays positive and 64-bit values keep all their digits.
void SetNumber(JSONWrite::Value& v, int32_t x) { v.SetInt(x); }
void SetNumber(JSONWrite::Value& v, uint32_t x) { v.SetUint(x); }
void SetNumber(JSONWrite::Value& v, int64_t x) { v.SetInt64(x); }
void SetNumber(JSONWrite::Value& v, uint64_t x) { v.SetUint64(x); }
void SetNumber(JSONWrite::Value& v, double x) { v.SetDouble(x); }

} // namespace

JSONWrite::JSONWrite(uint32_t flags)
    : m_Flags(flags), m_Groups(kMemTempAlloc), m_MetaFlags(kMemTempAlloc), m_CurrentNode(nullptr),
      m_Document(&JsonTempAllocator::Shared(), kParseStackCapacity, &JsonTempAllocator::Shared())
{
    // The inline arrays become the stacks' storage, and the resize to 0 then empties them while
    // keeping that storage.
    m_Groups.assign_external(m_GroupsInline, m_GroupsInline + kInlineDepth);
    m_Groups.resize_uninitialized(0);
    m_MetaFlags.assign_external(m_MetaFlagsInline, m_MetaFlagsInline + kInlineDepth);
    m_MetaFlags.resize_uninitialized(0);
    // A base entry of no flags lets GetCurrentMetaFlags and BeginField read back() when no field
    // is open. It takes one of the 16 inline slots, which leaves 15 for nested fields.
    m_MetaFlags.push_back(0);
    // The root has to be an object before the first transfer, since AppendToNode accepts only
    // object and array parents.
    m_Document.SetObject();
    m_CurrentNode = &m_Document;
}

JSONWrite::~JSONWrite()
{
    // EndMetaGroup deletes the groups it closes, so this finds only groups that were begun and not
    // ended.
    for (Group* group : m_Groups)
        VZ_DELETE(group, kMemTempAlloc);
}

// Opens a field. On false nothing has been pushed or changed, and the caller must return without
// calling EndField, which would otherwise pop the flags of the enclosing field.
bool JSONWrite::BeginField(Field& field, uint32_t metaFlags)
{
    // Only the field's own flags are tested, not the inherited ones: with kJsonWriteOmitSkippable
    // set, a field passing 0x80000 is left out together with everything it would have nested.
    if ((metaFlags & kJsonWriteMetaSkippable) != 0 && (m_Flags & kJsonWriteOmitSkippable) != 0)
        return false;
    // Flags accumulate downwards: a member passing 0 inside a field passing kJsonWriteMetaHex64
    // still sees the hex bit.
    m_MetaFlags.push_back(static_cast<int32_t>(static_cast<uint32_t>(m_MetaFlags.back()) | metaFlags));
    field.parent = m_CurrentNode;
    field.value.SetObject();
    // The current node now points into the caller's Field, so that Field must stay in place until
    // EndField. Because the value is not yet in the tree, growth of the parent's member storage
    // can't invalidate the pointer.
    m_CurrentNode = &field.value;
    return true;
}

// Closes the field opened last. Flags and current node are restored even when nothing is attached,
// which keeps the stack balanced for the enclosing field.
void JSONWrite::EndField(Field& field, const char* name)
{
    // A writer that cleared the current node has nothing to attach.
    if (m_CurrentNode != nullptr && field.parent != nullptr)
        AppendToNode(*field.parent, name, field.value);
    m_MetaFlags.pop_back();
    m_CurrentNode = field.parent;
}

// On each path the caller's value ends up null: the library's AddMember and PushBack move it out,
// and the error path clears it.
void JSONWrite::AppendToNode(Value& parent, const char* name, Value& value)
{
    if (parent.IsObject())
    {
        // The key is a copy made with the document's allocator. Callers depend on this, as the
        // matrix and gradient transfers rewrite one small name buffer for each member.
        Value key(name != nullptr ? name : "", m_Document.GetAllocator());
        // AddMember does not look for an existing key, so writing the same name twice yields two
        // members.
        parent.AddMember(key, value, m_Document.GetAllocator());
    }
    else if (parent.IsArray())
        parent.PushBack(value, m_Document.GetAllocator());
    else
    {
        ErrorString("Unexpected node type.");
        value.SetNull();
    }
}

// T selects the JSON number type through SetNumber; callers with narrower types name a wider T and
// the argument is converted on the way in.
template <class T>
void JSONWrite::TransferScalar(const T& data, const char* name, uint32_t metaFlags)
{
    Field field;
    if (!BeginField(field, metaFlags))
        return;
    SetNumber(*m_CurrentNode, data);
    EndField(field, name);
}

void JSONWrite::Transfer(const int8_t& data, const char* name, uint32_t metaFlags)
{
    TransferScalar<int32_t>(data, name, metaFlags);
}

void JSONWrite::Transfer(const uint8_t& data, const char* name, uint32_t metaFlags)
{
    Field field;
    if (!BeginField(field, metaFlags))
        return;
    // Read after BeginField, so the flag may come from this field or from an enclosing one. A byte
    // of 2 prints as true with it and as 2 without it.
    if ((GetCurrentMetaFlags() & kJsonWriteMetaBoolean) != 0)
        m_CurrentNode->SetBool(data != 0);
    else
        m_CurrentNode->SetUint(data);
    EndField(field, name);
}

void JSONWrite::Transfer(const int16_t& data, const char* name, uint32_t metaFlags)
{
    TransferScalar<int32_t>(data, name, metaFlags);
}

void JSONWrite::Transfer(const uint16_t& data, const char* name, uint32_t metaFlags)
{
    TransferScalar<uint32_t>(data, name, metaFlags);
}

void JSONWrite::Transfer(const int32_t& data, const char* name, uint32_t metaFlags)
{
    TransferScalar<int32_t>(data, name, metaFlags);
}

void JSONWrite::Transfer(const uint32_t& data, const char* name, uint32_t metaFlags)
{
    TransferScalar<uint32_t>(data, name, metaFlags);
}

// Takes raw bytes so that signed and unsigned 64-bit values share it. The result is a JSON string,
// not a number.
void JSONWrite::TransferHex64(const void* bytes, const char* name, uint32_t metaFlags)
{
    static const char kDigits[] = "0123456789abcdef";
    Field field;
    if (!BeginField(field, metaFlags))
        return;
    // Bytes in memory order, high nibble first: the value 1 gives "0100000000000000".
    char text[17];
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    for (int i = 0; i < 8; ++i)
    {
        text[i * 2] = kDigits[b[i] >> 4];
        text[i * 2 + 1] = kDigits[b[i] & 0xf];
    }
    text[16] = 0;
    // The explicit length leaves the terminator out, and the text is copied because the buffer
    // dies with this call.
    m_CurrentNode->SetString(text, 16, m_Document.GetAllocator());
    EndField(field, name);
}

void JSONWrite::Transfer(const int64_t& data, const char* name, uint32_t metaFlags)
{
    // The field is not open yet, so its own flags are not on the stack and have to be combined
    // with the inherited ones here.
    if (((GetCurrentMetaFlags() | metaFlags) & kJsonWriteMetaHex64) != 0)
        TransferHex64(&data, name, metaFlags);
    else
        TransferScalar<int64_t>(data, name, metaFlags);
}

void JSONWrite::Transfer(const uint64_t& data, const char* name, uint32_t metaFlags)
{
    if (((GetCurrentMetaFlags() | metaFlags) & kJsonWriteMetaHex64) != 0)
        TransferHex64(&data, name, metaFlags);
    else
        TransferScalar<uint64_t>(data, name, metaFlags);
}

void JSONWrite::Transfer(const float& data, const char* name, uint32_t metaFlags)
{
    // Widening is exact, so the extra digits show: 0.1f prints as 0.10000000149011612.
    TransferScalar<double>(data, name, metaFlags);
}

void JSONWrite::Transfer(const double& data, const char* name, uint32_t metaFlags)
{
    TransferScalar<double>(data, name, metaFlags);
}

void JSONWrite::Transfer(const bool& data, const char* name, uint32_t metaFlags)
{
    // Any non-zero byte is true, also one that is not a well-formed bool.
    uint8_t byte;
    // The byte is copied out because reading a bool that holds something other than 0 or 1 is
    // undefined behaviour.
    std::memcpy(&byte, &data, 1);
    Field field;
    if (!BeginField(field, metaFlags))
        return;
    m_CurrentNode->SetBool(byte != 0);
    EndField(field, name);
}

void JSONWrite::Transfer(const core::string& data, const char* name, uint32_t metaFlags)
{
    Field field;
    if (!BeginField(field, metaFlags))
        return;
    // Text ends at the first NUL, if there is one: five characters "ab", NUL, "cd" are written as
    // "ab". An empty string finds none and gives length 0.
    const void* zero = std::memchr(data.data(), 0, data.size());
    const size_t length = zero != nullptr ? static_cast<const char*>(zero) - data.data() : data.size();
    m_CurrentNode->SetString(data.data(), static_cast<rapidjson::SizeType>(length), m_Document.GetAllocator());
    EndField(field, name);
}

// Writes an object from parallel arrays; names and values must both hold at least count entries in
// the same order. T may itself be a structured type, in which case the inner Transfer nests
// another object.
template <class T>
void JSONWrite::TransferMembers(const char* name, uint32_t metaFlags, int version, const char* const* names,
                                const T* values, int count)
{
    Field field;
    if (!BeginField(field, metaFlags))
        return;
    if (version != 0)
        TransferSerializedVersion(version);
    // Members pass no flags of their own but inherit those of the object through the stack.
    for (int i = 0; i < count; ++i)
        Transfer(values[i], names[i]);
    EndField(field, name);
}

void JSONWrite::Transfer(const Vector2f& data, const char* name, uint32_t metaFlags)
{
    const float values[] = {data.x, data.y};
    TransferMembers(name, metaFlags, 0, kXYZW, values, 2);
}

void JSONWrite::Transfer(const Vector3f& data, const char* name, uint32_t metaFlags)
{
    const float values[] = {data.x, data.y, data.z};
    // The extra flag goes on the stack, so GetCurrentMetaFlags reports it while x, y and z are
    // written.
    TransferMembers(name, metaFlags | kJsonWriteMetaVector3, 0, kXYZW, values, 3);
}

void JSONWrite::Transfer(const Vector4f& data, const char* name, uint32_t metaFlags)
{
    const float values[] = {data.x, data.y, data.z, data.w};
    TransferMembers(name, metaFlags, 0, kXYZW, values, 4);
}

void JSONWrite::Transfer(const Quaternionf& data, const char* name, uint32_t metaFlags)
{
    const float values[] = {data.x, data.y, data.z, data.w};
    TransferMembers(name, metaFlags, 0, kXYZW, values, 4);
}

void JSONWrite::Transfer(const ColorRGBAf& data, const char* name, uint32_t metaFlags)
{
    const float values[] = {data.r, data.g, data.b, data.a};
    TransferMembers(name, metaFlags, 0, kRGBA, values, 4);
}

void JSONWrite::Transfer(const ColorRGBA32& data, const char* name, uint32_t metaFlags)
{
    // Channels stay bytes and print as integers from 0 to 255, unlike the floating-point channels
    // of ColorRGBAf.
    const uint8_t values[] = {data.r, data.g, data.b, data.a};
    TransferMembers(name, metaFlags, 0, kRGBA, values, 4);
}

void JSONWrite::Transfer(const Rectf& data, const char* name, uint32_t metaFlags)
{
    static const char* const kNames[] = {"x", "y", "width", "height"};
    const float values[] = {data.x, data.y, data.width, data.height};
    // Version 2 puts "serializedVersion":"2" ahead of "x"; RectInt has the same member names but
    // passes 0 and gets no version.
    TransferMembers(name, metaFlags, 2, kNames, values, 4);
}

void JSONWrite::Transfer(const Matrix4x4f& data, const char* name, uint32_t metaFlags)
{
    Field field;
    if (!BeginField(field, metaFlags))
        return;
    // Names are "e", row digit, column digit, written row by row: row 1, column 3 becomes "e13".
    // Only the two digits change between members.
    char member[4] = {'e', '0', '0', 0};
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            member[1] = static_cast<char>('0' + row);
            member[2] = static_cast<char>('0' + column);
            Transfer(data.Get(row, column), member);
        }
    }
    EndField(field, name);
}

void JSONWrite::Transfer(const RectOffset& data, const char* name, uint32_t metaFlags)
{
    static const char* const kNames[] = {"m_Left", "m_Right", "m_Top", "m_Bottom"};
    const int32_t values[] = {data.left, data.right, data.top, data.bottom};
    TransferMembers(name, metaFlags, 0, kNames, values, 4);
}

void JSONWrite::Transfer(const AABB& data, const char* name, uint32_t metaFlags)
{
    static const char* const kNames[] = {"m_Center", "m_Extent"};
    const Vector3f values[] = {data.center, data.extent};
    // Each element goes through the Vector3f transfer, giving two nested objects with x, y and z.
    TransferMembers(name, metaFlags, 0, kNames, values, 2);
}

void JSONWrite::Transfer(const RectInt& data, const char* name, uint32_t metaFlags)
{
    static const char* const kNames[] = {"x", "y", "width", "height"};
    const int32_t values[] = {data.x, data.y, data.width, data.height};
    TransferMembers(name, metaFlags, 0, kNames, values, 4);
}

void JSONWrite::Transfer(const JsonInt2Record& data, const char* name, uint32_t metaFlags)
{
    const int32_t values[] = {data.x, data.y};
    TransferMembers(name, metaFlags, 0, kXYZW, values, 2);
}

void JSONWrite::Transfer(const JsonInt3Record& data, const char* name, uint32_t metaFlags)
{
    const int32_t values[] = {data.x, data.y, data.z};
    TransferMembers(name, metaFlags, 0, kXYZW, values, 3);
}

void JSONWrite::Transfer(const JsonBoundsIntRecord& data, const char* name, uint32_t metaFlags)
{
    static const char* const kNames[] = {"m_Position", "m_Size"};
    const JsonInt3Record values[] = {data.position, data.size};
    TransferMembers(name, metaFlags, 0, kNames, values, 2);
}

void JSONWrite::Transfer(const JsonBitFieldRecord& data, const char* name, uint32_t metaFlags)
{
    Field field;
    if (!BeginField(field, metaFlags))
        return;
    // The version is appended directly to the current node, so it must come before the members in
    // order to lead the object.
    TransferSerializedVersion(2);
    // Members written by TransferMembers can't carry flags of their own, so this one is
    // transferred directly. The value sets none of the meta bits this writer tests, and the bits
    // print as a plain unsigned number.
    Transfer(data.bits, "m_Bits", 0x400001);
    EndField(field, name);
}

void JSONWrite::Transfer(const JsonPropertyNameRecord& data, const char* name, uint32_t metaFlags)
{
    static const char* const kNames[] = {"id"};
    TransferMembers(name, metaFlags, 0, kNames, &data.id, 1);
}

void JSONWrite::Transfer(const JsonObjectReferenceRecord& data, const char* name, uint32_t metaFlags)
{
    constexpr uint32_t kReferenceMemberFlags = 0x800001;
    // Without the file ID flag these defaults are the output: instance ID 42 gives "m_FileID":42
    // and "m_PathID":0.
    int32_t fileID = data.instanceID;
    int64_t pathID = 0;
    if ((m_Flags & kJsonWriteObjectReferencesAsFileIDs) != 0)
    {
        // Starting from zeros means that instance ID 0 skips the lookup and is written as 0 and 0.
        LocalSerializedObjectIdentifier identifier = {0, 0};
        if (data.instanceID != 0)
            InstanceIDToLocalIdentifier(data.instanceID, identifier);
        fileID = identifier.localSerializedFileIndex;
        pathID = identifier.localIdentifierInFile;
    }
    Field field;
    if (!BeginField(field, metaFlags))
        return;
    Transfer(fileID, "m_FileID", kReferenceMemberFlags);
    Transfer(pathID, "m_PathID", kReferenceMemberFlags);
    EndField(field, name);
}

void JSONWrite::Transfer(const KeyframeTpl<float>& data, const char* name, uint32_t metaFlags)
{
    Field field;
    if (!BeginField(field, metaFlags))
        return;
    TransferSerializedVersion(3);
    Transfer(data.time, "time");
    Transfer(data.value, "value");
    // An infinite slope is stored unchanged; it prints in the compact form but makes
    // OutputToString fail when pretty is set.
    Transfer(data.inSlope, "inSlope");
    Transfer(data.outSlope, "outSlope");
    Transfer(data.weightedMode, "weightedMode");
    Transfer(data.inWeight, "inWeight");
    Transfer(data.outWeight, "outWeight");
    EndField(field, name);
}

void JSONWrite::Transfer(const AnimationCurveTpl<float>& data, const char* name, uint32_t metaFlags)
{
    Field field;
    if (!BeginField(field, metaFlags))
        return;
    TransferSerializedVersion(2);
    // Each key becomes an object with its own "serializedVersion" of "3", independent of the
    // curve's "2". A curve without keys gives an empty array.
    TransferArray(data.GetKeys(), "m_Curve");
    Transfer(data.GetPreInfinityInternal(), "m_PreInfinity");
    Transfer(data.GetPostInfinityInternal(), "m_PostInfinity");
    Transfer(data.GetRotationOrder(), "m_RotationOrder");
    EndField(field, name);
}

void JSONWrite::Transfer(const Gradient& data, const char* name, uint32_t metaFlags)
{
    Field field;
    if (!BeginField(field, metaFlags))
        return;
    TransferSerializedVersion(2);
    // Room for "ctime", two digits and the terminator, so snprintf would cut names short from
    // index 100 on.
    char member[8];
    // All kMaxKeys slots are written, used or not; the two counts at the end tell how many are in
    // use.
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        std::snprintf(member, sizeof(member), "key%d", i);
        Transfer(data.GetKey(i), member);
    }
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        std::snprintf(member, sizeof(member), "ctime%d", i);
        Transfer(data.GetColorTime(i), member);
    }
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        std::snprintf(member, sizeof(member), "atime%d", i);
        Transfer(data.GetAlphaTime(i), member);
    }
    // The casts pick the overload: the mode is written as a signed integer, the counts as bytes.
    Transfer(static_cast<int32_t>(data.GetMode()), "m_Mode");
    Transfer(static_cast<uint8_t>(data.GetNumColorKeys()), "m_NumColorKeys");
    Transfer(static_cast<uint8_t>(data.GetNumAlphaKeys()), "m_NumAlphaKeys");
    EndField(field, name);
}

void JSONWrite::Transfer(const std::vector<core::string>& data, const char* name, uint32_t metaFlags)
{
    TransferArray(data, name, metaFlags);
}

// Writes an array of pairs in the map's key order, not an object keyed by the strings: a map of
// "a" to 1 gives [{"first":"a","second":1}].
void JSONWrite::Transfer(const std::map<core::string, uint32_t>& data, const char* name, uint32_t metaFlags)
{
    Field field;
    if (!BeginField(field, metaFlags))
        return;
    // BeginField has made the value an object; it must become an array before the first pair is
    // attached.
    m_CurrentNode->SetArray();
    for (const auto& entry : data)
    {
        Field pair;
        // The result can be ignored because flags of 0 are never skippable.
        BeginField(pair, 0);
        Transfer(entry.first, "first");
        Transfer(entry.second, "second");
        EndField(pair, "data");
    }
    EndField(field, name);
}

// Bypasses BeginField and EndField, so no meta flags apply and the version can't be omitted.
void JSONWrite::TransferSerializedVersion(int version)
{
    char text[256];
    std::snprintf(text, sizeof(text), "%d", version);
    Value value(text, m_Document.GetAllocator());
    if (m_CurrentNode != nullptr)
        AppendToNode(*m_CurrentNode, "serializedVersion", value);
}

// Works in place on the open value and discards anything it held. A string can't take members, so
// a later transfer into the same node is logged and dropped by AppendToNode.
void JSONWrite::SetStringValue(const char* text)
{
    if (m_CurrentNode != nullptr)
        m_CurrentNode->SetString(text, m_Document.GetAllocator());
}

void JSONWrite::BeginMetaGroup(const char* name)
{
    // Allocated on its own so that its address holds: the current node points into the group while
    // m_Groups may grow and move its pointers.
    Group* group = VZ_NEW(Group, kMemTempAlloc)();
    if (name != nullptr)
        group->name = name;
    group->value.SetObject();
    m_Groups.push_back(group);
    m_CurrentNode = &group->value;
}

// Needs an open group, since back() is read unchecked.
void JSONWrite::EndMetaGroup()
{
    Group* group = m_Groups.back();
    // The parent is the enclosing group or, for the outermost one, the document root, regardless
    // of which node was current at BeginMetaGroup. With two groups open the size is 2 and the
    // parent is entry 0.
    Value* parent = m_Groups.size() > 1 ? &m_Groups[m_Groups.size() - 2]->value : &m_Document;
    // Must precede the delete: this moves the value out and copies the name as key, so the group
    // can then go without taking its content along.
    AppendToNode(*parent, group->name.c_str(), group->value);
    m_CurrentNode = parent;
    m_Groups.pop_back();
    VZ_DELETE(group, kMemTempAlloc);
}

bool JSONWrite::OutputToString(core::string& output, bool pretty) const
{
    typedef rapidjson::GenericStringBuffer<rapidjson::UTF8<>, JsonTempAllocator> Buffer;
    // NaN and the infinities print as the library's NaN, Infinity and -Infinity rather than stopping the
    // printer half way; should it refuse anything else, no partial text is handed out.
    JsonTempAllocator allocator;
    // The buffer draws on the local allocator, which is declared first and therefore outlives it.
    Buffer buffer(&allocator);
    bool printed;
    if (pretty)
    {
        // The installed library's pretty printer takes no write flags, so it refuses non-finite numbers.
        rapidjson::PrettyWriter<Buffer, rapidjson::UTF8<>, rapidjson::UTF8<>, JsonTempAllocator> printer(
            buffer, &JsonTempAllocator::Shared());
        printer.SetIndent(' ', 4);
        printed = m_Document.Accept(printer);
    }
    else
    {
        rapidjson::Writer<Buffer, rapidjson::UTF8<>, rapidjson::UTF8<>, JsonTempAllocator,
                          rapidjson::kWriteNanAndInfFlag>
            printer(buffer, &JsonTempAllocator::Shared());
        printed = m_Document.Accept(printer);
    }
    if (!printed)
    {
        output.clear();
        return false;
    }
    // Copied by size before the buffer goes out of scope. The document is left unchanged, so it
    // can be printed again.
    output.assign(buffer.GetString(), buffer.GetSize());
    return true;
}
