#pragma once
#include <cstdint>
#include <vector>
#include "Modules/JSONSerialize/JsonReadDocument.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class FieldRenameTable;
// The JSON forms of structured values; whoever reads one includes its definition.
template <class T> struct JsonForm;

// The type name a read sets as the key for former field names: the form's for structured values.
template <class T> struct JsonReadTypeName
{
    static const char* Get() { return JsonForm<T>::TypeName(); }
};
#define VURUZ_JSON_READ_TYPE_NAME(T, name)                                                                             \
    template <> struct JsonReadTypeName<T>                                                                             \
    {                                                                                                                  \
        static const char* Get() { return name; }                                                                      \
    };
VURUZ_JSON_READ_TYPE_NAME(int32_t, "int")
VURUZ_JSON_READ_TYPE_NAME(int16_t, "SInt16")
VURUZ_JSON_READ_TYPE_NAME(int8_t, "SInt8")
VURUZ_JSON_READ_TYPE_NAME(uint32_t, "unsigned int")
VURUZ_JSON_READ_TYPE_NAME(uint16_t, "UInt16")
VURUZ_JSON_READ_TYPE_NAME(uint8_t, "UInt8")
VURUZ_JSON_READ_TYPE_NAME(int64_t, "SInt64")
VURUZ_JSON_READ_TYPE_NAME(uint64_t, "UInt64")
VURUZ_JSON_READ_TYPE_NAME(float, "float")
VURUZ_JSON_READ_TYPE_NAME(double, "double")
VURUZ_JSON_READ_TYPE_NAME(bool, "bool")
VURUZ_JSON_READ_TYPE_NAME(core::string, "string")
#undef VURUZ_JSON_READ_TYPE_NAME

// Meta flags the reader interprets.
enum : uint32_t
{
    kJsonReadBoolAsInteger = 0x100,
    kJsonReadSkipWhenNoEditorFields = 0x80000,
    kJsonReadHex64 = 0x1000000,
};

// Readable bytes a padded text has past its closing zero: an in-situ parse of such a text scans
// strings whole blocks at a time, the first 64 bytes of each plain run at once.
constexpr size_t kJsonTextPadding = 64;

// Transfer reader over a parsed JSON document: each named read finds one member of the current
// node, converts it to the asked type and never fails the whole read.
class JSONRead
{
public:
    // Parses the text (rewritten in place when inSitu); the parse result is ParseErrorCode().
    // textPadded: kJsonTextPadding bytes past the text's zero may be read.
    JSONRead(char* text, uint32_t flags, bool inSitu, bool textPadded = false);
    ~JSONRead();
    JSONRead(const JSONRead&) = delete;
    JSONRead& operator=(const JSONRead&) = delete;

    int ParseErrorCode() const { return static_cast<int>(m_Document.GetParseError()); }
    uint32_t GetFlags() const { return m_Flags; }
    const JsonValue* GetCurrentNode() const { return m_Node; }
    // For readers of their own shapes (maps keyed by member name); the caller restores it.
    void SetCurrentNode(const JsonValue* node) { m_Node = node; }
    const char* GetTypeName() const { return m_TypeName; }
    bool FieldWasRead() const { return m_FieldFound; }
    void DeclareVersion(int32_t version) { m_Version = version; }
    int32_t ReadSerializedVersion();

    // A named read opened: the node it found is current until EndTransfer.
    struct OpenRead
    {
        const JsonValue* savedNode;
        const char* savedTypeName;
        bool found;
    };
    // Steps 1-6 of a named read up to the value itself; a found read has pushed its level.
    OpenRead BeginTransfer(const char* name, const char* typeName, uint32_t metaFlags, bool useOwnTypeName);
    void EndTransfer(const OpenRead& open);

    void Transfer(int32_t& value, const char* name, uint32_t metaFlags = 0, bool useOwnTypeName = false);
    void Transfer(int16_t& value, const char* name, uint32_t metaFlags = 0, bool useOwnTypeName = false);
    void Transfer(int8_t& value, const char* name, uint32_t metaFlags = 0, bool useOwnTypeName = false);
    void Transfer(uint32_t& value, const char* name, uint32_t metaFlags = 0, bool useOwnTypeName = false);
    void Transfer(uint16_t& value, const char* name, uint32_t metaFlags = 0, bool useOwnTypeName = false);
    void Transfer(uint8_t& value, const char* name, uint32_t metaFlags = 0, bool useOwnTypeName = false);
    void Transfer(int64_t& value, const char* name, uint32_t metaFlags = 0, bool useOwnTypeName = false);
    void Transfer(uint64_t& value, const char* name, uint32_t metaFlags = 0, bool useOwnTypeName = false);
    void Transfer(float& value, const char* name, uint32_t metaFlags = 0, bool useOwnTypeName = false);
    void Transfer(double& value, const char* name, uint32_t metaFlags = 0, bool useOwnTypeName = false);
    void Transfer(bool& value, const char* name, uint32_t metaFlags = 0, bool useOwnTypeName = false);
    void Transfer(core::string& value, const char* name, uint32_t metaFlags = 0, bool useOwnTypeName = false);

