#pragma once
#include <cstdint>
#include <vector>
#include "Modules/IMGUI/GUIStyle.h"
#include "Modules/JSONSerialize/JsonValueForms.h"

class JSONWrite;

// The JSON text of a style: every member of the record under its stored name, the font and the
// backgrounds as bare instance ids.
namespace gui_style_json
{
template <class Tag> struct InstanceIDReference
{
    int32_t instanceID;
};
struct FontTag
{
    static const char* TypeName() { return "PPtr<Font>"; }
};
struct TextureTag
{
    static const char* TypeName() { return "PPtr<Texture2D>"; }
};

template <class Tag, class TransferFunction>
void TransferReference(TransferFunction& transfer, int32_t& instanceID, const char* name)
{
    InstanceIDReference<Tag> reference = {instanceID};
    transfer.Transfer(reference, name);
    instanceID = reference.instanceID;
}
} // namespace gui_style_json

template <class Tag> struct JsonForm<gui_style_json::InstanceIDReference<Tag>>
{
    static const char* TypeName() { return Tag::TypeName(); }
    template <class TransferFunction>
    static void Transfer(TransferFunction& transfer, gui_style_json::InstanceIDReference<Tag>& value)
    {
        transfer.Transfer(value.instanceID, "instanceID");
    }
};

template <> struct JsonForm<GUIStyleState>
{
    static const char* TypeName() { return "GUIStyleState"; }
    template <class TransferFunction> static void Transfer(TransferFunction& transfer, GUIStyleState& value)
    {
        gui_style_json::TransferReference<gui_style_json::TextureTag>(transfer, value.background, "m_Background");
        transfer.Transfer(value.textColor, "m_TextColor");
    }
};

template <> struct JsonForm<GUIStyle>
{
    static const char* TypeName() { return "GUIStyle"; }
    template <class TransferFunction> static void Transfer(TransferFunction& transfer, GUIStyle& value)
    {
        static const char* const kStateNames[GUIStyle::kStateCount] = {
            "m_Normal", "m_Hover", "m_Active", "m_Focused", "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
        static const char* const kOffsetNames[GUIStyle::kOffsetCount] = {"m_Border", "m_Margin", "m_Padding",
                                                                         "m_Overflow"};
        // The flags are in one byte each but read and print as true and false.
        const uint32_t boolean = 0x100;
        transfer.Transfer(value.m_Name, "m_Name");
        for (int i = 0; i < GUIStyle::kStateCount; ++i)
            transfer.Transfer(value.m_States[i], kStateNames[i]);
        for (int i = 0; i < GUIStyle::kOffsetCount; ++i)
            transfer.Transfer(value.m_Offsets[i], kOffsetNames[i]);
        gui_style_json::TransferReference<gui_style_json::FontTag>(transfer, value.m_Font, "m_Font");
        transfer.Transfer(value.m_FontSize, "m_FontSize");
        transfer.Transfer(value.m_FontStyle, "m_FontStyle");
        transfer.Transfer(value.m_Alignment, "m_Alignment");
        transfer.Transfer(value.m_WordWrap, "m_WordWrap", boolean);
        transfer.Transfer(value.m_RichText, "m_RichText", boolean);
        transfer.Transfer(value.m_TextClipping, "m_TextClipping");
        transfer.Transfer(value.m_ImagePosition, "m_ImagePosition");
        transfer.Transfer(value.m_ContentOffset, "m_ContentOffset");
        transfer.Transfer(value.m_FixedWidth, "m_FixedWidth");
        transfer.Transfer(value.m_FixedHeight, "m_FixedHeight");
        transfer.Transfer(value.m_StretchWidth, "m_StretchWidth", boolean);
        transfer.Transfer(value.m_StretchHeight, "m_StretchHeight", boolean);
    }
};

// The writer prints only the engine's value types itself; a style goes member by member.
void WriteGUIStyleJson(JSONWrite& writer, GUIStyle& style, const char* name, uint32_t metaFlags);
void WriteGUIStylesJson(JSONWrite& writer, std::vector<GUIStyle>& styles, const char* name, uint32_t metaFlags);
