/*
 * Checks how a renderer stores property blocks that scripts hand to it, either for the whole
 * renderer or for one material index. Blocks are filled through the scripting functions, passed to
 * a TestRenderer and read back. Comparing pointers shows whether a sheet was kept or replaced, and
 * comparing values shows what it holds. Sheets are reference counted: the tests take an extra
 * reference as a render node would, and while it is held a change must go to another sheet.
 */
#include <gtest/gtest.h>
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Shaders/Materials/MaterialTestSupport.h"

namespace
{
float BlockFloat(const ShaderPropertySheet* sheet, const char* name)
{
    // A null sheet and a missing property both end in -1000, a value the tests never store, so
    // absence cannot pass for a real value.
    const int index = sheet != nullptr ? sheet->FindPropertyIndex(FastPropertyName(name), kSheetFloat) : -1;
    return index >= 0 ? sheet->GetFloat(index) : -1000.0f;
}

// Owns one sheet the way a script object does: created with it and destroyed at the end of the
// scope, which lets a test outlive the script's block.
class ScriptBlock
{
public:
    ScriptBlock() : sheet(MaterialPropertyBlockScripting::Create()) {}
    ~ScriptBlock() { MaterialPropertyBlockScripting::Destroy(sheet); }
    ShaderPropertySheet* sheet;
};
} // namespace

using MaterialPropertyBlockTest = MaterialTest;

TEST_F(MaterialPropertyBlockTest, TheRendererKeepsACopyAndRecopiesOnlyChangedContent)
{
    TestRenderer renderer(1);
    // Declared outside the inner scope because it is still read and released after the script's
    // block has been destroyed.
    ShaderPropertySheet* held = nullptr;
    {
        ScriptBlock block;
        ASSERT_TRUE(MaterialPropertyBlockScripting::SetFloat(block.sheet, FastPropertyName("MatBlockF"), 1.0f));
        renderer.SetPropertyBlock(block.sheet);
        held = renderer.GetRendererPropertyBlock();
        ASSERT_NE(nullptr, held);
        EXPECT_NE(block.sheet, held);
        // A render node takes the renderer's copy; the same content again is not copied over it.
        held->AddRef();
        renderer.SetPropertyBlock(block.sheet);
        EXPECT_EQ(held, renderer.GetRendererPropertyBlock());

        MaterialPropertyBlockScripting::SetFloat(block.sheet, FastPropertyName("MatBlockF"), 2.0f);
        renderer.SetPropertyBlock(block.sheet);
        // The content changed while the extra reference was held, so the renderer moves to another
        // sheet and the held one still reads 1.
        EXPECT_NE(held, renderer.GetRendererPropertyBlock());
        EXPECT_EQ(1.0f, BlockFloat(held, "MatBlockF"));
    }
    // The script's block is gone; the renderer's copy is not.
    EXPECT_EQ(2.0f, BlockFloat(renderer.GetRendererPropertyBlock(), "MatBlockF"));
    // Pairs with the AddRef above and must follow the last read through held.
    held->Release();
    EXPECT_FALSE(MaterialPropertyBlockScripting::SetFloat(nullptr, FastPropertyName("MatBlockF"), 1.0f));

    // Passing null removes the block, so the renderer reports none at all rather than an empty
    // one.
    renderer.SetPropertyBlock(nullptr);
    EXPECT_EQ(nullptr, renderer.GetRendererPropertyBlock());
    EXPECT_FALSE(renderer.HasPropertyBlock());
}

TEST_F(MaterialPropertyBlockTest, AnIndexOutsideTheMaterialsIsRefusedAndChangesNothing)
{
    TestRenderer renderer(2);
    ScriptBlock block;
    MaterialPropertyBlockScripting::SetFloat(block.sheet, FastPropertyName("MatBlockF"), 5.0f);
    ScriptBlock destination;
    MaterialPropertyBlockScripting::SetFloat(destination.sheet, FastPropertyName("MatBlockKeep"), 1.0f);
    // With two materials the valid indices are 0 and 1; these are the first value past the end and
    // the first below zero.
    for (int index : {2, -1})
    {
        // Cleared for each index, so the expected count of 2 is one message from the set call and
        // one from the get call.
        m_Log.entries.clear();
        renderer.SetPropertyBlockMaterialIndex(block.sheet, index);
        renderer.GetPropertyBlockMaterialIndex(*destination.sheet, index);
        const std::string message = "MaterialPropertyBlock index " + std::to_string(index) + " is out of range";
        EXPECT_EQ(2u, CountLogged(message)) << index;
        EXPECT_FALSE(renderer.HasPropertyBlock());
        EXPECT_EQ(nullptr, renderer.GetPropertyBlockForMaterial(0));
        // A refused read leaves the destination as it was, unlike a read of a valid index without
        // a block, which empties it.
        EXPECT_EQ(1.0f, BlockFloat(destination.sheet, "MatBlockKeep"));
    }
}

