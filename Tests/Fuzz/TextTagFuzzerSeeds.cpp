// Writes the seed corpus of TextTagFuzzer: rich texts with every kind of tag the parser knows and
// the escapes and placeholders of the conversions, under a few switch bytes.
#include <string>
#include <vector>
#include "Tests/Fuzz/SeedCorpus.h"

// Adds each text under three switch bytes, 11 x 3 = 33 seeds, named by position and decimal switch
// byte, such as text0_15.
bool WriteSeeds(SeedCorpus& corpus)
{
    // The doubled backslashes leave the escapes in the text as characters for the conversion to
    // decode. {3} goes past the three arguments the fuzzer formats with, and the last {0 is not
    // closed.
    const std::u16string texts[] = {
        u"<b>bold</b> <i>it</i> <u color=#FF0000>u</u> <s>s</s> <mark=#FFFF0080>m</mark>",
        u"<color=#F00A>a</color><#FF000080>b<alpha=#80><color=\"orange\">c",
        u"<size=+10>x</size><size=150%>y<pos=10em><space=5px><cspace=1><mspace=2></cspace></mspace>",
        u"<indent=10%><line-indent=5><margin=3><width=50%><voffset=1em><line-height=120%></indent>",
        u"<font-weight=700>w</font-weight><rotate=45><scale=1.5></rotate><align=right>r</align>",
        u"<sup>2</sup><sub>i</sub><nobr>n</nobr><noparse><b></noparse><page><lowercase>L</lowercase>",
        u"<link=\"id\">link</link><action=go>a</action><sprite=1><sprite name=\"x\" tint=1 color=#FFFFFFFF>",
        u"<sprite anim=\"0,3,12\"><font=\"Other\" material=\"Mat\"></font><material=default></material>",
        u"<gradient=\"G\"></gradient><td align=left width=10><table width=50%></table><br><style=Title></style>",
        u"\\n\\t\\r\\\\n\\u00E9\\U0001F600\\U001F600 {0:2} {1} {2:!} {3} {0",
        u"<link=\"x\" a=1 b=2 c=3 d=4 e=5 f=6 g=7 h=8>",
    };
    int index = 0;
    for (const std::u16string& text : texts)
    {
        // 0x0F sets all four switches, 0x0B takes the text property instead of the loaded text,
        // and 0x04 leaves rich text and escapes off. The fuzzer turns 3 into start 3 and 40 into
        // length 40 % 64 - 8 = 32.
        for (uint8_t flags : {0x0Fu, 0x0Bu, 0x04u})
            corpus.Add("text" + std::to_string(index) + "_" + std::to_string(flags), {flags, 3, 40}, Utf16Bytes(text));
        ++index;
    }
    return corpus.IsWhole();
}
