#include "VuruzEngine/IMGUIModule/Event.h"
#include <cstdio>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibChar.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

static_assert(offsetof(VuruzEngine_Event, m_Ptr) == sizeof(ScriptingObject),
              "the engine reads the record's address from the first field");

namespace
{
typedef VuruzEngine_Event Event;

VuruzEngine_Event_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Event));
    return VO2ROD_STATICS(VuruzEngine_Event);
}

ScriptingObject* Self(Event* self)
{
    return &self->header;
}

// The key texts of the parser, in the order whose positions decide the meaning below.
constexpr const char* kKeyNames[] = {
    "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]", "[.]", "[/]", "[-]", "[+]", "[=]",
    "[equals]", "[enter]", "up", "down", "left", "right", "insert", "home", "end", "pgdown", "pgup", "page up",
    "page down", "backspace", "delete", "tab", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11",
    "f12", "f13", "f14", "f15", "escape", "return", "space",
};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == 49, "the parser's positions");

int32_t KeyNameIndex(const std::u16string& name)
{
    for (int32_t i = 0; i < 49; ++i)
    {
        const char* key = kKeyNames[i];
        size_t n = 0;
        while (key[n] != '\0' && n < name.size() && name[n] == static_cast<char16_t>(key[n]))
            ++n;
        if (key[n] == '\0' && n == name.size())
            return i;
    }
    return -1;
}

void ApplyKeyName(Event* event, int32_t index)
{
    static const int32_t kKeypad[] = {266, 267, 269, 270};
    static const char16_t kKeypadChars[] = {u'.', u'/', u'-', u'+'};
    int32_t keyCode = 0;
    uint16_t character = 0;
    int function = 0; // 1 set, -1 clear
    if (index <= 9)
    {
        character = static_cast<uint16_t>(u'0' + index);
        keyCode = 256 + index;
    }
    else if (index <= 13)
    {
        character = kKeypadChars[index - 10];
        keyCode = kKeypad[index - 10];
    }
    else if (index <= 15)
    {
        character = u'=';
        keyCode = 272;
    }
    else if (index == 16)
    {
        character = u'\n';
        keyCode = 271;
    }
    else if (index <= 29)
    {
        static const int32_t kCodes[] = {273, 274, 276, 275, 277, 278, 279, 281, 280, 280, 281, 8, 127};
        keyCode = kCodes[index - 17];
        function = 1;
    }
    else if (index == 30)
        keyCode = 9;
    else if (index <= 45)
    {
        keyCode = 282 + index - 31;
        function = 1;
    }
    else if (index == 46)
        keyCode = 27;
    else
    {
        character = index == 47 ? u'\n' : u' ';
        keyCode = index == 47 ? 13 : 32;
        function = -1;
    }
    if (character != 0)
        Event_set_character(event, character);
    Event_set_keyCode(event, keyCode);
    if (function > 0)
        Event_set_modifiers(event, Event_get_modifiers(event) | kModifierFunctionKey);
    else if (function < 0)
        Event_set_modifiers(event, Event_get_modifiers(event) & ~kModifierFunctionKey);
}

struct KeyCodeMember
{
    int32_t code;
    const char* name;
};
// KeyCode members whose names are not made by a rule (letters, AlphaN, KeypadN, FN).
constexpr KeyCodeMember kKeyCodeMembers[] = {
    {0, "None"},           {8, "Backspace"},     {9, "Tab"},           {12, "Clear"},         {13, "Return"},
    {19, "Pause"},         {27, "Escape"},       {32, "Space"},        {127, "Delete"},       {266, "KeypadPeriod"},
    {267, "KeypadDivide"}, {268, "KeypadMultiply"}, {269, "KeypadMinus"}, {270, "KeypadPlus"}, {271, "KeypadEnter"},
    {272, "KeypadEquals"}, {273, "UpArrow"},     {274, "DownArrow"},   {275, "RightArrow"},   {276, "LeftArrow"},
    {277, "Insert"},       {278, "Home"},        {279, "End"},         {280, "PageUp"},       {281, "PageDown"},
};

