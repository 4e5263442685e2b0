#include "skin/controls/ui_startup.h"

#include <windows.h>

#include <vector>

#include "resources/embedded.h"
#include "skin/controls/check_box_glyph_strip.h"
#include "skin/controls/title_toolbar.h"
#include "skin/form/forwarded_messages.h"
#include "skin/render/drop_shadow.h"
#include "skin/render/gdiplus_startup.h"
#include "skin/render/window_class.h"
#include "skin/render/working_set_trim.h"

namespace {

constexpr int kClassIconSize = 16;
constexpr WORD kClassIconId = 129;   // looked for first; the program's icon is named instead

HICON LoadClassIcon(LPCSTR name) {
    return static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_ICON, kClassIconSize, kClassIconSize, 0));
}

}  // namespace

int InitUiLayer() {
    EnsureGdiplusStarted();

    std::vector<UINT>().swap(forwardedMessages);

    // Every registered class holds the icon handle, so a loaded icon is never replaced.
    if (!uiClassIcon) {
        uiClassIcon = LoadClassIcon(MAKEINTRESOURCEA(kClassIconId));
        if (!uiClassIcon) uiClassIcon = LoadClassIcon("DEFAULT_ICON");
    }

    skipWorkingSetTrim = 1;

    checkBoxGlyphStrip.Load(embedded::checkBoxGlyphs);
    UseSkinToolbarTitleBars();

    RegisterWindowClass(kShadowWindowClass, ShadowWindowProcEntry);   // refused on a second call
    return 0;
}