    // The named member's text by the string rule without copying a string node's text (the view lives
    // as long as the document); other kinds are formatted into scratch. False when it is absent.
    bool TransferText(core::string_ref& text, core::string& scratch, const char* name, uint32_t metaFlags = 0);
    // Its two steps, for readers that make no scratch unless the member is no string: the member the
    // text read takes (null when absent; FieldWasRead tells), then a string node's view (false for
    // other kinds) or the other kinds formatted by the string rule.
    const JsonValue* FindTextMember(const char* name, uint32_t metaFlags = 0);
    bool StringText(const JsonValue& node, core::string_ref& text) const
    {
        if (!node.IsString())
            return false;
        // Without a backslash in the text no string holds a decoded zero: its length is its text's.
        text = m_NoEscapes ? core::string_ref(node.GetString(), node.GetStringLength())
                           : core::string_ref(node.GetString());
        return true;
    }
    void FormatText(const JsonValue& node, core::string& text);

    // The current node's value by the type's rule, with the innermost level's meta flags.
    void ReadValue(int32_t& value);
    void ReadValue(int16_t& value);
    void ReadValue(int8_t& value);
    void ReadValue(uint32_t& value);
    void ReadValue(uint16_t& value);
    void ReadValue(uint8_t& value);
    void ReadValue(int64_t& value);
    void ReadValue(uint64_t& value);
    void ReadValue(float& value);
    void ReadValue(double& value);
    void ReadValue(bool& value);
    void ReadValue(core::string& value);
    template <class T> void ReadValue(T& value) { JsonForm<T>::Transfer(*this, value); }

    // Array reads, with the array node current: the element count (0 for null), or -1 when the
    // node is no array (logged, the target stays). Then each element in turn, then back.
    int32_t BeginArrayElements();
    void SetElementNode(const JsonValue* arrayNode, size_t index, const char* elementTypeName);
    void EndArrayElements(const JsonValue* arrayNode) { m_Node = arrayNode; }

    // A structured value: its node opened under the form's type name, then the form's member reads.
    template <class T> void Transfer(T& value, const char* name, uint32_t metaFlags = 0, bool useOwnTypeName = false)
    {
        const OpenRead open = BeginTransfer(name, JsonReadTypeName<T>::Get(), metaFlags, useOwnTypeName);
        if (open.found)
            ReadValue(value);
        EndTransfer(open);
    }
    template <class T> void Transfer(std::vector<T>& values, const char* name, uint32_t metaFlags = 0, bool = false)
    {
        TransferArray(values, name, JsonReadTypeName<T>::Get(), metaFlags);
    }

    // Reads the named array (a std::vector or dynamic_array); elements a resize adds start at
    // their default. Plain elements read under the array's level, structured ones inside their node.
    template <class Array>
    void TransferArray(Array& values, const char* name, const char* elementTypeName, uint32_t metaFlags = 0)
    {
        const OpenRead open = BeginTransfer(name, "vector", metaFlags, false);
        if (open.found)
        {
            const JsonValue* arrayNode = m_Node;
            const int32_t count = BeginArrayElements();
            if (count >= 0)
            {
                values.resize(static_cast<size_t>(count), typename Array::value_type());
                for (int32_t i = 0; i < count; ++i)
                {
                    SetElementNode(arrayNode, static_cast<size_t>(i), elementTypeName);
                    ReadValue(values[static_cast<size_t>(i)]);
                }
                EndArrayElements(arrayNode);
            }
        }
        EndTransfer(open);
    }

    const JsonValue* LookupNode(const char* renameTypeName, const JsonValue* node, const char* name);

private:
    struct Level
    {
        int32_t version;
        uint32_t metaFlags;
    };
    // The leading members of one object that look-ups found in order, with a bit for each mark of
    // their names (JsonRead.cpp): a name whose mark has no bit can be none of them, so the member
    // after them, when it matches, is the first of that name.
    struct MemberRun
    {
        const JsonValue* object;
        uint32_t length;
        uint64_t marks[4];
    };
    void RestartMemberRun(const JsonValue* object);
    void AddToMemberRun(char first, uint32_t length);
    const JsonValue* NextInMemberRun(const JsonValue* object, const char* name);
    const JsonValue* ObjectMember(const JsonValue* object, const char* name);
    const JsonValue* FindMember(const char* renameTypeName, const char* name);
    template <class T>
    void NamedRead(T& value, const char* name, const char* typeName, uint32_t metaFlags, bool useOwnTypeName);
    const JsonValue* DirectChild(const JsonValue* node, const char* name);
    uint32_t CurrentMetaFlags() const { return m_Levels.back().metaFlags; }

    uint32_t m_Flags;
    int32_t m_Version;
    const char* m_TypeName;
    bool m_FieldFound;
    const JsonValue* m_Node;
    dynamic_array<Level> m_Levels;
    const FieldRenameTable* m_OwnRenames;
    bool m_NoEscapes;
    JsonDocument m_Document;
    dynamic_array<int32_t> m_ReadPosition;
    MemberRun m_MemberRun;
};

template <> struct IsReadingTransfer<JSONRead> : std::true_type
{
};
