#include "Modules/JSONSerialize/JsonRead.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
const size_t kParseStackBytes = 1024;
const unsigned kInSituParse =
    rapidjson::kParseInsituFlag | rapidjson::kParseNanAndInfFlag | rapidjson::kParseIterativeFlag;
const unsigned kCopyingParse = rapidjson::kParseNanAndInfFlag | rapidjson::kParseIterativeFlag;
// Padded texts parse recursively, much quicker than through the iterative parse's state table; a
// value nested deeper than kRecursiveParseDepth is handed whole to the iterative parse, so the stack
// never holds more than that many levels. Both report the same error for the same text.
const unsigned kRecursiveInSituParse = rapidjson::kParseInsituFlag | rapidjson::kParseNanAndInfFlag;
const unsigned kNestedIterativeParse = kInSituParse | rapidjson::kParseStopWhenDoneFlag;
const int32_t kRecursiveParseDepth = 64;

// Toward zero into 32 bits: negatives and NaN give 0, everything from 2^32 up saturates.
uint32_t Truncated(double value)
{
    if (!(value > 0.0))
        return 0;
    if (value >= 4294967296.0)
        return 4294967295u;
    return static_cast<uint32_t>(value);
}

// Text up to the first NUL, which a decoded \u0000 may put inside the string.
core::string_ref NodeText(const JsonValue& node)
{
    return core::string_ref(node.GetString());
}

int32_t ReadSInt32(const JsonValue* node)
{
    if (node->IsInt())
        return node->GetInt();
    if (node->IsNumber())
        return static_cast<int32_t>(Truncated(node->GetDouble()));
    if (node->IsString())
        return StringToInt(NodeText(*node));
    return 0;
}

uint32_t ReadUInt32(const JsonValue* node, uint32_t metaFlags)
{
    if (node->IsUint())
        return node->GetUint();
    if (node->IsNumber())
        return Truncated(node->GetDouble());
    if (node->IsString())
    {
        const char* text = node->GetString();
        if ((metaFlags & kJsonReadBoolAsInteger) != 0)
        {
            if (StrICmp(text, "true") == 0)
                return 1;
            if (StrICmp(text, "false") == 0)
                return 0;
        }
        return static_cast<uint32_t>(StringToInt(NodeText(*node)));
    }
    return 0;
}

// The name (ending at its zero) is exactly the member's bytes, which may hold a zero of their own.
bool NameEquals(const char* name, const char* member, size_t memberLength)
{
    for (size_t i = 0; i < memberLength; ++i)
        if (name[i] != member[i] || name[i] == 0)
            return false;
    return name[memberLength] == 0;
}

// A mark of a name by its first byte and its length: equal names have equal marks.
unsigned NameMark(char first, uint32_t length)
{
    return (static_cast<unsigned char>(first) + 97u * length) & 255u;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Sixteen hex digits, byte i of the value in memory order from pair i; anything else reads nothing.
bool ReadHex64(const JsonValue* node, uint64_t& value)
{
    if (!node->IsString() || std::strlen(node->GetString()) != 16)
        return false;
    const char* text = node->GetString();
    uint64_t result = 0;
    for (int i = 0; i < 8; ++i)
    {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        result |= static_cast<uint64_t>(high * 16 + low) << (8 * i);
    }
    value = result;
    return true;
}

// An in-situ text that may be read a block past its zero. Distinct from the library's stream so
// that its string scan below applies to padded texts only.
struct PaddedInsituText : rapidjson::InsituStringStream
{
    explicit PaddedInsituText(char* text) : rapidjson::InsituStringStream(text) {}
};

// Objects and arrays the thread's recursive parse is inside. Not on the stream: the parse copies its
// stream in and out of every string, and a wider stream stalls each copy.
thread_local int32_t t_RecursiveParseDepth = 0;
// Set by the string scan of a padded text when an escape has made a string shorter than its text.
// A text that parses has backslashes in escapes alone, so without one set it has none.
thread_local bool t_ParseDecodedEscape = false;

#if defined(__SSE2__)
// Bit i of ends set when byte i of the block ends a plain run; of quotes, when it is a quote.
inline unsigned PlainRunEnds(__m128i block, unsigned& quotes)
{
    const __m128i quote = _mm_cmpeq_epi8(block, _mm_set1_epi8('"'));
    const __m128i backslash = _mm_cmpeq_epi8(block, _mm_set1_epi8('\\'));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(0x1F)), block);
    quotes = static_cast<unsigned>(_mm_movemask_epi8(quote));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(quote, backslash), control)));
}

