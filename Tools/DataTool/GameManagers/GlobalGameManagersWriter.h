#pragma once
#include <cstdint>
#include <string>

class BuildSettings;
class InputManager;
class MonoManager;
class Object;
class PlayerSettings;
class GraphicsSettings;
class QualitySettings;
class ResourceManager;
class RuntimeInitializeOnLoadManager;
class SerializedFileWriter;
class TagManager;
class TimeManager;

// Writes "globalgamemanagers": each manager is the object whose local identifier is its manager slot
// plus one. The managers this build implements are made with their reset values (the build settings
// with this engine's version, so a player accepts them), can be edited, and are written through their
// own transfers. A manager whose class is replaced by another implementation (the graphics, quality
// and runtime-initialize-on-load managers) is written as an object of its class with no fields, so a
// reader keeps the class's reset values. The resource manager is written only once a caller asked for it, so files for
// players that do not implement it stay readable there. The shader name map is written only when the
// program links its class (its factory is registered), so this library does not need the shader code.
// The class registry must be set up first.
class GlobalGameManagersWriter
{
public:
    GlobalGameManagersWriter();
    ~GlobalGameManagersWriter();
    GlobalGameManagersWriter(const GlobalGameManagersWriter&) = delete;
    GlobalGameManagersWriter& operator=(const GlobalGameManagersWriter&) = delete;

    PlayerSettings& GetPlayerSettings() { return *m_PlayerSettings; }
    InputManager& GetInputManager() { return *m_InputManager; }
    TagManager& GetTagManager() { return *m_TagManager; }
    MonoManager& GetScriptingManager() { return *m_MonoManager; }
    TimeManager& GetTimeManager() { return *m_TimeManager; }
    BuildSettings& GetBuildSettings() { return *m_BuildSettings; }
    // The quality levels, written in full (six default levels after reset); null when the registered
    // class is not this build's own, which is then written without fields.
    QualitySettings* GetQualitySettings() { return m_QualitySettings; }
    // Null when the registered class is not this build's own, which is then written without fields.
    GraphicsSettings* GetGraphicsSettings() { return m_GraphicsSettings; }
    // Null when the registered class is not this build's own.
    RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManager() { return m_RuntimeInitializeOnLoadManager; }
    // Made on the first call (null when the registered class is not this build's own).
    ResourceManager* GetResourceManager();
    // The shader name map (class 94), or null when the program does not link its class; callers that
    // link it cast to ScriptMapper.
    Object* GetScriptMapper() { return m_ScriptMapper; }

    // Adds every manager to the file writer; false with a message when one cannot be described.
    bool Fill(SerializedFileWriter& writer, std::string* error = nullptr);
    // A little-endian file with type trees.
    bool WriteFile(const std::string& path, std::string* error = nullptr);

private:
    PlayerSettings* m_PlayerSettings;
    InputManager* m_InputManager;
    TagManager* m_TagManager;
    MonoManager* m_MonoManager;
    TimeManager* m_TimeManager;
    BuildSettings* m_BuildSettings;
    GraphicsSettings* m_GraphicsSettings;
    QualitySettings* m_QualitySettings;
    RuntimeInitializeOnLoadManager* m_RuntimeInitializeOnLoadManager;
    ResourceManager* m_ResourceManager;
    bool m_ResourceManagerRequested;
    Object* m_ScriptMapper;
};
