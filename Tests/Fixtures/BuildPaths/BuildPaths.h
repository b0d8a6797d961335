#pragma once

// The build's own folders and programs, for the tests that read fixtures or run a program. Their
// targets name them in a compile definition (VURUZ_DATATOOL_PROGRAM=kBuildDataToolProgram) and the
// values live in one generated file, so that no object's compile line holds a path of this clone of
// the tree and the compiler cache serves objects compiled in one clone to another.
extern const char* const kBuildFixturesDir;
extern const char* const kBuildSourceDir;
extern const char* const kBuildDir;
extern const char* const kBuildSampleBundle;
extern const char* const kBuildGameContent;
extern const char* const kBuildLayeringManifest;
extern const char* const kBuildDataToolProgram;
extern const char* const kBuildPlayerProgram;
extern const char* const kBuildWindowDriverProgram;
extern const char* const kBuildPlayerPrefsHelper;
extern const char* const kBuildVendorIdentifierHelper;
extern const char* const kBuildLayeringProgram;
