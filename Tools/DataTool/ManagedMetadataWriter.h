#pragma once
#include <string>
#include <vector>

// Writes "<managed folder>/Metadata/global-metadata.dat" describing the named images as they are
// compiled into this program. The player starts only when its own compiled-in images match, so the
// tool must link the same managed code as the player. False with a reason on an image that is not
// compiled in or a file that cannot be written.
bool WriteManagedMetadata(const std::string& managedFolder, const std::vector<std::string>& imageNames,
                          std::string& error);
