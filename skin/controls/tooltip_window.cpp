#include "skin/controls/tooltip_window.h"

#include <commctrl.h>

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace {

// The common controls load with the first tooltip, not with the program: under Wine their load
// costs start-up time a program that shows no tooltip never needs. By bare name, so the
// manifest's version is the one taken, and from the system's folders only, never from beside
// the program.
bool EnsureTooltipClass() {
    static const bool registered = [] {
        HMODULE module = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (module == nullptr) return false;
        using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        const auto init = reinterpret_cast<InitFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "InitCommonControlsEx")));
        const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        return init != nullptr && init(&controls) != FALSE;
    }();
    return registered;
}

}  // namespace

TooltipWindow::TooltipWindow() : shared_(std::make_shared<Shared>()) {}

HWND TooltipWindow::Create(HWND owner, bool balloon) {
    shared_->owner = owner;
    // Without the common controls there is no tooltip; every operation is then a no-op.
    if (!EnsureTooltipClass()) return nullptr;
    const DWORD style = TTS_ALWAYSTIP | (balloon ? TTS_BALLOON : 0);
    shared_->tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, "", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                       CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetMaxWidth(kDefaultMaxWidth);
    return shared_->tooltip;
}

void TooltipWindow::Destroy() {
    if (HWND tooltip = shared_->tooltip) {
        shared_->tooltip = nullptr;
        DestroyWindow(tooltip);
    }
}

TOOLINFOA TooltipWindow::Describe(UINT_PTR toolId) const {
    TOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V1_SIZE;   // the first version's layout, which every comctl32 takes
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = shared_->owner;
    info.uId = toolId;
    return info;
}

LRESULT TooltipWindow::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (!shared_->tooltip) return 0;
    return SendMessageA(shared_->tooltip, message, wParam, lParam);
}

void TooltipWindow::AddTool(RECT& rect, bool rectGiven, const Text& text, UINT_PTR toolId) {
    if (!shared_->tooltip) return;
    if (!rectGiven) GetClientRect(shared_->owner, &rect);
    TOOLINFOA info = Describe(toolId);
    info.rect = rect;
    info.lpszText = const_cast<char*>(text.c_str());   // the tooltip copies the text
    Send(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void TooltipWindow::AddCallbackTool(const RECT& rect, UINT_PTR toolId) {
    TOOLINFOA info = Describe(toolId);
    info.rect = rect;
    info.lpszText = LPSTR_TEXTCALLBACKA;
    Send(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT TooltipWindow::SetBackColor(COLORREF colour) { return Send(TTM_SETTIPBKCOLOR, colour, 0); }

LRESULT TooltipWindow::SetTextColor(COLORREF colour) { return Send(TTM_SETTIPTEXTCOLOR, colour, 0); }

LRESULT TooltipWindow::SetMaxWidth(int width) { return Send(TTM_SETMAXTIPWIDTH, 0, width); }

void TooltipWindow::DeleteTool(UINT_PTR toolId) {
    TOOLINFOA info = Describe(toolId);
    Send(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

int TooltipWindow::ToolCount() const { return static_cast<int>(Send(TTM_GETTOOLCOUNT, 0, 0)); }

void TooltipWindow::SetToolRect(UINT_PTR toolId, const RECT& rect) {
    TOOLINFOA info = Describe(toolId);
    info.rect = rect;
    Send(TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
}

void TooltipWindow::UpdateText(UINT_PTR toolId, const Text& text) {
    TOOLINFOA info = Describe(toolId);
    info.lpszText = const_cast<char*>(text.c_str());
    Send(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

HWND TooltipWindow::Handle() const { return shared_->tooltip; }
