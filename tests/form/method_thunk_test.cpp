/*
 * Tests MethodThunk, small executable entry stubs that bind an object to a stdcall method. The
 * method's first parameter is a pointer to a cell holding that object, and the caller's arguments
 * follow unchanged. TestCallMeasured calls a thunk with pushed arguments and measures the stack,
 * which checks argument order, cleanup and the caller-pops mode. Other tests cover the accepted
 * argument counts, page protection, the exact bytes of the entry and the shared return stub, and
 * saving and resetting the x87 control word. They also cover a method freeing its own thunk,
 * thunks used as window and timer procedures, CallSubroutine with argument lists, and
 * MethodCallbackCache.
 */
#include "skin/form/method_thunk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/values.h"
#include "tests/support/test_support.h"

// Calls `fn` with `count` arguments pushed the stdcall way and reports by how many bytes the
// stack pointer after the call differs from the one before the pushes (0 = the callee removed
// exactly its arguments). cdecl: (fn, arguments, count, int* delta) -> EAX.
asm(R"(
    .text
    .globl _TestCallMeasured
    .def _TestCallMeasured; .scl 2; .type 32; .endef
_TestCallMeasured:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %ebx
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    movl %esp, %ebx
1:
    testl %ecx, %ecx
    jz 2f
    pushl -4(%esi,%ecx,4)
    decl %ecx
    jmp 1b
2:
    call *8(%ebp)
    movl %esp, %ecx
    subl %ebx, %ecx
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    movl %ebx, %esp
    popl %ebx
    popl %esi
    popl %ebp
    ret
)");
// The routine restores esp from the value saved in ebx before it returns, so a callee that removes
// the wrong number of bytes shows up in delta without corrupting the test's frame.
extern "C" std::int32_t TestCallMeasured(CodeAddress fn, const std::int32_t* arguments, std::uint32_t count,
                                         std::int32_t* delta);

namespace {

// fnstcw and fldcw read and write the x87 control word, which the thunk is expected to reset for
// the method and restore for the caller.
std::uint16_t ReadControlWord() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void WriteControlWord(std::uint16_t word) {
    asm volatile("fldcw %0" : : "m"(word));
}

// seenObject and arguments are filled by RecordCall. self holds the thunk that FreeOwnThunk frees,
// and seenControlWord is filled by ChangeControlWord.
struct Probe {
    int id = 0;
    MethodThunk self = 0;
    std::vector<std::int32_t> arguments;
    Probe* seenObject = nullptr;
    std::uint16_t seenControlWord = 0;
    int calls = 0;
};

template <class... A>
std::int32_t __stdcall RecordCall(Probe** cell, A... arguments) noexcept {
    Probe* probe = *cell;
    probe->seenObject = probe;
    probe->arguments = {static_cast<std::int32_t>(arguments)...};
    ++probe->calls;
    return 1000 + static_cast<std::int32_t>(sizeof...(A));
}

// Int ignores its index, so the pack I... turns into a pack of int32 parameters of the same
// length.
template <std::size_t>
using Int = std::int32_t;

template <std::size_t... I>
MethodThunk MakeRecordThunk(Probe* probe, std::index_sequence<I...>) {
    return MakeMethodThunk(probe, &RecordCall<Int<I>...>);
}

// Maps a runtime count to a compile-time instantiation. Only 0, 1, 4 and 128 are built; any other
// count yields 0, which the callers' ASSERT_NE catches.
MethodThunk MakeRecordThunk(Probe* probe, int count) {
    switch (count) {
    case 0: return MakeRecordThunk(probe, std::make_index_sequence<0>{});
    case 1: return MakeRecordThunk(probe, std::make_index_sequence<1>{});
    case 4: return MakeRecordThunk(probe, std::make_index_sequence<4>{});
    case 128: return MakeRecordThunk(probe, std::make_index_sequence<128>{});
    default: return 0;
    }
}

// Answers 0 for pages that are not committed, so a freed thunk never matches a protection value.
DWORD ProtectionOf(CodeAddress address) {
    MEMORY_BASIC_INFORMATION info{};
    VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info);
    return info.State == MEM_COMMIT ? info.Protect : 0;
}

