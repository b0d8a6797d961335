/*
 * Drives the input, screen, system information, preferences and on-screen keyboard internal calls
 * against native state that the tests set up themselves. Input tests write keys, axes or touch
 * events into the input manager and the touch table, then read them back through the calls scripts
 * use; touch events become visible with Commit, which stands for a frame boundary. Preferences
 * tests put a file store in a temporary folder behind PlayerPrefs. Screens, stores, overrides and
 * the keyboard are global, so they are restored or reset around their use.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Device/DeviceScreen.h"
#include "Platform/Device/OnScreenKeyboard.h"
#include "Platform/Device/SystemInformation.h"
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Platform/Foundation/PlayerPrefs.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchTable.h"
#include "Tests/Fixtures/Input/TestInputManagerScope.h"
#include "Tests/Platform/Foundation/FoundationTestEnvironment.h"
#include "Tests/Runtime/Export/ValueBindingsTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

namespace
{
// A fresh input manager in its context slot and an empty touch table, as at the start of a frame.
class PlatformBindingsTest : public ValueBindingsTest
{
protected:
    void SetUp() override
    {
        ValueBindingsTest::SetUp();
        m_Scope.reset(new TestInputManagerScope());
        m_Input = m_Scope->Get();
    }
    void TearDown() override { m_Scope.reset(); }

    std::unique_ptr<TestInputManagerScope> m_Scope;
    // Borrowed from m_Scope and valid until TearDown resets it.
    InputManager* m_Input = nullptr;
};

// Builds a touch event with equal raw and reported positions. The device pointer is used as the
// finger's identity, so the tests pass addresses of local variables whose contents do not matter.
TouchEvent Event(const void* device, int32_t phase, float x, float y, double timestamp)
{
    TouchEvent event = {};
    event.deviceTouch = device;
    event.phase = phase;
    event.positionX = x;
    event.positionY = y;
    event.rawPositionX = x;
    event.rawPositionY = y;
    event.timestamp = timestamp;
    event.tapCount = 1;
    event.pressure = 1.0f;
    event.maximumPossiblePressure = 1.0f;
    return event;
}

TouchData ReadTouch(int32_t index)
{
    TouchData touch;
    // Filled with a nonzero pattern first, so a field the call forgets to write does not pass for
    // a zero.
    std::memset(&touch, 0xAB, sizeof(touch));
    InternalCalls::Input_GetTouch_Injected(index, &touch);
    return touch;
}

// One key set and the answers expected from the three queries when a key is in that set alone.
struct KeyCase
{
    const char* what;
    int32_t set;
    bool key;
    bool keyDown;
    bool keyUp;
};

// The three queries read the three sets; a key pressed and released within one frame is in the
// went-down and went-up sets but not held, and still reads as pressed for that frame.
TEST_F(PlatformBindingsTest, KeyQueriesReadTheirSets)
{
    // Being in the went-down set is enough to read as pressed, hence two true answers in the
    // second row. The went-up set by itself does not count as pressed.
    const KeyCase cases[] = {
        {"held", InputManager::kKeysHeld, true, false, false},
        {"went down", InputManager::kKeysWentDown, true, true, false},
        {"went up", InputManager::kKeysWentUp, false, false, true},
    };
    for (const KeyCase& c : cases)
    {
        // 669 is the highest code accepted, since 670 raises in the range test below. The last
        // entry reaches a mouse button by its key code.
        for (const int32_t key : {97, 669, InputManager::kMouseButtonKeyCode + 2})
        {
            m_Input->SetKey(c.set, key, true);
            EXPECT_EQ(c.key, InternalCalls::Input_GetKeyInt(key) != 0) << c.what << " " << key;
            EXPECT_EQ(c.keyDown, InternalCalls::Input_GetKeyDownInt(key) != 0) << c.what << " " << key;
            EXPECT_EQ(c.keyUp, InternalCalls::Input_GetKeyUpInt(key) != 0) << c.what << " " << key;
            // Cleared again so that the next key or set is not answered by a leftover bit.
            m_Input->SetKey(c.set, key, false);
        }
        // Mouse buttons share the key sets, at an offset. Button 6 is the last valid index; 7 is
        // refused.
        m_Input->SetKey(c.set, InputManager::kMouseButtonKeyCode + 6, true);
        EXPECT_EQ(c.key, InternalCalls::Input_GetMouseButton(6) != 0) << c.what;
        EXPECT_EQ(c.keyDown, InternalCalls::Input_GetMouseButtonDown(6) != 0) << c.what;
        EXPECT_EQ(c.keyUp, InternalCalls::Input_GetMouseButtonUp(6) != 0) << c.what;
        m_Input->SetKey(c.set, InputManager::kMouseButtonKeyCode + 6, false);
    }

    m_Input->SetKey(InputManager::kKeysWentDown, 32, true);
    m_Input->SetKey(InputManager::kKeysWentUp, 32, true);
    EXPECT_TRUE(InternalCalls::Input_GetKeyInt(32));
    EXPECT_TRUE(InternalCalls::Input_GetKeyUpInt(32));
}

// A call with an argument at or beyond the edge of its range, and the outcome expected of it.
struct ArgumentCase
{
    const char* what;
    std::function<void()> call;
    const char* message; // null: returns false without raising
};

TEST_F(PlatformBindingsTest, KeyCodesAndMouseButtonsOutsideTheirRangesRaise)
{
    // Code 0 is marked in every set, so a false answer shows that the code itself is turned away
    // and not merely found unset.
    for (int32_t set = 0; set < InputManager::kKeySetCount; ++set)
        m_Input->SetKey(set, 0, true);
    const ArgumentCase cases[] = {
        {"key 0", [] { EXPECT_FALSE(InternalCalls::Input_GetKeyInt(0)); }, nullptr},
        {"key down 0", [] { EXPECT_FALSE(InternalCalls::Input_GetKeyDownInt(0)); }, nullptr},
        {"key up 0", [] { EXPECT_FALSE(InternalCalls::Input_GetKeyUpInt(0)); }, nullptr},
        {"key 670", [] { InternalCalls::Input_GetKeyInt(670); }, "Invalid KeyCode enum."},
        {"key -1", [] { InternalCalls::Input_GetKeyInt(-1); }, "Invalid KeyCode enum."},
        {"key down 670", [] { InternalCalls::Input_GetKeyDownInt(670); }, "Invalid KeyCode enum."},
        {"key up -5", [] { InternalCalls::Input_GetKeyUpInt(-5); }, "Invalid KeyCode enum."},
        {"button -1", [] { InternalCalls::Input_GetMouseButton(-1); }, "Invalid mouse button index."},
        {"button 7", [] { InternalCalls::Input_GetMouseButton(7); }, "Invalid mouse button index."},
        {"button down 7", [] { InternalCalls::Input_GetMouseButtonDown(7); }, "Invalid mouse button index."},
        {"button up min", [] { InternalCalls::Input_GetMouseButtonUp(INT32_MIN); }, "Invalid mouse button index."},
    };
    for (const ArgumentCase& c : cases)
    {
        const RaisedException raised = RaisedBy(c.call);
        // An empty class name means nothing was raised; the false return value was already checked
        // inside the call.
        if (c.message == nullptr)
        {
            EXPECT_EQ("", raised.klass) << c.what;
            continue;
        }
        EXPECT_EQ("System.ArgumentException", raised.klass) << c.what;
        EXPECT_EQ(c.message, raised.message) << c.what;
    }
}

TEST_F(PlatformBindingsTest, AxesOfOneNameGiveTheLargestMagnitude)
{
    // Of 0.25 and -0.75 the second has the larger magnitude and comes back with its sign. Adding
    // the two would give -0.5, and taking the larger value 0.25.
    InputAxis keys("Horizontal");
    keys.SetValue(0.25f);
    InputAxis stick("Horizontal");
    stick.SetValue(-0.75f);
    InputAxis other("Vertical");
    other.SetValue(1.0f);
    // Ties this axis to key 273, so its button state follows that key.
    other.positiveButton = 273;
    m_Input->AddAxis(keys);
    m_Input->AddAxis(stick);
    m_Input->AddAxis(other);

    EXPECT_EQ(-0.75f, InternalCalls::Input_GetAxis(scripting_string_new("Horizontal")));
    // A name that matches no axis reads as zero.
    EXPECT_EQ(0.0f, InternalCalls::Input_GetAxis(scripting_string_new("Missing")));
    EXPECT_FALSE(InternalCalls::Input_GetButtonDown(scripting_string_new("Vertical")));
    m_Input->SetKey(InputManager::kKeysWentDown, 273, true);
    EXPECT_TRUE(InternalCalls::Input_GetButtonDown(scripting_string_new("Vertical")));
    // The key belongs to the other axis, so this one must not react to it.
    EXPECT_FALSE(InternalCalls::Input_GetButtonDown(scripting_string_new("Horizontal")));
}

// A finger that touches and lifts between two frames is seen to begin, then to end, under one id;
// its slot is free again the frame after.
TEST_F(PlatformBindingsTest, TouchThatBeginsAndEndsInOneFrameIsReportedOverTwo)
{
    TouchTable& table = GetTouchTable();
    int held;
    int tap;
    // The held finger takes the first slot, which makes index and id 1 the ones the tap must get.
    table.AddEvent(Event(&held, kTouchBegan, 10.0f, 10.0f, 1.0));
    table.Commit();
    // Press, move and lift all arrive before one Commit. The first report keeps the began phase
    // but already shows the last position, x 54.
    table.AddEvent(Event(&tap, kTouchBegan, 50.0f, 60.0f, 1.5));
    table.AddEvent(Event(&tap, kTouchMoved, 53.0f, 64.0f, 1.6));
    table.AddEvent(Event(&tap, kTouchEnded, 54.0f, 66.0f, 1.7));
    table.Commit();

    ASSERT_EQ(2, InternalCalls::Input_get_touchCount());
    TouchData first = ReadTouch(1);
    EXPECT_EQ(1, first.fingerId);
    EXPECT_EQ(kTouchBegan, first.phase);
    EXPECT_EQ(54.0f, first.positionX);
    // The held finger sent nothing since the previous Commit, so it is reported as stationary.
    EXPECT_EQ(kTouchStationary, ReadTouch(0).phase);

    // No new events are added: the lift was kept back from the previous frame and comes out now.
    table.Commit();
    ASSERT_EQ(2, InternalCalls::Input_get_touchCount());
    TouchData second = ReadTouch(1);
    EXPECT_EQ(1, second.fingerId);
    EXPECT_EQ(kTouchEnded, second.phase);

    // The ended touch has been reported, so this Commit drops it and one finger remains.
    table.Commit();
    EXPECT_EQ(1, InternalCalls::Input_get_touchCount());
    // The same device pointer begins a new touch and gets id 1 again, which shows that the slot
    // was released.
    table.AddEvent(Event(&tap, kTouchBegan, 1.0f, 1.0f, 2.0));
    table.Commit();
    EXPECT_EQ(1, ReadTouch(1).fingerId);
}

TEST_F(PlatformBindingsTest, TouchDeltasSumTheEventsSinceTheLastReport)
{
    TouchTable& table = GetTouchTable();
    int finger;
    table.AddEvent(Event(&finger, kTouchBegan, 0.0f, 0.0f, 1.0));
    table.Commit();
    // Three moves before one Commit add up: x goes 0, 3, 5, 6 for a delta of 6, and y goes 0, 1,
    // -2, -2 for -2. Time adds 0.25 twice for 0.5. The last event runs back from 1.5 to 1.4, so it
    // adds no time, yet its movement still counts.
    table.AddEvent(Event(&finger, kTouchMoved, 3.0f, 1.0f, 1.25));
    table.AddEvent(Event(&finger, kTouchMoved, 5.0f, -2.0f, 1.5));
    // A timestamp that goes back adds nothing.
    table.AddEvent(Event(&finger, kTouchMoved, 6.0f, -2.0f, 1.4));
    table.Commit();
    TouchData moved = ReadTouch(0);
    EXPECT_EQ(kTouchMoved, moved.phase);
    EXPECT_EQ(6.0f, moved.deltaPositionX);
    EXPECT_EQ(-2.0f, moved.deltaPositionY);
    EXPECT_EQ(0.5f, moved.timeDelta);

    // With no events in between, the deltas start again from zero and are not carried over.
    table.Commit();
    TouchData still = ReadTouch(0);
    EXPECT_EQ(kTouchStationary, still.phase);
    EXPECT_EQ(0.0f, still.deltaPositionX);
    EXPECT_EQ(0.0f, still.timeDelta);
}

TEST_F(PlatformBindingsTest, TouchIndexOutsideTheFrameSetRaises)
{
    int finger;
    GetTouchTable().AddEvent(Event(&finger, kTouchBegan, 0.0f, 0.0f, 1.0));
    GetTouchTable().Commit();
    // One touch is down, so 0 is the sole valid index. The value 1 lies just past the end, where
    // an off-by-one check would let it through.
    for (const int32_t index : {-1, 1, 128})
    {
        TouchData untouched;
        // The pattern makes a write visible: after the exception the output must still match it
        // byte for byte.
        std::memset(&untouched, 0x5A, sizeof(untouched));
        TouchData out = untouched;
        const RaisedException raised = RaisedBy([&] { InternalCalls::Input_GetTouch_Injected(index, &out); });
        EXPECT_EQ("System.ArgumentException", raised.klass) << index;
        EXPECT_EQ("Index out of bounds.", raised.message) << index;
        EXPECT_EQ(0, std::memcmp(&out, &untouched, sizeof(out))) << index;
    }
}

TEST_F(PlatformBindingsTest, AFullTouchTableIgnoresTheNextTouch)
{
    // One finger more than the table holds. Each element has its own address and so counts as a
    // separate finger.
    std::vector<int> fingers(TouchTable::kMaxTouches + 1);
    TestLogRecorder log;
    // The loop variable must be a reference. A copy could sit at one address throughout, and the
    // events would then appear to come from a single finger.
    for (int& finger : fingers)
        GetTouchTable().AddEvent(Event(&finger, kTouchBegan, 0.0f, 0.0f, 1.0));
    GetTouchTable().Commit();
    // One finger too many gives exactly one message, and the touches already in the table are
    // kept.
    EXPECT_EQ(1u, log.Count("Out of free touches!"));
    ASSERT_EQ(TouchTable::kMaxTouches, InternalCalls::Input_get_touchCount());
    // Ids start at 0, so the last slot carries the capacity minus one.
    EXPECT_EQ(TouchTable::kMaxTouches - 1, ReadTouch(TouchTable::kMaxTouches - 1).fingerId);
}

// The managed Resolution is three integers: nothing past them may be written.
TEST_F(PlatformBindingsTest, CurrentResolutionWritesExactlyThreeIntegers)
{
    DeviceScreen screen;
    screen.SetResolution(DeviceScreenResolution{640, 1136, 30});
    // The screen is a local object, so the previous one must be put back before this function
    // returns.
    DeviceScreen* previous = SetDeviceScreen(&screen);
    // The fourth element is a guard: it must still be -1 after the call.
    int32_t out[4] = {-1, -1, -1, -1};
    InternalCalls::Screen_get_currentResolution_Injected(out);
    SetDeviceScreen(previous);
    EXPECT_EQ(640, out[0]);
    EXPECT_EQ(1136, out[1]);
    EXPECT_EQ(30, out[2]);
    EXPECT_EQ(-1, out[3]);
}

TEST_F(PlatformBindingsTest, DeviceOrientationTurnsNotificationsOn)
{
    DeviceScreen screen;
    screen.SetDeviceOrientation(DeviceScreen::kLandscapeLeft);
    DeviceScreen* previous = SetDeviceScreen(&screen);
    EXPECT_EQ(DeviceScreen::kLandscapeLeft, InternalCalls::Input_get_deviceOrientation());
    SetDeviceScreen(previous);
    // The test never turns notifications on itself, so this is a side effect of reading the
    // orientation.
    EXPECT_TRUE(screen.AreOrientationNotificationsOn());
}

TEST_F(PlatformBindingsTest, SystemFactsComeFromTheDeviceAndAbsentNamesAreNull)
{
    // Fixed values make the result predictable: the system name and version are joined by a space,
    // and a missing device name comes back as a null string.
    SystemInformationOverrides pinned;
    pinned.systemName = "iOS";
    pinned.systemVersion = "13.0";
    pinned.deviceModel = "iPhone10,3";
    pinned.noDeviceName = true;
    SetSystemInformationOverrides(pinned);
    EXPECT_EQ("iOS 13.0", scripting_string_to_utf8(InternalCalls::SystemInfo_GetOperatingSystem()));
    EXPECT_EQ("iPhone10,3", scripting_string_to_utf8(InternalCalls::SystemInfo_GetDeviceModel()));
    EXPECT_EQ(nullptr, InternalCalls::SystemInfo_GetDeviceName());
    // Default overrides remove the fixed values. The checks that follow read the machine running
    // the test, so they can ask for no more than plausible results.
    SetSystemInformationOverrides(SystemInformationOverrides());

    EXPECT_NE(nullptr, InternalCalls::SystemInfo_GetDeviceModel());
    EXPECT_GE(InternalCalls::SystemInfo_GetProcessorCount(), 1);
    EXPECT_GT(InternalCalls::SystemInfo_GetPhysicalMemoryMB(), 0);
    EXPECT_NE("", scripting_string_to_utf8(InternalCalls::SystemInfo_GetProcessorType()));
}

// The store's keys and values are converted strings; null is the empty string.
class PlayerPrefsBindingsTest : public ValueBindingsTest
{
protected:
    void SetUp() override
    {
        ValueBindingsTest::SetUp();
        // Nothing here may reach the user's own folders, not even through the default store.
        m_Environment.Set("HOME", m_Folder.Path().c_str());
        m_Environment.Set("XDG_DATA_HOME", (m_Folder / "data").c_str());
        m_Environment.Set("XDG_CACHE_HOME", (m_Folder / "cache").c_str());
        m_Environment.Set("VURUZ_LIBRARY_PATH", (m_Folder / "Library").c_str());
        m_Store.reset(new FileDefaultsStore((m_Folder / "Preferences/prefs").c_str()));
        // PlayerPrefs gets a plain pointer while the fixture keeps ownership. TearDown puts the
        // earlier store back before the members are destroyed.
        m_Previous = PlayerPrefs::SetStore(m_Store.get());
    }
    void TearDown() override { PlayerPrefs::SetStore(m_Previous); }

    // Members are destroyed in reverse order, so the store goes before the environment is restored
    // and before its folder disappears.
    TemporaryFolder m_Folder;
    ScopedEnvironment m_Environment;
    std::unique_ptr<FileDefaultsStore> m_Store;
    PreferencesStore* m_Previous = nullptr;
};

TEST_F(PlayerPrefsBindingsTest, ReadsOfAnotherTypeGiveTheDefault)
{
    ASSERT_TRUE(InternalCalls::PlayerPrefs_TrySetInt(scripting_string_new("int"), 7));
    ASSERT_TRUE(InternalCalls::PlayerPrefs_TrySetFloat(scripting_string_new("float"), 2.5f));
    ASSERT_TRUE(InternalCalls::PlayerPrefs_TrySetSetString(scripting_string_new("text"), scripting_string_new("x")));

    EXPECT_EQ(7, InternalCalls::PlayerPrefs_GetInt(scripting_string_new("int"), -1));
    // Values are not converted between types: the stored 2.5 does not read as 2 but gives the
    // caller's default.
    EXPECT_EQ(-1, InternalCalls::PlayerPrefs_GetInt(scripting_string_new("float"), -1));
    EXPECT_EQ(-1, InternalCalls::PlayerPrefs_GetInt(scripting_string_new("text"), -1));
    EXPECT_EQ(2.5f, InternalCalls::PlayerPrefs_GetFloat(scripting_string_new("float"), 1.5f));
    EXPECT_EQ(1.5f, InternalCalls::PlayerPrefs_GetFloat(scripting_string_new("int"), 1.5f));
    EXPECT_EQ("d", scripting_string_to_utf8(
                       InternalCalls::PlayerPrefs_GetString(scripting_string_new("int"), scripting_string_new("d"))));
    // With a null default the result for a missing key is still a string object, never null.
    ScriptingStringPtr missing = InternalCalls::PlayerPrefs_GetString(scripting_string_new("missing"), nullptr);
    ASSERT_NE(nullptr, missing);
    EXPECT_EQ("", scripting_string_to_utf8(missing));
}

TEST_F(PlayerPrefsBindingsTest, NullKeyAndValueAreTheEmptyString)
{
    ASSERT_TRUE(InternalCalls::PlayerPrefs_TrySetSetString(nullptr, nullptr));
    EXPECT_TRUE(InternalCalls::PlayerPrefs_HasKey(scripting_string_new("")));
    EXPECT_EQ("", scripting_string_to_utf8(InternalCalls::PlayerPrefs_GetString(nullptr, scripting_string_new("d"))));
    // The integer takes over the entry that held a string a moment ago, again reached through the
    // null key.
    ASSERT_TRUE(InternalCalls::PlayerPrefs_TrySetInt(nullptr, 3));
    EXPECT_EQ(3, InternalCalls::PlayerPrefs_GetInt(scripting_string_new(""), 0));
}

// Kept at namespace scope because the listener is a plain function that carries no state of its
// own. It must be cleared before the listener is registered.
std::vector<int32_t> s_Notifications;
// Index 0 holds what was seen before the wipe and index 1 what was seen after it.
bool s_KeyPresentAtNotification[2];

void RecordNotification(int32_t stage)
{
    s_Notifications.push_back(stage);
    // The comparison folds any nonzero stage to index 1, so the two-element array is never
    // overrun.
    s_KeyPresentAtNotification[stage != 0] = PlayerPrefs::HasKey("level");
}

// Listeners hear of the wipe before and after it, and the wipe reaches the disk.
TEST_F(PlayerPrefsBindingsTest, DeleteAllNotifiesAroundTheWipeAndSaves)
{
    ASSERT_TRUE(InternalCalls::PlayerPrefs_TrySetInt(scripting_string_new("level"), 4));
    // Saved first so that the file really contains the key. Otherwise its absence at the end would
    // say nothing about the wipe reaching the disk.
    InternalCalls::PlayerPrefs_Save();
    s_Notifications.clear();
    PlayerPrefs::GetNotificationList().Register(&RecordNotification);
    InternalCalls::PlayerPrefs_DeleteAll();
    // The list is shared, so the listener is removed before other tests can trigger it.
    PlayerPrefs::GetNotificationList().Unregister(&RecordNotification);

    EXPECT_EQ((std::vector<int32_t>{0, 1}), s_Notifications);
    EXPECT_TRUE(s_KeyPresentAtNotification[0]);
    EXPECT_FALSE(s_KeyPresentAtNotification[1]);
    // A second store opened on the same path sees what is in the file, not what the first store
    // holds in memory.
    FileDefaultsStore reopened(m_Store->GetFilePath());
    EXPECT_FALSE(reopened.HasKey("level"));
}

// Adds nothing to its base; it gives the keyboard tests a suite of their own.
class KeyboardBindingsTest : public ValueBindingsTest
{
};

// The engine's keyboard is shown by the frame's event delivery, never inside the script's call.
TEST_F(KeyboardBindingsTest, IsShownByTheNextEventDelivery)
{
    // Keyboard state is global, so it is reset here and again at the end.
    ResetOnScreenKeyboard();
    // The first word is the keyboard type and the last the character limit; the checks below find
    // 4 and 12 in those roles.
    const uint32_t arguments[6] = {4, 1, 0, 1, 0, 12};
    const intptr_t native = InternalCalls::TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper(
        const_cast<uint32_t*>(arguments), scripting_string_new("abc"), scripting_string_new("name"));
    ASSERT_NE(0, native);
    NativePointerWrapper wrapper(reinterpret_cast<void*>(native));

    // Refers to the native object directly, so it must not be used once Internal_Destroy has run.
    const NativeTouchScreenKeyboard& keyboard = *reinterpret_cast<NativeTouchScreenKeyboard*>(native);
    EXPECT_EQ(4, keyboard.keyboardType);
    EXPECT_EQ("name", std::string(keyboard.placeholder.c_str()));
    EXPECT_EQ(1, keyboard.autocorrection);
    EXPECT_EQ(1, keyboard.secure);
    EXPECT_EQ(0, keyboard.alert);
    EXPECT_EQ(12, GetOnScreenKeyboardState().request.characterLimit);
    // Creation only files a request. The keyboard turns active, with its initial text, once the
    // event delivery has run.
    EXPECT_FALSE(InternalCalls::TouchScreenKeyboard_get_active(wrapper.Get()));
    iPhonePlayerDeliverUIEvents();
    EXPECT_TRUE(InternalCalls::TouchScreenKeyboard_get_active(wrapper.Get()));
    EXPECT_EQ("abc", scripting_string_to_utf8(InternalCalls::TouchScreenKeyboard_get_text(wrapper.Get())));

    InternalCalls::TouchScreenKeyboard_set_characterLimit(wrapper.Get(), 3);
    EXPECT_EQ(3, keyboard.characterLimit);
    InternalCalls::TouchScreenKeyboard_Internal_Destroy(native);
    // A zero pointer must be accepted as well as a real one.
    InternalCalls::TouchScreenKeyboard_Internal_Destroy(0);

    // A wrapper without a native pointer raises an exception that names the receiver parameter.
    NativePointerWrapper released(nullptr);
    const RaisedException raised = RaisedBy([&] { InternalCalls::TouchScreenKeyboard_get_status(released.Get()); });
    EXPECT_EQ("System.ArgumentNullException", raised.klass);
    EXPECT_EQ("_vuruz_self", raised.parameter);
    ResetOnScreenKeyboard();
    // After a reset there is no keyboard to ask, and the status reads as canceled.
    EXPECT_EQ(kKeyboardCanceled, TouchScreenKeyboard_GetStatus());
}
} // namespace
