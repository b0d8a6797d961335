#pragma once
#include <memory>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"

class GUIStyle;

// The twenty built-in styles of the default skin, put into a skin instance's style fields for as long
// as the skin is written. The managed styles point at records this object owns (no engine calls make
// them), and are cut loose from them when it goes.
class DefaultGUISkinStyles
{
public:
    DefaultGUISkinStyles(ScriptingObjectPtr skin, ScriptingClassPtr styleClass);
    ~DefaultGUISkinStyles();
    DefaultGUISkinStyles(const DefaultGUISkinStyles&) = delete;
    DefaultGUISkinStyles& operator=(const DefaultGUISkinStyles&) = delete;

private:
    std::vector<std::unique_ptr<GUIStyle>> m_Records;
    std::vector<uint32_t> m_Handles;
    uint32_t m_PointerOffset = 0;
};
