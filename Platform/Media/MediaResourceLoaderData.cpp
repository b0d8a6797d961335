/*
 * Wraps the caller's memory and gives it back through the deallocator in the destructor, with the
 * same pointer and length, so the bytes must stay valid until then.
 */
#include "Platform/Media/MediaResourceLoaderData.h"
#include <utility>

std::shared_ptr<MediaResourceLoaderData> MediaResourceLoaderData::WithBytesNoCopy(void* bytes, size_t length,
                                                                                  Deallocator deallocator)
{
    return std::make_shared<MediaResourceLoaderData>(bytes, length, std::move(deallocator));
}

MediaResourceLoaderData::MediaResourceLoaderData(void* bytes, size_t length, Deallocator deallocator)
    : m_Bytes(bytes), m_Length(length), m_Deallocator(std::move(deallocator))
{
}

MediaResourceLoaderData::~MediaResourceLoaderData()
{
    // Calling an empty std::function throws, so without a deallocator the memory is left to its
    // owner.
    if (m_Deallocator)
        m_Deallocator(m_Bytes, m_Length);
}
