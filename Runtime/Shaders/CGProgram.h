#pragma once
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Utilities/CoreString.h"

// A shader program kept as a text asset. Its two strings are working state beside the text and are
// never stored: the transfers are the text asset's.
class CGProgram : public TextAsset
{
public:
    CGProgram(MemLabelId label, ObjectCreationMode mode);
    ~CGProgram() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();

    virtual const core::string& GetProgramText() const { return m_ProgramText; }
    void SetProgramText(const core::string& text) { m_ProgramText = text; }
    const core::string& GetSourceName() const { return m_SourceName; }
    void SetSourceName(const core::string& name) { m_SourceName = name; }

private:
    core::string m_SourceName;
    core::string m_ProgramText;
};

// Sets the class's factory; the shader objects call it at static initialisation, so every program
// that can load shaders can also load the program assets stored beside them.
bool RegisterCGProgramClass();
