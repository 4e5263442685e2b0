#include "app/start_window.h"

WindowLayout StartWindowLayout() {
    WindowLayout layout;
    layout.name = "窗口";
    layout.className = "VeroStartWindow";
    layout.title = "";
    layout.left = 50;
    layout.top = 50;
    layout.width = 744;
    layout.height = 454;
    layout.timerPeriod = 0;
    return layout;
}
