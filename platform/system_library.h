#pragma once
// Functions of libraries outside the import table (gdiplus.dll, msimg32.dll) are bound by library
// and export name on their first call and kept. The library is named by its full path in the
// system folder, so neither a DLL planted beside the program nor a module of the same bare name
// loaded from elsewhere is ever picked up. A function that cannot be bound ends the program
// through the fatal error box.

#include <windows.h>

#include <atomic>

// The system folder's own module of that name, by its full path (loaded when it is not yet);
// null when it cannot be had, also when all the loader offers is a module of the same bare name
// from another folder.
HMODULE LoadSystemLibrary(const char* library);

FARPROC BindSystemFunction(const char* library, const char* name);

// Loads, by their full paths in the system folder, the libraries that system libraries load by
// bare name once the program runs (gdiplus delay-loads windowscodecs, which imports propsys).
// Wine looks such names up program folder first, whatever the process's DLL search says; with the
// system's module already loaded, every later load by that name takes it instead. Kept until the
// process ends. Runs once, before GDI+ is first used.
void PreloadSystemLibraries();

// One bound export, typed by its declaration: BoundFunction<decltype(&GdipCreatePen1)>.
template <class Fn>
class BoundFunction {
public:
    constexpr BoundFunction(const char* library, const char* name) noexcept : library_(library), name_(name) {}

    Fn get() {
        Fn fn = fn_.load(std::memory_order_acquire);
        if (!fn) {
            fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(BindSystemFunction(library_, name_)));
            fn_.store(fn, std::memory_order_release);
        }
        return fn;
    }
    template <class... Args>
    auto operator()(Args&&... args) {
        return get()(static_cast<Args&&>(args)...);
    }
    const char* name() const noexcept { return name_; }

private:
    const char* library_;
    const char* name_;
    std::atomic<Fn> fn_{nullptr};
};
