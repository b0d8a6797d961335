/*
 * Turns one binary entry of a shader blob into a SerializedSubProgram, plus the place of its code
 * within the entry. A cursor moves strictly forward, so the order of the reads is the format:
 * version, type, 16 skipped bytes, keywords, code, channels, constant buffers, resource bindings.
 * A read that runs short returns false through every level, and the caller then gets a result
 * without a program. The version word decides which of the later fields are read at all.
 */
#include "Runtime/Shaders/GpuPrograms/SubProgramBlobReader.h"
#include <cstring>
#include "Runtime/Shaders/ShaderKeywordRegistry.h"

namespace
{
// Reads checked against the end: every shortfall fails the whole entry.
class EntryCursor
{
public:
    EntryCursor(const uint8_t* begin, const uint8_t* end) : m_Begin(begin), m_Current(begin), m_End(end) {}

    bool Word(uint32_t& value)
    {
        if (Remaining() < 4)
            return false;
        // Copying works at any alignment of the entry and takes the word in the machine's own byte
        // order.
        std::memcpy(&value, m_Current, 4);
        m_Current += 4;
        return true;
    }
    bool Skip(size_t bytes)
    {
        if (Remaining() < bytes)
            return false;
        m_Current += bytes;
        return true;
    }
    // Length, bytes, padding to four.
    bool Bytes(const uint8_t*& data, size_t& length)
    {
        uint32_t stored = 0;
        if (!Word(stored))
            return false;
        // Widened before the addition, so where size_t has 64 bits a length near the 32-bit limit
        // cannot wrap to a small one. A stored length of 5 gives (5 + 3) & ~3 = 8: five bytes are
        // handed out, eight are passed over.
        const size_t padded = (static_cast<size_t>(stored) + 3) & ~static_cast<size_t>(3);
        if (Remaining() < padded)
            return false;
        // Points into the entry itself, so it is valid only as long as the caller keeps that
        // memory.
        data = m_Current;
        length = stored;
        m_Current += padded;
        return true;
    }
    bool String(core::string& text)
    {
        const uint8_t* data = nullptr;
        size_t length = 0;
        if (!Bytes(data, length))
            return false;
        text.assign(reinterpret_cast<const char*>(data), length);
        return true;
    }
    size_t Offset(const uint8_t* at) const { return static_cast<size_t>(at - m_Begin); }

private:
    // No read moves m_Current past m_End, so the difference is never negative and the cast keeps
    // its value.
    size_t Remaining() const { return static_cast<size_t>(m_End - m_Current); }

