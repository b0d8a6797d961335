#include "UI/Text/FontData.h"
#include <algorithm>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
typedef VuruzEngine_UI_FontData FontData;

constexpr int32_t kLargestFontSize = 300;

void FontData_ctor(FontData*)
{
}

void Nothing(FontData*)
{
}

#define VUZ_FONT_DATA_ACCESSORS(Name, member, Type)                                                                    \
    Type FontData_get_##Name(FontData* self)                                                                           \
    {                                                                                                                  \
        return self->member;                                                                                           \
    }                                                                                                                  \
    void FontData_set_##Name(FontData* self, Type value)                                                               \
    {                                                                                                                  \
        self->member = value;                                                                                          \
    }
#define VUZ_FONT_DATA_FIELDS(X)                                                                                        \
    X(font, m_Font, VuruzEngine_Font*, "VuruzEngine.Font")                                                             \
    X(fontSize, m_FontSize, int32_t, "System.Int32")                                                                   \
    X(fontStyle, m_FontStyle, int32_t, "System.Int32")                                                                 \
    X(bestFit, m_BestFit, bool, "System.Boolean")                                                                      \
    X(minSize, m_MinSize, int32_t, "System.Int32")                                                                     \
    X(maxSize, m_MaxSize, int32_t, "System.Int32")                                                                     \
    X(alignment, m_Alignment, int32_t, "System.Int32")                                                                 \
    X(alignByGeometry, m_AlignByGeometry, bool, "System.Boolean")                                                      \
    X(richText, m_RichText, bool, "System.Boolean")                                                                    \
    X(horizontalOverflow, m_HorizontalOverflow, int32_t, "System.Int32")                                               \
    X(verticalOverflow, m_VerticalOverflow, int32_t, "System.Int32")                                                   \
    X(lineSpacing, m_LineSpacing, float, "System.Single")
#define VUZ_DEFINE_ACCESSORS(Name, member, Type, TypeName) VUZ_FONT_DATA_ACCESSORS(Name, member, Type)
VUZ_FONT_DATA_FIELDS(VUZ_DEFINE_ACCESSORS)
#undef VUZ_DEFINE_ACCESSORS
} // namespace

VuruzEngine_UI_FontData* FontData_New()
{
    return vo2rod_collections::NewObject<FontData>(VO2ROD_CLASS(VuruzEngine_UI_FontData));
}

VuruzEngine_UI_FontData* FontData_get_defaultFontData()
{
    FontData* data = FontData_New();
    data->m_FontSize = 14;
    data->m_LineSpacing = 1.0f;
    data->m_MinSize = 10;
    data->m_MaxSize = 40;
    data->m_RichText = true;
    return data;
}

void FontData_OnAfterDeserialize(VuruzEngine_UI_FontData* self)
{
    self->m_FontSize = std::min(std::max(self->m_FontSize, 0), kLargestFontSize);
    self->m_MinSize = std::min(std::max(self->m_MinSize, 0), self->m_FontSize);
    self->m_MaxSize = std::min(std::max(self->m_MaxSize, self->m_FontSize), kLargestFontSize);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_FontData, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "FontData",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSerializable)
    builder.Interface("VuruzEngine.ISerializationCallbackReceiver");
#define VUZ_DESCRIBE_FIELD(Name, member, Type, TypeName)                                                               \
    VO2ROD_FIELD(member, TypeName, kFieldAttrPrivate);                                                                 \
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VUZ_FONT_DATA_FIELDS(VUZ_DESCRIBE_FIELD)
#undef VUZ_DESCRIBE_FIELD
    const uint32_t prop = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", FontData_ctor, "System.Void", "", prop);
    VO2ROD_METHOD("get_defaultFontData", FontData_get_defaultFontData, "VuruzEngine.UI.FontData", "",
                  prop | kMethodAttrStatic);
#define VUZ_DESCRIBE_ACCESSORS(Name, member, Type, TypeName)                                                           \
    VO2ROD_METHOD("get_" #Name, FontData_get_##Name, TypeName, "", prop);                                              \
    VO2ROD_METHOD("set_" #Name, FontData_set_##Name, "System.Void", TypeName, prop);
    VUZ_FONT_DATA_FIELDS(VUZ_DESCRIBE_ACCESSORS)
#undef VUZ_DESCRIBE_ACCESSORS
    const uint32_t callback = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("OnBeforeSerialize", Nothing, "System.Void", "", callback);
    VO2ROD_METHOD("OnAfterDeserialize", FontData_OnAfterDeserialize, "System.Void", "", callback);
VO2ROD_CLASS_END()