std::string KeyCodeName(int32_t code)
{
    for (const KeyCodeMember& member : kKeyCodeMembers)
        if (member.code == code)
            return member.name;
    if (code >= 'a' && code <= 'z')
        return std::string(1, static_cast<char>(code - 'a' + 'A'));
    if (code >= '0' && code <= '9')
        return "Alpha" + std::to_string(code - '0');
    if (code >= 256 && code <= 265)
        return "Keypad" + std::to_string(code - 256);
    if (code >= 282 && code <= 296)
        return "F" + std::to_string(code - 281);
    return std::to_string(code);
}

std::string Lower(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Enum.Parse with ignoreCase: a member name or a decimal number.
bool ParseKeyCode(const std::u16string& name, int32_t& code)
{
    std::string ascii;
    for (char16_t unit : name)
    {
        if (unit >= 0x80)
            return false;
        ascii += static_cast<char>(unit);
    }
    if (ascii.empty())
        return false;
    if (ascii.find_first_not_of("0123456789") == std::string::npos && ascii.size() < 10)
    {
        code = std::stoi(ascii);
        return true;
    }
    const std::string wanted = Lower(ascii);
    for (int32_t candidate = 0; candidate < 330; ++candidate)
    {
        const std::string member = KeyCodeName(candidate);
        if (member[0] >= '0' && member[0] <= '9')
            continue;
        if (Lower(member) == wanted)
        {
            code = candidate;
            return true;
        }
    }
    return false;
}

const char* TypeName(int32_t type)
{
    static const char* const kNames[] = {"MouseDown", "MouseUp", "MouseMove", "MouseDrag", "KeyDown", "KeyUp",
                                         "ScrollWheel", "Repaint", "Layout", "DragUpdated", "DragPerform", "Ignore",
                                         "Used", "ValidateCommand", "ExecuteCommand", "DragExited", "ContextClick"};
    if (type >= 0 && type <= 16)
        return kNames[type];
    if (type == kEventMouseEnterWindow)
        return "MouseEnterWindow";
    if (type == kEventMouseLeaveWindow)
        return "MouseLeaveWindow";
    return "Unknown";
}

std::string ModifierNames(int32_t modifiers)
{
    static const char* const kNames[] = {"Shift", "Control", "Alt", "Command", "Numeric", "CapsLock", "FunctionKey"};
    if (modifiers == 0)
        return "None";
    std::string out;
    for (int32_t bit = 0; bit < 7; ++bit)
        if (modifiers & (1 << bit))
            out += (out.empty() ? "" : ", ") + std::string(kNames[bit]);
    return out;
}

std::string Vector2Text(VuruzEngine_Vector2 v)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%.1f, %.1f)", v.x, v.y);
    return text;
}

ScriptingString* Managed(const std::string& text)
{
    return scripting_string_new(text.c_str());
}

void DefaultDisplayCtor(Event* self)
{
    Event_ctor(self);
}

void DisplayCtor(Event* self, int32_t displayIndex)
{
    Event_ctor(self, displayIndex);
}
} // namespace

void Event_ctor(VuruzEngine_Event* self)
{
    Event_ctor(self, 0);
}

void Event_ctor(VuruzEngine_Event* self, int32_t displayIndex)
{
    self->m_Ptr = Binding::Event_Internal_Create::Call(displayIndex);
}

VuruzEngine_Event* Event_New()
{
    Event* event = vo2rod_collections::NewObject<Event>(VO2ROD_CLASS(VuruzEngine_Event));
    Event_ctor(event);
    return event;
}

void Event_Finalize(VuruzEngine_Event* self)
{
    if (self->m_Ptr != 0)
    {
        Binding::Event_Internal_Destroy::Call(self->m_Ptr);
        self->m_Ptr = 0;
    }
}

int32_t Event_get_rawType(VuruzEngine_Event* self)
{
    return Binding::Event_get_rawType::Call(Self(self));
}

int32_t Event_get_type(VuruzEngine_Event* self)
{
    return Binding::Event_get_type::Call(Self(self));
}

