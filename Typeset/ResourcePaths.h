#pragma once

// Where the text engine's own assets sit among the engine's resources, and the names it finds
// shaders by. Chosen once: the data tool writes the assets under these paths.
constexpr const char kTYPSettingsResourcePath[] = "Typeset Settings";
constexpr const char kTYPDefaultFontResourcePath[] = "Fonts & Materials/DejaVu Sans SDF";
constexpr const char kTYPDefaultSpriteResourcePath[] = "Sprite Assets/Default Sprite Asset";
constexpr const char kTYPDefaultStyleSheetResourcePath[] = "Style Sheets/Default Style Sheet";
constexpr const char kTYPSpriteShaderName[] = "Typeset/Sprite";
constexpr const char kTYPSettingsVersion[] = "1.0.0";
