/*
 * Packs two character codes into one 32-bit key and exposes the same packing as the managed
 * constructor.
 */
#include "Typeset/KerningPairKey.h"
#include "Typeset/TypesetImage.h"

Typeset_KerningPairKey KerningPairKey_Make(uint32_t first, uint32_t second)
{
    // For (65, 86) the key is 65 + 5636096 = 5636161. A second code from 32768 to 65535 sets the
    // top bit, so the signed key is negative.
    return Typeset_KerningPairKey{first, second, static_cast<int32_t>(first + (second << 16))};
}

namespace
{
void Ctor(Typeset_KerningPairKey* self, uint32_t first, uint32_t second)
{
    *self = KerningPairKey_Make(first, second);
}
} // namespace

VO2ROD_VALUETYPE_BEGIN(Typeset_KerningPairKey, VUZ_TYPESET_IMAGE, "Typeset", "KerningPairKey", kTypeAttrPublic)
    VO2ROD_FIELD(first, "System.UInt32", kFieldAttrPublic);
    VO2ROD_FIELD(second, "System.UInt32", kFieldAttrPublic);
    VO2ROD_FIELD(key, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "System.UInt32,System.UInt32", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
