#pragma once
#include <cstdint>

// What the audio objects hand the kit as user data: a tag that tells which kind of object owns the
// record, so a callback never takes one kind of owner for another. The tag is the CRC-32 of the
// kind's text.
struct SoundUserDataGeneric
{
    uint32_t m_TypeTag = 0;
    void* m_Owner = nullptr;
    const char* m_TypeString = nullptr;

    void Set(uint32_t tag, const char* typeString, void* owner)
    {
        m_TypeTag = tag;
        m_TypeString = typeString;
        m_Owner = owner;
    }
    // Null unless the record belongs to that kind.
    template <class T> static T* GetOwner(const void* userData, uint32_t tag)
    {
        const SoundUserDataGeneric* record = static_cast<const SoundUserDataGeneric*>(userData);
        return record != nullptr && record->m_TypeTag == tag ? static_cast<T*>(record->m_Owner) : nullptr;
    }
};

// The standard CRC-32 of a kind's text.
uint32_t ComputeSoundUserDataTag(const char* typeString);