bool IsReleased(CodeAddress address) {
    MEMORY_BASIC_INFORMATION info{};
    VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info);
    return info.State == MEM_FREE;
}

class ThunkArgumentCount : public testing::TestWithParam<int> {};

TEST_P(ThunkArgumentCount, PassesArgumentsInOrderAndRemovesThem) {
    const int count = GetParam();
    Probe probe;
    probe.id = count;
    const MethodThunk thunk = MakeRecordThunk(&probe, count);
    ASSERT_NE(thunk, 0u);

    std::vector<std::int32_t> arguments;
    // Distinct values show any reordering: i=0 gives 0x1000, i=1 gives 0x2001 and i=3 gives
    // 0x4003.
    for (int i = 0; i < count; ++i) arguments.push_back(0x1000 * (i + 1) + i);
    std::int32_t delta = -1;
    const std::int32_t result = TestCallMeasured(thunk, arguments.data(), static_cast<std::uint32_t>(count), &delta);

    EXPECT_EQ(result, 1000 + count);
    EXPECT_EQ(delta, 0) << "the thunk must remove exactly its " << count << " arguments";
    EXPECT_EQ(probe.seenObject, &probe);
    EXPECT_EQ(probe.arguments, arguments);
    EXPECT_EQ(probe.calls, 1);
    FreeThunk(thunk);
}

// 0 and 128 are the ends of the accepted range, checked together with two counts between them.
INSTANTIATE_TEST_SUITE_P(Counts, ThunkArgumentCount, testing::Values(0, 1, 4, 128));

TEST(MethodThunk, CallerPopsModeLeavesTheArguments) {
    Probe probe;
    const MethodThunk thunk =
        MakeMethodThunk(&probe, reinterpret_cast<CodeAddress>(&RecordCall<std::int32_t, std::int32_t>), 2, true);
    ASSERT_NE(thunk, 0u);
    // The method itself still removes what it takes; the thunk's own return only drops its
    // return address, so the caller finds its two arguments still on the stack.
    const std::int32_t arguments[] = {7, 8};
    std::int32_t delta = 0;
    EXPECT_EQ(TestCallMeasured(thunk, arguments, 2, &delta), 1002);
    // -8 is the two 4-byte arguments the caller still has to remove.
    EXPECT_EQ(delta, -8);
    EXPECT_EQ(probe.arguments, (std::vector<std::int32_t>{7, 8}));
    FreeThunk(thunk);
}

TEST(MethodThunk, RefusesBadCountsAndMissingMethods) {
    Probe probe;
    const CodeAddress method = reinterpret_cast<CodeAddress>(&RecordCall<>);
    // 129 and -1 fall outside the 0..128 range, and a null method is refused as well; each answers
    // 0 instead of a thunk.
    EXPECT_EQ(MakeMethodThunk(&probe, method, 129), 0u);
    EXPECT_EQ(MakeMethodThunk(&probe, method, -1), 0u);
    EXPECT_EQ(MakeMethodThunk(&probe, 0, 0), 0u);
    FreeThunk(0);   // harmless
}

TEST(MethodThunk, PagesEndExecuteRead) {
    Probe probe;
    const MethodThunk thunk = MakeRecordThunk(&probe, 4);
    ASSERT_NE(thunk, 0u);
    // Both the thunk and the return stub end as PAGE_EXECUTE_READ. Two calls to GetThunkReturnStub
    // give one address, so all thunks share a single stub.
    EXPECT_EQ(ProtectionOf(thunk), static_cast<DWORD>(PAGE_EXECUTE_READ));
    EXPECT_EQ(ProtectionOf(GetThunkReturnStub()), static_cast<DWORD>(PAGE_EXECUTE_READ));
    EXPECT_EQ(GetThunkReturnStub(), GetThunkReturnStub());
    FreeThunk(thunk);
    EXPECT_TRUE(IsReleased(thunk));
}

