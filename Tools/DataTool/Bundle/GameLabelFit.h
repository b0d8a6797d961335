#pragma once
#include <string>
#include <vector>
#include <rapidjson/document.h>

struct BundleDescription;

// The game's screen in pixels: a canvas that draws over it is this size.
const float kGameScreenWidth = 1125.0f;
const float kGameScreenHeight = 2436.0f;

// Every UI text label of the scenes' canvases shows, in each of the translation table's language
// columns, a text that fits its rect at its font size (words wrapped at the rect's width, a word
// never cut, the lines within its height): the rows a LocalizedText names, the parts of the numbered
// and chapter rows the game's scripts put on the labels their fields name, and a label's own text
// otherwise. A LocalizedText row must not hold the part mark (the label would show it raw), and no
// label keeps the placeholder "-" as its own text. Measured with the installed fonts the bundle's
// localized fonts use. One line per problem, starting with the scene's name.
void CheckLabelsFit(const BundleDescription& description, const rapidjson::Value& translationRows,
                    std::vector<std::string>& problems);
