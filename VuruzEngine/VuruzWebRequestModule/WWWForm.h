#pragma once
#include "Platform/VO2ROD/CorlibEncoding.h"

// VuruzEngine.WWWForm: only its default encoding is used here.
struct VuruzEngine_WWWForm
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_WWWForm);

System_Text_Encoding* WWWForm_get_DefaultEncoding();
