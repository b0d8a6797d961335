/*
 * Hashes a kind's text, without its terminating zero, into the tag that GetOwner compares.
 */
#include "Modules/Audio/Public/sound/SoundUserData.h"
#include <cstring>
#include "Runtime/Utilities/CRC32.h"

uint32_t ComputeSoundUserDataTag(const char* typeString)
{
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, typeString, typeString + std::strlen(typeString));
    return Crc32End(crc);
}
