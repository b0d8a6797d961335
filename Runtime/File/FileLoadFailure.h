#pragma once

// The player fills this in: told of every file of the data that a loader reported damaged or missing
// (a serialized file, a read past a file's end, a sound resource, a text that no longer parses), from
// the thread that found it, so that a run can tell it did not load whole. Null by default. A path may
// be relative to the data folder.
typedef void (*FileLoadFailedFunction)(const char* path);
void SetFileLoadFailedFunction(FileLoadFailedFunction function);
void ReportFileLoadFailed(const char* path);
