#pragma once
#include <cstdint>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Runtime/Utilities/CoreString.h"

namespace VuruzEngine
{
namespace Analytics
{
// A custom analytics event in the making: its name and its parameters as one JSON object, with the
// running byte total that the client's size limits are measured against. The first value given for
// a key is the one kept. Main thread.
class CustomEventData
{
public:
    explicit CustomEventData(const core::string& name);
    CustomEventData(const CustomEventData&) = delete;
    CustomEventData& operator=(const CustomEventData&) = delete;

    const core::string& GetName() const { return m_Name; }
    bool HasKey(const core::string& key) const;

    // False, and nothing changes, when the key is there already.
    bool AddString(const core::string& key, const core::string& value);
    bool AddInt32(const core::string& key, int32_t value);
    bool AddUInt32(const core::string& key, uint32_t value);
    bool AddInt64(const core::string& key, int64_t value);
    bool AddUInt64(const core::string& key, uint64_t value);
    bool AddBool(const core::string& key, bool value);
    bool AddDouble(const core::string& key, double value);

    // Key bytes plus value bytes of every parameter kept.
    uint64_t GetByteTotal() const { return m_ByteTotal; }
    size_t GetParameterCount() const;
    // The parameters as JSON text ("{}" for none).
    core::string GetParametersJSON() const;

private:
    template <typename T> bool Add(const core::string& key, const T& value, size_t valueBytes);

    core::string m_Name;
    // Printing does not change the document, but the writer's printer is not const.
    mutable JSONWrite m_Parameters;
    uint64_t m_ByteTotal;
};
} // namespace Analytics
} // namespace VuruzEngine
