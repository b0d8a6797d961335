// Writes the seed corpus of CrashReportFuzzer into the folder given: a whole report with every
// record kind, and the smallest one the reader takes.
#include "Tests/Fuzz/CrashReportFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"

// Encodes a filled report and a default one with crashfuzz::EncodeReport. Both are encoded before
// either is added, so a failed encoding adds no seed. No choosing byte goes in front, because the
// fuzzer parses its input from the first byte.
bool WriteSeeds(SeedCorpus& corpus)
{
    PlatformCrashReport report;
    report.signal = {"SIGSEGV", "SEGV_MAPERR", 0x10};
    // The first two frames fall inside the two images below, and 0x10 falls in neither.
    report.threads.push_back({0, true, {0x401000, 0x7f0000123456, 0x10}});
    report.threads.push_back({1, false, {0x401200}});
    report.images.push_back({"/app/player", "00112233445566778899aabbccddeeff00112233", 0x400000, 0x10000});
    report.images.push_back({"/lib/libc.so.6", "", 0x7f0000000000, 0x200000});
    report.hasManagedException = true;
    report.exceptionType = "System.NullReferenceException";
    report.exceptionMessage = "Object reference not set to an instance of an object";
    report.exceptionStackTrace = "at Player.Update ()";
    // A length of 200 is above 127, so its varint takes two bytes, C8 01.
    report.logMessages.push_back({std::string(200, 'x'), 1700000000000ull, 42, -1});
    report.userMetadata.push_back({"level", "3"});
    const std::vector<uint8_t> whole = crashfuzz::EncodeReport(report);
    PlatformCrashReport smallest;
    const std::vector<uint8_t> least = crashfuzz::EncodeReport(smallest);
    if (whole.empty() || least.empty())
        return false;
    corpus.Add("whole", whole);
    corpus.Add("smallest", least);
    return true;
}