void Event_set_type(VuruzEngine_Event* self, int32_t value)
{
    Binding::Event_set_type::Call(Self(self), value);
}

int32_t Event_GetTypeForControl(VuruzEngine_Event* self, int32_t controlID)
{
    return Binding::Event_GetTypeForControl::Call(Self(self), controlID);
}

VuruzEngine_Vector2 Event_get_mousePosition(VuruzEngine_Event* self)
{
    VuruzEngine_Vector2 result = {};
    Binding::Event_get_mousePosition_Injected::Call(Self(self), &result);
    return result;
}

VuruzEngine_Vector2 Event_get_delta(VuruzEngine_Event* self)
{
    VuruzEngine_Vector2 result = {};
    Binding::Event_get_delta_Injected::Call(Self(self), &result);
    return result;
}

int32_t Event_get_modifiers(VuruzEngine_Event* self)
{
    return Binding::Event_get_modifiers::Call(Self(self));
}

void Event_set_modifiers(VuruzEngine_Event* self, int32_t value)
{
    Binding::Event_set_modifiers::Call(Self(self), value);
}

int32_t Event_get_clickCount(VuruzEngine_Event* self)
{
    return Binding::Event_get_clickCount::Call(Self(self));
}

uint16_t Event_get_character(VuruzEngine_Event* self)
{
    return Binding::Event_get_character::Call(Self(self));
}

void Event_set_character(VuruzEngine_Event* self, uint16_t value)
{
    Binding::Event_set_character::Call(Self(self), value);
}

int32_t Event_get_keyCode(VuruzEngine_Event* self)
{
    return Binding::Event_get_keyCode::Call(Self(self));
}

void Event_set_keyCode(VuruzEngine_Event* self, int32_t value)
{
    Binding::Event_set_keyCode::Call(Self(self), value);
}

void Event_set_displayIndex(VuruzEngine_Event* self, int32_t value)
{
    Binding::Event_set_displayIndex::Call(Self(self), value);
}

ScriptingString* Event_get_commandName(VuruzEngine_Event* self)
{
    return Binding::Event_get_commandName::Call(Self(self));
}

bool Event_get_shift(VuruzEngine_Event* self)
{
    return (Event_get_modifiers(self) & kModifierShift) != 0;
}

bool Event_get_alt(VuruzEngine_Event* self)
{
    return (Event_get_modifiers(self) & kModifierAlt) != 0;
}

bool Event_get_isKey(VuruzEngine_Event* self)
{
    const int32_t type = Event_get_type(self);
    return type == kEventKeyDown || type == kEventKeyUp;
}

bool Event_get_isMouse(VuruzEngine_Event* self)
{
    const int32_t type = Event_get_type(self);
    return (type >= kEventMouseDown && type <= kEventMouseDrag) || type == kEventContextClick ||
           type == kEventMouseEnterWindow || type == kEventMouseLeaveWindow;
}

bool Event_PopEvent(VuruzEngine_Event* outEvent)
{
    return Binding::Event_PopEvent::Call(outEvent != nullptr ? Self(outEvent) : nullptr) != 0;
}

void Event_Internal_MakeMasterEventCurrent(int32_t displayIndex)
{
    VuruzEngine_Event_StaticFields* statics = Statics();
    if (statics->s_MasterEvent == nullptr)
    {
        Event* master = vo2rod_collections::NewObject<Event>(VO2ROD_CLASS(VuruzEngine_Event));
        Event_ctor(master, displayIndex);
        statics->s_MasterEvent = master;
    }
    Event_set_displayIndex(statics->s_MasterEvent, displayIndex);
    statics->s_Current = statics->s_MasterEvent;
    Binding::Event_Internal_SetNativeEvent::Call(statics->s_MasterEvent->m_Ptr);
}

VuruzEngine_Event* Event_get_current()
{
    return Statics()->s_Current;
}

void Event_ClearRoots()
{
    VuruzEngine_Event_StaticFields* statics = Statics();
    statics->s_Current = nullptr;
    statics->s_MasterEvent = nullptr;
}

