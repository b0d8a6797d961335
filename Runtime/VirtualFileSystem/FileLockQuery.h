#pragma once

// True when the file, or any file inside the folder, is held with an exclusive lock by another holder.
// Goes through the path's handler, so it answers for every mounted file system.
bool IsFileLocked(const char* path);
