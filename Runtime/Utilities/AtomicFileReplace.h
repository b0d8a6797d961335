#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// Whole-file replacement that a kill cannot tear: the bytes go to "<path>.tmp", are flushed to
// storage, and the temporary file is renamed over the path, so a reader finds either the old file or
// the new one. A start deletes what an interrupted replace left behind.
constexpr const char* kAtomicReplaceSuffix = ".tmp";

enum ReplaceOptions : uint32_t
{
    // The caller syncs the folder once after several replaces in it (SyncFolder).
    kReplaceSkipFolderSync = 1,
    // For a file nobody reads back after a crash: still never torn, but may come back empty after a
    // power loss.
    kReplaceSkipDataSync = 2,
};

// False leaves the previous file as it was (and no temporary file).
bool ReplaceFileAtomically(const void* data, uint64_t size, core::string_ref path, uint32_t options = 0);
bool ReplaceFileAtomically(core::string_ref text, core::string_ref path, uint32_t options = 0);
// Makes the renames done in the folder durable.
void SyncFolder(core::string_ref folder);

// Deletes every "*.tmp" file in the folder, and in its sub-folders when recursive; the number deleted.
int32_t DeleteLeftoverReplaceFiles(core::string_ref folder, bool recursive);

// Test hook: called with the temporary path once half the bytes are written, before the rest, the
// flush and the rename (null removes it). Lets a test kill a writer in the middle of a replace.
typedef void (*ReplaceHalfwayHook)(const char* temporaryPath);
void SetReplaceHalfwayHook(ReplaceHalfwayHook hook);
