#pragma once
#include "Runtime/Utilities/CoreString.h"

// Names of the files that bundle builds write: only those get a folder of their own under the
// archive root, so two bundles' nodes never meet.
bool HasBundleFileNamePrefix(core::string_ref fileName);
// "CAB-1234" gives "CAB-1234/", "BuildPlayer-Level1.sharedAssets" "BuildPlayer-Level1/", others "".
core::string GetArchiveMountFolder(core::string_ref fileName);
// "archive:/" and the mount folder.
core::string GetArchiveRootPath(core::string_ref fileName);
