#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Graphics/QualitySettings.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// The quality settings manager's body for "globalgamemanagers": the current layout through the
// manager's own transfer, or the version 4 layout older players wrote (legacy default-level fields
// behind the list), for files made by older tools.
ObjectBody MakeQualitySettingsBody(QualitySettings& settings);
ObjectBody MakeQualitySettingsVersion4Body(const std::vector<QualitySetting>& levels, int32_t standaloneQuality,
                                           int32_t mobileQuality, int32_t editorQuality);