inline uint64_t PlainRunEndsAt(const char* p, int block, uint64_t& quotes)
{
    unsigned blockQuotes = 0;
    const unsigned ends = PlainRunEnds(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * block)), blockQuotes);
    quotes |= static_cast<uint64_t>(blockQuotes) << (16 * block);
    return static_cast<uint64_t>(ends) << (16 * block);
}
#else
inline bool EndsPlainRun(char c)
{
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}
#endif

// The first quote, backslash or control byte from p on; the zero ending the text is one. atQuote
// tells whether it is a quote, from the blocks already compared. p is at or before that zero, so
// the padding keeps the 64 bytes from p inside the text's memory; past them, aligned blocks never
// cross a page, and the last one holds the zero. Most names end in the first block and most values
// in the three after it: how far a run goes seldom decides a branch that is hard to foresee.
[[gnu::always_inline]] inline char* EndOfPlainRun(char* p, bool& atQuote)
{
#if defined(__SSE2__)
    uint64_t quotes = 0;
    uint64_t ends = PlainRunEndsAt(p, 0, quotes);
    if (ends == 0)
        ends = PlainRunEndsAt(p, 1, quotes) | PlainRunEndsAt(p, 2, quotes) | PlainRunEndsAt(p, 3, quotes);
    if (ends == 0)
    {
        p = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(p) + 64) & ~static_cast<uintptr_t>(15));
        for (;; p += 16)
        {
            unsigned blockQuotes = 0;
            const unsigned blockEnds = PlainRunEnds(_mm_load_si128(reinterpret_cast<const __m128i*>(p)), blockQuotes);
            if (blockEnds != 0)
            {
                ends = blockEnds;
                quotes = blockQuotes;
                break;
            }
        }
    }
    const unsigned at = static_cast<unsigned>(__builtin_ctzll(ends));
    atQuote = ((quotes >> at) & 1) != 0;
    return p + at;
#else
    while (!EndsPlainRun(*p))
        ++p;
    atQuote = *p == '"';
    return p;
#endif
}

template <class T> void AssignFormatted(core::string& value, const char* format, T number)
{
    char buffer[512];
    const int length = std::snprintf(buffer, sizeof(buffer), format, number);
    value.assign(buffer, length < 0 ? 0 : static_cast<size_t>(length) < sizeof(buffer) ? length : sizeof(buffer) - 1);
}
} // namespace

