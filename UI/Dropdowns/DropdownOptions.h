#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Sprite.h"

// VuruzEngine.UI.Dropdown/OptionData: one choice, a text, an image or both (either may be null).
struct VuruzEngine_UI_Dropdown_OptionData
{
    ScriptingObject header;
    ScriptingString* m_Text;
    VuruzEngine_Sprite* m_Image;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Dropdown_OptionData);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_Dropdown_OptionData*, "VuruzEngine.UI.Dropdown/OptionData",
                    VuruzEngine_UI_Dropdown_OptionData);

typedef ManagedList<VuruzEngine_UI_Dropdown_OptionData*> DropdownOptionList;

// VuruzEngine.UI.Dropdown/OptionDataList: the serialized holder of the options.
struct VuruzEngine_UI_Dropdown_OptionDataList
{
    ScriptingObject header;
    DropdownOptionList* m_Options;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Dropdown_OptionDataList);

VuruzEngine_UI_Dropdown_OptionData* OptionData_New(ScriptingString* text, VuruzEngine_Sprite* image);
VuruzEngine_UI_Dropdown_OptionDataList* OptionDataList_New();
