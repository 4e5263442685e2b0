#pragma once
// Where the installer's controls stand on its window, from the window's width (744 with the
// stored layout): the install and finish buttons share one place, centred by the artwork's
// offset; the bar spans the window less its margins; the label lies over the buttons' top.
struct ControlPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ControlPlace&) const = default;
};

struct InstallerLayout {
    ControlPlace button;        // install button, and the finish button in the same place
    ControlPlace progressBar;
    ControlPlace statusLabel;
    bool operator==(const InstallerLayout&) const = default;
};

InstallerLayout LayoutForWidth(int windowWidth);