namespace rapidjson
{
template <> struct StreamTraits<PaddedInsituText>
{
    enum
    {
        copyOptimization = 1
    };
};

// The library scans strings byte by byte unless built for SIMD everywhere; the reader's own
// padded texts skip (or, after an escape, move down) each plain run at once.
template <>
template <>
inline void GenericReader<UTF8<>, UTF8<>, JsonTempAllocator>::ScanCopyUnescapedString<PaddedInsituText,
                                                                                      PaddedInsituText>(
    PaddedInsituText& is, PaddedInsituText& os)
{
    (void)os;
    bool atQuote = false;
    char* end = EndOfPlainRun(is.src_, atQuote);
    if (is.dst_ != is.src_)
    {
        t_ParseDecodedEscape = true;
        const size_t length = static_cast<size_t>(end - is.src_);
        std::memmove(is.dst_, is.src_, length);
        is.dst_ += length;
    }
    else
        is.dst_ = end;
    is.src_ = end;
}

// The library's string parse, but a string whose first plain run ends at its closing quote is
// taken at once: most hold no escape. The rest go through the library's loop out of line, so the
// common path keeps to a few registers.
template <>
template <>
inline void GenericReader<UTF8<>, UTF8<>, JsonTempAllocator>::ParseString<kRecursiveInSituParse, PaddedInsituText,
                                                                          JsonDocument>(PaddedInsituText& is,
                                                                                        JsonDocument& handler,
                                                                                        bool isKey)
{
    char* const head = is.src_ + 1;
    bool atQuote = false;
    char* const end = EndOfPlainRun(head, atQuote);
    if (RAPIDJSON_LIKELY(atQuote))
    {
        // The write position is left alone: every string sets it anew, and stored together with
        // the read position in one wide store it stalls the next read of either.
        *end = 0;
        is.src_ = end + 1;
        const SizeType length = static_cast<SizeType>(end - head);
        const bool success = isKey ? handler.Key(head, length, false) : handler.String(head, length, false);
        if (RAPIDJSON_UNLIKELY(!success))
            RAPIDJSON_PARSE_ERROR(kParseErrorTermination, is.Tell());
        return;
    }
    [this, &is, &handler, head, end, isKey]() __attribute__((noinline))
    {
        internal::StreamLocalCopy<PaddedInsituText> copy(is);
        PaddedInsituText& s(copy.s);
        s.src_ = end;
        s.dst_ = end;
        ParseStringToStream<kRecursiveInSituParse, UTF8<>, UTF8<>>(s, s);
        RAPIDJSON_PARSE_ERROR_EARLY_RETURN_VOID;
        const SizeType length = static_cast<SizeType>(s.PutEnd(head) - 1);
        const bool success = isKey ? handler.Key(head, length, false) : handler.String(head, length, false);
        if (RAPIDJSON_UNLIKELY(!success))
            RAPIDJSON_PARSE_ERROR(kParseErrorTermination, s.Tell());
    }();
}

// The library's value dispatch, with the nesting counted.
template <>
template <>
inline void GenericReader<UTF8<>, UTF8<>, JsonTempAllocator>::ParseValue<kRecursiveInSituParse, PaddedInsituText,
                                                                         JsonDocument>(PaddedInsituText& is,
                                                                                       JsonDocument& handler)
{
    switch (is.Peek())
    {
    case 'n':
        ParseNull<kRecursiveInSituParse>(is, handler);
        break;
    case 't':
        ParseTrue<kRecursiveInSituParse>(is, handler);
        break;
    case 'f':
        ParseFalse<kRecursiveInSituParse>(is, handler);
        break;
    case '"':
        ParseString<kRecursiveInSituParse>(is, handler);
        break;
    case '{':
    case '[':
        if (t_RecursiveParseDepth >= kRecursiveParseDepth)
        {
            IterativeParse<kNestedIterativeParse>(is, handler);
            break;
        }
        ++t_RecursiveParseDepth;
        if (is.Peek() == '{')
            ParseObject<kRecursiveInSituParse>(is, handler);
        else
            ParseArray<kRecursiveInSituParse>(is, handler);
        --t_RecursiveParseDepth;
        break;
    default:
        ParseNumber<kRecursiveInSituParse>(is, handler);
        break;
    }
}
} // namespace rapidjson

JSONRead::JSONRead(char* text, uint32_t flags, bool inSitu, bool textPadded)
    : m_Flags(flags), m_Version(0), m_TypeName(nullptr), m_FieldFound(false), m_Node(nullptr),
      m_Levels(kMemDynamicArray), m_OwnRenames(nullptr),
      m_NoEscapes(false), m_Document(nullptr, kParseStackBytes),
      m_ReadPosition(kMemDynamicArray)
{
    RestartMemberRun(nullptr);
    m_Levels.reserve(64);
    m_Levels.push_back(Level{-1, 0});
    m_ReadPosition.push_back(0);
    if (inSitu && textPadded)
    {
        PaddedInsituText stream(text);
        t_RecursiveParseDepth = 0;
        t_ParseDecodedEscape = false;
        m_Document.ParseStream<kRecursiveInSituParse, rapidjson::UTF8<>>(stream);
        m_NoEscapes = !t_ParseDecodedEscape;
    }
    else
    {
        m_NoEscapes = text != nullptr && std::strchr(text, '\\') == nullptr;
        if (inSitu)
            m_Document.ParseInsitu<kInSituParse>(text);
        else
            m_Document.Parse<kCopyingParse>(text);
    }
    m_Node = &m_Document;
}

// Members release in reverse order: the read positions, the document, then the levels.
JSONRead::~JSONRead() = default;

void JSONRead::RestartMemberRun(const JsonValue* object)
{
    m_MemberRun.object = object;
    m_MemberRun.length = 0;
    for (uint64_t& bits : m_MemberRun.marks)
        bits = 0;
}