void Event_Use(VuruzEngine_Event* self)
{
    const int32_t type = Event_get_type(self);
    if (type == kEventRepaint || type == kEventLayout)
        Debug_LogWarning(reinterpret_cast<ScriptingObject*>(
            Managed(std::string("Event.Use() should not be called for events of type ") + TypeName(type))));
    Binding::Event_Internal_Use::Call(Self(self));
}

bool Event_Equals(VuruzEngine_Event* self, ScriptingObject* other)
{
    if (other == nullptr)
        return false;
    if (other == Self(self))
        return true;
    if (scripting_object_get_class(other) != scripting_object_get_class(Self(self)))
        return false;
    Event* that = reinterpret_cast<Event*>(other);
    if (Event_get_type(self) != Event_get_type(that))
        return false;
    if (((Event_get_modifiers(self) ^ Event_get_modifiers(that)) & ~kModifierCapsLock) != 0)
        return false;
    if (Event_get_isKey(self))
        return Event_get_keyCode(self) == Event_get_keyCode(that);
    if (Event_get_isMouse(self))
        return Vector2_op_Equality(Event_get_mousePosition(self), Event_get_mousePosition(that));
    return false;
}

int32_t Event_GetHashCode(VuruzEngine_Event* self)
{
    int32_t hash = 1;
    if (Event_get_isKey(self))
        hash = static_cast<uint16_t>(Event_get_keyCode(self));
    if (Event_get_isMouse(self))
    {
        VuruzEngine_Vector2 position = Event_get_mousePosition(self);
        hash = Vector2_GetHashCode(&position);
    }
    return static_cast<int32_t>(static_cast<uint32_t>(hash) * 37u) | Event_get_modifiers(self);
}

ScriptingString* Event_ToString(VuruzEngine_Event* self)
{
    const int32_t type = Event_get_type(self);
    const std::string typeName = TypeName(type);
    if (Event_get_isKey(self))
    {
        const uint16_t character = Event_get_character(self);
        const std::string modifiers = ModifierNames(Event_get_modifiers(self));
        const std::string key = KeyCodeName(Event_get_keyCode(self));
        if (character == 0)
            return Managed("Event:" + typeName + "   Character:\\0   Modifiers:" + modifiers + "   KeyCode:" + key);
        return Managed("Event:" + typeName + "   Character:" + std::to_string(character) + "   Modifiers:" +
                       modifiers + "   KeyCode:" + key);
    }
    if (Event_get_isMouse(self))
        return Managed("Event: " + typeName + "   Position: " + Vector2Text(Event_get_mousePosition(self)) +
                       " Modifiers: " + ModifierNames(Event_get_modifiers(self)));
    if (type == kEventExecuteCommand || type == kEventValidateCommand)
        return Managed("Event: " + typeName + "  \"" + scripting_string_to_utf8(Event_get_commandName(self)) + "\"");
    return Managed(typeName);
}

VuruzEngine_Event* Event_FromKeyString(ScriptingString* key)
{
    Event* event = Event_New();
    Event_set_type(event, kEventKeyDown);
    if (String_IsNullOrEmpty(key))
        return event;
    const std::u16string text = StringToUTF16(key);
    size_t at = 0;
    for (; at < text.size(); ++at)
    {
        int32_t bit = 0;
        switch (text[at])
        {
            case u'#': bit = kModifierShift; break;
            case u'%': bit = kModifierCommand; break;
            case u'&': bit = kModifierAlt; break;
            case u'^': bit = kModifierControl; break;
            default: break;
        }
        if (bit == 0)
            break;
        Event_set_modifiers(event, Event_get_modifiers(event) | bit);
    }
    const std::u16string name = StringToUTF16(String_ToLowerInvariant(StringFromUTF16(text.substr(at))));
    const int32_t index = KeyNameIndex(name);
    if (index >= 0)
    {
        ApplyKeyName(event, index);
        return event;
    }
    if (name.size() == 1)
    {
        const uint16_t character = Char_ToLower(name[0]);
        Event_set_character(event, character);
        Event_set_keyCode(event, character);
        if (Event_get_modifiers(event) != 0)
            Event_set_character(event, 0);
        return event;
    }
    int32_t code = 0;
    if (ParseKeyCode(name, code))
        Event_set_keyCode(event, code);
    else
        Debug_LogError(reinterpret_cast<ScriptingObject*>(
            Managed("Unable to find key name that matches '" + scripting_string_to_utf8(StringFromUTF16(name)) + "'")));
    return event;
}

