#include "skin/form/method_thunk.h"

#include <array>
#include <atomic>
#include <cstring>
#include <utility>

namespace {

std::atomic<int> liveThunks{0};

// Copies code into a block of its own: written while read-write, then execute-read for good.
CodeAddress CopyToExecutable(const std::uint8_t* bytes, std::size_t size) noexcept {
    void* block = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!block) return 0;
    std::memcpy(block, bytes, size);
    DWORD previous = 0;
    if (!VirtualProtect(block, size, PAGE_EXECUTE_READ, &previous)) {
        VirtualFree(block, 0, MEM_RELEASE);
        return 0;
    }
    FlushInstructionCache(GetCurrentProcess(), block, size);
    return reinterpret_cast<CodeAddress>(block);
}

class CodeWriter {
public:
    void Bytes(std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t b : bytes) code_.push_back(b);
    }
    void Dword(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) code_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    const std::vector<std::uint8_t>& Code() const { return code_; }

private:
    std::vector<std::uint8_t> code_;
};

// The shared return path. The frame slots it reads lie directly below the saved EBP:
// [EBP-4] byte count to remove, [EBP-8..-16] EBX, ESI, EDI, [EBP-20] x87 control word.
constexpr std::array<std::uint8_t, 30> kReturnStub = {
    0x8B, 0x4D, 0xFC,               // mov ecx, [ebp-4]      count to remove
    0x8B, 0x5D, 0xF8,               // mov ebx, [ebp-8]
    0x8B, 0x75, 0xF4,               // mov esi, [ebp-12]
    0x8B, 0x7D, 0xF0,               // mov edi, [ebp-16]
    0xD9, 0x6D, 0xEC,               // fldcw [ebp-20]
    0x8B, 0xE5,                     // mov esp, ebp
    0x5D,                           // pop ebp
    0x8D, 0x64, 0x0C, 0x04,         // lea esp, [esp+ecx+4]  drop return address and arguments
    0xF7, 0xD9,                     // neg ecx
    0x8B, 0x4C, 0x0C, 0xFC,         // mov ecx, [esp+ecx-4]  the caller's return address
    0xFF, 0xE1,                     // jmp ecx
};

}  // namespace

CodeAddress GetThunkReturnStub() {
    // Made once, thread-safely, and kept for the life of the process.
    static const CodeAddress stub = CopyToExecutable(kReturnStub.data(), kReturnStub.size());
    return stub;
}

MethodThunk MakeMethodThunk(const void* object, CodeAddress method, int argumentCount, bool callerPops) {
    if (method == 0) return 0;
    if (argumentCount < 0 || argumentCount > kMaxThunkArguments) return 0;
    const std::uint32_t argumentBytes = 4u * static_cast<std::uint32_t>(argumentCount);
    const std::uint32_t bytesToRemove = callerPops ? 0u : argumentBytes;
    const CodeAddress returnStub = GetThunkReturnStub();
    if (returnStub == 0) return 0;

    CodeWriter w;
    w.Bytes({0x55, 0x8B, 0xEC});                 // push ebp; mov ebp, esp
    w.Bytes({0x68});                             // push count            slot 1
    w.Dword(bytesToRemove);
    w.Bytes({0x53, 0x56, 0x57});                 // push ebx; push esi; push edi   slots 2..4
    w.Bytes({0x6A, 0x00, 0xD9, 0x3C, 0x24});     // push 0; fnstcw [esp]  slot 5
    w.Bytes({0xDB, 0xE3});                       // fninit
    w.Bytes({0x68});                             // push object           slot 6: the object cell
    w.Dword(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(object)));
    w.Bytes({0x8B, 0xC4});                       // mov eax, esp          address of the cell
    if (argumentCount > 0) {
        w.Bytes({0xB9});                         // mov ecx, argument bytes
        w.Dword(argumentBytes);
        w.Bytes({0x2B, 0xE1,                     // sub esp, ecx
                 0x8D, 0x75, 0x08,               // lea esi, [ebp+8]      the thunk's own arguments
                 0x8D, 0x3C, 0x24,               // lea edi, [esp]
                 0xFC,                           // cld
                 0xF3, 0xA4,                     // rep movsb
                 0x8B, 0x75, 0xF4,               // mov esi, [ebp-12]
                 0x8B, 0x7D, 0xF0});             // mov edi, [ebp-16]
    }
    w.Bytes({0x50});                             // push eax              the cell reference
    w.Bytes({0xB8});                             // mov eax, method
    w.Dword(static_cast<std::uint32_t>(method));
    w.Bytes({0x68});                             // push return stub      the method's return address
    w.Dword(static_cast<std::uint32_t>(returnStub));
    w.Bytes({0xFF, 0xE0});                       // jmp eax
    const CodeAddress thunk = CopyToExecutable(w.Code().data(), w.Code().size());
    if (thunk != 0) ++liveThunks;
    return thunk;
}

void FreeThunk(MethodThunk thunk) noexcept {
    if (thunk != 0 && VirtualFree(reinterpret_cast<void*>(thunk), 0, MEM_RELEASE)) --liveThunks;
}

int LiveThunkCount() noexcept {
    return liveThunks.load();
}

void MethodCallbackCache::Release() noexcept {
    std::vector<Item> items = std::exchange(items_, {});
    for (const Item& item : items) FreeThunk(item.thunk);
}

// Pushes the arguments from the last to the first, calls, then puts ESP back from EBP, so the
// callee's own clean-up (any amount, or none) cannot leave the stack unbalanced.
// cdecl: (subroutine, first argument, count) -> EAX.
asm(R"(
    .text
    .p2align 4
    .globl _VeroCallSubroutineRaw
    .def _VeroCallSubroutineRaw; .scl 2; .type 32; .endef
_VeroCallSubroutineRaw:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
1:
    testl %ecx, %ecx
    jz 2f
    pushl -4(%esi,%ecx,4)
    decl %ecx
    jmp 1b
2:
    cld
    call *8(%ebp)
    leal -4(%ebp), %esp
    popl %esi
    popl %ebp
    ret
)");

extern "C" std::int32_t VeroCallSubroutineRaw(CodeAddress subroutine, const std::int32_t* arguments, std::uint32_t count);

std::int32_t CallSubroutine(CodeAddress subroutine, std::span<const std::int32_t> arguments, bool /*callerPops*/) {
    if (subroutine == 0) return 0;
    return VeroCallSubroutineRaw(subroutine, arguments.data(), static_cast<std::uint32_t>(arguments.size()));
}

std::int32_t CallSubroutine(CodeAddress subroutine, std::initializer_list<std::int32_t> arguments, bool callerPops) {
    return CallSubroutine(subroutine, std::span<const std::int32_t>(arguments.begin(), arguments.size()), callerPops);
}
