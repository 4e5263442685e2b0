#pragma once
// The form's title toolbar: a SkinToolbar behind the form core's TitleBar interface, so a form can
// hold its title buttons without knowing the controls layer. UseSkinToolbarTitleBars makes it the
// toolbar of every form's title buttons from then on (the layer's start-up calls it).
//
// The items' texts are tooltip texts; no caption is drawn on them, so each button's pixels are
// exactly its strip frame.

#include <memory>

#include "skin/controls/skin_toolbar.h"
#include "skin/form/title_bar.h"

class TitleToolbar final : public TitleBar {
public:
    int Create(HWND form, int left, int top, int width, int height, ByteView strip,
               std::uint32_t separatorColour) override;
    int AddItem(int normal, int hover, int pressed, std::optional<int> disabled, const Text& tooltip) override;
    int SetItemImages(int index, int normal, int hover, int pressed, std::optional<int> disabled,
                      const Text& tooltip) override;
    void SetItemCallback(CodeAddress callback) override;
    Text ItemText(int index) override;
    int ControlId() const override;
    int HasHostWindow() const override;
    int ControlWidth() override;
    void MoveTo(int left, int top) override;

    SkinToolbar& Toolbar() noexcept { return toolbar_; }

private:
    SkinToolbar toolbar_;
};

// Forms make their title toolbars as TitleToolbar objects from now on.
void UseSkinToolbarTitleBars() noexcept;
