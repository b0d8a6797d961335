/*
 * Draws random bytes from the kernel, with the device files as second choice. GenerateUUIDBytes
 * tries getrandom first and calls GetRandomBytes only if that fails. The device paths are shared
 * pointers that the test setter replaces without copying or locking, so its strings must outlive
 * their use.
 */
#include "Runtime/Utilities/SystemRandom.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>
#include "Runtime/Logging/LogAssert.h"

namespace
{
const char* const kDefaultUrandomPath = "/dev/urandom";
const char* const kDefaultRandomPath = "/dev/random";

const char* s_UrandomPath = kDefaultUrandomPath;
const char* s_RandomPath = kDefaultRandomPath;
} // namespace

void SetRandomDevicePathsForTesting(const char* urandomPath, const char* randomPath)
{
    s_UrandomPath = urandomPath != nullptr ? urandomPath : kDefaultUrandomPath;
    s_RandomPath = randomPath != nullptr ? randomPath : kDefaultRandomPath;
}

bool GetRandomBytes(void* buffer, size_t size)
{
    int fd = open(s_UrandomPath, O_RDONLY);
    if (fd < 0)
        fd = open(s_RandomPath, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const ssize_t got = read(fd, buffer, size);
    close(fd);
    return got >= 0 && static_cast<size_t>(got) == size;
}

void GenerateUUIDBytes(uint8_t out[16])
{
    size_t filled = 0;
    // getrandom may deliver fewer bytes or be interrupted by a signal; both cases ask again for
    // the remainder only. Other errors leave the loop for the device fallback, which refills all
    // 16 bytes.
    while (filled < 16)
    {
        const ssize_t got = getrandom(out + filled, 16 - filled, 0);
        if (got > 0)
            filled += static_cast<size_t>(got);
        else if (got < 0 && errno != EINTR)
            break;
    }
    if (filled < 16 && !GetRandomBytes(out, 16))
    {
        // Never hand out a predictable or uninitialised identifier silently.
        std::memset(out, 0, 16);
        ErrorString("Failed to generate a UUID: no system random source is available");
    }
    // RFC 4122 layout, as the system UUID generator gives it: version 4, variant 10.
    out[6] = static_cast<uint8_t>((out[6] & 0x0F) | 0x40);
    // The masks keep the random bits: 0xAB in byte 6 becomes 0x4B, and 0xFF here becomes 0xBF.
    out[8] = static_cast<uint8_t>((out[8] & 0x3F) | 0x80);
}
