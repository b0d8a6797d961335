#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "Modules/JSONSerialize/JsonTempAllocator.h"
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Runtime/Utilities/CoreString.h"

namespace VuruzEngine
{
namespace Analytics
{
// The printer of one event record. The text and the printer's nesting live in a block inside the
// object (made on the stack); a long record spills over into temporary memory. Every call keeps
// whether printing still succeeds, so a caller checks once at the end.
class AnalyticsRecordPrinter
{
public:
    typedef rapidjson::MemoryPoolAllocator<JsonTempAllocator> Pool;
    typedef rapidjson::GenericStringBuffer<rapidjson::UTF8<>, Pool> Buffer;
    typedef rapidjson::Writer<Buffer, rapidjson::UTF8<>, rapidjson::UTF8<>, Pool, rapidjson::kWriteNanAndInfFlag>
        Writer;

    AnalyticsRecordPrinter();
    AnalyticsRecordPrinter(const AnalyticsRecordPrinter&) = delete;
    AnalyticsRecordPrinter& operator=(const AnalyticsRecordPrinter&) = delete;

    // As a document would hold them: text after a zero byte is not part of a name or a string.
    static size_t VisibleLength(const char* text, size_t size)
    {
        const void* zero = std::memchr(text, 0, size);
        return zero != nullptr ? static_cast<const char*>(zero) - text : size;
    }

    void Key(const char* name, size_t length) { m_Ok = m_Ok && m_Writer.Key(name, static_cast<rapidjson::SizeType>(length)); }
    void Key(const core::string& name) { Key(name.data(), VisibleLength(name.data(), name.size())); }
    void String(const core::string& text)
    {
        m_Ok = m_Ok && m_Writer.String(text.data(), static_cast<rapidjson::SizeType>(VisibleLength(text.data(), text.size())));
    }
    void Uint64(uint64_t value) { m_Ok = m_Ok && m_Writer.Uint64(value); }
    // A value of each kind a custom event's parameter holds, printed as a document holding it would be.
    void Scalar(const core::string& text) { String(text); }
    void Scalar(int32_t value) { m_Ok = m_Ok && m_Writer.Int(value); }
    void Scalar(uint32_t value) { m_Ok = m_Ok && m_Writer.Uint(value); }
    void Scalar(int64_t value) { m_Ok = m_Ok && m_Writer.Int64(value); }
    void Scalar(uint64_t value) { Uint64(value); }
    void Scalar(bool value) { m_Ok = m_Ok && m_Writer.Bool(value); }
    void Scalar(double value) { m_Ok = m_Ok && m_Writer.Double(value); }
    // Would print a boolean.
    void Scalar(const char*) = delete;
    void Value(const JSONWrite::Value& value) { m_Ok = m_Ok && value.Accept(m_Writer); }
    void StartObject() { m_Ok = m_Ok && m_Writer.StartObject(); }
    void EndObject() { m_Ok = m_Ok && m_Writer.EndObject(); }

    bool IsOk() const { return m_Ok; }
    const char* GetString() const { return m_Buffer.GetString(); }
    size_t GetSize() const { return m_Buffer.GetSize(); }

private:
    char m_Block[2048];
    Pool m_Pool;
    Buffer m_Buffer;
    Writer m_Writer;
    bool m_Ok;
};
} // namespace Analytics
} // namespace VuruzEngine
