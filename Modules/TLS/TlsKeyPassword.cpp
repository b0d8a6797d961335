/*
 * Keeps one process-wide fallback password for private keys, which can be replaced, reset or
 * copied out. A mutex covers the shared characters, so a copy cannot mix an old password with a
 * new one. A replacement that fails the form check leaves the current password in place.
 */
#include "Modules/TLS/TlsKeyPassword.h"
#include <cstring>
#include <mutex>

namespace
{
constexpr size_t kLength = 36;
const char kDefault[kLength + 1] = "5e0a1c7d-94fb-4a21-b6d0-e8f3917a4c65";

std::mutex s_Lock;
char s_Password[kLength + 1] = "5e0a1c7d-94fb-4a21-b6d0-e8f3917a4c65";

bool IsGuidForm(const char* text, size_t length)
{
    if (text == nullptr || length != kLength)
        return false;
    for (size_t i = 0; i < kLength; ++i)
    {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23)
        {
            if (c != '-')
                return false;
        }
        else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}
} // namespace

bool SetTlsDefaultKeyPassword(const char* text, size_t length)
{
    if (!IsGuidForm(text, length))
        return false;
    std::lock_guard<std::mutex> lock(s_Lock);
    // Copies 36 characters; the terminator at index 36 stays as it is.
    std::memcpy(s_Password, text, kLength);
    return true;
}

void ResetTlsDefaultKeyPassword()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    std::memcpy(s_Password, kDefault, kLength);
}

size_t CopyTlsDefaultKeyPassword(unsigned char* out)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    std::memcpy(out, s_Password, kLength);
    return kLength;
}
