#pragma once
#include "Modules/IMGUI/GUIStyle.h"
#include "Modules/TextRendering/Public/Font.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/ColorTransfer.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

namespace gui_style_transfer
{
// The record keeps references as instance ids; they travel as references so files can point at them.
template <class T, class TransferFunction>
void TransferReference(int32_t& instanceID, const char* name, TransferFunction& transfer)
{
    PPtr<T> reference;
    reference.SetInstanceID(instanceID);
    transfer.Transfer(reference, name);
    instanceID = reference.GetInstanceID();
}

struct StoredRectOffset
{
    RectOffset value;

    static const char* GetTypeString() { return "RectOffset"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.left, "m_Left");
        transfer.Transfer(value.right, "m_Right");
        transfer.Transfer(value.top, "m_Top");
        transfer.Transfer(value.bottom, "m_Bottom");
    }
};
} // namespace gui_style_transfer

template <class TransferFunction> void GUIStyleState::Transfer(TransferFunction& transfer)
{
    gui_style_transfer::TransferReference<Texture2D>(background, "m_Background", transfer);
    transfer.Transfer(textColor, "m_TextColor");
}

template <class TransferFunction> void GUIStyle::Transfer(TransferFunction& transfer)
{
    static const char* const kStateNames[kStateCount] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                                         "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
    static const char* const kOffsetNames[kOffsetCount] = {"m_Border", "m_Margin", "m_Padding", "m_Overflow"};
    transfer.Transfer(m_Name, "m_Name");
    for (int i = 0; i < kStateCount; ++i)
        transfer.Transfer(m_States[i], kStateNames[i]);
    for (int i = 0; i < kOffsetCount; ++i)
    {
        gui_style_transfer::StoredRectOffset offset{m_Offsets[i]};
        transfer.Transfer(offset, kOffsetNames[i]);
        m_Offsets[i] = offset.value;
    }
    gui_style_transfer::TransferReference<TextRendering::Font>(m_Font, "m_Font", transfer);
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_WordWrap, "m_WordWrap");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_TextClipping, "m_TextClipping");
    transfer.Transfer(m_ImagePosition, "m_ImagePosition");
    transfer.Transfer(m_ContentOffset, "m_ContentOffset");
    transfer.Transfer(m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(m_FixedHeight, "m_FixedHeight");
    transfer.Transfer(m_StretchWidth, "m_StretchWidth");
    transfer.Transfer(m_StretchHeight, "m_StretchHeight");
    transfer.Align();
}