inline void JSONRead::AddToMemberRun(char first, uint32_t length)
{
    const unsigned mark = NameMark(first, length);
    m_MemberRun.marks[mark >> 6] |= uint64_t(1) << (mark & 63);
    ++m_MemberRun.length;
}

// Fields are mostly read in the order their members were written, so the member after the object's
// run is tried first: when it has the name and no member of the run has its mark, it is the first
// member of that name. Null when it is not tried or differs; name is not empty.
inline const JsonValue* JSONRead::NextInMemberRun(const JsonValue* object, const char* name)
{
    const uint32_t next = m_MemberRun.length;
    if (object != m_MemberRun.object || next >= object->MemberCount())
        return nullptr;
    const auto& member = object->MemberBegin()[next];
    const uint32_t length = member.name.GetStringLength();
    const unsigned mark = NameMark(name[0], length);
    if ((m_MemberRun.marks[mark >> 6] & (uint64_t(1) << (mark & 63))) != 0 ||
        !NameEquals(name, member.name.GetString(), length))
        return nullptr;
    AddToMemberRun(name[0], length);
    // The next read most likely takes the next member: its name and text are fetched meanwhile.
    if (next + 1 < object->MemberCount())
        __builtin_prefetch((&member)[1].name.GetString());
    return &member.value;
}

// The first member of the name, found by the run or else searched for from the object's first.
const JsonValue* JSONRead::ObjectMember(const JsonValue* object, const char* name)
{
    if (object != m_MemberRun.object)
        RestartMemberRun(object);
    if (const JsonValue* value = NextInMemberRun(object, name))
        return value;
    // Most names differ in their first byte; the rest is compared without measuring the name
    // first, and never read past its end.
    const char first = name[0];
    const JsonValue::ConstMemberIterator begin = object->MemberBegin();
    const uint32_t count = object->MemberCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        const char* memberName = begin[i].name.GetString();
        const uint32_t length = begin[i].name.GetStringLength();
        if (memberName[0] == first && NameEquals(name, memberName, length))
        {
            if (i == m_MemberRun.length)
                AddToMemberRun(first, length);
            return &begin[i].value;
        }
    }
    return nullptr;
}

// A named look-up of the current node: the run's next member when it is the one, else the full one.
inline const JsonValue* JSONRead::FindMember(const char* renameTypeName, const char* name)
{
    if (name != nullptr && name[0] != 0)
        if (const JsonValue* value = NextInMemberRun(m_Node, name))
            return value;
    return LookupNode(renameTypeName, m_Node, name);
}

const JsonValue* JSONRead::DirectChild(const JsonValue* node, const char* name)
{
    if (node == nullptr)
        return nullptr;
    if (node->IsObject())
    {
        if (name == nullptr)
            return nullptr;
        if (name[0] == 0)
        {
            for (JsonValue::ConstMemberIterator member = node->MemberBegin(); member != node->MemberEnd(); ++member)
                if (member->name.GetStringLength() == 0)
                    return &member->value;
            return nullptr;
        }
        return ObjectMember(node, name);
    }
    if (node->IsArray())
    {
        int32_t& position = m_ReadPosition.back();
        const int32_t index = position++;
        // Past the last element there is nothing to find.
        if (index < 0 || static_cast<uint32_t>(index) >= node->Size())
            return nullptr;
        return &(*node)[static_cast<rapidjson::SizeType>(index)];
    }
    return nullptr;
}

const JsonValue* JSONRead::LookupNode(const char* renameTypeName, const JsonValue* node, const char* name)
{
    const JsonValue* child = DirectChild(node, name);
    if (child != nullptr || renameTypeName == nullptr)
        return child;
    const FieldRenameTable* tables[2] = {m_OwnRenames, &GetFieldRenameTable()};
    for (const FieldRenameTable* table : tables)
    {
        if (table == nullptr)
            continue;
        const FieldOldNameSet* oldNames = table->Find(renameTypeName, name);
        if (oldNames == nullptr)
            continue;
        for (const char* oldName : *oldNames)
        {
            child = DirectChild(node, oldName);
            if (child != nullptr)
                return child;
        }
    }
    return nullptr;
}