TEST_F(MaterialPropertyBlockTest, ClearingTheLastPerMaterialBlockLeavesNone)
{
    TestRenderer renderer(3);
    ScriptBlock block;
    MaterialPropertyBlockScripting::SetFloat(block.sheet, FastPropertyName("MatBlockF"), 4.0f);
    renderer.SetPropertyBlockMaterialIndex(block.sheet, 2);
    EXPECT_TRUE(renderer.HasPropertyBlock());
    // Setting index 2 creates nothing for the other materials.
    EXPECT_EQ(nullptr, renderer.GetPropertyBlockForMaterial(0));
    EXPECT_EQ(4.0f, BlockFloat(renderer.GetPropertyBlockForMaterial(2), "MatBlockF"));

    ScriptBlock copy;
    renderer.GetPropertyBlockMaterialIndex(*copy.sheet, 2);
    EXPECT_EQ(4.0f, BlockFloat(copy.sheet, "MatBlockF"));

    // Null takes away the block of this one index. It was the only one, so the renderer as a whole
    // has none left.
    renderer.SetPropertyBlockMaterialIndex(nullptr, 2);
    EXPECT_FALSE(renderer.HasPropertyBlock());
    EXPECT_EQ(nullptr, renderer.GetPropertyBlockForMaterial(2));
    // Without a block the destination is emptied, its storage kept for the next fill.
    renderer.GetPropertyBlockMaterialIndex(*copy.sheet, 2);
    EXPECT_EQ(0, copy.sheet->GetPropertyCount());
    EXPECT_NE(nullptr, copy.sheet->GetValueBytes());
    // Reading the block of the whole renderer behaves the same way when there is none.
    renderer.GetPropertyBlock(*copy.sheet);
    EXPECT_EQ(0, copy.sheet->GetPropertyCount());
}

TEST_F(MaterialPropertyBlockTest, TheRenderersOwnSheetIsMadeOnFirstUseAndCopiedWhileANodeHoldsIt)
{
    TestRenderer renderer(2);
    EXPECT_EQ(nullptr, renderer.GetRendererPropertyBlock());
    ShaderPropertySheet& made = renderer.GetOrCreatePropertySheet();
    EXPECT_EQ(&made, renderer.GetRendererPropertyBlock());
    made.SetFloat(FastPropertyName("MatBlockF"), 0, 3.0f);
    // Nobody else holds the sheet yet, so a second request returns the same one and writes go
    // straight into it.
    EXPECT_EQ(&made, &renderer.GetOrCreatePropertySheet());

    // A node's reference keeps what it took: the next write goes to a copy.
    made.AddRef();
    ShaderPropertySheet& copy = renderer.GetOrCreatePropertySheet();
    EXPECT_NE(&made, &copy);
    EXPECT_EQ(3.0f, BlockFloat(&copy, "MatBlockF"));
    // Drops the last reference the test holds on the first sheet, so made must not be used below
    // this line.
    made.Release();

    ScriptBlock block;
    MaterialPropertyBlockScripting::SetFloat(block.sheet, FastPropertyName("MatBlockF"), 6.0f);
    renderer.SetPropertyBlockForMaterial(1, *block.sheet);
    EXPECT_EQ(nullptr, renderer.GetPropertyBlockForMaterial(0));
    EXPECT_EQ(6.0f, BlockFloat(renderer.GetPropertyBlockForMaterial(1), "MatBlockF"));

    // Releases the sheet of the whole renderer only. The block of material 1 is kept apart from
    // it, so HasPropertyBlock stays true.
    renderer.ReleasePropertySheet();
    EXPECT_EQ(nullptr, renderer.GetRendererPropertyBlock());
    EXPECT_TRUE(renderer.HasPropertyBlock());
    // Brings both kinds back, one per-material block and the renderer's own sheet, so that the
    // call below has to drop both.
    renderer.SetPropertyBlockForMaterial(0, *block.sheet);
    renderer.GetOrCreatePropertySheet();
    renderer.ReleasePropertySheets();
    EXPECT_FALSE(renderer.HasPropertyBlock());
    EXPECT_EQ(nullptr, renderer.GetPropertyBlockForMaterial(0));
    EXPECT_EQ(nullptr, renderer.GetPropertyBlockForMaterial(1));
}
