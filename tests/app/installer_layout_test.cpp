/*
 * Checks that LayoutForWidth centres the button by the window width and stretches the progress bar
 * to it, while the status label keeps one fixed place at every width.
 */
#include "app/installer_layout.h"

#include <gtest/gtest.h>

TEST(InstallerLayout, TheStoredWindowWidthPlacesButtonsBarAndLabel) {
    const InstallerLayout layout = LayoutForWidth(744);
    EXPECT_EQ(layout.button, (ControlPlace{246, 320, 253, 62}));
    EXPECT_EQ(layout.progressBar, (ControlPlace{10, 350, 722, 17}));
    EXPECT_EQ(layout.statusLabel, (ControlPlace{120, 310, 500, 32}));
}

TEST(InstallerLayout, OtherWidthsMoveTheButtonAndStretchTheBar) {
    struct Case {
        int width;
        int buttonLeft;
        int barWidth;
    };
    // trunc(W / 2 - 125.15) and trunc(W - 22), with halves of odd widths kept.
    for (const Case& c : {Case{745, 247, 723}, Case{800, 274, 778}, Case{250, 0, 228}, Case{200, -25, 178}}) {
        SCOPED_TRACE(c.width);
        const InstallerLayout layout = LayoutForWidth(c.width);
        // For width 200, 100 - 125.15 = -25.15 truncates toward zero to -25, not -26; for 800,
        // 274.85 gives 274.
        EXPECT_EQ(layout.button.left, c.buttonLeft);
        EXPECT_EQ(layout.progressBar.width, c.barWidth);
        EXPECT_EQ(layout.statusLabel, (ControlPlace{120, 310, 500, 32}));
    }
}
