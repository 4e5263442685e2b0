#pragma once
// Writes the driver setup program to disk on a thread of its own and tells whoever wants to
// start it when the file is complete and closed. The signal is set once, when the write has
// ended either way (or when the writing thread could not be started), and never reset.
#include <atomic>

#include "platform/handle.h"
#include "platform/threads.h"
#include "platform/values.h"

class PayloadWriter {
public:
    PayloadWriter();
    PayloadWriter(const PayloadWriter&) = delete;
    PayloadWriter& operator=(const PayloadWriter&) = delete;

    // The writing thread's work: creates or truncates the file, holds it for exclusive writing
    // until every byte is written, closes it, then sets the signal. The file exists whole or not
    // at all: a stop between two chunks ends the write and leaves no file, and a stop that comes
    // once the last byte is written has the finished file removed (so the close's own removal,
    // which fails while the file is held, loses nothing).
    void Write(const Text& path, ByteView bytes, const StopRequest& stop) noexcept;
    // Sets the signal without a file: the write will not happen.
    void GiveUp() noexcept;

    // Blocks until the signal is set; true when the whole file was written and closed.
    bool WaitUntilWritten() const noexcept;
    bool Ended() const noexcept;

private:
    Handle ended_;   // manual-reset event
    std::atomic<bool> written_{false};
};
