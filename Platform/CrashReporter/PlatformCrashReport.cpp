/*
 * Decodes a crash report in protobuf wire format into a PlatformCrashReport in one forward pass.
 * WireReader takes one key and value at a time off the buffer, ForEachField hands each to a
 * visitor, and ParseCrashReport uses that pair for the top level and again for the body of each
 * known record. A visitor that returns false stops the whole parse. The error string is shared by
 * both levels, so a reason found inside a record reaches the caller unchanged.
 */
#include "Platform/CrashReporter/PlatformCrashReport.h"
#include "Platform/CrashReporter/CrashReportFields.h"
#include "Platform/CrashReporter/ProtobufWireWriter.h"

namespace
{
// Only the members that match wireType are filled: varint for a varint, bytes and length for a
// length-delimited field. Fixed-size values are stepped over and not kept. The bytes pointer
// refers into the input buffer, so it must not outlive it.
struct WireField
{
    uint32_t number = 0;
    uint32_t wireType = 0;
    uint64_t varint = 0;
    const uint8_t* bytes = nullptr;
    size_t length = 0;
};

// Reads forward over a borrowed buffer. The cursor never passes m_End, because each advance is
// preceded by a check of the bytes left. After a failure the cursor may stand in the middle of a
// field, so reading must stop there.
class WireReader
{
public:
    WireReader(const uint8_t* data, size_t size) : m_Cursor(data), m_End(data + size) {}

    bool AtEnd() const { return m_Cursor == m_End; }

    bool ReadVarint(uint64_t& value)
    {
        value = 0;
        // Each byte carries seven bits, lowest group first, and its top bit says that more follow.
        // AC 02 gives 0x2C + (2 << 7) = 300. Shifts 0 to 63 allow ten bytes; of the tenth only the
        // lowest bit fits into the result.
        for (int shift = 0; shift < 64; shift += 7)
        {
            if (m_Cursor == m_End)
                return Fail("truncated varint");
            const uint8_t byte = *m_Cursor++;
            value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                return true;
        }
        return Fail("varint longer than ten bytes");
    }

    bool ReadField(WireField& field)
    {
        uint64_t key = 0;
        if (!ReadVarint(key))
            return false;
        // The low three bits of the key are the wire type and the rest is the field number, so
        // 0x1A is field 3 with wire type 2. Zero is not a valid number in protobuf, and the upper
        // limit keeps the cast below from losing bits.
        if ((key >> 3) == 0 || (key >> 3) > UINT32_MAX)
            return Fail("bad field number");
        field.number = static_cast<uint32_t>(key >> 3);
        field.wireType = static_cast<uint32_t>(key & 7);
        switch (field.wireType)
        {
        case kProtobufWireVarint:
            return ReadVarint(field.varint);
        case kProtobufWireFixed64:
            return Skip(8);
        case kProtobufWireFixed32:
            return Skip(4);
        case kProtobufWireLengthDelimited:
        {
            uint64_t length = 0;
            if (!ReadVarint(length))
                return false;
            // Compared as 64-bit values before the cursor moves, so a huge length can neither be
            // cut down by the cast nor push the pointer out of the buffer.
            if (length > static_cast<uint64_t>(m_End - m_Cursor))
                return Fail("length past the end");
            field.bytes = m_Cursor;
            field.length = static_cast<size_t>(length);
            m_Cursor += length;
            return true;
        }
        default:
            return Fail("unsupported wire type");
        }
    }

    const std::string& Error() const { return m_Error; }

private:
    bool Skip(size_t count)
    {
        if (count > static_cast<size_t>(m_End - m_Cursor))
            return Fail("truncated fixed field");
        m_Cursor += count;
        return true;
    }

    // The result is false on every call, which lets callers record the reason and leave in one
    // return statement.
    bool Fail(const char* reason)
    {
        m_Error = reason;
        return false;
    }

    const uint8_t* m_Cursor;
    const uint8_t* m_End;
    std::string m_Error;
};

// Calls visit(field) for each field of a message; false on the first malformed one or when visit
// refuses a field.
template <typename Visit>
bool ForEachField(const uint8_t* data, size_t size, std::string& error, Visit visit)
{
    WireReader reader(data, size);
    while (!reader.AtEnd())
    {
        WireField field;
        if (!reader.ReadField(field))
        {
            error = reader.Error();
            return false;
        }
        if (!visit(field))
        {
            // A nested pass has already stored its own, more precise reason. This text is for a
            // visitor that refused the field without giving one.
            if (error.empty())
                error = "field " + std::to_string(field.number) + " has the wrong wire type";
            return false;
        }
    }
    return true;
}

// Copies by length, so the string outlives the input buffer and keeps embedded zero bytes.
bool TakeString(const WireField& field, std::string& out)
{
    if (field.wireType != kProtobufWireLengthDelimited)
        return false;
    out.assign(reinterpret_cast<const char*>(field.bytes), field.length);
    return true;
}

// The output stays as it was when the wire type is wrong. If a scalar field occurs twice, the
// later value wins.
bool TakeVarint(const WireField& field, uint64_t& out)
{
    if (field.wireType != kProtobufWireVarint)
        return false;
    out = field.varint;
    return true;
}

// The wire type cannot tell a message from a string; whether the body really is a message shows
// only when the nested pass decodes it.
bool IsMessage(const WireField& field)
{
    return field.wireType == kProtobufWireLengthDelimited;
}
} // namespace

