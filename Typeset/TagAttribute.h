#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"

// What a tag attribute's value was read as.
enum TagValueType : int32_t
{
    kTagValueNone = 0,
    kNumericalValue = 1,
    kStringValue = 2,
    kColorValue = 4,
};

// The unit a tag's number was written in; pixels unless it ended in "e" or "%".
enum TagUnits : int32_t
{
    kPixels = 0,
    kFontUnits = 1,
    kPercentage = 2,
};

// Typeset.TagAttribute: one name=value pair of a rich-text tag, as positions into the text
// object's tag text and the two hashes of the tag parser. Record 0 is the tag itself.
struct Typeset_TagAttribute
{
    int32_t nameHashCode;
    int32_t valueType;
    int32_t valueStartIndex;
    int32_t valueLength;
    int32_t valueHashCode;
};
VO2ROD_DECLARE_CLASS(Typeset_TagAttribute);
VO2ROD_MANAGED_TYPE(Typeset_TagAttribute, "Typeset.TagAttribute", Typeset_TagAttribute);
