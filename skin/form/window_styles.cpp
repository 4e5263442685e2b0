// Small window-text routines shared by the form operations.
#include <algorithm>

#include "skin/form/skin_form.h"

Text GetWindowTextAny(HWND window) {
    int length = GetWindowTextLengthA(window);
    if (length < 0) length = 0;
    Text text(static_cast<std::size_t>(length) + 1, '\0');
    int got = GetWindowTextA(window, text.data(), length + 1);
    if (got <= 0) {
        // Some windows answer only the message (another process's window, for one).
        length = static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
        if (length < 0) length = 0;
        text.assign(static_cast<std::size_t>(length) + 1, '\0');
        got = static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                                            reinterpret_cast<LPARAM>(text.data())));
    }
    if (got < 0) got = 0;
    text.resize(std::min(static_cast<std::size_t>(got), text.size()));
    const auto end = text.find('\0');
    if (end != Text::npos) text.resize(end);
    return text;
}
