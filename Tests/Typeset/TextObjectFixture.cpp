/*
 * Defines a concrete text class whose virtual members write down that they were called, and the
 * fixture that creates such texts under a canvas. Calls from the text code under test reach these
 * overrides through the class record and append to two lists shared by all texts of a test. The
 * fixture empties the lists around each test, and NewText empties the markings once more, so a
 * test should create its texts before the action whose markings it compares.
 */
#include "Tests/Typeset/TextObjectFixture.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "Typeset/UpdateManager.h"

namespace
{
// Static because the overrides receive only the text they are called on and not the fixture.
std::vector<std::string> s_Markings;
std::vector<std::pair<int32_t, int32_t>> s_Rebuilds;

// These replace the base members without calling them, so a marking is recorded and none of the
// base's own dirty handling runs.
void MarkVertices(TypesetTextTests_Text*) { s_Markings.push_back("V"); }
void MarkLayout(TypesetTextTests_Text*) { s_Markings.push_back("L"); }
void MarkMaterial(TypesetTextTests_Text*) { s_Markings.push_back("M"); }
void MarkAll(TypesetTextTests_Text*) { s_Markings.push_back("All"); }

void FadeColor(TypesetTextTests_Text*, VuruzEngine_Color, float, bool, bool) { s_Markings.push_back("FadeColor"); }
void FadeAlpha(TypesetTextTests_Text*, float, float, bool) { s_Markings.push_back("FadeAlpha"); }
// What a regeneration would see: whether it draws, and whether it parses first.
void ForceUpdate(TypesetTextTests_Text* self)
{
    s_Markings.push_back("Force render " + std::to_string(self->base.m_renderMode) + " parse " +
                         std::to_string(self->base.m_isInputParsingRequired));
}

void Rebuild(TypesetTextTests_Text* self, int32_t stage)
{
    // Recorded before the other text is queued, so the list keeps the order in which rebuilds
    // began. The instance id tells the texts apart.
    s_Rebuilds.emplace_back(EngineObject_GetInstanceID(reinterpret_cast<VuruzEngine_Object*>(self)), stage);
    if (stage == 0 && self->queueForGraphicsDuringLayout != nullptr)
        TYP_UpdateManager_RegisterTextElementForGraphicRebuild(self->queueForGraphicsDuringLayout);
}

// Runs the base constructor so that the text has its defaults; the queue field isn't set here, and
// a test assigns it when it wants one.
void Ctor(TypesetTextTests_Text* self)
{
    TYP_Text_ctor(&self->base);
}
} // namespace

VO2ROD_CLASS_BEGIN(TypesetTextTests_Text, VUZ_TEST_IMAGE, "TypesetTextTests", "Text", VO2ROD_DEF(Typeset_TYP_Text),
                   kTypeAttrPublic)
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("SetVerticesDirty", MarkVertices, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutDirty", MarkLayout, "System.Void", "", virt);
    VO2ROD_METHOD("SetMaterialDirty", MarkMaterial, "System.Void", "", virt);
    VO2ROD_METHOD("SetAllDirty", MarkAll, "System.Void", "", virt);
    VO2ROD_METHOD("Rebuild", Rebuild, "System.Void", "VuruzEngine.UI.CanvasUpdate", virt);
    const uint32_t slot = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD("InternalCrossFadeColor", FadeColor, "System.Void",
                  "VuruzEngine.Color,System.Single,System.Boolean,System.Boolean", slot);
    VO2ROD_METHOD("InternalCrossFadeAlpha", FadeAlpha, "System.Void", "System.Single,System.Single,System.Boolean",
                  slot);
    VO2ROD_METHOD("ForceMeshUpdate", ForceUpdate, "System.Void", "", virt);
VO2ROD_CLASS_END()

void TextObjectTest::SetUp()
{
    TypesetUITest::SetUp();
    // A failed ASSERT in the base set-up returns only from that function, so it has to be checked
    // for here before going on.
    if (HasFatalFailure())
        return;
    // The text image and the image of the test's own text class.
    ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                              "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                              "VuruzEngine.UI.dll", VUZ_TYPESET_IMAGE, VUZ_TEST_IMAGE},
                                             {0, 2, 2, 2, 0, 0, 0}));
    s_Markings.clear();
    s_Rebuilds.clear();
}

void TextObjectTest::TearDown()
{
    TypesetUITest::TearDown();
    // Emptied after the base tear-down, so that markings raised while the objects go away don't
    // reach the next test.
    s_Markings.clear();
    s_Rebuilds.clear();
}

Typeset_TYP_Text* TextObjectTest::NewText(const char* name, GameObject** made)
{
    GameObject& go = NewUIObject(name, "CanvasRenderer", &m_Canvas->GetGameObject());
    RectOf(go).SetSizeDelta(Vector2f(200.0f, 100.0f));
    if (made != nullptr)
        *made = &go;
    // The caller gets the base part, which is the first member and so has the same address as the
    // whole object.
    Typeset_TYP_Text* text = &Add<TypesetTextTests_Text>(go, VO2ROD_CLASS(TypesetTextTests_Text))->base;
    s_Markings.clear();
    return text;
}

std::vector<std::string>& TextObjectTest::Markings()
{
    return s_Markings;
}

std::vector<std::pair<int32_t, int32_t>>& TextObjectTest::Rebuilds()
{
    return s_Rebuilds;
}
