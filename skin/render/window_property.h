#pragma once
// Integer and handle window properties of the user-interface layer. A property that was never
// set reads 0; the layer never removes one, it writes 0 instead.

#include <windows.h>

#include <cstdint>

#include "skin/render/gdi_handles.h"

// The form layer marks every form window with 1 here; code below it (the animations) reads it to
// tell a form from some other program's window.
inline constexpr const char* kFormMarkProperty = "CK_Fcck";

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

// A surface carried by a window property is owned by the window. Take hands it to the caller and
// leaves 0 behind; Store gives the window a new one and deletes the one it replaces (storing the
// surface the property holds already keeps it).
inline Surface TakeSurfaceProperty(HWND window, const char* name) noexcept {
    Surface surface(ReadWindowHandleProperty<HDC>(window, name));
    if (surface) WriteWindowProperty(window, name, 0);
    return surface;
}

inline void StoreSurfaceProperty(HWND window, const char* name, Surface surface) noexcept {
    Surface old = TakeSurfaceProperty(window, name);
    if (old.get() == surface.get()) old.release();
    WriteWindowProperty(window, name, reinterpret_cast<std::intptr_t>(surface.release()));
}
