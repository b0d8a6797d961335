#pragma once
#include <cstdint>

// Native records of managed value types that have no engine-side class; their layouts are the
// managed structs', so fields copy byte for byte.
struct JsonInt2Record
{
    int32_t x, y;
};
struct JsonInt3Record
{
    int32_t x, y, z;
};
struct JsonBoundsIntRecord
{
    JsonInt3Record position;
    JsonInt3Record size;
};
// A layer mask's bits.
struct JsonBitFieldRecord
{
    uint32_t bits;
};
struct JsonPropertyNameRecord
{
    int32_t id;
};
// An engine-object field as the JSON road holds it: the object's instance ID.
struct JsonObjectReferenceRecord
{
    int32_t instanceID;
};

static_assert(sizeof(JsonBoundsIntRecord) == 24, "position then size");
