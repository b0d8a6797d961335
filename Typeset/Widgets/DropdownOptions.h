#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Sprite.h"

// Typeset.TYP_Dropdown/OptionData: one choice of a text dropdown, a text, an image or both.
struct Typeset_TYP_Dropdown_OptionData
{
    ScriptingObject header;
    ScriptingString* m_Text;
    VuruzEngine_Sprite* m_Image;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_Dropdown_OptionData);
VO2ROD_MANAGED_TYPE(Typeset_TYP_Dropdown_OptionData*, "Typeset.TYP_Dropdown/OptionData",
                    Typeset_TYP_Dropdown_OptionData);

typedef ManagedList<Typeset_TYP_Dropdown_OptionData*> TYP_DropdownOptions;

// Typeset.TYP_Dropdown/OptionList: the saved holder of the options, created empty.
struct Typeset_TYP_Dropdown_OptionList
{
    ScriptingObject header;
    TYP_DropdownOptions* m_Options;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_Dropdown_OptionList);

// Either argument may be null.
Typeset_TYP_Dropdown_OptionData* TYP_OptionData_New(ScriptingString* text, VuruzEngine_Sprite* image);
Typeset_TYP_Dropdown_OptionList* TYP_OptionList_New();