int32_t JSONRead::ReadSerializedVersion()
{
    Level& level = m_Levels.back();
    if (level.version != -1)
        return level.version;
    const JsonValue* node = DirectChild(m_Node, "serializedVersion");
    if (node != nullptr)
    {
        if (node->IsInt())
            level.version = node->GetInt();
        else if (node->IsNumber())
            level.version = static_cast<int32_t>(Truncated(node->GetDouble()));
        else if (node->IsString())
            level.version = StringToInt(NodeText(*node));
        else
            level.version = 0;
    }
    if (level.version == -1)
        level.version = 1;
    return level.version;
}

JSONRead::OpenRead JSONRead::BeginTransfer(const char* name, const char* typeName, uint32_t metaFlags,
                                           bool useOwnTypeName)
{
    OpenRead open{m_Node, m_TypeName, false};
    m_FieldFound = false;
    if ((metaFlags & kJsonReadSkipWhenNoEditorFields) != 0 && (m_Flags & 0x2) != 0)
        return open;
    if (name != nullptr && (m_Node == nullptr || !m_Node->IsObject()))
        return open;
    const JsonValue* node = FindMember(useOwnTypeName ? typeName : m_TypeName, name);
    m_Node = node;
    m_TypeName = typeName;
    if (node != nullptr)
    {
        // Written field by field in place: a level built whole on the stack and copied in is read
        // back wider than it was stored, which stalls every named read.
        const uint32_t levelFlags = metaFlags | CurrentMetaFlags();
        if (Level* level = m_Levels.emplace_back_uninitialized())
        {
            level->version = -1;
            level->metaFlags = levelFlags;
        }
        open.found = true;
    }
    return open;
}

void JSONRead::EndTransfer(const OpenRead& open)
{
    if (open.found)
    {
        m_FieldFound = true;
        m_Levels.pop_back();
    }
    m_Node = open.savedNode;
    m_TypeName = open.savedTypeName;
}

template <class T>
void JSONRead::NamedRead(T& value, const char* name, const char* typeName, uint32_t metaFlags, bool useOwnTypeName)
{
    const OpenRead open = BeginTransfer(name, typeName, metaFlags, useOwnTypeName);
    if (open.found)
        ReadValue(value);
    EndTransfer(open);
}

int32_t JSONRead::BeginArrayElements()
{
    if (m_Node->IsNull())
        return 0;
    if (!m_Node->IsArray())
    {
        ErrorString("Unexpected node type.");
        return -1;
    }
    return static_cast<int32_t>(m_Node->Size());
}

void JSONRead::SetElementNode(const JsonValue* arrayNode, size_t index, const char* elementTypeName)
{
    m_Node = &(*arrayNode)[static_cast<rapidjson::SizeType>(index)];
    m_TypeName = elementTypeName;
}

void JSONRead::ReadValue(int32_t& value)
{
    value = ReadSInt32(m_Node);
}

void JSONRead::ReadValue(int16_t& value)
{
    value = static_cast<int16_t>(ReadSInt32(m_Node));
}

void JSONRead::ReadValue(int8_t& value)
{
    value = static_cast<int8_t>(ReadSInt32(m_Node));
}

void JSONRead::ReadValue(uint32_t& value)
{
    value = ReadUInt32(m_Node, CurrentMetaFlags());
}

void JSONRead::ReadValue(uint16_t& value)
{
    value = static_cast<uint16_t>(ReadUInt32(m_Node, CurrentMetaFlags()));
}

void JSONRead::ReadValue(uint8_t& value)
{
    if (m_Node->IsBool() && (CurrentMetaFlags() & kJsonReadBoolAsInteger) != 0)
        value = m_Node->GetBool() ? 1 : 0;
    else
        value = static_cast<uint8_t>(ReadUInt32(m_Node, CurrentMetaFlags()));
}

void JSONRead::ReadValue(int64_t& value)
{
    if ((CurrentMetaFlags() & kJsonReadHex64) != 0)
    {
        uint64_t bits;
        if (ReadHex64(m_Node, bits))
            value = static_cast<int64_t>(bits);
        return;
    }
    if (m_Node->IsInt64())
        value = m_Node->GetInt64();
    else if (m_Node->IsNumber())
        value = static_cast<int64_t>(Truncated(m_Node->GetDouble()));
    else if (m_Node->IsString())
        value = StringToInt64(NodeText(*m_Node));
}

