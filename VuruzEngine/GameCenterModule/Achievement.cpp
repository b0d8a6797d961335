/*
 * Implements the managed Achievement object and registers it with the scripting runtime. Native
 * callers get an object from one of the two Achievement_New overloads, which allocate it and then
 * run a constructor; the shorter constructors fill in defaults and pass on to the full one, the
 * one place where the fields are first set. Accessors check for a null object before they touch
 * it. The table at the end ties managed names, signatures and field offsets to these functions, so
 * it must change together with them.
 */
#include "VuruzEngine/GameCenterModule/Achievement.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"
#include "VuruzEngine/GameCenterModule/SocialText.h"

namespace
{
typedef VuruzEngine_SocialPlatforms_Achievement Self;

// Turns a null object into a managed null-reference exception. Returning self lets an accessor
// check and use the object in one expression, which relies on the raise not coming back.
Self* Checked(Self* self)
{
    if (self == nullptr)
        vo2rod_collections::RaiseNullReference();
    return self;
}

// Stores the values as given. Percent is not limited to a range and does not affect the flag:
// 100.0 with completed false stays not completed.
void Achievement_ctor_full(Self* self, ScriptingString* id, double percent, bool completed, bool hidden,
                           System_DateTime lastReportedDate)
{
    self->id = id;
    self->percentCompleted = percent;
    self->m_Completed = completed;
    self->m_Hidden = hidden;
    self->m_LastReportedDate = lastReportedDate;
}

void Achievement_ctor_progress(Self* self, ScriptingString* id, double percent)
{
    // Zero ticks is 0001-01-01 00:00:00, the earliest date a DateTime can hold.
    System_DateTime minimum;
    DateTime_ctor_ticks(&minimum, 0);
    Achievement_ctor_full(self, id, percent, false, false, minimum);
}

void Achievement_ctor(Self* self)
{
    Achievement_ctor_progress(self, scripting_string_new("unknown"), 0.0);
}

ScriptingString* Achievement_get_id(Self* self)
{
    return Checked(self)->id;
}

void Achievement_set_id(Self* self, ScriptingString* value)
{
    Checked(self)->id = value;
}

double Achievement_get_percentCompleted(Self* self)
{
    return Checked(self)->percentCompleted;
}

// Changes the number alone; the completed flag and the last reported date keep their values.
void Achievement_set_percentCompleted(Self* self, double value)
{
    Checked(self)->percentCompleted = value;
}

bool Achievement_get_completed(Self* self)
{
    return Checked(self)->m_Completed;
}

bool Achievement_get_hidden(Self* self)
{
    return Checked(self)->m_Hidden;
}

System_DateTime Achievement_get_lastReportedDate(Self* self)
{
    return Checked(self)->m_LastReportedDate;
}

// Gives an object whose fields are not set up yet; both callers run a constructor on it before
// handing it out.
Self* Allocate()
{
    return reinterpret_cast<Self*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_Achievement)));
}
} // namespace

Self* Achievement_New(ScriptingString* id, double percentCompleted, bool completed, bool hidden,
                      System_DateTime lastReportedDate)
{
    Self* achievement = Allocate();
    Achievement_ctor_full(achievement, id, percentCompleted, completed, hidden, lastReportedDate);
    return achievement;
}

Self* Achievement_New()
{
    Self* achievement = Allocate();
    Achievement_ctor(achievement);
    return achievement;
}

ScriptingString* Achievement_ToString(Self* self)
{
    // One check up front, because the lines below read the fields through self directly.
    Checked(self);
    // The id is already an object and goes in as it is; the numbers, flags and date are values and
    // must be boxed first.
    return SocialText({reinterpret_cast<ScriptingObject*>(self->id), SocialSeparator(),
                       SocialBox(self->percentCompleted), SocialSeparator(), SocialBox(self->m_Completed),
                       SocialSeparator(), SocialBox(self->m_Hidden), SocialSeparator(),
                       scripting_value_box(VO2ROD_CLASS(System_DateTime), &self->m_LastReportedDate)});
}

VO2ROD_CLASS_BEGIN(VuruzEngine_SocialPlatforms_Achievement, VUZ_GAME_CENTER_MODULE_IMAGE, "VuruzEngine.SocialPlatforms",
                   "Achievement", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("VuruzEngine.SocialPlatforms.IAchievement");
    VO2ROD_FIELD(m_Completed, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Hidden, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_LastReportedDate, "System.DateTime", kFieldAttrPrivate);
    // C# gives the hidden field of an auto-property a name with angle brackets, which no C++
    // member can have, so the name and offset are written out here.
    builder.Field("<id>k__BackingField", "System.String", static_cast<uint32_t>(offsetof(Self, id)), kFieldAttrPrivate);
    builder.Field("<percentCompleted>k__BackingField", "System.Double",
                  static_cast<uint32_t>(offsetof(Self, percentCompleted)), kFieldAttrPrivate);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t property = pub | kMethodAttrSpecialName;
    // The three constructors share one managed name and differ by parameter list, so each list
    // must match its native signature.
    VO2ROD_METHOD(".ctor", Achievement_ctor_full, "System.Void",
                  "System.String,System.Double,System.Boolean,System.Boolean,System.DateTime", property);
    VO2ROD_METHOD(".ctor", Achievement_ctor_progress, "System.Void", "System.String,System.Double", property);
    VO2ROD_METHOD(".ctor", Achievement_ctor, "System.Void", "", property);
    VO2ROD_METHOD("ToString", Achievement_ToString, "System.String", "", pub | kMethodAttrVirtual);
    VO2ROD_METHOD("get_id", Achievement_get_id, "System.String", "", property);
    VO2ROD_METHOD("set_id", Achievement_set_id, "System.Void", "System.String", property);
    VO2ROD_METHOD("get_percentCompleted", Achievement_get_percentCompleted, "System.Double", "", property);
    VO2ROD_METHOD("set_percentCompleted", Achievement_set_percentCompleted, "System.Void", "System.Double", property);
    VO2ROD_METHOD("get_completed", Achievement_get_completed, "System.Boolean", "", property);
    VO2ROD_METHOD("get_hidden", Achievement_get_hidden, "System.Boolean", "", property);
    VO2ROD_METHOD("get_lastReportedDate", Achievement_get_lastReportedDate, "System.DateTime", "", property);
VO2ROD_CLASS_END()
