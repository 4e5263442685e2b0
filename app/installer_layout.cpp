/*
 * Computes the control places from the window width alone. At 744 the button's left is 246 (246.85
 * truncated), and the bar spans 10 to 732.
 */
#include "app/installer_layout.h"

#include "platform/values.h"

InstallerLayout LayoutForWidth(int windowWidth) {
    InstallerLayout layout;
    layout.button = {.left = TruncToInt(windowWidth / 2.0 - 125.15), .top = 320, .width = 253, .height = 62};
    layout.progressBar = {.left = 10, .top = 350, .width = TruncToInt(windowWidth - 22.0), .height = 17};
    layout.statusLabel = {.left = 120, .top = 310, .width = 500, .height = 32};
    return layout;
}