std::vector<std::uint8_t> CodeAt(CodeAddress address, std::size_t size) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(address);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

// Writes value low byte first, the order a 32-bit immediate takes in the code.
void AppendDword(std::vector<std::uint8_t>& code, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) code.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Compares the shared return stub and the entries made for 0 and 2 arguments byte for byte.
// AppendDword splices in four values: 4 times the count, the object's address, the method's
// address and the return stub's address. An extra run of bytes is present only when the count is
// above 0.
TEST(MethodThunk, WritesTheEntryAndReturnStubsExactly) {
    const std::vector<std::uint8_t> returnStub = {0x8B, 0x4D, 0xFC, 0x8B, 0x5D, 0xF8, 0x8B, 0x75, 0xF4, 0x8B,
                                                  0x7D, 0xF0, 0xD9, 0x6D, 0xEC, 0x8B, 0xE5, 0x5D, 0x8D, 0x64,
                                                  0x0C, 0x04, 0xF7, 0xD9, 0x8B, 0x4C, 0x0C, 0xFC, 0xFF, 0xE1};
    EXPECT_EQ(CodeAt(GetThunkReturnStub(), returnStub.size()), returnStub);

    Probe probe;
    const CodeAddress method = reinterpret_cast<CodeAddress>(&RecordCall<std::int32_t, std::int32_t>);
    for (int count : {0, 2}) {
        std::vector<std::uint8_t> entry = {0x55, 0x8B, 0xEC, 0x68};
        AppendDword(entry, 4u * count);
        entry.insert(entry.end(), {0x53, 0x56, 0x57, 0x6A, 0x00, 0xD9, 0x3C, 0x24, 0xDB, 0xE3, 0x68});
        AppendDword(entry, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&probe)));
        entry.insert(entry.end(), {0x8B, 0xC4});
        if (count > 0) {
            entry.push_back(0xB9);
            AppendDword(entry, 4u * count);
            entry.insert(entry.end(), {0x2B, 0xE1, 0x8D, 0x75, 0x08, 0x8D, 0x3C, 0x24, 0xFC, 0xF3, 0xA4, 0x8B, 0x75,
                                       0xF4, 0x8B, 0x7D, 0xF0});
        }
        entry.insert(entry.end(), {0x50, 0xB8});
        AppendDword(entry, static_cast<std::uint32_t>(method));
        entry.push_back(0x68);
        AppendDword(entry, static_cast<std::uint32_t>(GetThunkReturnStub()));
        entry.insert(entry.end(), {0xFF, 0xE0});

        const MethodThunk thunk = MakeMethodThunk(&probe, method, count);
        ASSERT_NE(thunk, 0u);
        EXPECT_EQ(CodeAt(thunk, entry.size()), entry) << count << " arguments";
        FreeThunk(thunk);
    }
}

// Records the control word in force on entry, loads the one passed in and answers the word read
// back, so the test sees both the reset and the method's own change.
std::int32_t __stdcall ChangeControlWord(Probe** cell, std::int32_t newWord) noexcept {
    (*cell)->seenControlWord = ReadControlWord();
    WriteControlWord(static_cast<std::uint16_t>(newWord));
    return ReadControlWord();
}

