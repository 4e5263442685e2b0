/*
 * A one-shot handshake: Write or GiveUp sets a manual-reset event, and waiters read the written
 * flag only after it.
 */
#include "app/payload_writer.h"

#include <windows.h>

#include "platform/fatal_error.h"
#include "platform/files.h"

PayloadWriter::PayloadWriter() : ended_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    if (!ended_) FatalError("无法创建事件。");
}

void PayloadWriter::Write(const Text& path, ByteView bytes, const StopRequest& stop) noexcept {
    bool whole = WriteFileBytes(path, bytes, &stop);
    // A stop that arrives after the last chunk still removes the finished file, so a stopped write
    // leaves no file.
    if (whole && stop.Requested()) {
        RemoveFile(path);
        whole = false;
    }
    written_.store(whole);
    SetEvent(ended_.get());
}

void PayloadWriter::GiveUp() noexcept { SetEvent(ended_.get()); }

bool PayloadWriter::WaitUntilWritten() const noexcept {
    WaitForSingleObject(ended_.get(), INFINITE);
    return written_.load();
}

bool PayloadWriter::Ended() const noexcept { return WaitForSingleObject(ended_.get(), 0) == WAIT_OBJECT_0; }
