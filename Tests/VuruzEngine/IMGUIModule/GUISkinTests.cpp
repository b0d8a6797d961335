/*
 * Checks how a skin finds styles by name, what it gives when there is none, and two values worked
 * out on request: the cursor's colour and a style's line height. Inputs are put straight into the
 * skin, its settings or the fixture's module, and the results are read through the public
 * functions. The cursor test also needs a time manager in the context, because its flashing is
 * measured in real time.
 */
#include "Modules/IMGUI/GUISkinStyleNames.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/VuruzEngine/IMGUIModule/ManagedGUITestFixture.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/IMGUIModule/GUI.h"

namespace
{
class GUISkinTest : public ManagedGUITest
{
protected:
    static ScriptingString* Text(const char* text) { return scripting_string_new(text); }
};

TEST_F(GUISkinTest, LookUpsIgnoreLetterCaseAndALaterCustomStyleWins)
{
    // The two names differ only in letter case, so they compete for one entry and the later array
    // element takes it.
    GUIStyleObject* first = GUIStyle_New();
    GUIStyleObject* second = GUIStyle_New();
    GUIStyle_set_name(first, Text("Panel"));
    GUIStyle_set_name(second, Text("PANEL"));
    ScriptingArray* custom = scripting_array_new(VO2ROD_CLASS(VuruzEngine_GUIStyle), sizeof(GUIStyleObject*), 2);
    *static_cast<GUIStyleObject**>(scripting_array_element_address(custom, sizeof(GUIStyleObject*), 0)) = first;
    *static_cast<GUIStyleObject**>(scripting_array_element_address(custom, sizeof(GUIStyleObject*), 1)) = second;
    GUISkin_set_customStyles(m_Skin, custom);
    EXPECT_EQ(second, GUISkin_FindStyle(m_Skin, Text("panel")));
    EXPECT_EQ(GUISkin_GetSlot(m_Skin, kSkinButton), GUISkin_FindStyle(m_Skin, Text("BuTtOn")));
    // Ties each slot number to the name table: a slot moved in only one of them fails here.
    for (size_t slot = 0; slot < kGUISkinStyleCount; ++slot)
        EXPECT_EQ(kGUISkinStyles[slot].name,
                  scripting_string_to_utf8(GUIStyle_get_name(GUISkin_GetSlot(m_Skin, static_cast<GUISkinSlot>(slot)))));
}

TEST_F(GUISkinTest, AMissingNameWarnsAndGivesTheRedStretchingErrorStyle)
{
    // The capture has to exist before the look-up that writes the warning.
    CapturedLogRecords log;
    GUIStyleObject* style = GUISkin_GetStyle(m_Skin, Text("nothing-like-this"));
    EXPECT_EQ(GUISkin_get_error(), style);
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_NE(std::string::npos, log.Records()[0].message.find("nothing-like-this"));
    GUIStyle& native = Native(style);
    EXPECT_EQ(1, native.m_StretchHeight);
    EXPECT_FLOAT_EQ(1.0f, native.m_States[0].textColor.r);
    EXPECT_FLOAT_EQ(0.0f, native.m_States[0].textColor.g);
    // The error style is not stored under the missing name, so a plain look-up still finds
    // nothing.
    EXPECT_EQ(nullptr, GUISkin_FindStyle(m_Skin, Text("nothing-like-this")));
}

// With a speed of 2 the cycle lasts two seconds and the cursor shows in the first half: 2.25 falls
// at 0.25 and shows, 3.5 falls at 1.5 and does not.
TEST_F(GUISkinTest, TheDefaultFlashSpeedShowsTheCursorForOneSecondOfEveryTwo)
{
    EXPECT_FLOAT_EQ(2.0f, GUISettings_get_cursorFlashSpeed(m_Skin->m_Settings));
    TimeManager* time = static_cast<TimeManager*>(
        Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(ManagerContext::kTimeManager, time);
    time->ResetTime(true);
    // Seconds since the display's flash time, and whether the cursor shows.
    const struct
    {
        float since;
        float alpha;
    } cases[] = {{0.25f, 1.0f}, {0.75f, 1.0f}, {1.25f, 0.0f}, {1.75f, 0.0f}, {2.25f, 1.0f}, {3.5f, 0.0f}};
    for (const auto& row : cases)
    {
        float alpha = -1.0f;
        // A little time passes before the colour is read, so the cases stay at least a quarter of
        // a second from a switch.
        m_Module.m_FlashOffset = Time_get_realtimeSinceStartup() - row.since;
        Pass(kGUIEventRepaint, [&] { alpha = GUIStyle_CursorColor().a; });
        EXPECT_FLOAT_EQ(row.alpha, alpha) << row.since;
    }
    // Zero speed turns flashing off: 1.25 seconds, hidden in the table above, now shows the
    // cursor.
    m_Skin->m_Settings->m_CursorFlashSpeed = 0.0f;
    m_Module.m_FlashOffset = Time_get_realtimeSinceStartup() - 1.25f;
    float alpha = -1.0f;
    Pass(kGUIEventRepaint, [&] { alpha = GUIStyle_CursorColor().a; });
    EXPECT_FLOAT_EQ(1.0f, alpha);
    // Taken out of the context before it is destroyed, so that no dangling pointer stays there.
    SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
    DestroySingleObject(time);
}

TEST_F(GUISkinTest, LineHeightsRoundHalvesToTheEvenNeighbour)
{
    // Pairs of the module's raw line height and the rounded one: 14.5 goes down to 14, while 15.5
    // goes up to 16.
    const float cases[][2] = {{14.5f, 14.0f}, {15.5f, 16.0f}, {14.4f, 14.0f}, {14.6f, 15.0f}};
    GUIStyleObject* style = GUIStyle_New();
    for (const auto& row : cases)
    {
        m_Module.m_LineHeight = row[0];
        EXPECT_FLOAT_EQ(row[1], GUIStyle_get_lineHeight(style)) << row[0];
    }
}
} // namespace
