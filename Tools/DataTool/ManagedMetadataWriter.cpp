/*
 * Describes the requested images from those compiled into the program and writes the result as a
 * metadata file under the managed folder.
 */
#include "Tools/DataTool/ManagedMetadataWriter.h"
#include <filesystem>
#include <system_error>
#include "Platform/VO2ROD/MetadataFile.h"

bool WriteManagedMetadata(const std::string& managedFolder, const std::vector<std::string>& imageNames,
                          std::string& error)
{
    const std::vector<MetadataFile::ImageEntry> images = MetadataFile::DescribeCompiledImages(imageNames);
    // Checked before the disk is touched, so an unknown name creates neither folder nor file.
    for (const std::string& name : imageNames)
    {
        bool found = false;
        for (const MetadataFile::ImageEntry& image : images)
            found = found || image.name == name;
        if (!found)
        {
            error = "image '" + name + "' is not compiled into this program";
            return false;
        }
    }
    const std::filesystem::path path = std::filesystem::path(managedFolder) / MetadataFile::kRelativePath;
    std::error_code code;
    std::filesystem::create_directories(path.parent_path(), code);
    // A folder that already exists sets no error code, so writing again into the same place works.
    if (code || !MetadataFile::Write(path.string(), images))
    {
        error = "cannot write '" + path.string() + "'";
        return false;
    }
    return true;
}
