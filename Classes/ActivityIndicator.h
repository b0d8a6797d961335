#pragma once
#include <cstdint>
#include "Platform/UIKit/View.h"

// The spinner over the launch screen while the first scene loads, centred in its parent. Main thread
// only.
class ActivityIndicator : public View
{
public:
    explicit ActivityIndicator(int32_t style) : m_Style(style) {}
    // The one shown, else null.
    static ActivityIndicator* Instance();

    // Adds itself to the parent and starts spinning.
    void Show(View* parent);
    void LayoutSubviews() override;
    int32_t GetStyle() const { return m_Style; }
    bool IsAnimating() const { return m_Animating; }
    void StopAnimating() { m_Animating = false; }

protected:
    ~ActivityIndicator() override = default;

private:
    View* m_Parent = nullptr;
    int32_t m_Style;
    bool m_Animating = false;
};

// A new indicator of the style over the parent: none for a negative style, a missing parent or when
// one is shown already.
void ShowActivityIndicator(View* parent, int32_t style);
// The main bundle's "Vuruz_LoadingActivityIndicatorStyle", -1 (none) when it is missing.
int32_t LoadingActivityIndicatorStyle();
void HideActivityIndicator();
