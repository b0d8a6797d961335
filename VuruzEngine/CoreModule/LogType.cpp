/*
 * Registers the log type enum with the scripting runtime. Its class constructor copies the
 * header's ManagedLogType constants into the static members, so managed and native code share one
 * set of numbers.
 */
#include "VuruzEngine/CoreModule/LogType.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
void LogType_cctor()
{
    // The statics are written from the constants rather than from literals; a number changed in
    // the header therefore reaches both sides.
    VuruzEngine_LogType_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_LogType);
    statics->Error = kManagedLogError;
    statics->Assert = kManagedLogAssert;
    statics->Warning = kManagedLogWarning;
    statics->Log = kManagedLogLog;
    statics->Exception = kManagedLogException;
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_LogType, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "LogType", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    // The members are typed as the enum itself, while value__ above carries the underlying
    // System.Int32.
    VO2ROD_STATIC_FIELD(VuruzEngine_LogType_StaticFields, Error, "VuruzEngine.LogType", kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_LogType_StaticFields, Assert, "VuruzEngine.LogType", kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_LogType_StaticFields, Warning, "VuruzEngine.LogType", kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_LogType_StaticFields, Log, "VuruzEngine.LogType", kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_LogType_StaticFields, Exception, "VuruzEngine.LogType", kFieldAttrPublic | kFieldAttrLiteral);
    builder.ClassConstructor(&LogType_cctor);
VO2ROD_CLASS_END()
