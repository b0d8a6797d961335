#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Utilities/CoreString.h"

// A piece of text or raw bytes ("m_Script"); any byte value is allowed and the length is explicit.
// Base of the script and shader-program assets.
class TextAsset : public NamedObject
{
public:
    TextAsset(MemLabelId label, ObjectCreationMode mode);
    ~TextAsset() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    void SetText(const core::string& text);
    const core::string& GetText() const { return m_Script; }
    // A new System.Byte array holding the text's bytes; null without the common classes.
    ScriptingArrayPtr GetBytes() const;

protected:
    core::string m_Script;
};
