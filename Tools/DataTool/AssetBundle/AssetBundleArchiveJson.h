#pragma once
#include <string>

struct AssetBundleArchiveDescription;

// Reads a bundle archive's JSON description; false with an error that starts with the JSON path of
// the value at fault.
bool ReadAssetBundleArchiveJson(const std::string& text, AssetBundleArchiveDescription& description, std::string& error);

// The command's example description.
extern const char* const kAssetBundleArchiveExample;
