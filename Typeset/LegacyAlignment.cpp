/*
 * Translates a legacy alignment index into combined row and column flags through two small tables.
 */
#include "Typeset/LegacyAlignment.h"
#include "Typeset/TypesetImage.h"

int32_t TYP_Compatibility_ConvertLegacyAlignment(int32_t index)
{
    // Top, middle, bottom, baseline, midline, capline; left, centre, right, justified.
    static const int32_t kRows[] = {256, 512, 1024, 2048, 4096, 8192};
    static const int32_t kColumns[] = {1, 2, 4, 8};
    if (index < 1 || index > 23)
        return 257;
    // Index 6 gives row 6 / 4 = 1 and column 6 % 4 = 2, so 512 | 4 = 516. The upper limit 23
    // reaches the last row, 8192 | 8 = 8200.
    return kRows[index / 4] | kColumns[index % 4];
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_Compatibility, VUZ_TYPESET_IMAGE, "Typeset", "TYP_Compatibility", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_METHOD("ConvertLegacyAlignment", TYP_Compatibility_ConvertLegacyAlignment, "System.Int32", "System.Int32",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
