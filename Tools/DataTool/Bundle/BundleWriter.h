#pragma once
#include <string>

struct BundleDescription;

// Writes "<bundle folder>/Data" from the description: "globalgamemanagers" and
// "globalgamemanagers.assets", "level<i>" per scene, "sharedassets<i>.assets" with the scripts, clips,
// controllers, textures and sprites of each scene that has any, "vuruz default resources" when the
// description names built-in resources, "resources.assets" with its text resources (the resource
// manager in "globalgamemanagers" maps their paths), "boot.config" when the description gives lines, and
// "Managed/Metadata/global-metadata.dat". The metadata lists the core library, the engine's facade
// and core module, and the description's managed images, as compiled into this program: the program
// that runs the bundle must compile in the same managed code.
//
// Every object body comes from the engine's own transfer: of a live object for the managers, game
// objects with their Transform, script components with their managed instance (the described field
// values set on it) and the script assets; of the writers' descriptions for textures and sprites.
// Scene files refer to the scripts and sprites of their shared-assets file, and the scripting
// manager lists every script, under the plain file names the scene loader opens.
//
// The folder is written beside "Data" under another name and swapped into place only when complete, so
// an earlier "Data" is replaced whole; on failure nothing is left behind and an existing "Data" is
// untouched. Folders and files get the modes mkdir and open give (the user's umask applies). A bundle
// folder that holds anything but an earlier bundle of this tool's (only "Data", with exactly the files
// its list ".vuruzdata-bundle" names) is refused unless forced; forced, only its "Data" is replaced.
// Starts the managed runtime over the bundle's own metadata and sets up the class registry, so it runs
// once per process (the data tool's command). False with one message, which starts with the JSON path
// of the value at fault when the description is to blame.
bool WriteBundle(const std::string& bundleFolder, const BundleDescription& description, bool force,
                 std::string& error);

// Everything "bundle --generated" checks and builds, kept nowhere: the placeholders and the bundle go
// to a scratch folder under TMPDIR that is removed before this returns. False with WriteBundle's
// message. Starts the managed runtime as WriteBundle does, so it too runs once per process.
bool CheckBundle(const BundleDescription& description, std::string& error);
