#pragma once
#include <vector>
#include "Tests/Fixtures/Typeset/SyntheticFonts.h"
#include "Tests/Fixtures/Typeset/TypesetTestFixture.h"
#include "Typeset/Settings.h"
#include "Typeset/TypesetText.h"

// World-space texts over the synthetic font (point size 10, advance 10): a settings asset names it
// the default font, texts are orthographic at size 10 in a 200 x 100 rectangle.
class WorldTextTest : public TypesetTest
{
protected:
    void SetUp() override;
    // Made, awake and enabled, with the text set and not yet regenerated.
    Typeset_Typeset* NewWorldText(const char* text, GameObject* parent = nullptr, GameObject** made = nullptr);
    // A game object (under parent when given) with the managed components of the classes, in order.
    static VuruzEngine_GameObject* NewManagedObject(const char* name, const std::vector<ScriptingClass*>& classes,
                                                    VuruzEngine_GameObject* parent);
    // Parses and sizes the current text at once, as a regeneration would.
    static int32_t Size(Typeset_Typeset* text);
    static VuruzEngine_GameObject* ManagedGameObjectOf(void* component);

    Typeset_TYP_Settings* m_Settings = nullptr;
    Typeset_TYP_FontAsset* m_Font = nullptr;
};
