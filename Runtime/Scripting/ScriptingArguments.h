#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"

// The arguments of one managed call, built on the caller's stack in parameter order. Each argument
// pointer is what the runtime receives: the own value slot for by-value kinds, the reference itself
// for reference kinds, the caller's address for structs and out parameters.
class ScriptingArguments
{
public:
    enum
    {
        kMaxArgs = 12
    };
    enum ArgType : int32_t
    {
        kArgBoolean = 0,
        kArgInt = 1,
        kArgFloat = 2,
        kArgValue = 3,
        kArgString = 4,
        kArgObject = 5,
        kArgStruct = 6,
        kArgArray = 7,
        kArgEnum = 8,
        kArgInt64 = 9,
        kArgIntPtr = 10,
        kArgUInt64 = 11,
        kArgOutArgument = 12,
    };

    ScriptingArguments();
    ScriptingArguments(const ScriptingArguments& other);
    ScriptingArguments& operator=(const ScriptingArguments& other);

    // Each adder fills position count and counts it; a thirteenth argument is refused with an error
    // log and leaves the block as it was.
    void AddBoolean(bool value);
    void AddInt(int32_t value);
    void AddFloat(float value);
    // A new managed string made from UTF-8 text; null text passes a null reference.
    void AddString(const char* utf8);
    void AddManagedString(ScriptingStringPtr string);
    void AddObject(ScriptingObjectPtr object);
    // The address of a value-type argument in the caller's memory; it must outlive the call.
    void AddStruct(void* address);
    void AddArray(ScriptingArrayPtr array);
    void AddEnum(int32_t value);
    void AddInt64(int64_t value);
    void AddIntPtr(void* value);
    void AddUInt64(uint64_t value);
    // The caller's variable for an out or ref parameter; the method writes through it.
    void AddOutArgument(void* address);

    int GetCount() const { return m_Count; }
    bool GetBooleanAt(int index) const;
    int32_t GetTypeAt(int index) const { return m_Types[index]; }
    void* GetArgumentAt(int index) const { return m_Arguments[index]; }
    void** GetArgumentArray() { return m_Arguments; }

    // Drops trailing arguments the method does not take; returns the method's parameter count.
    int AdjustArgumentCount(ScriptingMethodPtr method);
    bool MatchesParameterCount(ScriptingMethodPtr method) const;

    void CopyFrom(const ScriptingArguments& other);

protected:
    // False (after the log) when the block is full.
    bool HasRoom() const;

    uint64_t m_Values[kMaxArgs];
    void* m_Arguments[kMaxArgs];
    int32_t m_Types[kMaxArgs];
    int32_t m_Count;
};
