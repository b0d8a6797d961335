/*
 * Answers class ancestry questions, testing for null before the runtime is asked.
 */
#include "Runtime/ScriptingBackend/ScriptingClassQueries.h"

bool ScriptingClassIsOrDerivesFrom(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return klass != nullptr && base != nullptr && (klass == base || scripting_class_is_subclass_of(klass, base));
}
