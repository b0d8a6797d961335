/*
 * Builds the serialized body of the quality settings in one of two layouts: the live manager goes
 * straight to MakeObjectBody, while the version 4 form is filled from plain arguments first.
 */
#include "Tools/DataTool/GameManagers/QualitySettingsWriter.h"

namespace
{
struct QualitySettingsVersion4
{
    std::vector<QualitySetting> levels;
    int32_t current = 0;
    int32_t standalone = 3;
    int32_t mobile = 2;
    int32_t editor = 0;
    int32_t strippedMaximumLODLevel = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The order of these calls is the layout, so a moved line changes where the later fields
        // are written.
        transfer.SetVersion(4);
        transfer.Transfer(current, "m_CurrentQuality");
        transfer.Transfer(levels, "m_QualitySettings");
        transfer.Transfer(standalone, "m_DefaultStandaloneQuality");
        transfer.Transfer(mobile, "m_DefaultMobileQuality");
        transfer.Transfer(editor, "m_EditorQuality");
        transfer.Align();
        transfer.Transfer(strippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
    }
};
} // namespace

ObjectBody MakeQualitySettingsBody(QualitySettings& settings)
{
    return MakeObjectBody(static_cast<Object&>(settings));
}

ObjectBody MakeQualitySettingsVersion4Body(const std::vector<QualitySetting>& levels, int32_t standaloneQuality,
                                           int32_t mobileQuality, int32_t editorQuality)
{
    QualitySettingsVersion4 form;
    form.levels = levels;
    form.standalone = standaloneQuality;
    form.mobile = mobileQuality;
    form.editor = editorQuality;
    // The body is named after the manager, not after this local struct. The current level and the
    // stripped LOD level stay 0, as no argument sets them.
    return MakeObjectBody(form, "QualitySettings");
}
