/*
 * Polls the attached controllers and turns their state into joystick axes and key events.
 * InitControllerSupport runs once on demand; each PollControllers then clears the pressed state,
 * lets PollController report every controller into it, and compares the result with the keys held
 * after the last poll. Pause presses arrive through a handler instead and wait in flags until the
 * next poll. All of this state lives in s_Support.
 */
#include "Classes/GameControllerInput.h"
#include <cstdio>
#include <set>
#include "Classes/ControllerRotationEstimate.h"
#include "Classes/ShellAssert.h"
#include "Platform/GameControllers/GameControllerFramework.h"
#include "Platform/UIKit/RunLoop.h"
#include "PlatformDependent/iPhonePlayer/InputEntryPoints.h"

namespace
{
// Button numbers run from 0 to 16; the reports below use 0 for pause and 4 to 15 for the pad,
// face, shoulder and trigger buttons.
constexpr int32_t kButtonCount = 17;
constexpr int32_t kPauseFlags = 4;

// One "joystick button <n>" key, pressed when at least one controller has that button down in the
// current poll.
struct AggregatedButton
{
    int32_t keyCode;
    bool pressed;
};

struct ControllerSupport
{
    bool initialised = false;
    GameControllerFramework* framework = nullptr;
    AggregatedButton buttons[kButtonCount] = {};
    // The keys held down after the last poll, and those this poll finds pressed.
    std::set<int32_t> held;
    std::set<int32_t> pressed;
    bool pauseFlags[kPauseFlags] = {};
    ControllerRotationEstimate rotation;
};
ControllerSupport s_Support;

// Serves formats with one or two numbers: printf ignores arguments the format does not use, so the
// aggregated names pass 0 for b.
int32_t NamedKeyCode(const char* format, int32_t a, int32_t b)
{
    char name[64];
    std::snprintf(name, sizeof(name), format, a, b);
    return iPhonePlayerKeyCodeFromName(name);
}

// Finds the controller by address, as the flags are kept by list position. Controllers after the
// fourth have no flag and are ignored.
void TogglePauseFlag(GameController& controller)
{
    if (s_Support.framework == nullptr)
        return;
    const std::vector<std::shared_ptr<GameController>>& list = s_Support.framework->GetControllers();
    for (size_t i = 0; i < list.size() && i < static_cast<size_t>(kPauseFlags); ++i)
        if (list[i].get() == &controller)
            s_Support.pauseFlags[i] = !s_Support.pauseFlags[i];
}

void ReportControllerButton(int32_t joystick, int32_t number, const GameControllerButton& button)
{
    // The same number names both the button and the axis column: a trigger reported as 10 presses
    // button 10 and puts its analogue value in column 10.
    ReportAggregatedJoystickButton(joystick, number, button.pressed);
    iPhonePlayerSetJoystickAxis(joystick, number, button.value);
}

void ReportControllerVector(int32_t joystick, int32_t column, const Vector3f& v)
{
    iPhonePlayerSetJoystickAxis(joystick, column, v.x);
    iPhonePlayerSetJoystickAxis(joystick, column + 1, v.y);
    iPhonePlayerSetJoystickAxis(joystick, column + 2, v.z);
}

Vector3f ToVector(const GameControllerVector& v)
{
    return Vector3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

void ReportPad(int32_t j, const GameControllerDirectionPad& pad)
{
    ReportControllerButton(j, 4, pad.up);
    ReportControllerButton(j, 5, pad.right);
    ReportControllerButton(j, 6, pad.down);
    ReportControllerButton(j, 7, pad.left);
}

// A template because the two gamepad profiles are separate types that share these member names.
template <class Gamepad> void ReportFaceAndShoulders(int32_t j, const Gamepad& pad)
{
    ReportControllerButton(j, 14, pad.buttonA);
    ReportControllerButton(j, 13, pad.buttonB);
    ReportControllerButton(j, 12, pad.buttonY);
    ReportControllerButton(j, 15, pad.buttonX);
    ReportControllerButton(j, 8, pad.leftShoulder);
    ReportControllerButton(j, 9, pad.rightShoulder);
}

void ReportExtended(int32_t j, const ExtendedGamepad& pad)
{
    iPhonePlayerSetJoystickAxis(j, 0, pad.leftThumbstick.x);
    // Vertical axes are negated on the way to the input manager: a stick at y = 1 is reported as
    // -1.
    iPhonePlayerSetJoystickAxis(j, 1, -pad.leftThumbstick.y);
    iPhonePlayerSetJoystickAxis(j, 2, pad.rightThumbstick.x);
    iPhonePlayerSetJoystickAxis(j, 3, -pad.rightThumbstick.y);
    ReportPad(j, pad.dpad);
    ReportFaceAndShoulders(j, pad);
    ReportControllerButton(j, 10, pad.leftTrigger);
    ReportControllerButton(j, 11, pad.rightTrigger);
}

void ReportBasic(int32_t j, const BasicGamepad& pad)
{
    // This profile reports no thumbsticks, so the direction pad drives the left stick's columns 0
    // and 1 as well as its own buttons.
    iPhonePlayerSetJoystickAxis(j, 0, pad.dpad.x);
    iPhonePlayerSetJoystickAxis(j, 1, -pad.dpad.y);
    ReportPad(j, pad.dpad);
    ReportFaceAndShoulders(j, pad);
}

void ReportMotion(int32_t j, const GameControllerMotion& motion)
{
    Vector3f rate;
    Quaternionf attitude;
    // A controller's own rate and attitude are used unless it answers the question and the answer
    // is no. One that does not answer is taken to have them.
    if (!motion.answersHasAttitudeAndRotationRate || motion.hasAttitudeAndRotationRate)
    {
        rate = ToVector(motion.rotationRate);
        attitude = Quaternionf(static_cast<float>(motion.attitude[0]), static_cast<float>(motion.attitude[1]),
                               static_cast<float>(motion.attitude[2]), static_cast<float>(motion.attitude[3]));
    }
    else
    {
        // The estimator keeps the sample it is given, so this call also prepares the rate of the
        // next one.
        s_Support.rotation.Update(ToVector(motion.gravity), RunLoop::GetMain().Now(), rate, attitude);
    }
    ReportControllerVector(j, 21, rate);
    // Motion fills columns 15 to 27: gravity from 15, user acceleration from 18, rotation rate
    // from 21 and the four attitude components from 24.
    for (int32_t k = 0; k < 4; ++k)
        iPhonePlayerSetJoystickAxis(j, 24 + k, attitude[k]);
    ReportControllerVector(j, 15, ToVector(motion.gravity));
    ReportControllerVector(j, 18, ToVector(motion.userAcceleration));
}

void PollController(int32_t index, GameController& controller)
{
    const int32_t j = index + 1;
    // Tested on every poll, so a controller connected later gets its handler at the first poll
    // that sees it.
    if (!controller.HasPausedHandler())
        controller.SetPausedHandler(&TogglePauseFlag);
    // The extended profile is tried first, so a controller offering both is reported once, with
    // its sticks and triggers.
    if (const ExtendedGamepad* extended = controller.GetExtendedGamepad())
        ReportExtended(j, *extended);
    else if (const BasicGamepad* basic = controller.GetGamepad())
        ReportBasic(j, *basic);
    if (const GameControllerMotion* motion = controller.GetMotion())
        ReportMotion(j, *motion);
    // The flag becomes button 0 for this poll and is then cleared, so a pause acts as a press that
    // the next poll releases, unless the handler ran again. The index is tested first because only
    // four flags exist.
    const bool paused = index < kPauseFlags && s_Support.pauseFlags[index];
    ReportAggregatedJoystickButton(j, 0, paused);
    if (index < kPauseFlags)
        s_Support.pauseFlags[index] = false;
}
} // namespace

void InitControllerSupport()
{
    if (s_Support.initialised)
        return;
    // Set before the framework is opened, so a failed attempt is not repeated on every poll.
    s_Support.initialised = true;
    s_Support.framework = OpenGameControllerFramework("/System/Library/Frameworks/GameController.framework");
    for (int32_t b = 0; b < kButtonCount; ++b)
        s_Support.buttons[b] = AggregatedButton{NamedKeyCode("joystick button %d", b, 0), false};
}

void PollControllers()
{
    InitControllerSupport();
    // Both pressed records start empty, so a button that no controller reports in this poll counts
    // as released. Anything reported between polls is dropped here.
    s_Support.pressed.clear();
    for (AggregatedButton& button : s_Support.buttons)
        button.pressed = false;
    if (s_Support.framework != nullptr)
    {
        // A copy: a pause handler or a disconnect during the poll must not move the list under us.
        const std::vector<std::shared_ptr<GameController>> list = s_Support.framework->GetControllers();
        for (size_t i = 0; i < list.size(); ++i)
            PollController(static_cast<int32_t>(i), *list[i]);
    }
    // The aggregated keys join the same set as the per-joystick keys, so both kinds go through one
    // comparison. Codes of zero or less are left out.
    for (const AggregatedButton& button : s_Support.buttons)
        if (button.pressed && button.keyCode > 0)
            s_Support.pressed.insert(button.keyCode);
    // Only changes become key events: a held button is one went-down, its release one went-up.
    for (int32_t code : s_Support.held)
        if (s_Support.pressed.count(code) == 0)
            iPhonePlayerSetKeyState(code, false);
    // If keys 5 and 7 were held and 7 and 9 are pressed now, 5 has just been released, 9 goes down
    // here, and 7 causes no event.
    for (int32_t code : s_Support.pressed)
        if (s_Support.held.count(code) == 0)
            iPhonePlayerSetKeyState(code, true);
    // This poll's keys become the held ones. The old set lands in pressed and is emptied when the
    // next poll begins.
    s_Support.held.swap(s_Support.pressed);
}

int32_t GetControllerCount()
{
    InitControllerSupport();
    return s_Support.framework != nullptr ? static_cast<int32_t>(s_Support.framework->GetControllers().size()) : 0;
}

void GetJoystickName(int32_t index, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    // Also covers a framework that could not be opened: the count is then 0 and every index fails,
    // so the pointer below is not null.
    if (index < 0 || index >= GetControllerCount())
    {
        std::snprintf(buffer, size, "unknown");
        return;
    }
    GameController& controller = *s_Support.framework->GetControllers()[index];
    // A controller without the extended profile is called basic, even if it offers neither.
    const char* profile = controller.GetExtendedGamepad() != nullptr ? "extended" : "basic";
    // The vendor name is tested before the attachment, so a name containing "Forwarded" gives
    // "unknown" even for an attached controller.
    const char* link = controller.vendorName.find("Forwarded") != std::string::npos ? "unknown"
                       : controller.attachedToDevice                                 ? "wired"
                                                                                     : "wireless";
    // Cut to the buffer's size and always terminated, so a long vendor name loses its end.
    std::snprintf(buffer, size, "[%s,%s] joystick %d by %s", profile, link, index + 1, controller.vendorName.c_str());
}

void GetControllerJoystickNames(std::vector<core::string>& names)
{
    names.clear();
    const int32_t count = GetControllerCount();
    for (int32_t i = 0; i < count; ++i)
    {
        char name[128];
        GetJoystickName(i, name, sizeof(name));
        names.push_back(core::string(name));
    }
}

void ReportAggregatedJoystickButton(int32_t joystick, int32_t button, bool pressed)
{
    // The number indexes a fixed array further down, so it has to lie between 0 and 16.
    if (button < 0 || button >= kButtonCount)
        SHELL_ASSERT_FAILURE("buttonNum < BTN_COUNT", "Classes/GameControllerInput", __LINE__);
    if (pressed)
    {
        const int32_t code = NamedKeyCode("joystick %d button %d", joystick, button);
        if (code > 0)
            s_Support.pressed.insert(code);
    }
    // Combined with "or", so a controller with the button up does not cancel another that has it
    // down. The order in which controllers report does not matter.
    s_Support.buttons[button].pressed |= pressed;
}

int32_t ShellCapabilityFlagBit3()
{
    return 0;
}

void ResetControllerSupport()
{
    // Replaces all state, including pause flags and the rotation history. Held keys are forgotten
    // without a key-up event.
    s_Support = ControllerSupport();
}
