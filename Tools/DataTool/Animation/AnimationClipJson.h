#pragma once
#include <string>
#include "Tools/DataTool/Animation/AnimationClipWriter.h"

// Reads the JSON form of a clip description:
//   {"name": "Walk", "version": 6, "animationType": 2, "legacy": false, "compressed": false,
//    "highQualityCurve": true, "sampleRate": 30, "wrapMode": 0, "bakeMuscleClip": true,
//    "loopTime": true, "skipPackedCurves": false,
//    "rotationCurves": [{"path": "Hips", "keys": [[t, x, y, z, w], ...]}],
//    "eulerCurves" / "positionCurves" / "scaleCurves": [{"path": "Hips", "keys": [[t, x, y, z], ...]}],
//    "floatCurves": [{"path": "", "attribute": "MotionT.x", "classID": 95, "keys": [[t, v], ...]}],
//    "pptrCurves": [{"path": "", "attribute": "m_Sprite", "classID": 212, "times": [0, 2],
//                    "objects": [[0, 2], [0, 3]]}],
//    "events": [{"time": 0.5, "functionName": "OnStep", "data": "", "floatParameter": 0,
//                "intParameter": 0, "messageOptions": 0}]}
// A curve's "objects" are its keys' objects as stored references ([file index, local ID]), one per
// time; without them the keys switch to nothing. Every key is optional. False with a message that starts with the JSON path of the bad value.
bool ReadAnimationClipJson(const std::string& text, AnimationClipDescription& description, std::string& error);
