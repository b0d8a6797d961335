#pragma once
#include <cstdint>

// The layers' implicit transaction: what changes between the outermost Begin and its Commit reaches
// the screen as one update. Transactions nest; the stand-in keeps the depth and counts the
// outermost commits. A Commit without a Begin does nothing. Main thread only.
class LayerTransaction
{
public:
    static void Begin();
    static void Commit();
    static int32_t GetDepth() { return s_Depth; }
    static int32_t GetCommitCount() { return s_Commits; }
    static void ResetForTests();

private:
    static int32_t s_Depth;
    static int32_t s_Commits;
};
