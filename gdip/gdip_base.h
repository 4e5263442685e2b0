#pragma once
// The GDI+ object layer: small classes over the GDI+ flat API, and the conventions they share.
//
// Calling GDI+
// - Each flat function is bound by name from the system folder's gdiplus.dll on its first call
//   and kept (a function that cannot be bound is fatal). Its type comes from MinGW's declaration,
//   so a wrong argument list does not compile. A call site is one line:
//       const int status = GDIP_CALL(GdipCreatePen1, argb, width, unit, &out);
//   It converts plain integers to the enumeration a parameter wants, reports the call to the
//   test recorder (when one is set), calls, stores the status in `gdipLastStatus` and answers it.
//   Never call gdiplus.dll any other way: its import library must not be linked.
// - Do not write `using namespace Gdiplus`: its PointF, RectF... clash with the layer's
//   records below; name GDI+ types as Gdiplus::GpPen and so on.
// - Every operation answers from its own call's status, never from a fresh read of
//   `gdipLastStatus` (another thread may have stored since).
// - Read what GDI+ writes through an output pointer only after the call's statement: never
//   pass the output by value next to the call in one expression (`f(GDIP_CALL(..., &v), v)`),
//   since the order in which arguments are evaluated is unspecified.
//
// Wrappers (classes derived from GdipObject)
// - One GDI+ handle each (`GetNative`, 0 = empty); move-only, no copies (a copy sharing the
//   handle would delete it twice). Deep copies are the `Clone` operations.
// - Create pattern: the flat call writes into a local that starts as the held handle, then
//   `SetNative`(that value) whatever the status; a held handle is overwritten, not released
//   (debug builds assert that nothing was held). Answers status == Ok.
// - Release pattern (`Delete`/`Dispose`): empty -> false with no call and `gdipLastStatus`
//   untouched; else the delete call, `SetNative(nullptr)` whatever the status, answer Ok.
//   The destructor runs the release operation (font family/collection excepted).
// - Out-result pattern: a local output starting at null, then the target's `SetNative`.
// - Actions answer status == Ok; getters answer what GDI+ wrote into an output that starts at 0.
// - Wrapper arguments: `const GdipObject&` when required; `const GdipObject*` (null = none)
//   where GDI+ accepts no object. `NativeOf<GpX>(w)` turns either into the typed handle.
// - Optional arguments are C++ default arguments: the stated default, else 0 (GDI+'s own 0:
//   prepend, alternate, replace, world, transparent black). Where the given flag itself
//   matters, there are two overloads.
// - Arrays go to GDI+ in place through std::span of the packed records below (their layout is
//   GDI+'s own). Where a count travels separately from an array, `CountFits` checks it against
//   the array's size first and, when it does not fit, stores 2 (InvalidParameter) and the
//   operation answers false without calling GDI+.

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/system_library.h"
#include "platform/values.h"

// Status of the last GDI+ call made through the layer (0 = Ok), written from any thread.
extern std::atomic<int> gdipLastStatus;

constexpr int kGdipOk = 0;
constexpr int kGdipInvalidParameter = 2;
constexpr int kGdipNotImplemented = 6;

// Point and rectangle records handed to GDI+ by address; laid out as GDI+'s own.
struct PointF {
    float x = 0, y = 0;
};
struct PointI {
    int x = 0, y = 0;
};
struct RectF {
    float x = 0, y = 0, width = 0, height = 0;
};
struct RectI {
    int x = 0, y = 0, width = 0, height = 0;
};
static_assert(sizeof(PointF) == sizeof(Gdiplus::PointF) && sizeof(PointI) == sizeof(Gdiplus::Point));
static_assert(sizeof(RectF) == sizeof(Gdiplus::RectF) && sizeof(RectI) == sizeof(Gdiplus::Rect));

// ANSI text to UTF-16 with a terminating zero unit, as bytes (empty for empty text).
Bytes AnsiToWide(const Text& text);
// Zero-terminated UTF-16 to text through the OEM code page (null gives empty text).
Text WideToAnsi(const wchar_t* wide);
// The UTF-16 units of such a byte array for GDI+: null for an empty array.
inline const WCHAR* WideChars(const Bytes& wide) {
    return wide.empty() ? nullptr : reinterpret_cast<const WCHAR*>(wide.data());
}
// Units before the first zero unit of such a byte array (0 for null).
int WideLength(const Bytes& wide);