bool ParseCrashReport(const uint8_t* data, size_t size, PlatformCrashReport& report, std::string& error)
{
    // Clears anything left from an earlier parse. After a failure the report holds what was
    // decoded up to that point.
    report = PlatformCrashReport();
    bool hasSignal = false;
    const bool parsed = ForEachField(data, size, error, [&](const WireField& top) {
        switch (top.number)
        {
        case kCrashReportSignal:
            hasSignal = true;
            // The wire type is tested before the nested pass because top.bytes is null for other
            // types. A second signal record would be merged into the same fields.
            return IsMessage(top) && ForEachField(top.bytes, top.length, error, [&](const WireField& f) {
                       if (f.number == 1)
                           return TakeString(f, report.signal.name);
                       if (f.number == 2)
                           return TakeString(f, report.signal.code);
                       if (f.number == 3)
                           return TakeVarint(f, report.signal.address);
                       return true;
                   });
        case kCrashReportThread:
        {
            CrashReportThread thread;
            const bool ok = IsMessage(top) && ForEachField(top.bytes, top.length, error, [&](const WireField& f) {
                                uint64_t value = 0;
                                if (f.number == 1)
                                    return TakeVarint(f, thread.number);
                                // The comma expression makes the visitor return true whatever was
                                // stored; without it, a crashed value of 0 would count as a
                                // refusal.
                                if (f.number == 2)
                                    return TakeVarint(f, value) && ((thread.crashed = value != 0), true);
                                // A repeated field: each occurrence adds a frame, in file order.
                                if (f.number == 3)
                                    return TakeVarint(f, value) && (thread.frames.push_back(value), true);
                                return true;
                            });
            // Stored before the result is looked at, so a damaged thread record still leaves its
            // readable part in the report.
            report.threads.push_back(std::move(thread));
            return ok;
        }
        case kCrashReportImage:
        {
            CrashReportImage image;
            const bool ok = IsMessage(top) && ForEachField(top.bytes, top.length, error, [&](const WireField& f) {
                                if (f.number == 1)
                                    return TakeString(f, image.name);
                                if (f.number == 2)
                                    return TakeString(f, image.uuid);
                                if (f.number == 3)
                                    return TakeVarint(f, image.baseAddress);
                                if (f.number == 4)
                                    return TakeVarint(f, image.size);
                                return true;
                            });
            report.images.push_back(std::move(image));
            return ok;
        }
        case kCrashReportManagedException:
            // Set even for a record without any fields, so an exception with empty texts can be
            // told from no exception.
            report.hasManagedException = true;
            return IsMessage(top) && ForEachField(top.bytes, top.length, error, [&](const WireField& f) {
                       if (f.number == 1)
                           return TakeString(f, report.exceptionType);
                       if (f.number == 2)
                           return TakeString(f, report.exceptionMessage);
                       if (f.number == 3)
                           return TakeString(f, report.exceptionStackTrace);
                       return true;
                   });
        case kCrashReportLogMessage:
        {
            CrashReportLogMessage log;
            const bool ok = IsMessage(top) && ForEachField(top.bytes, top.length, error, [&](const WireField& f) {
                                uint64_t value = 0;
                                if (f.number == 1)
                                    return TakeString(f, log.message);
                                if (f.number == 2)
                                    return TakeVarint(f, log.timestamp);
                                if (f.number == 3)
                                    return TakeVarint(f, value) && ((log.frame = static_cast<uint32_t>(value)), true);
                                // The value is narrowed to 32 bits before it becomes signed, so -1
                                // is recovered from both its sign-extended 64-bit form and the
                                // plain 0xFFFFFFFF.
                                if (f.number == 4)
                                    return TakeVarint(f, value) &&
                                           ((log.type = static_cast<int32_t>(static_cast<uint32_t>(value))), true);
                                return true;
                            });
            report.logMessages.push_back(std::move(log));
            return ok;
        }
        // Pairs are kept in file order, and a repeated key gives a second pair instead of
        // replacing the first.
        case kCrashReportUserMetadata:
        {
            std::pair<std::string, std::string> pair;
            const bool ok = IsMessage(top) && ForEachField(top.bytes, top.length, error, [&](const WireField& f) {
                                if (f.number == 1)
                                    return TakeString(f, pair.first);
                                if (f.number == 2)
                                    return TakeString(f, pair.second);
                                return true;
                            });
            report.userMetadata.push_back(std::move(pair));
            return ok;
        }
        // Unknown records are accepted, but ReadField has already checked their framing.
        default:
            return true;
        }
    });
    if (!parsed)
    {
        if (error.empty())
            error = "malformed record";
        return false;
    }
    // Empty input passes the loop without an error and is rejected here.
    if (!hasSignal)
    {
        error = "no signal record";
        return false;
    }
    return true;
}
