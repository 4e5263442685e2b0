// Started by the stand-in log test, several at once: says it is there, waits for the word to go,
// then adds its lines to the stand-ins' log one by one, as the stand-ins do.
//   log_writer.exe <ready semaphore> <go event> <name> <lines>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/handle.h"
#include "resources/standins/standin.h"

int main(int argc, char** argv) {
    if (argc < 5) return 2;
    const Handle ready(OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, argv[1]));
    const Handle go(OpenEventA(SYNCHRONIZE, FALSE, argv[2]));
    if (!ready || !go) return 1;
    ReleaseSemaphore(ready.get(), 1, nullptr);
    if (WaitForSingleObject(go.get(), 120000) != WAIT_OBJECT_0) return 1;
    const int lines = std::atoi(argv[4]);
    for (int i = 0; i < lines; ++i) standin::Log(argv[3], std::to_string(i));
    return 0;
}
