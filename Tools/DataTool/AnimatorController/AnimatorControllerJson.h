#pragma once
#include <string>
#include "Tools/DataTool/AnimatorController/AnimatorControllerWriter.h"

// Reads a controller description from JSON:
//   {"name": "Door",
//    "parameters": [{"name": "Open", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 1}],
//    "clips": [[0, 12], [0, 13]],                        (file index, path ID) of each clip
//    "layers": [{"name": "Base Layer", "weight": 1, "default": "Closed",
//                "states": [{"name": "Closed", "clip": 0, "speed": 1, "speedParameter": "Speed",
//                            "transitions": [{"to": "Opening", "duration": 0.25, "fixedDuration": true,
//                                             "exitTime": 0.9, "conditions": [["Open", "if"]]}]}],
//                "anyState": [...transitions...]}],
//    "multiThreaded": true}
// Condition modes: "if", "ifNot", "greater", "less", "equals", "notEqual", with a threshold third.
// False with a message that starts with the JSON path of the bad value.
bool ReadAnimatorControllerJson(const std::string& text, AnimatorControllerDescription& description,
                                std::string& error);
