#include "Modules/IMGUI/GUIStyleJsonForm.h"
#include "Modules/JSONSerialize/JsonWrite.h"

namespace
{
// Gives a style's member list the writer's field protocol: the value types the writer knows go
// straight to it, the style's own records (states, references) become nested objects.
class StyleMembersWriter
{
public:
    explicit StyleMembersWriter(JSONWrite& writer) : m_Writer(writer) {}

    void Transfer(core::string& value, const char* name, uint32_t flags = 0) { m_Writer.Transfer(value, name, flags); }
    void Transfer(int32_t& value, const char* name, uint32_t flags = 0) { m_Writer.Transfer(value, name, flags); }
    void Transfer(uint8_t& value, const char* name, uint32_t flags = 0) { m_Writer.Transfer(value, name, flags); }
    void Transfer(float& value, const char* name, uint32_t flags = 0) { m_Writer.Transfer(value, name, flags); }
    void Transfer(Vector2f& value, const char* name, uint32_t flags = 0) { m_Writer.Transfer(value, name, flags); }
    void Transfer(ColorRGBAf& value, const char* name, uint32_t flags = 0) { m_Writer.Transfer(value, name, flags); }
    void Transfer(RectOffset& value, const char* name, uint32_t flags = 0) { m_Writer.Transfer(value, name, flags); }
    template <class T> void Transfer(T& value, const char* name, uint32_t flags = 0)
    {
        JSONWrite::Field field;
        if (!m_Writer.BeginField(field, flags))
            return;
        JsonForm<T>::Transfer(*this, value);
        m_Writer.EndField(field, name);
    }

private:
    JSONWrite& m_Writer;
};
} // namespace

void WriteGUIStyleJson(JSONWrite& writer, GUIStyle& style, const char* name, uint32_t metaFlags)
{
    StyleMembersWriter members(writer);
    members.Transfer(style, name, metaFlags);
}

void WriteGUIStylesJson(JSONWrite& writer, std::vector<GUIStyle>& styles, const char* name, uint32_t metaFlags)
{
    JSONWrite::Field field;
    if (!writer.BeginField(field, metaFlags))
        return;
    writer.GetCurrentNode()->SetArray();
    for (GUIStyle& style : styles)
        WriteGUIStyleJson(writer, style, "data", 0);
    writer.EndField(field, name);
}