struct VuruzEngine_EventType
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventType);
VO2ROD_ENUM_BEGIN(VuruzEngine_EventType, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "EventType", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

struct VuruzEngine_EventModifiers
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventModifiers);
VO2ROD_ENUM_BEGIN(VuruzEngine_EventModifiers, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "EventModifiers", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Event, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "Event", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    typedef VuruzEngine_Event_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, s_Current, "VuruzEngine.Event", kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, s_MasterEvent, "VuruzEngine.Event", kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t ctor = pub | kMethodAttrSpecialName;
    const uint32_t staticMember = pub | kMethodAttrStatic;
    const uint32_t overriding = pub | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", DefaultDisplayCtor, "System.Void", "", ctor);
    VO2ROD_METHOD(".ctor", DisplayCtor, "System.Void", "System.Int32", ctor);
    // The collector runs the finaliser by name.
    VO2ROD_METHOD("Finalize", Event_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("get_rawType", Event_get_rawType, "VuruzEngine.EventType", "", prop);
    VO2ROD_METHOD("get_type", Event_get_type, "VuruzEngine.EventType", "", prop);
    VO2ROD_METHOD("set_type", Event_set_type, "System.Void", "VuruzEngine.EventType", prop);
    VO2ROD_METHOD("GetTypeForControl", Event_GetTypeForControl, "VuruzEngine.EventType", "System.Int32", pub);
    VO2ROD_METHOD("get_mousePosition", Event_get_mousePosition, "VuruzEngine.Vector2", "", prop);
    VO2ROD_METHOD("get_delta", Event_get_delta, "VuruzEngine.Vector2", "", prop);
    VO2ROD_METHOD("get_modifiers", Event_get_modifiers, "VuruzEngine.EventModifiers", "", prop);
    VO2ROD_METHOD("set_modifiers", Event_set_modifiers, "System.Void", "VuruzEngine.EventModifiers", prop);
    VO2ROD_METHOD("get_clickCount", Event_get_clickCount, "System.Int32", "", prop);
    VO2ROD_METHOD("get_character", Event_get_character, "System.Char", "", prop);
    VO2ROD_METHOD("set_character", Event_set_character, "System.Void", "System.Char", prop);
    VO2ROD_METHOD("get_keyCode", Event_get_keyCode, "VuruzEngine.KeyCode", "", prop);
    VO2ROD_METHOD("set_keyCode", Event_set_keyCode, "System.Void", "VuruzEngine.KeyCode", prop);
    VO2ROD_METHOD("set_displayIndex", Event_set_displayIndex, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_commandName", Event_get_commandName, "System.String", "", prop);
    VO2ROD_METHOD("get_shift", Event_get_shift, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_alt", Event_get_alt, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_isKey", Event_get_isKey, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_isMouse", Event_get_isMouse, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_current", Event_get_current, "VuruzEngine.Event", "", staticMember | kMethodAttrSpecialName);
    VO2ROD_METHOD("PopEvent", Event_PopEvent, "System.Boolean", "VuruzEngine.Event", staticMember);
    VO2ROD_METHOD("Internal_MakeMasterEventCurrent", Event_Internal_MakeMasterEventCurrent, "System.Void",
                  "System.Int32", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("Use", Event_Use, "System.Void", "", pub);
    VO2ROD_METHOD("Equals", Event_Equals, "System.Boolean", "System.Object", overriding);
    VO2ROD_METHOD("GetHashCode", Event_GetHashCode, "System.Int32", "", overriding);
    VO2ROD_METHOD("ToString", Event_ToString, "System.String", "", overriding);
    VO2ROD_METHOD("FromKeyString", Event_FromKeyString, "VuruzEngine.Event", "System.String", staticMember);
VO2ROD_CLASS_END()