    const uint8_t* m_Begin;
    const uint8_t* m_Current;
    const uint8_t* m_End;
};

// The numbers are uninitialized until ReadParameter succeeds, so a record is not to be used after
// a failed read.
struct ParameterRecord
{
    core::string name;
    uint32_t type, rows, columns, matrix, arraySize, index;
};

bool ReadParameter(EntryCursor& cursor, ParameterRecord& record)
{
    return cursor.String(record.name) && cursor.Word(record.type) && cursor.Word(record.rows) &&
           cursor.Word(record.columns) && cursor.Word(record.matrix) && cursor.Word(record.arraySize) &&
           cursor.Word(record.index);
}

// The name comes separately because structure members are added under a longer name than the
// record holds. A matrix passes on its rows and a vector its columns; the other dimension is
// dropped.
void AddParameter(SerializedSubProgram& program, const ParameterRecord& record, const char* name)
{
    if (record.matrix != 0)
        program.AddMatrixParam(name, static_cast<int32_t>(record.index), static_cast<int32_t>(record.arraySize),
                               static_cast<int32_t>(record.type), static_cast<int32_t>(record.rows));
    else
        program.AddVectorParam(name, static_cast<int32_t>(record.index), static_cast<int32_t>(record.arraySize),
                               static_cast<int32_t>(record.type), static_cast<int32_t>(record.columns));
}

// Adds to the program while reading, so after a false return the program is half filled and has to
// be discarded, as ReadSubProgramFromBlob does.
bool ReadConstantBuffers(EntryCursor& cursor, uint32_t version, SerializedSubProgram& program)
{
    uint32_t blockCount = 0;
    if (!cursor.Word(blockCount))
        return false;
    for (uint32_t block = 0; block < blockCount; ++block)
    {
        core::string name;
        uint32_t size = 0, parameterCount = 0;
        // Name and size are read for the first block too, although unused there, to keep the
        // cursor in step.
        if (!cursor.String(name) || !cursor.Word(size) || !cursor.Word(parameterCount))
            return false;
        // The first block holds the parameters outside any constant buffer.
        if (block != 0)
            program.AddConstantBuffer(name.c_str(), static_cast<int32_t>(size));
        for (uint32_t i = 0; i < parameterCount; ++i)
        {
            ParameterRecord record;
            if (!ReadParameter(cursor, record))
                return false;
            AddParameter(program, record, record.name.c_str());
        }
        // Entries up to this version have no structure count; reading one would swallow the first
        // word of whatever comes next.
        if (version <= kSubProgramBlobStructsVersion)
            continue;
        uint32_t structCount = 0;
        if (!cursor.Word(structCount))
            return false;
        for (uint32_t s = 0; s < structCount; ++s)
        {
            core::string structName;
            uint32_t index = 0, arraySize = 0, structSize = 0, memberCount = 0;
            if (!cursor.String(structName) || !cursor.Word(index) || !cursor.Word(arraySize) ||
                !cursor.Word(structSize))
                return false;
            program.AddStructParam(structName.c_str(), static_cast<int32_t>(index), static_cast<int32_t>(arraySize),
                                   static_cast<int32_t>(structSize));
            if (!cursor.Word(memberCount))
                return false;
            for (uint32_t m = 0; m < memberCount; ++m)
            {
                ParameterRecord record;
                if (!ReadParameter(cursor, record))
                    return false;
                // Member "color" of structure "light" is added as "light.color".
                core::string memberName(structName);
                memberName.append(".", 1);
                memberName.append(record.name);
                AddParameter(program, record, memberName.c_str());
            }
        }
    }
    return true;
}

bool ReadResourceBindings(EntryCursor& cursor, uint32_t version, SerializedSubProgram& program)
{
    uint32_t count = 0;
    if (!cursor.Word(count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        core::string name;
        uint32_t kind = 0, index = 0, extra = 0, flags = 0;
        if (!cursor.String(name) || !cursor.Word(kind) || !cursor.Word(index) || !cursor.Word(extra))
            return false;
        // The order of the conditions matters: the extra word is consumed only for kind 0 in a
        // newer entry, and other bindings go on directly to the next name.
        if (version > kSubProgramBlobTextureFlagsVersion && kind == 0 && !cursor.Word(flags))
            return false;
        const int32_t signedIndex = static_cast<int32_t>(index);
        switch (kind)
        {
        case 0:
            // The meaning of extra depends on the version. Up to the sampler index version it is
            // the last argument; above it, extra moves to the third argument and the last one
            // comes from flags. There, flags of 5 give true for bit 0 and (5 >> 1) & 0x7F = 2.
            if (version <= kSubProgramBlobTextureFlagsVersion)
                program.AddTextureParam(name.c_str(), signedIndex, 0, false, static_cast<int32_t>(extra));
            else if (version <= kSubProgramBlobSamplerIndexVersion)
                program.AddTextureParam(name.c_str(), signedIndex, 0, flags != 0, static_cast<int32_t>(extra));
            else
                program.AddTextureParam(name.c_str(), signedIndex, static_cast<int32_t>(extra), (flags & 1) != 0,
                                        static_cast<int32_t>((flags >> 1) & 0x7F));
            break;
        case 1:
            program.AddConstantBufferBinding(name.c_str(), signedIndex);
            break;
        case 2:
            program.AddBufferParam(name.c_str(), signedIndex);
            break;
        case 3:
            program.AddUAVParam(name.c_str(), signedIndex, static_cast<int32_t>(extra));
            break;
        case 4:
            // Samplers are identified by extra, so the name that was read goes unused.
            program.AddSamplerParam(extra, signedIndex);
            break;
        // The words of an unknown kind are already consumed, so it can be ignored and the next
        // binding still starts in the right place.
        default:
            break;
        }
    }
    return true;
}
} // namespace

int32_t PeekSubProgramBlobType(const uint8_t* entry, size_t length)
{
    if (entry == nullptr || length < 8)
        return 0;
    uint32_t words[2];
    std::memcpy(words, entry, 8);
    // Uses the same minimum version as the full reader, so an entry too old to parse reports type
    // 0 here.
    return words[0] < kSubProgramBlobMinimumVersion ? 0 : static_cast<int32_t>(words[1]);
}

SubProgramBlobContents ReadSubProgramFromBlob(const uint8_t* entry, const uint8_t* end)
{
    SubProgramBlobContents result;
    if (entry == nullptr || end < entry)
        return result;
    EntryCursor cursor(entry, end);
    uint32_t version = 0, type = 0;
    // Each step depends on the one before it. Together they consume 4 + 4 + 16 = 24 bytes before
    // the keyword count.
    if (!cursor.Word(version) || version < kSubProgramBlobMinimumVersion || !cursor.Word(type) || !cursor.Skip(16))
        return result;
    std::unique_ptr<SerializedSubProgram> program(new SerializedSubProgram());
    program->m_GpuProgramType = static_cast<int32_t>(type);

    uint32_t keywordCount = 0;
    if (!cursor.Word(keywordCount))
        return result;
    for (uint32_t i = 0; i < keywordCount; ++i)
    {
        core::string keyword;
        if (!cursor.String(keyword))
            return result;
        // The entry stores keywords by name; their indices are looked up in the running registry.
        program->m_KeywordSet.Enable(GetShaderKeywordIndex(keyword.c_str()));
    }

    const uint8_t* code = nullptr;
    size_t codeLength = 0;
    if (!cursor.Bytes(code, codeLength))
        return result;

    uint32_t sourceMask = 0, bindingCount = 0;
    if (!cursor.Word(sourceMask) || !cursor.Word(bindingCount))
        return result;
    for (uint32_t i = 0; i < bindingCount; ++i)
    {
        uint32_t source = 0, target = 0;
        if (!cursor.Word(source) || !cursor.Word(target))
            return result;
        program->m_Channels.Bind(static_cast<int32_t>(source), static_cast<int32_t>(target));
    }
    // OR-ed in after the bindings, so bits already present in the map are kept.
    program->m_Channels.m_SourceMap |= static_cast<int32_t>(sourceMask);

    if (!ReadConstantBuffers(cursor, version, *program) || !ReadResourceBindings(cursor, version, *program))
        return result;

    // The result is filled only after everything has parsed, so each early return above hands back
    // a null program. The offset counts from the start of the entry, not of the whole blob.
    result.codeOffset = cursor.Offset(code);
    result.codeLength = codeLength;
    result.program = std::move(program);
    return result;
}
