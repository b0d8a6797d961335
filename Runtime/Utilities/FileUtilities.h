#pragma once
#include <cstdint>
#include <set>
#include "Runtime/Utilities/CoreString.h"

// Thin questions and actions on files and folders. Each makes its path absolute through the file
// system first. None throws; failures answer false, -1 or the empty string.

enum FolderContentsForm : int32_t
{
    kFolderContentsRelativeToCurrentDirectory = 0,
    kFolderContentsRelativeToBase = 1,
    kFolderContentsAsEnumerated = 2,
};

typedef std::set<core::string> FolderContents;

core::string ToAbsolutePath(core::string_ref path);
bool IsDirectoryCreated(core::string_ref path);
bool IsFileCreated(core::string_ref path);
int64_t GetFileLength(core::string_ref path);
bool DeleteFileOrDirectory(core::string_ref path);
// True when the folder exists afterwards; an existing file answers false.
bool CreateDirectory(core::string_ref path);
bool CreateDirectoryRecursive(core::string_ref path);
bool CreateDirectoryFromText(const char* path, bool recursive);
bool CreateFileIfMissing(const char* path);
// True when the entry existed and is gone.
bool DeletePathIfExists(const char* path, bool recursive);
bool SetFileFlags(core::string_ref path, uint32_t mask, uint32_t flags);

// False with the text untouched when the file cannot be opened or has no known size; false with
// the text emptied when fewer bytes than the size could be read.
bool ReadTextFile(core::string& out, core::string_ref path);
bool ReadFromFile(core::string_ref path, void* buffer, uint64_t position, uint64_t size);
bool WriteBytesToFile(const void* buffer, uint64_t size, core::string_ref path);
// Always true; a folder that cannot be read adds nothing.
bool GetFolderContentsAtPath(core::string_ref path, uint32_t flags, FolderContents& out, int32_t form,
                             core::string_ref base);

core::string GetCurrentDirectory();
// Returns the previous text.
core::string SetCurrentDirectory(core::string_ref path);
void ResetCurrentDirectory();

// base + 32 hex digits of a fresh UUID; base normally ends with "/". Empty after the attempts fail.
core::string CreateUniqueTemporaryDirectory(core::string_ref base, int attempts);