TEST(MethodThunk, MethodStartsWithResetX87AndCallerGetsItsControlWordBack) {
    Probe probe;
    const MethodThunk thunk = MakeMethodThunk(&probe, &ChangeControlWord);
    ASSERT_NE(thunk, 0u);
    const std::uint16_t original = ReadControlWord();
    const std::uint16_t callers = 0x0E7F;   // round toward zero, 64-bit precision: not the default
    WriteControlWord(callers);
    const std::int32_t argument = 0x027F;
    std::int32_t delta = -1;
    const std::int32_t inside = TestCallMeasured(thunk, &argument, 1, &delta);
    const std::uint16_t after = ReadControlWord();
    WriteControlWord(original);

    EXPECT_EQ(probe.seenControlWord, 0x037F) << "FNINIT's default control word";
    EXPECT_EQ(inside & 0xFFFF, 0x027F) << "the method's own change took effect inside";
    // The caller's 0x0E7F is back after the call, although the method left 0x027F in force.
    EXPECT_EQ(after, callers);
    EXPECT_EQ(delta, 0);
    FreeThunk(thunk);
}

// Frees the thunk it is running through in the middle of the call. The test checks that 77 still
// reaches the caller and that the stack is balanced.
std::int32_t __stdcall FreeOwnThunk(Probe** cell) noexcept {
    Probe* probe = *cell;
    ++probe->calls;
    FreeThunk(probe->self);
    return 77;
}

TEST(MethodThunk, MethodMayFreeTheThunkItRunsThrough) {
    Probe probe;
    probe.self = MakeMethodThunk(&probe, &FreeOwnThunk);
    ASSERT_NE(probe.self, 0u);
    std::int32_t delta = -1;
    EXPECT_EQ(TestCallMeasured(probe.self, nullptr, 0, &delta), 77);
    EXPECT_EQ(delta, 0);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(IsReleased(probe.self));
}

std::int32_t __stdcall ReplaceOwnObject(Probe** cell) noexcept {
    static Probe other;
    ++(*cell)->calls;
    *cell = &other;   // changes only this call's cell
    return 0;
}

TEST(MethodThunk, BindingIsFixedWhenAMethodReplacesItsObject) {
    Probe probe;
    const MethodThunk thunk = MakeMethodThunk(&probe, &ReplaceOwnObject);
    // If the replaced cell had stuck, the second call would have counted on other and probe.calls
    // would be 1.
    CallSubroutine(thunk, {});
    CallSubroutine(thunk, {});
    EXPECT_EQ(probe.calls, 2);
    FreeThunk(thunk);
}

// A window whose class procedure is a thunk bound to this object.
struct WindowProbe {
    MethodThunk thunk = 0;
    HWND window = nullptr;
    HWND seenWindow = nullptr;
    UINT seenMessage = 0;
    WPARAM seenWParam = 0;
    LPARAM seenLParam = 0;
    bool sawNcDestroy = false;
};

// A private message that DefWindowProcA never handles, so 4242 can only come from the probe.
constexpr UINT kProbeMessage = WM_APP + 17;

