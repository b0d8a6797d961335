/*
 * Points the control link table and the shell's clipboard hooks at callbacks that capture nothing
 * and reach their shared state through the single instance Get returns. A test calls Install first
 * and then sets the members it needs, because Install starts from a fresh instance. The code under
 * test reads and writes those members through the links, and the test inspects them afterwards.
 * Measuring, index to pixel and pixel to index all use the same character grid, so a position can
 * be worked out by hand and converted both ways.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Misc/PlayerShellServices.h"
#include "VuruzEngine/IMGUIModule/GUIControlLinks.h"

// The text editor's and the slider's links over stand-ins: a content is a one-element object array
// holding its text; the style lays text out monospaced, kCharWidth per unit and kLineHeight per line
// from the rectangle's corner; the GUI's control state lives here. Install fills the links, Remove
// puts the defaults back.
struct GUIControlTestLinks
{
    static constexpr float kCharWidth = 10.0f;
    static constexpr float kLineHeight = 20.0f;

    static GUIControlTestLinks& Get()
    {
        static GUIControlTestLinks links;
        return links;
    }

    int32_t hot = 0;
    int32_t keyboard = 0;
    bool changed = false;
    int32_t troughSide = 0;
    int64_t nextStepTicks = 0;
    int64_t nowTicks = 0;
    bool pageScrollbars = true;
    int32_t padding[4] = {0, 0, 0, 0};
    float fixedWidth = 0.0f;
    // Holds one state object per control id, so a control finds in a later event what it stored in
    // an earlier one.
    std::map<int32_t, ScriptingObject*> states;
    int32_t draws = 0;

    core::string clipboard;

    // The clipboard goes to the shell's services, which the tests stand in for too.
    static void Install()
    {
        // Replaces the whole instance, so clipboard text, control ids and state objects from an
        // earlier test are gone, and so is anything set before this call.
        Get() = GUIControlTestLinks();
        GetPlayerShellServices().getClipboardText = []() { return Get().clipboard; };
        GetPlayerShellServices().setClipboardText = [](const core::string& text) { Get().clipboard = text; };
        GUIControlLinks& l = GetGUIControlLinks();
        l.newContent = &NewContent;
        l.contentNone = []() -> ScriptingObject* { return nullptr; };
        l.contentText = &ContentText;
        l.setContentText = &SetContentText;
        l.cursorPixelPosition = &CursorPixelPosition;
        l.cursorStringIndex = &CursorStringIndex;
        l.lineHeight = [](ScriptingObject*) { return kLineHeight; };
        l.calcSize = [](ScriptingObject*, ScriptingObject* content) {
            const Extent e = Measure(content);
            return VuruzEngine_Vector2{e.columns * kCharWidth, e.lines * kLineHeight};
        };
        // The width is ignored because nothing wraps here: "ab\ncd" is 40 high at any width.
        l.calcHeight = [](ScriptingObject*, ScriptingObject* content, float) { return Measure(content).lines * kLineHeight; };
        l.padding = [](ScriptingObject*, int32_t out[4]) { std::copy(Get().padding, Get().padding + 4, out); };
        l.fixedWidth = [](ScriptingObject*) { return Get().fixedWidth; };
        l.fixedHeight = [](ScriptingObject*) { return 0.0f; };
        l.drawControl = [](ScriptingObject*, VuruzEngine_Rect, ScriptingObject*, int32_t, bool) { ++Get().draws; };
        // The class matters only on the first request for an id. A later request with another
        // class gets the object already stored.
        l.stateObject = [](ScriptingClass* klass, int32_t id) {
            ScriptingObject*& state = Get().states[id];
            if (state == nullptr)
                state = scripting_object_new(klass);
            return state;
        };
        l.hotControl = []() { return Get().hot; };
        l.setHotControl = [](int32_t id) { Get().hot = id; };
        l.keyboardControl = []() { return Get().keyboard; };
        l.setChanged = [](bool changed) { Get().changed = changed; };
        l.scrollTroughSide = []() { return Get().troughSide; };
        l.setScrollTroughSide = [](int32_t side) { Get().troughSide = side; };
        // Only the tick count is kept between the setter and this getter, and the value read back
        // is rebuilt as local time.
        l.nextScrollStepTime = []() { return Ticks(Get().nextStepTicks); };
        l.setNextScrollStepTime = [](System_DateTime time) { Get().nextStepTicks = DateTime_get_Ticks(&time); };
        l.usePageScrollbars = []() { return Get().pageScrollbars; };
        l.now = []() { return Ticks(Get().nowTicks); };
    }
    // Leaves the instance behind Get untouched, so its members can still be read until the next
    // Install.
    static void Remove()
    {
        GetGUIControlLinks() = GUIControlLinks();
        GetPlayerShellServices().getClipboardText = nullptr;
        GetPlayerShellServices().setClipboardText = nullptr;
    }

    static System_DateTime Ticks(int64_t ticks)
    {
        System_DateTime time;
        DateTime_ctor_ticks_kind(&time, ticks, kDateTimeKindLocal);
        return time;
    }

private:
    struct Extent
    {
        // Lines start at one, so empty text measures 0 by 20 and still has room for a cursor.
        float columns = 0, lines = 1;
    };
    // Returns a reference to the array's only element, which lets the same helper serve reading
    // and writing.
    static ScriptingObject*& Slot(ScriptingObject* content)
    {
        return *static_cast<ScriptingObject**>(
            scripting_array_element_address(reinterpret_cast<ScriptingArrayPtr>(content), sizeof(void*), 0));
    }
    static ScriptingObject* NewContent()
    {
        ScriptingObject* content = reinterpret_cast<ScriptingObject*>(
            scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(void*), 1));
        Slot(content) = reinterpret_cast<ScriptingObject*>(StringEmpty());
        return content;
    }
    static ScriptingString* ContentText(ScriptingObject* content) { return reinterpret_cast<ScriptingString*>(Slot(content)); }
    static void SetContentText(ScriptingObject* content, ScriptingString* text)
    {
        Slot(content) = reinterpret_cast<ScriptingObject*>(text);
    }
    // The widest line sets the columns: "ab\nabcd" gives 4 columns and 2 lines, so 40 by 40. A
    // trailing line feed counts as a further, empty line.
    static Extent Measure(ScriptingObject* content)
    {
        Extent e;
        float column = 0;
        for (char16_t c : StringToUTF16(ContentText(content)))
            if (c == u'\n')
                column = 0, ++e.lines;
            else
                e.columns = std::max(e.columns, ++column);
        return e;
    }
    // For "ab\ncd" and index 4 the last feed before the index is at 2, so the line is 1 and the
    // column is 4 - 3 = 1, which gives the corner plus (10, 20).
    static VuruzEngine_Vector2 CursorPixelPosition(ScriptingObject*, VuruzEngine_Rect r, ScriptingObject* content,
                                                   int32_t index)
    {
        const std::u16string t = StringToUTF16(ContentText(content));
        index = std::max(0, std::min(index, static_cast<int32_t>(t.size())));
        // The search starts one unit before the index, so a cursor standing just before a feed
        // stays at the end of its own line. Index 0 is taken apart because 0 - 1 would wrap round
        // and search the whole text.
        const size_t lineStart = index == 0 ? std::u16string::npos : t.rfind(u'\n', static_cast<size_t>(index - 1));
        const float line = static_cast<float>(std::count(t.begin(), t.begin() + index, u'\n'));
        const float column = static_cast<float>(index - (lineStart == std::u16string::npos ? 0 : lineStart + 1));
        return VuruzEngine_Vector2{r.x + column * kCharWidth, r.y + line * kLineHeight};
    }
    // For "ab\ncd" and a point (12, 25) from the corner, the line is 1, start is 3, and 1.2
    // columns round to 1, so the index is 4.
    static int32_t CursorStringIndex(ScriptingObject*, VuruzEngine_Rect r, ScriptingObject* content,
                                     VuruzEngine_Vector2 p)
    {
        const std::u16string t = StringToUTF16(ContentText(content));
        // A point above the rectangle gives a negative line, which skips the loop and lands on the
        // first line.
        int32_t line = static_cast<int32_t>(std::floor((p.y - r.y) / kLineHeight));
        size_t start = 0;
        for (; line > 0; --line)
        {
            const size_t feed = t.find(u'\n', start);
            // A point below the text stays on the last line.
            if (feed == std::u16string::npos)
                break;
            start = feed + 1;
        }
        // On the last line find returns npos, the largest size_t, so the minimum falls back to the
        // end of the text.
        const size_t end = std::min(t.find(u'\n', start), t.size());
        // Rounding picks the nearer gap between two characters: 14 pixels give column 1, 15 give
        // column 2. The clamp below keeps the result within the line.
        const float column = std::round((p.x - r.x) / kCharWidth);
        return static_cast<int32_t>(start + static_cast<size_t>(std::max(0.0f, std::min(column, float(end - start)))));
    }
};
