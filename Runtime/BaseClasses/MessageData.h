#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/BaseClasses/Type.h"

// The argument of a message send. The value is read according to the parameter type: a pointer for
// class types, an Int32, a float or a bool for the pseudo-types. Sends without a parameter leave all
// fields zero.
struct MessageData
{
    const Vuruz::Type* type = nullptr;
    uint64_t value = 0;
    // Used by some conversions of the script handler.
    uint64_t secondValue = 0;

    MessageData() = default;

    static MessageData FromPointer(const Vuruz::Type* type, const void* pointer)
    {
        MessageData data;
        data.type = type;
        data.value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
        return data;
    }
    static MessageData FromInt(const Vuruz::Type* type, int32_t number)
    {
        MessageData data;
        data.type = type;
        data.value = static_cast<uint32_t>(number);
        return data;
    }
    static MessageData FromFloat(const Vuruz::Type* type, float number)
    {
        MessageData data;
        data.type = type;
        uint32_t bits;
        std::memcpy(&bits, &number, sizeof(bits));
        data.value = bits;
        return data;
    }
    static MessageData FromBool(const Vuruz::Type* type, bool flag)
    {
        MessageData data;
        data.type = type;
        data.value = flag ? 1u : 0u;
        return data;
    }

    void* GetPointer() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(value)); }
    int32_t GetInt() const { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
    float GetFloat() const
    {
        const uint32_t bits = static_cast<uint32_t>(value);
        float number;
        std::memcpy(&number, &bits, sizeof(number));
        return number;
    }
    bool GetBool() const { return (value & 0xFF) != 0; }
};