LRESULT __stdcall ProbeWindowProc(WindowProbe** cell, HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    WindowProbe* probe = *cell;
    if (message == kProbeMessage) {
        probe->seenWindow = window;
        probe->seenMessage = message;
        probe->seenWParam = wParam;
        probe->seenLParam = lParam;
        return 4242;
    }
    if (message == WM_NCDESTROY) {
        // The window's last message frees the procedure it arrives through, then still returns.
        probe->sawNcDestroy = true;
        // The default handling runs before FreeThunk, and the thunk is freed as the last step
        // before returning.
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        FreeThunk(probe->thunk);
        return result;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(MethodThunk, ServesAsClassWindowProcedureAndFreesItselfOnNcDestroy) {
    WindowProbe probe;
    probe.thunk = MakeMethodThunk(&probe, &ProbeWindowProc);
    ASSERT_NE(probe.thunk, 0u);

    // ThunkAs gives the thunk the WNDPROC type so it can be the class procedure; every window of
    // the class then enters through this one bound object.
    ASSERT_TRUE(RegisterTestWindowClass("VeroThunkProbeClass", ThunkAs<WNDPROC>(probe.thunk)));

    probe.window = CreateWindowExA(0, "VeroThunkProbeClass", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(probe.window, nullptr);
    EXPECT_EQ(SendMessageA(probe.window, kProbeMessage, 0x1234, 0x56789A), 4242);
    EXPECT_EQ(probe.seenWindow, probe.window);
    EXPECT_EQ(probe.seenMessage, kProbeMessage);
    EXPECT_EQ(probe.seenWParam, 0x1234u);
    EXPECT_EQ(probe.seenLParam, 0x56789A);

    EXPECT_TRUE(DestroyWindow(probe.window));
    EXPECT_TRUE(probe.sawNcDestroy);
    EXPECT_TRUE(IsReleased(probe.thunk));
    EXPECT_TRUE(UnregisterClassA("VeroThunkProbeClass", GetModuleHandleA(nullptr)));
}

struct TimerProbe {
    MethodThunk thunk = 0;
    UINT_PTR timer = 0;
    // It starts at 1 so the null check below proves the callback wrote it.
    HWND seenWindow = reinterpret_cast<HWND>(1);
    UINT seenMessage = 0;
    UINT_PTR seenId = 0;
    int ticks = 0;
};

void __stdcall ProbeTimerProc(TimerProbe** cell, HWND window, UINT message, UINT_PTR id, DWORD) noexcept {
    TimerProbe* probe = *cell;
    probe->seenWindow = window;
    probe->seenMessage = message;
    probe->seenId = id;
    // A timer is killed before the thunk it calls is freed.
    if (++probe->ticks == 2) KillTimer(nullptr, id);
}

TEST(MethodThunk, ServesAsThreadTimerProcedure) {
    TimerProbe probe;
    probe.thunk = MakeMethodThunk(&probe, &ProbeTimerProc);
    ASSERT_NE(probe.thunk, 0u);
    probe.timer = SetTimer(nullptr, 0, 10, ThunkAs<TIMERPROC>(probe.thunk));
    ASSERT_NE(probe.timer, 0u);
    // Pumps for up to 5000 ms until the 10 ms timer has ticked twice.
    EXPECT_TRUE(PumpMessagesUntil([&] { return probe.ticks >= 2; }, 5000));
    EXPECT_EQ(probe.seenWindow, nullptr);
    EXPECT_EQ(probe.seenMessage, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(probe.seenId, probe.timer);
    // Pumping another 60 ms would bring more ticks if KillTimer had not stopped the timer, so
    // ticks staying at 2 shows that it did.
    PumpMessagesUntil([] { return false; }, 60);
    EXPECT_EQ(probe.ticks, 2);
    FreeThunk(probe.thunk);
}

std::vector<std::int32_t> subroutineArguments;

std::int32_t __stdcall ThreeArguments(std::int32_t a, std::int32_t b, std::int32_t c) noexcept {
    subroutineArguments = {a, b, c};
    // The answer encodes the order: 1,2,3 gives 123 and 3,2,1 would give 321.
    return a * 100 + b * 10 + c;
}

std::int32_t __stdcall NoArguments() noexcept {
    return 55;
}

TEST(CallSubroutine, PassesTheFirstElementFirst) {
    EXPECT_EQ(CallSubroutine(reinterpret_cast<CodeAddress>(&ThreeArguments), {1, 2, 3}), 123);
    EXPECT_EQ(subroutineArguments, (std::vector<std::int32_t>{1, 2, 3}));
    const std::vector<std::int32_t> list{4, 5, 6};
    EXPECT_EQ(CallSubroutine(reinterpret_cast<CodeAddress>(&ThreeArguments), list), 456);
    EXPECT_EQ(CallSubroutine(reinterpret_cast<CodeAddress>(&NoArguments), {}), 55);
    // CallSubroutine also takes the one-based Array1; 7,8,9 give 789.
    Array1<std::int32_t> oneBased;
    for (std::int32_t v : {7, 8, 9}) oneBased.Append(v);
    EXPECT_EQ(CallSubroutine(reinterpret_cast<CodeAddress>(&ThreeArguments), oneBased), 789);
}

TEST(CallSubroutine, ReachesAThunkWithItsArgumentsInOrder) {
    Probe probe;
    const MethodThunk thunk = MakeRecordThunk(&probe, 4);
    // 1004 is 1000 plus the four arguments, and they arrive in list order.
    EXPECT_EQ(CallSubroutine(thunk, {10, 20, 30, 40}), 1004);
    EXPECT_EQ(probe.arguments, (std::vector<std::int32_t>{10, 20, 30, 40}));
    FreeThunk(thunk);
}

TEST(CallSubroutine, AListOfTheWrongLengthLeavesTheStackBalanced) {
    // A volatile local in the test's own frame that would be overwritten if a mismatched call left
    // the stack pointer off.
    volatile std::int32_t sentinel = 0x5EED;
    const CodeAddress three = reinterpret_cast<CodeAddress>(&ThreeArguments);
    for (int round = 0; round < 50; ++round) {
        CallSubroutine(three, {1, 2, 3, 4, 5});   // two more than it removes
        CallSubroutine(three, {7});               // it removes two that were never pushed
    }
    EXPECT_EQ(sentinel, 0x5EED);
    // After 100 mismatched calls a correct call still gives 123, so CallSubroutine put the stack
    // back each time.
    EXPECT_EQ(CallSubroutine(three, {1, 2, 3}), 123);
    EXPECT_EQ(CallSubroutine(0, {1}), 0) << "no subroutine, nothing called";
}

TEST(MethodCallbackCache, FirstItemForANumberAnswersEveryLaterRequest) {
    Probe probe;
    int makes = 0;
    MethodCallbackCache cache;
    // make(count) returns a maker that counts its runs, so the test can tell when the cache built
    // a thunk.
    auto make = [&](int count) {
        return [&, count] {
            ++makes;
            return MakeRecordThunk(&probe, count);
        };
    };
    const MethodThunk first = cache.Get(1, make(1));
    ASSERT_NE(first, 0u);
    EXPECT_EQ(cache.Get(1, make(4)), first) << "the argument count of a later request is not compared";
    EXPECT_EQ(makes, 1);
    const MethodThunk second = cache.Get(2, make(4));
    EXPECT_NE(second, first);
    // Key 3 is cached with the 0 that its maker returned.
    EXPECT_EQ(cache.Get(3, [&] { ++makes; return MethodThunk{0}; }), 0u);
    EXPECT_EQ(cache.Get(3, make(1)), 0u) << "a failed make is kept like any other item";
    EXPECT_EQ(makes, 3);
    ASSERT_EQ(cache.Items().size(), 3u);
    // Items keeps one entry per key, in the order the keys were first requested.
    EXPECT_EQ(cache.Items()[0].method, 1);
    EXPECT_EQ(cache.Items()[1].method, 2);
    EXPECT_EQ(cache.Items()[2].method, 3);

    // Release frees every thunk and empties the list, so the next Get for key 1 runs its maker
    // again.
    cache.Release();
    EXPECT_TRUE(cache.Items().empty());
    EXPECT_TRUE(IsReleased(first));
    EXPECT_TRUE(IsReleased(second));
    const MethodThunk again = cache.Get(1, make(1));
    EXPECT_NE(again, 0u);
    EXPECT_EQ(makes, 4);
    // The new thunk takes one argument, so it answers 1000+1.
    EXPECT_EQ(CallSubroutine(again, {9}), 1001);
}

TEST(MethodCallbackCache, DestructionFreesItsThunks) {
    Probe probe;
    MethodThunk thunk = 0;
    {
        MethodCallbackCache cache;
        thunk = cache.Get(6, [&] { return MakeRecordThunk(&probe, 4); });
        ASSERT_NE(thunk, 0u);
    }
    // Leaving the scope destroys the cache, and its destructor frees the thunk it held.
    EXPECT_TRUE(IsReleased(thunk));
}

}  // namespace
