/*
 * Tracks nesting so that Begin, Begin, Commit, Commit takes the depth through 1, 2, 1, 0 and
 * counts one commit.
 */
#include "Platform/UIKit/LayerTransaction.h"

int32_t LayerTransaction::s_Depth = 0;
int32_t LayerTransaction::s_Commits = 0;

void LayerTransaction::Begin()
{
    ++s_Depth;
}

void LayerTransaction::Commit()
{
    if (s_Depth == 0)
        return;
    if (--s_Depth == 0)
        ++s_Commits;
}

void LayerTransaction::ResetForTests()
{
    s_Depth = 0;
    s_Commits = 0;
}
