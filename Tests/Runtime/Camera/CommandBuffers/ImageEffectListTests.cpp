/*
 * Adds image effects to a pair of lists, removes some again and compares the lists, written out as
 * text, with the expected order. Components are mere addresses inside a small array, so a
 * component's order is its index and no real objects are needed. Two empty render functions serve
 * to tell entries of the same component apart.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Camera/ImageEffects.h"

namespace
{
// Stand-in components: only their addresses are used, and their order is their index here.
char s_Components[4];
// The result must not be dereferenced: it points at a single char, not at a component.
Vuruz::Component* ComponentAt(int index)
{
    return reinterpret_cast<Vuruz::Component*>(&s_Components[index]);
}
int32_t OrderOf(const Vuruz::Component* component)
{
    // Undoes ComponentAt by pointer difference: the address of s_Components[3] gives 3.
    return int32_t(reinterpret_cast<const char*>(component) - s_Components);
}
// These are not called here; only their addresses matter, as part of an entry's identity and for
// the letter in Describe.
void RenderA(Vuruz::Component*, RenderTexture*, RenderTexture*) {}
void RenderB(Vuruz::Component*, RenderTexture*, RenderTexture*) {}

ImageEffectEntry Entry(int component, ImageEffectStage stage, ImageEffectRenderFunction function = &RenderA)
{
    ImageEffectEntry entry;
    entry.component = ComponentAt(component);
    entry.renderFunction = function;
    entry.stage = stage;
    return entry;
}

// "<component>:<stage><A|B>" per entry.
std::string Describe(const std::vector<ImageEffectEntry>& list)
{
    std::string text;
    for (const ImageEffectEntry& entry : list)
        text += (text.empty() ? "" : " ") + std::to_string(OrderOf(entry.component)) + ":" +
                std::to_string(int(entry.stage)) + (entry.renderFunction == &RenderA ? "A" : "B");
    return text;
}
} // namespace

TEST(ImageEffectLists, KeepStageThenComponentOrder)
{
    struct Case
    {
        std::vector<ImageEffectEntry> added;
        std::string opaque, final;
    };
    // After-opaque entries go to the opaque list and the other two stages to the final one, where
    // the stage outranks the component: component 3 at stage 1 precedes component 0 at stage 2.
    const std::vector<Case> cases = {
        {{Entry(2, kImageEffectAfterEverything), Entry(1, kImageEffectAfterOpaque)}, "1:0A", "2:1A"},
        {{Entry(0, kImageEffectAfterScale), Entry(3, kImageEffectAfterEverything)}, "", "3:1A 0:2A"},
        {{Entry(3, kImageEffectAfterEverything), Entry(1, kImageEffectAfterEverything),
          Entry(2, kImageEffectAfterEverything)},
         "", "1:1A 2:1A 3:1A"},
        // Equal keys: later additions come after earlier ones.
        {{Entry(1, kImageEffectAfterEverything, &RenderB), Entry(1, kImageEffectAfterEverything, &RenderA)}, "",
         "1:1B 1:1A"},
        // Re-adding moves the entry, even into the other list.
        {{Entry(1, kImageEffectAfterEverything), Entry(2, kImageEffectAfterEverything),
          Entry(1, kImageEffectAfterOpaque)},
         "1:0A", "2:1A"},
        {{Entry(2, kImageEffectAfterScale), Entry(1, kImageEffectAfterEverything), Entry(2, kImageEffectAfterEverything)},
         "", "1:1A 2:1A"},
    };
    for (const Case& c : cases)
    {
        ImageEffectLists lists;
        // Entries go in as listed, which matters for equal keys and for re-added entries.
        for (const ImageEffectEntry& entry : c.added)
            AddImageEffect(lists, entry, &OrderOf);
        SCOPED_TRACE(c.final);
        EXPECT_EQ(c.opaque, Describe(lists.opaque));
        EXPECT_EQ(c.final, Describe(lists.final));
    }
}

TEST(ImageEffectLists, RemoveTakesOnlyTheSameComponentAndFunction)
{
    ImageEffectLists lists;
    for (const ImageEffectEntry& entry :
         {Entry(1, kImageEffectAfterOpaque), Entry(1, kImageEffectAfterEverything, &RenderB),
          Entry(2, kImageEffectAfterEverything), Entry(3, kImageEffectAfterEverything)})
        AddImageEffect(lists, entry, &OrderOf);
    // Takes component 1 out of the opaque list, while its RenderB entry in the final list stays.
    RemoveImageEffect(lists, ComponentAt(1), &RenderA);
    // Component 2 was added with RenderA only, so nothing matches and the list keeps it.
    RemoveImageEffect(lists, ComponentAt(2), &RenderB);
    EXPECT_EQ("", Describe(lists.opaque));
    EXPECT_EQ("1:1B 2:1A 3:1A", Describe(lists.final));
}