// Records the pointer of a record array for GDI+ (null when empty, as GDI+ expects).
template <class T>
auto* RecordsOf(std::span<T> items) {
    using G = std::conditional_t<std::is_same_v<std::remove_const_t<T>, PointF>, Gdiplus::PointF,
              std::conditional_t<std::is_same_v<std::remove_const_t<T>, PointI>, Gdiplus::Point,
              std::conditional_t<std::is_same_v<std::remove_const_t<T>, RectF>, Gdiplus::RectF,
                                 Gdiplus::Rect>>>;
    using Out = std::conditional_t<std::is_const_v<T>, const G, G>;
    return items.empty() ? static_cast<Out*>(nullptr) : reinterpret_cast<Out*>(items.data());
}
template <class T>
T* DataOrNull(std::span<T> items) {
    return items.empty() ? nullptr : items.data();
}
inline Gdiplus::GpPointF* RecordOf(PointF& p) { return reinterpret_cast<Gdiplus::GpPointF*>(&p); }
inline Gdiplus::GpPoint* RecordOf(PointI& p) { return reinterpret_cast<Gdiplus::GpPoint*>(&p); }
inline Gdiplus::GpRectF* RecordOf(RectF& r) { return reinterpret_cast<Gdiplus::GpRectF*>(&r); }
inline Gdiplus::GpRect* RecordOf(RectI& r) { return reinterpret_cast<Gdiplus::GpRect*>(&r); }
inline const Gdiplus::GpPointF* RecordOf(const PointF& p) { return reinterpret_cast<const Gdiplus::GpPointF*>(&p); }
inline const Gdiplus::GpPoint* RecordOf(const PointI& p) { return reinterpret_cast<const Gdiplus::GpPoint*>(&p); }
inline const Gdiplus::GpRectF* RecordOf(const RectF& r) { return reinterpret_cast<const Gdiplus::GpRectF*>(&r); }
inline const Gdiplus::GpRect* RecordOf(const RectI& r) { return reinterpret_cast<const Gdiplus::GpRect*>(&r); }

// A count that travels apart from its array must not make GDI+ read or write past it: when
// it is negative or larger than the array, stores InvalidParameter and answers false.
bool CountFits(long long count, std::size_t size);

// ---- Test recording ------------------------------------------------------------------------
// One argument of a recorded call: numbers (integers, enumerations, floats) and pointers.
struct GdipArg {
    double number = 0;
    const void* pointer = nullptr;
    bool isPointer = false;
};
// Receives the flat function's name and its arguments, just before the call. Answers
// kGdipCallThrough to let the call happen, or a status that a status-returning function then
// answers without being called (so tests can stand in for calls that abort under Wine, or
// make a call fail).
constexpr int kGdipCallThrough = -1;
using GdipCallRecorder = int (*)(const char* name, std::span<const GdipArg> args);
// Sets (or with null, clears) the process-wide recorder; answers the previous one.
GdipCallRecorder SetGdipCallRecorder(GdipCallRecorder recorder) noexcept;

namespace gdip_detail {
extern std::atomic<GdipCallRecorder> recorder;

template <class T>
GdipArg ToArg(const T& value) {
    if constexpr (std::is_pointer_v<T>) {
        return GdipArg{0, reinterpret_cast<const void*>(value), true};
    } else if constexpr (std::is_enum_v<T>) {
        return GdipArg{static_cast<double>(static_cast<std::underlying_type_t<T>>(value)), nullptr, false};
    } else if constexpr (std::is_arithmetic_v<T>) {
        return GdipArg{static_cast<double>(value), nullptr, false};
    } else {
        return GdipArg{};
    }
}

// Lets call sites pass plain integers where GDI+ declares an enumeration.
template <class P, class A>
P Convert(A&& arg) {
    if constexpr (std::is_enum_v<P> && std::is_integral_v<std::remove_cvref_t<A>>) {
        return static_cast<P>(arg);
    } else {
        return static_cast<A&&>(arg);
    }
}

template <class Fn>
struct Call;
template <class R, class... P>
struct Call<R(__stdcall*)(P...)> {
    using Bound = BoundFunction<R(__stdcall*)(P...)>;
    // Stores a status result in gdipLastStatus (when `store`), answers the raw result.
    template <bool store, class... A>
    static R Run(Bound& fn, const char* name, A&&... args) {
        static_assert(sizeof...(A) == sizeof...(P), "wrong number of arguments for a GDI+ function");
        return Invoke<store>(fn, name, Convert<P>(static_cast<A&&>(args))...);
    }
    template <bool store>
    static R Invoke(Bound& fn, const char* name, P... args) {
        int substitute = kGdipCallThrough;
        if (GdipCallRecorder rec = recorder.load(std::memory_order_acquire)) {
            if constexpr (sizeof...(P) > 0) {
                const GdipArg recorded[] = {ToArg(args)...};
                substitute = rec(name, std::span<const GdipArg>(recorded));
            } else {
                substitute = rec(name, std::span<const GdipArg>());
            }
        }
        if constexpr (std::is_enum_v<R>) {
            if (substitute != kGdipCallThrough) {
                if constexpr (store) gdipLastStatus.store(substitute, std::memory_order_relaxed);
                return static_cast<R>(substitute);
            }
        }
        if constexpr (std::is_void_v<R>) {
            fn.get()(args...);
        } else {
            const R result = fn.get()(args...);
            if constexpr (store) gdipLastStatus.store(static_cast<int>(result), std::memory_order_relaxed);
            return result;
        }
    }
};
}  // namespace gdip_detail

