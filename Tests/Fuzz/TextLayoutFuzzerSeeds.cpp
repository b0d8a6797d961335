// Writes the seed corpus of TextLayoutFuzzer: wrapped, tagged, hyphenated, East Asian and
// right-to-left texts under each overflow mode, with and without auto-size.
#include <string>
#include <vector>
#include "Tests/Fuzz/SeedCorpus.h"

// Crosses each text with the mode numbers 0 to 6 and adds one seed per pair, 11 x 7 = 77 in all. A
// text's position in the array goes into its switch byte, its third header byte and its name.
// Adding or moving a text therefore changes the seeds of those behind it as well.
bool WriteSeeds(SeedCorpus& corpus)
{
    const std::u16string texts[] = {
        u"aaa bbb ccc ddd eee fff ggg hhh",
        u"supercalifragilistic expi\u00ADali\u00ADdocious",
        u"<b>bold</b> <i>it</i> <u>under <u color=#FF0000>red</u></u> <s>s</s> <mark=#FFFF0080>m</mark>",
        u"line\none\n\ntwo\rthree\tfour",
        u"\u4E00\u4E01\u4E02\u3001\u4E03\u4E04\u3002\u4E05\u4E06\u4E07\u4E08\u4E09",
        u"\u05D0\u05D1\u05D2 \u05D3\u05D4 \u05D5\u05D6\u05D7",
        u"<nobr>no break here</nobr> a\u00A0b\u2011c\u2060d e",
        u"<size=150%>big</size> <sup>up</sup><sub>down</sub> <cspace=2>wide</cspace> <mspace=12>mono</mspace>",
        u"<align=center>centre</align>\n<align=right>right</align>\n<align=justified>just ify me now</align>",
        u"<indent=10%>in</indent> <line-height=50%>tight\nlines</line-height> <voffset=5>up</voffset>",
        u"<page>one<page>two<page>three",
    };
    int index = 0;
    for (const std::u16string& text : texts)
    {
        for (uint8_t mode = 0; mode < 7; ++mode)
        {
            // Bits 0x03 are set in every seed. Text 0 in mode 6 gets 0x03 | 0x20 | 0x04 = 0x27.
            // The 0x08 belongs to the right-to-left text, so the 5 has to follow it if the array
            // is reordered.
            const uint8_t flags = static_cast<uint8_t>(0x03 | (mode == 6 ? 0x20 : 0) | (index % 3 == 0 ? 0x04 : 0) |
                                                       (index == 5 ? 0x08 : 0));
            corpus.Add("text" + std::to_string(index) + "_" + std::to_string(mode),
                       {flags, mode, static_cast<uint8_t>(index * 3), 60, 30, 0, 1}, Utf16Bytes(text));
        }
        ++index;
    }
    return corpus.IsWhole();
}
