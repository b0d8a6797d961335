#pragma once
#include <cstdint>

// Release letters in the order they sort: a(lpha) < b(eta) < f(inal) < p(atch) < x (experimental).
enum VersionReleaseType : int32_t
{
    kVersionAlpha = 0,
    kVersionBeta = 1,
    kVersionFinal = 2,
    kVersionPatch = 3,
    kVersionExperimental = 4,
};

struct Version
{
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;
    int32_t releaseType = 0;
    int32_t releaseNumber = 0;
};

// Reads "major.minor.build<letter>number", e.g. "10.42.113f1". Missing trailing parts default
// ("2018" is 2018.0.0f0). A malformed text posts an error; the fields read up to it keep their values.
void ParseVersion(Version& out, const char* text);

// Lexicographic over the five fields in order.
bool VersionLess(const Version& a, const Version& b);

// "10.42.113f1": the text the engine's version is parsed from.
const char* GetVuruzVersionText();
// The version text with the build revision, "10.42.113f1_4c7a02e9b6d3".
const char* GetVuruzFullVersionText();
// The parsed engine version; filled during static initialisation.
const Version& GetVuruzVersion();
// "10.42/staging" and "10.42.113f1 (4c7a02e9b6d3)": the start-up line of the platform layer.
const char* GetVuruzBuildBranch();
const char* GetVuruzVersionWithRevision();
