#pragma once
// Object-bound callback entry points. A MethodThunk is a small block of machine code of its own
// that Windows (window and timer procedures) or the layer (subroutine pointers) can call as a
// plain __stdcall function; it calls one function bound to one object, handing it a reference to
// a cell that holds the object pointer, then the callback's own 32-bit arguments.
//
// The code is written while the block is read-write, then switched to execute-read for good.
// The bound function must be __stdcall, take the object cell first and be noexcept: no exception
// may cross the stub. The stub saves and restores EBX, ESI, EDI and the x87 control word, starts
// the function with a reset x87 unit, removes its own arguments, and returns through one shared
// return stub, so the function may free the very thunk through which it was called.

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <vector>

// A plain code address (a thunk's entry or any __stdcall subroutine); 0 = none.
using CodeAddress = std::uintptr_t;
// Entry address of a thunk; 0 = no thunk.
using MethodThunk = CodeAddress;

inline constexpr int kMaxThunkArguments = 128;

// Builds a thunk that calls `method` with (cell holding `object`, the callback's arguments).
// Answers 0 for a null method or an argument count outside 0..128, and when no executable
// memory could be had. With `callerPops` the thunk leaves its arguments to its caller.
MethodThunk MakeMethodThunk(const void* object, CodeAddress method, int argumentCount = 0, bool callerPops = false);

// Typed form: the argument count comes from the signature, which must be __stdcall and noexcept
// with 32-bit arguments, so a thunk can never disagree with the function it calls.
template <class Object, class R, class... Args>
MethodThunk MakeMethodThunk(Object* object, R(__stdcall* method)(Object**, Args...) noexcept) {
    static_assert(((sizeof(Args) == 4 && std::is_trivially_copyable_v<Args>) && ...),
                  "every callback argument is one 32-bit value");
    if constexpr (!std::is_void_v<R>) {
        static_assert(sizeof(R) <= 4 && std::is_trivially_copyable_v<R>, "the result comes back in EAX");
    }
    static_assert(sizeof...(Args) <= kMaxThunkArguments);
    return MakeMethodThunk(static_cast<const void*>(object), reinterpret_cast<CodeAddress>(method),
                           static_cast<int>(sizeof...(Args)));
}

// Releases a thunk's block; 0 is ignored. A timer or window that calls the thunk must be gone
// (or about to return from its last call) first.
void FreeThunk(MethodThunk thunk) noexcept;
// Thunks made by MakeMethodThunk and not yet freed (the shared return stub is not one).
int LiveThunkCount() noexcept;

// The shared return path of every thunk, made once (execute-read) and kept for the process.
CodeAddress GetThunkReturnStub();

// A thunk's entry as the function pointer type Windows expects (WNDPROC, TIMERPROC...).
template <class Fn>
Fn ThunkAs(MethodThunk thunk) noexcept {
    return reinterpret_cast<Fn>(thunk);
}

// A handle or pointer as one 32-bit argument of a subroutine.
template <class T>
std::int32_t SubroutineArgument(T* pointer) noexcept {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(pointer));
}

// Calls a __stdcall subroutine with the list's elements as its arguments, first element first,
// and answers its 32-bit result. The stack pointer is restored after the call, so a subroutine
// that removes more or fewer arguments than the list holds cannot unbalance the caller; the
// caller-pops flag is therefore accepted for both kinds of subroutine alike.
std::int32_t CallSubroutine(CodeAddress subroutine, std::span<const std::int32_t> arguments, bool callerPops = false);
std::int32_t CallSubroutine(CodeAddress subroutine, std::initializer_list<std::int32_t> arguments, bool callerPops = false);

// Per-object cache of thunks by method number. The first item made for a number answers every
// later request for it, whatever argument count is asked then; a thunk that could not be made
// (0) is kept like any other. The cache frees its thunks when released or destroyed; it cannot be
// copied, since its thunks are bound to its owner.
class MethodCallbackCache {
public:
    struct Item {
        std::int32_t method;
        MethodThunk thunk;
    };

    MethodCallbackCache() = default;
    MethodCallbackCache(const MethodCallbackCache&) = delete;
    MethodCallbackCache& operator=(const MethodCallbackCache&) = delete;
    ~MethodCallbackCache() { Release(); }

    // The cached thunk of method n, else make() -> MethodThunk, appended and answered.
    template <class Make>
    MethodThunk Get(std::int32_t method, Make&& make) {
        for (const Item& item : items_) {
            if (item.method == method) return item.thunk;
        }
        items_.push_back(Item{method, static_cast<MethodThunk>(make())});
        return items_.back().thunk;
    }

    // Frees every thunk in list order and empties the cache.
    void Release() noexcept;

    const std::vector<Item>& Items() const noexcept { return items_; }

private:
    std::vector<Item> items_;
};
