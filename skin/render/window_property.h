#pragma once
// Integer and handle window properties of the user-interface layer. A property that was never
// set reads 0; the layer never removes one, it writes 0 instead.

#include <windows.h>

#include <cstdint>

// 1 on every window that is a form of the layer; a window without it is some other program's.
inline constexpr const char* kIsFormProperty = "CK_Fcck";

inline std::intptr_t ReadWindowProperty(HWND window, const char* name) noexcept {
    return reinterpret_cast<std::intptr_t>(GetPropA(window, name));
}

inline void WriteWindowProperty(HWND window, const char* name, std::intptr_t value) noexcept {
    SetPropA(window, name, reinterpret_cast<HANDLE>(value));
}

template <class H>
H ReadWindowHandleProperty(HWND window, const char* name) noexcept {
    return reinterpret_cast<H>(GetPropA(window, name));
}
