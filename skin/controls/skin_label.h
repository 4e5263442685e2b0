#pragma once
// SkinLabel: the windowless text control. A rectangle with an optional background colour, an
// optional skin picture per state, and its caption drawn in the control's text settings, aligned
// horizontally and vertically, on one line (line breaks CR LF removed, cut with an ellipsis) or
// wrapped, plainly or with a glow. Not focusable; its text has no state colours.
//
// The caption is kept byte for byte as given (code page 936 text) and converted only where GDI+
// draws it; a caption of one blank draws nothing visible but replaces the earlier text.
//
// Threads: every operation runs on the form window's thread (carried there from the installer's
// workers, which change the caption).

#include <windows.h>

#include <cstdint>
#include <optional>

#include "platform/values.h"
#include "skin/controls/skin_control.h"

// The arguments of SkinLabel::Create after the parent; each value is the default an omitted
// argument takes.
struct LabelOptions {
    std::int32_t containerId = 0;
    int left = 0;
    int top = 0;
    int width = 100;
    int height = 30;
    Text caption{};
    int horizontalAlign = 0;   // 0 near, 1 centre, 2 far
    int multiLine = 0;         // 0: one line
    int ellipsis = 0;          // a wrapped caption that does not fit ends with an ellipsis
    std::int32_t backgroundColour = kNoBackground;
    int backgroundAlpha = 0;
    const NineSliceImage* skin = nullptr;
};

class SkinLabel : public SkinControl {
public:
    SkinLabel() = default;
    ~SkinLabel() override;

    // The control id, 0 when the parent is no form; a created label answers its id unchanged.
    int Create(HWND parent, const LabelOptions& options = {});
    // Without a value the getter; 0, 1 or 2 is stored and drawn in full; any other value changes
    // nothing. Answers the alignment.
    int SetHorizontalAlign(std::optional<int> alignment = std::nullopt);
    int SetVerticalAlign(std::optional<int> alignment = std::nullopt);
    // Horizontal alignment, multi-line and ellipsis back to 0; the vertical alignment stays.
    void Reset();

    int MultiLine() const noexcept { return multiLine_; }
    int Ellipsis() const noexcept { return ellipsis_; }

protected:
    void OnRedraw(RedrawMode mode, std::int32_t second, std::int32_t third) override;
    std::optional<LRESULT> OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The entry point of the class's operation n, numbered in the class's order after the base's.
    MethodThunk MakeClassMethodThunk(std::int32_t n, std::int32_t argumentCount) override;

private:
    int SetAlign(int& field, std::optional<int> alignment);

    int horizontalAlign_ = 0;
    int verticalAlign_ = 0;
    int multiLine_ = 0;
    int ellipsis_ = 0;
};

// The caption as a single-line label draws it: every CR LF pair removed (a lone CR or LF stays).
Text RemoveLineBreaks(const Text& caption);
