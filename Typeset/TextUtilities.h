#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// The name hash that keys fonts, sprite assets, materials and styles: h = (h * 33) ^ unit over the
// UTF-16 units, wrapping at 32 bits. A null name hashes to 0.
int32_t TYP_TextUtilities_ComputeHashCode(ScriptingStringPtr name);
int32_t TYP_TextUtilities_ComputeHashCode(const uint16_t* units, size_t count);
// For names the engine writes itself (ASCII).
int32_t TYP_TextUtilities_ComputeHashCode(const char* ascii);

struct Typeset_TYP_Text;
struct VuruzEngine_Camera;
struct VuruzEngine_RectTransform;
struct VuruzEngine_Transform;

// Typeset.TYP_TextUtilities: static, with one static buffer.
struct Typeset_TYP_TextUtilities
{
    ScriptingObject header;
};
struct Typeset_TYP_TextUtilities_StaticFields
{
    ScriptingArray* m_rectWorldCorners; // Vector3[4]
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_TextUtilities);

// Typeset.CaretPosition.
struct Typeset_CaretPosition
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(Typeset_CaretPosition);

enum CaretPosition : int32_t
{
    kCaretNone = 0,
    kCaretLeft = 1,
    kCaretRight = 2,
};

// Typeset.LineSegment.
struct Typeset_LineSegment
{
    VuruzEngine_Vector3 point1;
    VuruzEngine_Vector3 point2;
};

// Queries on a text's last layout under a screen point (x and y only), for any camera (null for a
// canvas drawn without one). A point whose ray misses the text's plane counts as the world origin.
// Main thread only: the rect-corner buffer is shared. Nothing is allocated.
int32_t TYP_TextUtilities_GetCursorIndexFromPosition(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                                     VuruzEngine_Camera* camera);
int32_t TYP_TextUtilities_GetCursorIndexFromPosition(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                                     VuruzEngine_Camera* camera, int32_t* cursor);
int32_t TYP_TextUtilities_FindIntersectingCharacter(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                                    VuruzEngine_Camera* camera, bool visibleOnly);
int32_t TYP_TextUtilities_FindNearestCharacter(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                               VuruzEngine_Camera* camera, bool visibleOnly);
// The line's last character only when no other one of the line was tested.
int32_t TYP_TextUtilities_FindNearestCharacterOnLine(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                                     int32_t line, VuruzEngine_Camera* camera, bool visibleOnly);
// A word broken over lines is tested as one box per line.
int32_t TYP_TextUtilities_FindIntersectingWord(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                               VuruzEngine_Camera* camera);
int32_t TYP_TextUtilities_FindNearestWord(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                          VuruzEngine_Camera* camera);
int32_t TYP_TextUtilities_FindIntersectingLine(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                               VuruzEngine_Camera* camera);
int32_t TYP_TextUtilities_FindNearestLine(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                          VuruzEngine_Camera* camera);
// In page mode only the shown page's characters count.
int32_t TYP_TextUtilities_FindIntersectingLink(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                               VuruzEngine_Camera* camera);
int32_t TYP_TextUtilities_FindNearestLink(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                          VuruzEngine_Camera* camera);
bool TYP_TextUtilities_IsIntersectingRectTransform(VuruzEngine_RectTransform* rectTransform,
                                                   VuruzEngine_Vector3 position, VuruzEngine_Camera* camera);
bool TYP_TextUtilities_ScreenPointToRectPlane(VuruzEngine_Transform* transform, VuruzEngine_Vector2 screenPoint,
                                              VuruzEngine_Camera* camera, VuruzEngine_Vector3* worldPoint);
// The parallelogram a, b, c with its bounds; d is not read.
bool TYP_TextUtilities_PointInQuad(VuruzEngine_Vector3 point, VuruzEngine_Vector3 a, VuruzEngine_Vector3 b,
                                   VuruzEngine_Vector3 c, VuruzEngine_Vector3 d);
float TYP_TextUtilities_SquaredDistanceToSegment(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b, VuruzEngine_Vector3 point);
bool TYP_TextUtilities_IntersectSegmentPlane(Typeset_LineSegment segment, VuruzEngine_Vector3 planePoint,
                                             VuruzEngine_Vector3 planeNormal, VuruzEngine_Vector3* point);
// ASCII tables: other units come back unchanged.
uint16_t TYP_TextUtilities_ToLowerByTable(uint16_t c);
uint16_t TYP_TextUtilities_ToUpperByTable(uint16_t c);
uint32_t TYP_TextUtilities_ComputeHashCodeLowercase(ScriptingStringPtr name);
// Digits other than 0-9, A-F, a-f read 15.
int32_t TYP_TextUtilities_HexDigitToInt(uint16_t c);
// Wraps at 32 bits: digits before the last eight add nothing.
int32_t TYP_TextUtilities_HexStringToInt(ScriptingStringPtr hex);
