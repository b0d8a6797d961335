#pragma once
#include <cstdint>
#include <map>
#include "Runtime/Utilities/CoreString.h"
#include <vector>

class RemoteValue;
typedef std::map<core::string, RemoteValue> RemoteValueMap;
// A std::vector: the engine array moves its elements bitwise, which a map member does not survive.
typedef std::vector<RemoteValue> RemoteValueArray;

// One value of the remote configuration, typed as the JSON held it.
class RemoteValue
{
public:
    enum Kind : uint8_t
    {
        kNull = 0,
        kInt32 = 1,
        // Signed 64-bit, or unsigned 32-bit that does not fit the signed form.
        kInt64 = 2,
        kUInt64 = 3,
        kDouble = 4,
        kBool = 5,
        kString = 6,
        kArray = 7,
        kObject = 8,
    };

    RemoteValue();
    ~RemoteValue();
    RemoteValue(const RemoteValue& other) = default;
    RemoteValue& operator=(const RemoteValue& other) = default;

    Kind GetKind() const { return m_Kind; }
    int32_t GetInt32() const { return static_cast<int32_t>(m_Scalar.i64); }
    int64_t GetInt64() const { return m_Scalar.i64; }
    uint64_t GetUInt64() const { return m_Scalar.u64; }
    double GetDouble() const { return m_Scalar.d; }
    bool GetBool() const { return m_Scalar.b; }
    const core::string& GetText() const { return m_Text; }
    const RemoteValueArray& GetItems() const { return m_Items; }
    const RemoteValueMap& GetMembers() const { return m_Members; }

    void SetNull();
    void SetInt32(int32_t value);
    void SetInt64(int64_t value);
    void SetUInt64(uint64_t value);
    void SetDouble(double value);
    void SetBool(bool value);
    void SetText(const core::string& text);
    // Makes the value an array of that many items; added items are null, surplus ones destroyed.
    RemoteValueArray& SetArray(size_t count);
    RemoteValueMap& SetObject();

private:
    Kind m_Kind;
    union
    {
        int64_t i64;
        uint64_t u64;
        double d;
        bool b;
    } m_Scalar;
    core::string m_Text;
    RemoteValueArray m_Items;
    RemoteValueMap m_Members;
};
