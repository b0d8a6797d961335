#include "Typeset/TextUtilities.h"
#include <limits>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Typeset/Text.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TypesetImage.h"
#include "VuruzEngine/CoreModule/EnumMembers.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/Plane.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/RectTransformUtility.h"

int32_t TYP_TextUtilities_ComputeHashCode(const uint16_t* units, size_t count)
{
    uint32_t hash = 0;
    for (size_t i = 0; i < count; ++i)
        hash = (hash * 33u) ^ units[i];
    return static_cast<int32_t>(hash);
}

int32_t TYP_TextUtilities_ComputeHashCode(ScriptingStringPtr name)
{
    if (name == nullptr)
        return 0;
    return TYP_TextUtilities_ComputeHashCode(scripting_string_chars(name),
                                             static_cast<size_t>(scripting_string_length(name)));
}

int32_t TYP_TextUtilities_ComputeHashCode(const char* ascii)
{
    uint32_t hash = 0;
    for (const char* c = ascii; *c != '\0'; ++c)
        hash = (hash * 33u) ^ static_cast<uint8_t>(*c);
    return static_cast<int32_t>(hash);
}


namespace
{
typedef VuruzEngine_Vector3 V3;

V3 Sub(V3 a, V3 b) { return V3{a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Add(V3 a, V3 b) { return V3{a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 Scale(V3 a, float s) { return V3{a.x * s, a.y * s, a.z * s}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Receives a rect transform's world corners; a static of the class, made when it is first used.
ScriptingArray* RectWorldCorners()
{
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_TextUtilities));
    return VO2ROD_STATICS(Typeset_TYP_TextUtilities)->m_rectWorldCorners;
}

VuruzEngine_Transform* TransformOf(Typeset_TYP_Text* text)
{
    if (text == nullptr)
        vo2rod_collections::RaiseNullReference();
    return &Graphic_get_rectTransform(&text->base.base)->base;
}

Typeset_TYP_TextInfo* InfoOf(Typeset_TYP_Text* text)
{
    if (text == nullptr || text->m_textInfo == nullptr)
        vo2rod_collections::RaiseNullReference();
    return text->m_textInfo;
}

V3 WorldPoint(VuruzEngine_Transform* transform, VuruzEngine_Vector3 position, VuruzEngine_Camera* camera)
{
    V3 world{0.0f, 0.0f, 0.0f};
    TYP_TextUtilities_ScreenPointToRectPlane(transform, VuruzEngine_Vector2{position.x, position.y}, camera, &world);
    return world;
}

V3 ToWorld(VuruzEngine_Transform* transform, float x, float y)
{
    return Transform_TransformPoint(transform, V3{x, y, 0.0f});
}

struct Quad
{
    V3 bl, tl, tr, br;
};

Quad WorldBox(VuruzEngine_Transform* transform, float left, float bottomLeft, float topLeft, float right,
              float topRight, float bottomRight)
{
    return Quad{ToWorld(transform, left, bottomLeft), ToWorld(transform, left, topLeft),
                ToWorld(transform, right, topRight), ToWorld(transform, right, bottomRight)};
}

Quad CharacterQuad(VuruzEngine_Transform* transform, const Typeset_TYP_CharacterInfo& c)
{
    return WorldBox(transform, c.bottomLeft.x, c.bottomLeft.y, c.topRight.y, c.topRight.x, c.topRight.y,
                    c.bottomLeft.y);
}

bool Inside(const Quad& q, V3 p)
{
    return TYP_TextUtilities_PointInQuad(p, q.bl, q.tl, q.tr, q.br);
}

float QuadDistance(const Quad& q, V3 p)
{
    float d = TYP_TextUtilities_SquaredDistanceToSegment(q.bl, q.tl, p);
    d = std::min(d, TYP_TextUtilities_SquaredDistanceToSegment(q.tl, q.tr, p));
    d = std::min(d, TYP_TextUtilities_SquaredDistanceToSegment(q.tr, q.br, p));
    return std::min(d, TYP_TextUtilities_SquaredDistanceToSegment(q.br, q.bl, p));
}

// The nearest of the characters first..end-1 (a containing one at once), starting from `best`.
int32_t NearestCharacterIn(Typeset_TYP_Text* text, V3 p, int32_t first, int32_t end, bool visibleOnly, int32_t best)
{
    VuruzEngine_Transform* transform = TransformOf(text);
    const Typeset_TYP_CharacterInfo* characters = TYP_TextInfo_Characters(InfoOf(text));
    float distance = kInfinity;
    for (int32_t i = first; i < end; ++i)
    {
        const Typeset_TYP_CharacterInfo& c = characters[i];
        if (visibleOnly && !c.isVisible)
            continue;
        const Quad q = CharacterQuad(transform, c);
        if (Inside(q, p))
            return i;
        const float d = QuadDistance(q, p);
        if (d < distance)
        {
            distance = d;
            best = i;
        }
    }
    return best;
}

// Word and link regions: runs of a span's characters, one per line, as boxes.
struct RegionScan
{
    bool ownCorners;  // each side takes its own character's ascender and descender
    bool visibleOnly; // only a visible character opens a region
    int32_t page;     // characters off this page (1-based) are skipped; 0: all pages
};

// Calls test(box) for each region; stops and returns true at the first test that returns true.
template <typename Test>
bool ScanRegions(Typeset_TYP_Text* text, int32_t first, int32_t count, const RegionScan& scan, Test test)
{
    VuruzEngine_Transform* transform = TransformOf(text);
    const Typeset_TYP_CharacterInfo* characters = TYP_TextInfo_Characters(InfoOf(text));
    bool open = false;
    float startX = 0.0f, startAscender = 0.0f, startDescender = 0.0f;
    float maxAscender = -kInfinity, minDescender = kInfinity;
    auto close = [&](const Typeset_TYP_CharacterInfo& c) {
        open = false;
        if (scan.ownCorners)
            return test(WorldBox(transform, startX, startDescender, startAscender, c.topRight.x, c.ascender,
                                 c.descender));
        return test(WorldBox(transform, startX, minDescender, maxAscender, c.topRight.x, maxAscender, minDescender));
    };
    for (int32_t j = 0; j < count; ++j)
    {
        const int32_t index = first + j;
        const Typeset_TYP_CharacterInfo& c = characters[index];
        if (scan.page > 0 && c.pageNumber + 1 != scan.page)
            continue;
        maxAscender = std::max(maxAscender, c.ascender);
        minDescender = std::min(minDescender, c.descender);
        if (!open && (c.isVisible || !scan.visibleOnly))
        {
            open = true;
            startX = c.bottomLeft.x;
            startAscender = c.ascender;
            startDescender = c.descender;
            if (count == 1)
            {
                if (close(c))
                    return true;
                continue;
            }
        }
        if (open && j == count - 1)
        {
            if (close(c))
                return true;
        }
        else if (open && index + 1 < InfoOf(text)->characterCount &&
                 c.lineNumber != characters[index + 1].lineNumber)
        {
            if (close(c))
                return true;
            maxAscender = -kInfinity;
            minDescender = kInfinity;
        }
    }
    return false;
}

int32_t IntersectingRegion(Typeset_TYP_Text* text, V3 p, int32_t count, const RegionScan& scan,
                           void (*span)(Typeset_TYP_TextInfo*, int32_t, int32_t*, int32_t*))
{
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t first = 0, length = 0;
        span(InfoOf(text), i, &first, &length);
        if (ScanRegions(text, first, length, scan, [&](const Quad& q) { return Inside(q, p); }))
            return i;
    }
    return -1;
}

int32_t NearestRegion(Typeset_TYP_Text* text, V3 p, int32_t count, const RegionScan& scan,
                      void (*span)(Typeset_TYP_TextInfo*, int32_t, int32_t*, int32_t*))
{
    float distance = kInfinity;
    int32_t best = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t first = 0, length = 0;
        span(InfoOf(text), i, &first, &length);
        bool inside = false;
        ScanRegions(text, first, length, scan, [&](const Quad& q) {
            if (Inside(q, p))
                return inside = true;
            const float d = QuadDistance(q, p);
            if (d < distance)
            {
                distance = d;
                best = i;
            }
            return false;
        });
        if (inside)
            return i;
    }
    return best;
}

void WordSpan(Typeset_TYP_TextInfo* info, int32_t i, int32_t* first, int32_t* length)
{
    const Typeset_TYP_WordInfo& word = TYP_TextInfo_Words(info)[i];
    *first = word.firstCharacterIndex;
    *length = word.characterCount;
}

void LinkSpan(Typeset_TYP_TextInfo* info, int32_t i, int32_t* first, int32_t* length)
{
    const Typeset_TYP_LinkInfo& link = TYP_TextInfo_Links(info)[i];
    *first = link.linkTextFirstCharacterIndex;
    *length = link.linkTextLength;
}

RegionScan LinkScan(Typeset_TYP_Text* text)
{
    return RegionScan{true, false, text->m_overflowMode == kOverflowPages ? text->m_pageToDisplay : 0};
}

// Where the point lies across the character's width, in world units.
float FractionAcross(Typeset_TYP_Text* text, int32_t index, V3 p)
{
    VuruzEngine_Transform* transform = TransformOf(text);
    const Typeset_TYP_CharacterInfo& c = TYP_TextInfo_Characters(InfoOf(text))[index];
    const V3 bl = Transform_TransformPoint(transform, c.bottomLeft);
    const V3 tr = Transform_TransformPoint(transform, c.topRight);
    return (p.x - bl.x) / (tr.x - bl.x);
}

// Lines by the world y of their ascender and descender.
void LineSpanY(Typeset_TYP_Text* text, int32_t i, float* ascender, float* descender)
{
    VuruzEngine_Transform* transform = TransformOf(text);
    const Typeset_TYP_LineInfo& line = TYP_TextInfo_Lines(InfoOf(text))[i];
    *ascender = ToWorld(transform, 0.0f, line.ascender).y;
    *descender = ToWorld(transform, 0.0f, line.descender).y;
}

constexpr uint16_t LowerOf(uint16_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint16_t>(c + 32) : c; }
constexpr uint16_t UpperOf(uint16_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint16_t>(c - 32) : c; }
constexpr uint16_t kTableLength = 128;
} // namespace

bool TYP_TextUtilities_ScreenPointToRectPlane(VuruzEngine_Transform* transform, VuruzEngine_Vector2 screenPoint,
                                              VuruzEngine_Camera* camera, VuruzEngine_Vector3* worldPoint)
{
    *worldPoint = V3{0.0f, 0.0f, 0.0f};
    VuruzEngine_Ray ray = RectTransformUtility_ScreenPointToRay(camera, screenPoint);
    VuruzEngine_Plane plane{};
    Plane_ctor(&plane, Quaternion_op_Multiply(Transform_get_rotation(transform), V3{0.0f, 0.0f, -1.0f}),
               Transform_get_position(transform));
    float enter = 0.0f;
    if (!Plane_Raycast(&plane, ray, enter))
        return false;
    *worldPoint = Ray_GetPoint(&ray, enter);
    return true;
}

bool TYP_TextUtilities_PointInQuad(V3 m, V3 a, V3 b, V3 c, V3)
{
    const V3 ab = Sub(b, a), am = Sub(m, a), bc = Sub(c, b), bm = Sub(m, b);
    const float abam = Dot(ab, am), bcbm = Dot(bc, bm);
    return 0.0f <= abam && abam <= Dot(ab, ab) && 0.0f <= bcbm && bcbm <= Dot(bc, bc);
}

float TYP_TextUtilities_SquaredDistanceToSegment(V3 a, V3 b, V3 p)
{
    const V3 n = Sub(b, a);
    const V3 pa = Sub(a, p);
    const float k = Dot(n, pa);
    if (k > 0.0f)
        return Dot(pa, pa);
    const V3 bp = Sub(p, b);
    if (Dot(n, bp) > 0.0f)
        return Dot(bp, bp);
    const V3 e = Sub(pa, Scale(n, k / Dot(n, n)));
    return Dot(e, e);
}

bool TYP_TextUtilities_IntersectSegmentPlane(Typeset_LineSegment segment, V3 planePoint, V3 normal, V3* point)
{
    *point = V3{0.0f, 0.0f, 0.0f};
    const V3 u = Sub(segment.point2, segment.point1);
    const V3 w = Sub(segment.point1, planePoint);
    const float D = Dot(normal, u);
    const float N = -Dot(normal, w);
    if (std::fabs(D) < Mathf_get_Epsilon())
        return N == 0.0f;
    const float s = N / D;
    if (s < 0.0f || s > 1.0f)
        return false;
    *point = Add(segment.point1, Scale(u, s));
    return true;
}

int32_t TYP_TextUtilities_FindIntersectingCharacter(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                                    VuruzEngine_Camera* camera, bool visibleOnly)
{
    VuruzEngine_Transform* transform = TransformOf(text);
    const V3 p = WorldPoint(transform, position, camera);
    Typeset_TYP_TextInfo* info = InfoOf(text);
    const Typeset_TYP_CharacterInfo* characters = TYP_TextInfo_Characters(info);
    for (int32_t i = 0; i < info->characterCount; ++i)
    {
        if (visibleOnly && !characters[i].isVisible)
            continue;
        if (Inside(CharacterQuad(transform, characters[i]), p))
            return i;
    }
    return -1;
}

int32_t TYP_TextUtilities_FindNearestCharacter(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                               VuruzEngine_Camera* camera, bool visibleOnly)
{
    const V3 p = WorldPoint(TransformOf(text), position, camera);
    return NearestCharacterIn(text, p, 0, InfoOf(text)->characterCount, visibleOnly, 0);
}

int32_t TYP_TextUtilities_FindNearestCharacterOnLine(Typeset_TYP_Text* text, VuruzEngine_Vector3 position, int32_t line,
                                                     VuruzEngine_Camera* camera, bool visibleOnly)
{
    const V3 p = WorldPoint(TransformOf(text), position, camera);
    const Typeset_TYP_LineInfo& record = TYP_TextInfo_Lines(InfoOf(text))[line];
    return NearestCharacterIn(text, p, record.firstCharacterIndex, record.lastCharacterIndex, visibleOnly,
                              record.lastCharacterIndex);
}

int32_t TYP_TextUtilities_FindIntersectingLine(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                               VuruzEngine_Camera* camera)
{
    const V3 p = WorldPoint(TransformOf(text), position, camera);
    for (int32_t i = 0; i < InfoOf(text)->lineCount; ++i)
    {
        float ascender = 0.0f, descender = 0.0f;
        LineSpanY(text, i, &ascender, &descender);
        if (descender < p.y && p.y < ascender)
            return i;
    }
    return -1;
}

int32_t TYP_TextUtilities_FindNearestLine(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                          VuruzEngine_Camera* camera)
{
    const V3 p = WorldPoint(TransformOf(text), position, camera);
    float distance = kInfinity;
    int32_t best = -1;
    for (int32_t i = 0; i < InfoOf(text)->lineCount; ++i)
    {
        float ascender = 0.0f, descender = 0.0f;
        LineSpanY(text, i, &ascender, &descender);
        if (descender < p.y && p.y < ascender)
            return i;
        const float d = std::min(std::fabs(ascender - p.y), std::fabs(descender - p.y));
        if (d < distance)
        {
            distance = d;
            best = i;
        }
    }
    return best;
}

int32_t TYP_TextUtilities_FindIntersectingWord(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                               VuruzEngine_Camera* camera)
{
    const V3 p = WorldPoint(TransformOf(text), position, camera);
    return IntersectingRegion(text, p, InfoOf(text)->wordCount, RegionScan{false, true, 0}, &WordSpan);
}

int32_t TYP_TextUtilities_FindNearestWord(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                          VuruzEngine_Camera* camera)
{
    const V3 p = WorldPoint(TransformOf(text), position, camera);
    return NearestRegion(text, p, InfoOf(text)->wordCount, RegionScan{true, true, 0}, &WordSpan);
}

int32_t TYP_TextUtilities_FindIntersectingLink(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                               VuruzEngine_Camera* camera)
{
    const V3 p = WorldPoint(TransformOf(text), position, camera);
    return IntersectingRegion(text, p, InfoOf(text)->linkCount, LinkScan(text), &LinkSpan);
}

int32_t TYP_TextUtilities_FindNearestLink(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                          VuruzEngine_Camera* camera)
{
    const V3 p = WorldPoint(TransformOf(text), position, camera);
    return NearestRegion(text, p, InfoOf(text)->linkCount, LinkScan(text), &LinkSpan);
}

int32_t TYP_TextUtilities_GetCursorIndexFromPosition(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                                     VuruzEngine_Camera* camera)
{
    const int32_t index = TYP_TextUtilities_FindNearestCharacter(text, position, camera, false);
    const V3 p = WorldPoint(TransformOf(text), position, camera);
    return FractionAcross(text, index, p) < 0.5f ? index : index + 1;
}

int32_t TYP_TextUtilities_GetCursorIndexFromPosition(Typeset_TYP_Text* text, VuruzEngine_Vector3 position,
                                                     VuruzEngine_Camera* camera, int32_t* cursor)
{
    const int32_t line = TYP_TextUtilities_FindNearestLine(text, position, camera);
    const int32_t index = TYP_TextUtilities_FindNearestCharacterOnLine(text, position, line, camera, false);
    const V3 p = WorldPoint(TransformOf(text), position, camera);
    if (TYP_TextInfo_Lines(InfoOf(text))[line].characterCount == 1)
        *cursor = kCaretLeft;
    else
        *cursor = FractionAcross(text, index, p) < 0.5f ? kCaretLeft : kCaretRight;
    return index;
}

bool TYP_TextUtilities_IsIntersectingRectTransform(VuruzEngine_RectTransform* rectTransform,
                                                   VuruzEngine_Vector3 position, VuruzEngine_Camera* camera)
{
    if (rectTransform == nullptr)
        vo2rod_collections::RaiseNullReference();
    const V3 p = WorldPoint(&rectTransform->base, position, camera);
    ScriptingArray* corners = RectWorldCorners();
    RectTransform_GetWorldCorners(rectTransform, corners);
    const V3* c = vo2rod_collections::Elements<VuruzEngine_Vector3>(corners);
    return TYP_TextUtilities_PointInQuad(p, c[0], c[1], c[2], c[3]);
}

uint16_t TYP_TextUtilities_ToLowerByTable(uint16_t c)
{
    return c < kTableLength ? LowerOf(c) : c;
}

uint16_t TYP_TextUtilities_ToUpperByTable(uint16_t c)
{
    return c < kTableLength ? UpperOf(c) : c;
}

uint32_t TYP_TextUtilities_ComputeHashCodeLowercase(ScriptingStringPtr name)
{
    if (name == nullptr)
        vo2rod_collections::RaiseNullReference();
    uint32_t hash = 5381u;
    const uint16_t* units = scripting_string_chars(name);
    for (int32_t i = 0; i < scripting_string_length(name); ++i)
        hash = (hash * 33u) ^ TYP_TextUtilities_ToLowerByTable(units[i]);
    return hash;
}

int32_t TYP_TextUtilities_HexDigitToInt(uint16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 15;
}

int32_t TYP_TextUtilities_HexStringToInt(ScriptingStringPtr hex)
{
    if (hex == nullptr)
        vo2rod_collections::RaiseNullReference();
    // Powers of 16 taken modulo 2^32: exact where single precision is, 0 from the ninth digit from
    // the right on, instead of an out-of-range float conversion.
    const uint16_t* units = scripting_string_chars(hex);
    const int32_t length = scripting_string_length(hex);
    uint32_t total = 0;
    uint32_t power = 1;
    for (int32_t i = length - 1; i >= 0 && power != 0; --i)
    {
        total += static_cast<uint32_t>(TYP_TextUtilities_HexDigitToInt(units[i])) * power;
        power <<= 4;
    }
    return static_cast<int32_t>(total);
}

namespace
{
const EnumMember kCaretPositions[] = {
    {"None", kCaretNone},
    {"Left", kCaretLeft},
    {"Right", kCaretRight},
};

void CaretPositionCctor()
{
    StoreEnumMembers(VO2ROD_CLASS(Typeset_CaretPosition), kCaretPositions,
                     sizeof(kCaretPositions) / sizeof(kCaretPositions[0]));
}

void Cctor()
{
    VO2ROD_STATICS(Typeset_TYP_TextUtilities)->m_rectWorldCorners =
        vo2rod_collections::NewArray<VuruzEngine_Vector3>(4);
}

// The overloads, one name each for the class record.
int32_t HashOfString(ScriptingStringPtr name)
{
    return TYP_TextUtilities_ComputeHashCode(name);
}

int32_t CursorIndex(Typeset_TYP_Text* text, VuruzEngine_Vector3 position, VuruzEngine_Camera* camera)
{
    return TYP_TextUtilities_GetCursorIndexFromPosition(text, position, camera);
}

int32_t CursorIndexAndSide(Typeset_TYP_Text* text, VuruzEngine_Vector3 position, VuruzEngine_Camera* camera,
                           int32_t* cursor)
{
    return TYP_TextUtilities_GetCursorIndexFromPosition(text, position, camera, cursor);
}
} // namespace

VO2ROD_ENUM_BEGIN(Typeset_CaretPosition, VUZ_TYPESET_IMAGE, "Typeset", "CaretPosition", kTypeAttrPublic)
    DescribeEnumMembers(builder, "Typeset.CaretPosition", kCaretPositions,
                        sizeof(kCaretPositions) / sizeof(kCaretPositions[0]));
    builder.ClassConstructor(&CaretPositionCctor);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(Typeset_LineSegment, VUZ_TYPESET_IMAGE, "Typeset", "LineSegment", kTypeAttrPublic)
    VO2ROD_FIELD(point1, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(point2, "VuruzEngine.Vector3", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Typeset_TYP_TextUtilities, VUZ_TYPESET_IMAGE, "Typeset", "TYP_TextUtilities", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(Typeset_TYP_TextUtilities_StaticFields, m_rectWorldCorners, "VuruzEngine.Vector3[]",
                        kFieldAttrPrivate | kFieldAttrStatic);
    builder.ClassConstructor(&Cctor);
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    const char* const query = "Typeset.TYP_Text,VuruzEngine.Vector3,VuruzEngine.Camera";
    const char* const queryVisible = "Typeset.TYP_Text,VuruzEngine.Vector3,VuruzEngine.Camera,System.Boolean";
    VO2ROD_METHOD("GetCursorIndexFromPosition", CursorIndex, "System.Int32", query, shared);
    VO2ROD_METHOD("GetCursorIndexFromPosition", CursorIndexAndSide, "System.Int32",
                  "Typeset.TYP_Text,VuruzEngine.Vector3,VuruzEngine.Camera,out Typeset.CaretPosition&", shared);
    VO2ROD_METHOD("FindIntersectingCharacter", TYP_TextUtilities_FindIntersectingCharacter, "System.Int32",
                  queryVisible, shared);
    VO2ROD_METHOD("FindNearestCharacter", TYP_TextUtilities_FindNearestCharacter, "System.Int32", queryVisible, shared);
    VO2ROD_METHOD("FindNearestCharacterOnLine", TYP_TextUtilities_FindNearestCharacterOnLine, "System.Int32",
                  "Typeset.TYP_Text,VuruzEngine.Vector3,System.Int32,VuruzEngine.Camera,System.Boolean", shared);
    VO2ROD_METHOD("FindIntersectingWord", TYP_TextUtilities_FindIntersectingWord, "System.Int32", query, shared);
    VO2ROD_METHOD("FindNearestWord", TYP_TextUtilities_FindNearestWord, "System.Int32", query, shared);
    VO2ROD_METHOD("FindIntersectingLine", TYP_TextUtilities_FindIntersectingLine, "System.Int32", query, shared);
    VO2ROD_METHOD("FindNearestLine", TYP_TextUtilities_FindNearestLine, "System.Int32", query, shared);
    VO2ROD_METHOD("FindIntersectingLink", TYP_TextUtilities_FindIntersectingLink, "System.Int32", query, shared);
    VO2ROD_METHOD("FindNearestLink", TYP_TextUtilities_FindNearestLink, "System.Int32", query, shared);
    VO2ROD_METHOD("IsIntersectingRectTransform", TYP_TextUtilities_IsIntersectingRectTransform, "System.Boolean",
                  "VuruzEngine.RectTransform,VuruzEngine.Vector3,VuruzEngine.Camera", shared);
    VO2ROD_METHOD("ScreenPointToRectPlane", TYP_TextUtilities_ScreenPointToRectPlane, "System.Boolean",
                  "VuruzEngine.Transform,VuruzEngine.Vector2,VuruzEngine.Camera,out VuruzEngine.Vector3&", shared);
    VO2ROD_METHOD("PointInQuad", TYP_TextUtilities_PointInQuad, "System.Boolean",
                  "VuruzEngine.Vector3,VuruzEngine.Vector3,VuruzEngine.Vector3,VuruzEngine.Vector3,VuruzEngine.Vector3",
                  shared);
    VO2ROD_METHOD("SquaredDistanceToSegment", TYP_TextUtilities_SquaredDistanceToSegment, "System.Single",
                  "VuruzEngine.Vector3,VuruzEngine.Vector3,VuruzEngine.Vector3", shared);
    VO2ROD_METHOD("IntersectSegmentPlane", TYP_TextUtilities_IntersectSegmentPlane, "System.Boolean",
                  "Typeset.LineSegment,VuruzEngine.Vector3,VuruzEngine.Vector3,out VuruzEngine.Vector3&", shared);
    VO2ROD_METHOD("ToLowerByTable", TYP_TextUtilities_ToLowerByTable, "System.Char", "System.Char", shared);
    VO2ROD_METHOD("ToUpperByTable", TYP_TextUtilities_ToUpperByTable, "System.Char", "System.Char", shared);
    VO2ROD_METHOD("ComputeHashCode", HashOfString, "System.Int32", "System.String", shared);
    VO2ROD_METHOD("ComputeHashCodeLowercase", TYP_TextUtilities_ComputeHashCodeLowercase, "System.UInt32",
                  "System.String", shared);
    VO2ROD_METHOD("HexDigitToInt", TYP_TextUtilities_HexDigitToInt, "System.Int32", "System.Char", shared);
    VO2ROD_METHOD("HexStringToInt", TYP_TextUtilities_HexStringToInt, "System.Int32", "System.String", shared);
VO2ROD_CLASS_END()
