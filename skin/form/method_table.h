#pragma once
// Method tables: the operations a class offers as callback entry points, numbered from 1 in the
// class's own order. Each entry knows the number of 32-bit arguments its entry point takes and
// makes that entry point (a MethodThunk) for one object; the caller owns what it makes.
//
// An entry is made only when it is asked for with exactly its argument count: a thunk that
// removed another number of arguments than its operation takes would unbalance every caller's
// stack. A number without an operation has no entry (0), nor has an operation whose result is no
// 32-bit value returned in EAX (a text, a byte array, a rectangle, a real): a caller of the entry
// point could not receive it.
//
// Arguments that are no 32-bit values travel by address, so they never keep an operation from
// having an entry. How arguments travel: integers, handles and subroutine addresses as they are;
// an optional argument as two values, the value and a flag that says it was given; a text or a
// byte array as the address of one (null counts as empty); a set of options as the address of its
// struct (null: every default); a graphics as its address.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "platform/values.h"
#include "skin/form/method_thunk.h"

template <class Object>
struct MethodTableEntry {
    std::int32_t arguments = -1;
    MethodThunk (*make)(Object* object) = nullptr;
};

template <class Entry>
struct MethodEntryTraits;

template <class Object, class R, class... Args>
struct MethodEntryTraits<R(__stdcall*)(Object**, Args...) noexcept> {
    using ObjectType = Object;
    static constexpr std::int32_t kArguments = static_cast<std::int32_t>(sizeof...(Args));
};

// The table entry of a callback function: __stdcall, the object's cell first, then its 32-bit
// arguments, noexcept (MakeMethodThunk checks the rest).
template <auto Entry>
constexpr MethodTableEntry<typename MethodEntryTraits<decltype(Entry)>::ObjectType> TableEntry() {
    using Traits = MethodEntryTraits<decltype(Entry)>;
    return {Traits::kArguments, [](typename Traits::ObjectType* object) { return MakeMethodThunk(object, Entry); }};
}

// A table of the entries in the class's order, n = 1 first; nullptr for an operation without one.
template <class Object, auto Entry>
constexpr MethodTableEntry<Object> TableEntryOrNone() {
    if constexpr (std::is_null_pointer_v<decltype(Entry)>) {
        return {};
    } else {
        static_assert(std::is_same_v<typename MethodEntryTraits<decltype(Entry)>::ObjectType, Object>,
                      "every entry of a class's table is bound to that class");
        return TableEntry<Entry>();
    }
}

template <class Object, auto... Entries>
std::array<MethodTableEntry<Object>, sizeof...(Entries) + 1> MethodTableOf() {
    return {MethodTableEntry<Object>{}, TableEntryOrNone<Object, Entries>()...};
}

// The entry point of operation n for the object, or 0 (see above). Slot 0 of the table is unused.
template <class Object, std::size_t N>
MethodThunk MakeTableThunk(const std::array<MethodTableEntry<Object>, N>& table, Object* object, std::int32_t n,
                           std::int32_t argumentCount) {
    if (n < 1 || static_cast<std::size_t>(n) >= N) return 0;
    const MethodTableEntry<Object>& entry = table[static_cast<std::size_t>(n)];
    if (entry.make == nullptr || entry.arguments != argumentCount) return 0;
    return entry.make(object);
}

// ---- Arguments as an entry point receives them ----

inline std::optional<int> OptionalArgument(std::int32_t value, std::int32_t given) noexcept {
    return given != 0 ? std::optional<int>(value) : std::nullopt;
}

inline ByteView BytesArgument(const Bytes* bytes) noexcept {
    return bytes != nullptr ? ByteView(*bytes) : ByteView();
}

inline std::optional<ByteView> OptionalBytesArgument(const Bytes* bytes, std::int32_t given) noexcept {
    return given != 0 ? std::optional<ByteView>(BytesArgument(bytes)) : std::nullopt;
}

inline std::optional<Text> OptionalTextArgument(const Text* text, std::int32_t given) {
    return given != 0 ? std::optional<Text>(text != nullptr ? *text : Text{}) : std::nullopt;
}

// A set of options given by address; null gives the defaults.
template <class Options>
Options OptionsArgument(const Options* options) {
    return options != nullptr ? *options : Options{};
}
