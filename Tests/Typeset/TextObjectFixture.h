#pragma once
#include <string>
#include <utility>
#include <vector>
#include "Tests/Typeset/TypesetUIFixture.h"
#include "Typeset/Text.h"

// A concrete text over the abstract base: it records the dirty markings, its own fades and forced
// updates, and the rebuilds it is asked for, in order, and can queue another text from inside its
// layout rebuild.
struct TypesetTextTests_Text
{
    Typeset_TYP_Text base;
    Typeset_TYP_Text* queueForGraphicsDuringLayout;
};
VO2ROD_DECLARE_CLASS(TypesetTextTests_Text);

class TextObjectTest : public TypesetUITest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Under the canvas, 200 x 100, with the markings of its set-up forgotten.
    Typeset_TYP_Text* NewText(const char* name = "Text", GameObject** made = nullptr);
    static std::vector<std::string>& Markings();
    // (instance id, stage) of every rebuild, in order.
    static std::vector<std::pair<int32_t, int32_t>>& Rebuilds();
};