#define GDIP_DETAIL_CALL(store, fn, ...)                                                          \
    ::gdip_detail::Call<decltype(&::Gdiplus::DllExports::fn)>::Run<store>(                        \
        []() -> BoundFunction<decltype(&::Gdiplus::DllExports::fn)>& {                             \
            static BoundFunction<decltype(&::Gdiplus::DllExports::fn)> bound("gdiplus.dll", #fn); \
            return bound;                                                                         \
        }(),                                                                                      \
        #fn __VA_OPT__(, ) __VA_ARGS__)

// Binds (once per call site, on first use), records, calls and stores the status; answers it.
#define GDIP_CALL(fn, ...) static_cast<int>(GDIP_DETAIL_CALL(true, fn __VA_OPT__(, ) __VA_ARGS__))
// The same without storing anything: for functions whose result is no status, or whose
// status the layer deliberately does not keep. Answers the function's own result.
#define GDIP_CALL_VALUE(fn, ...) GDIP_DETAIL_CALL(false, fn __VA_OPT__(, ) __VA_ARGS__)

// ---- The root of every wrapper ---------------------------------------------------------------
class GdipObject {
public:
    GdipObject(const GdipObject&) = delete;
    GdipObject& operator=(const GdipObject&) = delete;
    virtual ~GdipObject() = default;

    void* GetNative() const noexcept { return native_; }
    bool IsEmpty() const noexcept { return native_ == nullptr; }
    // Makes the wrapper hold the handle; a handle held before is not released.
    void SetNative(void* handle) noexcept {
        native_ = handle;
        SetTypedNative(handle);
    }

    // GDI+'s own allocator (for buffers GDI+ hands back or expects from it).
    static void* Alloc(std::size_t bytes);
    static void Free(void* pointer);

protected:
    GdipObject() = default;
    // Hook for classes that keep a typed copy of the handle.
    virtual void SetTypedNative(void*) noexcept {}
    template <class H>
    H* Typed() const noexcept {
        return static_cast<H*>(native_);
    }
    // Moves the other wrapper's handle here (this one must be empty) and empties the other.
    void TakeFrom(GdipObject& other) noexcept {
        void* handle = other.native_;
        other.SetNative(nullptr);
        SetNative(handle);
    }

private:
    void* native_ = nullptr;
};

// The typed handle of a wrapper argument; null for a missing or empty wrapper.
template <class H>
H* NativeOf(const GdipObject& wrapper) noexcept {
    return static_cast<H*>(wrapper.GetNative());
}
template <class H>
H* NativeOf(const GdipObject* wrapper) noexcept {
    return wrapper ? static_cast<H*>(wrapper->GetNative()) : nullptr;
}

// Move operations and destructor of a wrapper class whose release operation is `Release`.
#define GDIP_WRAPPER_MOVES(Class, Release)            \
    Class() = default;                                 \
    Class(Class&& other) noexcept { TakeFrom(other); } \
    Class& operator=(Class&& other) noexcept {         \
        if (this != &other) {                          \
            Release();                                 \
            TakeFrom(other);                           \
        }                                              \
        return *this;                                  \
    }                                                  \
    ~Class() override { Release(); }

// Debug check of the create pattern: creating over a held handle leaks it.
#define GDIP_ASSERT_EMPTY_BEFORE_CREATE() \
    assert(IsEmpty() && "release a GDI+ wrapper before creating into it again")

// Starts GDI+ with the given version (no debug callback, background thread and external codecs
// not suppressed) and writes its token; answers the status. GDI+ is never shut down.
int GdiplusStartupWithVersion(ULONG_PTR& token, UINT32 version);
inline int GdiplusStartupVersion1(ULONG_PTR& token) { return GdiplusStartupWithVersion(token, 1); }

// A transform about a point as three calls on the object's own transform: in prepend order
// (0) translate by the centre, operate, translate back; in any other order translate by minus
// the centre, operate, translate back. Every call is made; answers the third call's success.
template <class Translate, class Operate>
bool TransformAboutPoint(const PointF& centre, int order, Translate translate, Operate operate) {
    if (order == 0) {
        translate(centre.x, centre.y, 0);
        operate(0);
        return translate(-centre.x, -centre.y, 0) == kGdipOk;
    }
    translate(-centre.x, -centre.y, order);
    operate(order);
    return translate(centre.x, centre.y, order) == kGdipOk;
}

// Blend read-out: the count query (its failure answers 0 and leaves both arrays alone), both
// arrays replaced by count zero elements, the read into them; answers the count.
template <class A, class B, class CountFn, class ReadFn>
int ReadBlendArrays(std::vector<A>& first, std::vector<B>& second, CountFn count, ReadFn read) {
    INT n = 0;
    if (count(&n) != kGdipOk) return 0;
    const std::size_t size = n > 0 ? static_cast<std::size_t>(n) : 0;
    first.assign(size, A{});
    second.assign(size, B{});
    read(first.empty() ? nullptr : first.data(), second.empty() ? nullptr : second.data(), n);
    return n;
}
