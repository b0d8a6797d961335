#pragma once

// Lets the file system mount the player-data archive "data.zorov3i" through an archive file system.
// The player start-up calls it before it mounts the archive; calling it again changes nothing.
void InstallPlayerDataArchiveSupport();
