/*
 * Holds the engine's version texts and turns a version text into five comparable numbers.
 * ParseVersion moves one cursor through the text: ReadNumber and ReadSeparator advance it, take
 * the end of the text as success, and post an error and stop the parse at a wrong character. The
 * engine's own version is parsed by a registered callback into a static that GetVuruzVersion
 * returns by reference.
 */
#include "Runtime/Utilities/Version.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
const char kVersionText[] = "10.42.113f1";
const char kFullVersionText[] = "10.42.113f1_4c7a02e9b6d3";
const char kBuildBranch[] = "10.42/staging";
const char kVersionWithRevision[] = "10.42.113f1 (4c7a02e9b6d3)";

Version s_VuruzVersion;

void InitializeVuruzVersion(void*)
{
    ParseVersion(s_VuruzVersion, kVersionText);
}

// Until this callback has run, the static holds the defaults, so an earlier reader sees 0.0.0 with
// release type 0.
StaticInitRegistration s_VuruzVersionRegistration(&InitializeVuruzVersion, nullptr, 0);

void ReportVersionError(const char* expected, char got)
{
    core::string message =
        FormatString("Invalid version provided - %s or end of string expected, got %c", expected, got);
    ErrorString(message.c_str());
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A missing number at the end of the text reads as 0. Digits accumulate unsigned so an absurdly long
// number wraps instead of overflowing a signed value.
bool ReadNumber(const char*& p, int32_t& out)
{
    // The output is left alone here, so the 0 comes from the reset at the start of ParseVersion.
    if (*p == '\0')
        return true;
    if (!IsDigit(*p))
    {
        ReportVersionError("number digit(0 - 9)", *p);
        return false;
    }
    uint32_t value = 0;
    for (; IsDigit(*p); ++p)
        value = value * 10u + static_cast<uint32_t>(*p - '0');
    // Wrapping is modulo 2^32: "4294967297" comes out as 1.
    out = static_cast<int32_t>(value);
    return true;
}

// A missing separator at the end of the text is accepted.
bool ReadSeparator(const char*& p)
{
    if (*p == '\0')
        return true;
    if (*p != '.')
    {
        ReportVersionError("separator (.)", *p);
        return false;
    }
    ++p;
    return true;
}
} // namespace

void ParseVersion(Version& out, const char* text)
{
    out = Version();
    const char* p = text;

    // The chain stops at the first failure, so "10.x" keeps major 10 and leaves the rest at their
    // defaults. "10" passes through all five steps, because the cursor stays on the terminator.
    if (!ReadNumber(p, out.major) || !ReadSeparator(p) || !ReadNumber(p, out.minor) || !ReadSeparator(p) ||
        !ReadNumber(p, out.build))
        return;

    switch (*p)
    {
    case '\0':
        out.releaseType = kVersionFinal;
        break;
    case 'a':
    case 'A':
        out.releaseType = kVersionAlpha;
        ++p;
        break;
    case 'b':
    case 'B':
        out.releaseType = kVersionBeta;
        ++p;
        break;
    case 'f':
    case 'F':
        out.releaseType = kVersionFinal;
        ++p;
        break;
    case 'p':
    case 'P':
        out.releaseType = kVersionPatch;
        ++p;
        break;
    case 'x':
    case 'X':
        // Experimental builds carry no release number.
        out.releaseType = kVersionExperimental;
        return;
    default:
        ReportVersionError("release type(a|b|f|p|x)", *p);
        return;
    }

    // For "10.42.113f1" the cursor is now behind the "f" and reads 1. Text after the number is not
    // looked at.
    ReadNumber(p, out.releaseNumber);
}

bool VersionLess(const Version& a, const Version& b)
{
    // The release type stands before the number, so 1.0.0b9 sorts below 1.0.0f1.
    const int32_t fa[5] = {a.major, a.minor, a.build, a.releaseType, a.releaseNumber};
    const int32_t fb[5] = {b.major, b.minor, b.build, b.releaseType, b.releaseNumber};
    for (int i = 0; i < 5; ++i)
    {
        if (fa[i] != fb[i])
            return fa[i] < fb[i];
    }
    // Equal versions are not less than each other, as a strict ordering for sorting requires.
    return false;
}

const char* GetVuruzVersionText()
{
    return kVersionText;
}

const char* GetVuruzFullVersionText()
{
    return kFullVersionText;
}

const Version& GetVuruzVersion()
{
    return s_VuruzVersion;
}

const char* GetVuruzBuildBranch()
{
    return kBuildBranch;
}

const char* GetVuruzVersionWithRevision()
{
    return kVersionWithRevision;
}
