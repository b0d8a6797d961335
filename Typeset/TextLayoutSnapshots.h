#pragma once
#include <cstdint>
#include "Typeset/Text.h"
#include "Typeset/WordWrapState.h"

// Snapshots of the layout state at break opportunities, so that line breaking can return to the
// last one and lay the rest out again. Plain field copies: the stacks keep sharing their arrays.

// codeIndex and characterCount take the arguments; the current line's record is copied when it
// exists.
void TYP_Text_SaveWordWrappingState(Typeset_TYP_Text* self, Typeset_WordWrapState* state, int32_t index,
                                    int32_t count);
// The same for a state whose tag-set fields (style, sizes, colours, stacks) already equal the
// text's: only what moves from element to element is copied.
void TYP_Text_SaveWordWrappingPosition(Typeset_TYP_Text* self, Typeset_WordWrapState* state, int32_t index,
                                       int32_t count);
// Puts the state back, the character count one past the saved one, and gives the saved code index.
int32_t TYP_Text_RestoreWordWrappingState(Typeset_TYP_Text* self, Typeset_WordWrapState* state);
// The same where the text's tag-set fields still equal the state's: only what moves comes back.
int32_t TYP_Text_RestoreWordWrappingPosition(Typeset_TYP_Text* self, Typeset_WordWrapState* state);
// Grows the line records so that line `size` fits: powers of two up to 1024, then 256 more. New
// records have inverted extents and inverted ascender and descender until a line lands in them.
void TYP_Text_ResizeLineExtents(Typeset_TYP_Text* self, int32_t size);

// The line growth in the text object's class record (the snapshot has no class record of its own).
void DescribeLayoutSnapshotMembers(ClassBuilder& builder);
