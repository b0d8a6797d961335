#pragma once
#include <cstddef>
#include <cstdint>

// Protocol Buffers wire format written straight to a file descriptor, safe inside a signal handler:
// no allocation, no lock, only write(). A negative descriptor writes nothing and only counts, so the
// same calls measure a message before its length prefix goes out. Each returns its byte count.

enum ProtobufWireType : uint32_t
{
    kProtobufWireVarint = 0,
    kProtobufWireFixed64 = 1,
    kProtobufWireLengthDelimited = 2,
    kProtobufWireFixed32 = 5,
};

size_t WriteVarint(int fd, uint64_t value);
size_t WriteRawBytes(int fd, const void* bytes, size_t size);
size_t WriteFieldKey(int fd, uint32_t field, ProtobufWireType wireType);
// Key, byte count, bytes; a null text is an empty one.
size_t WriteStringField(int fd, uint32_t field, const char* text, size_t length);
size_t WriteStringField(int fd, uint32_t field, const char* text);
size_t WriteVarintField(int fd, uint32_t field, uint64_t value);
// The key and length of an embedded message whose body follows.
size_t WriteMessageHeader(int fd, uint32_t field, size_t bodySize);
