// Started by the file tests: writes a payload of 3 MB to the given file and, once the first
// megabyte is written, sets the named event and waits there until the process is ended.
//   platform_write_child.exe <file> <event name>
#include <windows.h>

#include "platform/files.h"

namespace {
const char* eventName = nullptr;
void HoldAfterTheFirstChunk(ChunkStep, const Text&, std::size_t written) {
    if (written == 0) return;
    if (HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, eventName)) SetEvent(event);
    Sleep(INFINITE);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    eventName = argv[2];
    SetFileChunkHook(&HoldAfterTheFirstChunk);
    const Bytes payload(3u << 20, 0x5A);
    return WriteFileBytes(argv[1], payload) ? 0 : 1;
}
