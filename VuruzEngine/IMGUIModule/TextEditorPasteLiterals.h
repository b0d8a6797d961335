#pragma once

// What Paste does with the clipboard, read by the editor and the tests. A clipboard holding exactly
// kTextEditorPasteNothing pastes nothing. A single-line editor first turns every
// kTextEditorPasteLineBreak into kTextEditorPasteLineBreakAs, so a two-character line break becomes one
// space, then every remaining line feed and carriage return into a space.
constexpr char16_t kTextEditorPasteNothing[] = u"";
constexpr char16_t kTextEditorPasteLineBreak[] = u"\r\n";
constexpr char16_t kTextEditorPasteLineBreakAs[] = u"\n";
