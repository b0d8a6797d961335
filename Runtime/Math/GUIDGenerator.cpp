#include "Runtime/Math/GUIDGenerator.h"
#include <atomic>
#include <cstring>
#include <unistd.h>
#include "Runtime/Utilities/AbsoluteTime.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/SpookyHash.h"
#include "Runtime/Utilities/SystemRandom.h"
#include "Runtime/Utilities/Version.h"

namespace
{
std::atomic<int32_t> s_GUIDCounter(0);
std::atomic<VendorIdentifierFunction> s_VendorIdentifierFunction(nullptr);

uint64_t FoldedSpookyHash(const void* data, size_t length)
{
    uint64_t h1 = 0;
    uint64_t h2 = 0;
    SpookyHash128(data, length, &h1, &h2);
    return h1 ^ h2;
}
} // namespace

void SetVendorIdentifierFunction(VendorIdentifierFunction function)
{
    s_VendorIdentifierFunction.store(function);
}

void GenerateGUID(uint8_t out[16])
{
    if (GetRandomBytes(out, 16))
        return;

    // No random device: the counter makes every call in this process differ, the process id and the
    // clocks separate processes, and the version and device identity separate builds and devices.
    const char* versionText = GetVuruzFullVersionText();
    VendorIdentifierFunction vendorFunction = s_VendorIdentifierFunction.load();
    const char* vendor = vendorFunction != nullptr ? vendorFunction() : nullptr;
    if (vendor == nullptr)
        vendor = "";

    int64_t record[6];
    record[0] = GetDateTimeUtcTicks();
    record[1] = static_cast<int64_t>(GetMonotonicAbsoluteTime());
    record[2] = static_cast<int64_t>(FoldedSpookyHash(versionText, std::strlen(versionText)));
    // The value after the increment, wrapping like the atomic itself; sign-extended.
    record[3] = static_cast<int32_t>(static_cast<uint32_t>(s_GUIDCounter.fetch_add(1)) + 1u);
    record[4] = static_cast<int64_t>(getpid());
    record[5] = static_cast<int64_t>(FoldedSpookyHash(vendor, std::strlen(vendor)));

    uint64_t h1 = 0;
    uint64_t h2 = 0;
    SpookyHash128(record, sizeof(record), &h1, &h2);
    std::memcpy(out, &h1, sizeof(h1));
    std::memcpy(out + 8, &h2, sizeof(h2));
}
