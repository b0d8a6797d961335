#pragma once
#include <string>

// Makes the file at path the built-in resource file ("library/vuruz default resources") and fills the
// built-in resource table; the persistent manager (with the file system and the read manager under
// it) is made when there is none (made says so). Kept apart from the sprite headers: the persistent
// manager's StreamInfo and the vertex data's clash.
void UseBuiltinResourceFile(const std::string& path, bool& made);
// Unloads the table's objects and destroys what UseBuiltinResourceFile made.
void StopUsingBuiltinResourceFile(bool made);
