#include "Game/LanguageSettingsPanel.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/SubscriberInvocation.h"

namespace
{
LanguageSettingsPanel_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(LanguageSettingsPanel));
    return VO2ROD_STATICS(LanguageSettingsPanel);
}

System_MulticastDelegate* AsDelegate(System_Action* action)
{
    return reinterpret_cast<System_MulticastDelegate*>(action);
}
} // namespace

// The game's scripts run on the main thread only, so the handler list needs no atomic swap.
void LanguageSettingsPanel_add_languageChanged(System_Action* value)
{
    LanguageSettingsPanel_StaticFields* statics = Statics();
    statics->languageChanged =
        reinterpret_cast<System_Action*>(ManagedDelegate::Combine(AsDelegate(statics->languageChanged), AsDelegate(value)));
}

void LanguageSettingsPanel_remove_languageChanged(System_Action* value)
{
    LanguageSettingsPanel_StaticFields* statics = Statics();
    statics->languageChanged =
        reinterpret_cast<System_Action*>(ManagedDelegate::Remove(AsDelegate(statics->languageChanged), AsDelegate(value)));
}

void LanguageSettingsPanel_RaiseLanguageChanged()
{
    InvokeSubscribersOrRaise(AsDelegate(Statics()->languageChanged), nullptr);
}

VO2ROD_CLASS_BEGIN(LanguageSettingsPanel, VUZ_GAME_IMAGE, "", "LanguageSettingsPanel", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    typedef LanguageSettingsPanel_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, languageChanged, "System.Action", kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName;
    VO2ROD_METHOD("add_languageChanged", LanguageSettingsPanel_add_languageChanged, "System.Void", "System.Action",
                  accessor);
    VO2ROD_METHOD("remove_languageChanged", LanguageSettingsPanel_remove_languageChanged, "System.Void",
                  "System.Action", accessor);
VO2ROD_CLASS_END()
