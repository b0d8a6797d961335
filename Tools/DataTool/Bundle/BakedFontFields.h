#pragma once
#include <string>
#include <utility>
#include <vector>
#include "Tools/DataTool/Bundle/BundleDescription.h"
#include "Tools/DataTool/Fonts/FontAtlasBaker.h"

// A text font asset's stored fields from its baked atlas, as a description would give them: the face
// metrics, the glyph list and character set, the kerning table, and the atlas texture and material by
// their names. path prefixes the values' paths in messages.
std::vector<std::pair<std::string, BundleFieldValue>> BakedFontAssetFields(const BakedFontAtlas& baked,
                                                                          const std::string& atlasName,
                                                                          const std::string& materialName,
                                                                          const std::string& path);
