#pragma once
#include <cstddef>
#include <functional>
#include <memory>

// Bytes handed to the platform without a copy: the data object wraps the client's memory and calls
// the client's deallocator when the platform's last reference goes, on whatever thread that is.
class MediaResourceLoaderData
{
public:
    typedef std::function<void(void* bytes, size_t length)> Deallocator;

    static std::shared_ptr<MediaResourceLoaderData> WithBytesNoCopy(void* bytes, size_t length, Deallocator deallocator);

    MediaResourceLoaderData(void* bytes, size_t length, Deallocator deallocator);
    ~MediaResourceLoaderData();
    MediaResourceLoaderData(const MediaResourceLoaderData&) = delete;
    MediaResourceLoaderData& operator=(const MediaResourceLoaderData&) = delete;

    const void* GetBytes() const { return m_Bytes; }
    size_t GetLength() const { return m_Length; }

private:
    void* m_Bytes;
    size_t m_Length;
    Deallocator m_Deallocator;
};