void JSONRead::ReadValue(uint64_t& value)
{
    if ((CurrentMetaFlags() & kJsonReadHex64) != 0)
    {
        ReadHex64(m_Node, value);
        return;
    }
    if (m_Node->IsUint64())
        value = m_Node->GetUint64();
    else if (m_Node->IsNumber())
        value = Truncated(m_Node->GetDouble());
    else if (m_Node->IsString())
        value = static_cast<uint64_t>(StringToInt64(NodeText(*m_Node)));
}

void JSONRead::ReadValue(float& value)
{
    if (m_Node->IsNumber())
        value = static_cast<float>(m_Node->GetDouble());
    else if (m_Node->IsString())
        value = SimpleStringToFloat(NodeText(*m_Node));
    else
        value = 0.0f;
}

void JSONRead::ReadValue(double& value)
{
    if (m_Node->IsNumber())
        value = m_Node->GetDouble();
    else if (m_Node->IsString())
        value = SimpleStringToFloat(NodeText(*m_Node));
    else
        value = 0.0;
}

void JSONRead::ReadValue(bool& value)
{
    if (m_Node->IsBool())
        value = m_Node->GetBool();
    else if (m_Node->IsString())
        value = StrICmp(m_Node->GetString(), "true") == 0;
    else if (m_Node->IsNumber())
        value = m_Node->GetDouble() != 0.0;
    else
        value = false;
}

void JSONRead::ReadValue(core::string& value)
{
    if (m_Node->IsString())
        value.assign(m_Node->GetString());
    else if (m_Node->IsBool())
        value.assign(m_Node->GetBool() ? "true" : "false");
    else if (m_Node->IsInt())
        AssignFormatted(value, "%i", m_Node->GetInt());
    else if (m_Node->IsUint())
        AssignFormatted(value, "%u", m_Node->GetUint());
    else if (m_Node->IsInt64())
        AssignFormatted(value, "%lli", static_cast<long long>(m_Node->GetInt64()));
    else if (m_Node->IsUint64())
        AssignFormatted(value, "%llu", static_cast<unsigned long long>(m_Node->GetUint64()));
    else if (m_Node->IsDouble())
        AssignFormatted(value, "%f", m_Node->GetDouble());
    else
        value.clear();
}

// A string's read asks nothing of the levels: the found member is read without opening one.
const JsonValue* JSONRead::FindTextMember(const char* name, uint32_t metaFlags)
{
    m_FieldFound = false;
    if ((metaFlags & kJsonReadSkipWhenNoEditorFields) != 0 && (m_Flags & 0x2) != 0)
        return nullptr;
    if (name != nullptr && (m_Node == nullptr || !m_Node->IsObject()))
        return nullptr;
    const JsonValue* node = FindMember(m_TypeName, name);
    m_FieldFound = node != nullptr;
    return node;
}

void JSONRead::FormatText(const JsonValue& node, core::string& text)
{
    const JsonValue* saved = m_Node;
    m_Node = &node;
    ReadValue(text);
    m_Node = saved;
}

bool JSONRead::TransferText(core::string_ref& text, core::string& scratch, const char* name, uint32_t metaFlags)
{
    const JsonValue* node = FindTextMember(name, metaFlags);
    if (node == nullptr)
        return false;
    if (!StringText(*node, text))
    {
        FormatText(*node, scratch);
        text = scratch;
    }
    return true;
}

#define JSON_NAMED_READ(T)                                                                                             \
    void JSONRead::Transfer(T& value, const char* name, uint32_t metaFlags, bool useOwnTypeName)                       \
    {                                                                                                                  \
        NamedRead(value, name, JsonReadTypeName<T>::Get(), metaFlags, useOwnTypeName);                                 \
    }
JSON_NAMED_READ(int32_t)
JSON_NAMED_READ(int16_t)
JSON_NAMED_READ(int8_t)
JSON_NAMED_READ(uint32_t)
JSON_NAMED_READ(uint16_t)
JSON_NAMED_READ(uint8_t)
JSON_NAMED_READ(int64_t)
JSON_NAMED_READ(uint64_t)
JSON_NAMED_READ(float)
JSON_NAMED_READ(double)
JSON_NAMED_READ(bool)
JSON_NAMED_READ(core::string)
#undef JSON_NAMED_READ
