/*
 * Gives two identifier types a Transfer method that hands their parts to a transfer object one by
 * one. The hash keeps its own sixteen bytes and converts from and to Hash128, while the GUID works
 * directly on words held elsewhere.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/Utilities/Hash128.h"

// "Hash128" as files store it: sixteen bytes in memory order.
struct StoredHash128
{
    uint8_t bytes[16] = {};

    StoredHash128() = default;
    explicit StoredHash128(const Hash128& hash) { std::memcpy(bytes, hash.u64, sizeof(bytes)); }
    Hash128 ToHash() const
    {
        // Copying bytes avoids reading the array as 64-bit words, for which it may not be aligned.
        Hash128 hash;
        std::memcpy(hash.u64, bytes, sizeof(bytes));
        return hash;
    }

    static const char* GetTypeString() { return "Hash128"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {
            "bytes[0]", "bytes[1]", "bytes[2]",  "bytes[3]",  "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
            "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]", "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(bytes[i], kNames[i]);
    }
};

// "GUID" as files store it: four 32-bit words, transferred in place through the pointer.
struct StoredGUID
{
    // Not owned; must point to four words before Transfer runs, since nothing there tests for
    // null.
    uint32_t* words = nullptr;

    static const char* GetTypeString() { return "GUID"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(words[0], "data[0]");
        transfer.Transfer(words[1], "data[1]");
        transfer.Transfer(words[2], "data[2]");
        transfer.Transfer(words[3], "data[3]");
    }
};
