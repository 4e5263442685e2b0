#pragma once
// Writes the driver setup program to disk on a thread of its own and tells whoever wants to
// start it when the file is complete and closed. The signal is set once, when the write has
// ended either way (or when the writing thread could not be started), and never reset.
#include <atomic>

#include "platform/handle.h"
#include "platform/values.h"

class PayloadWriter {
public:
    PayloadWriter();
    PayloadWriter(const PayloadWriter&) = delete;
    PayloadWriter& operator=(const PayloadWriter&) = delete;

    // The writing thread's work: creates or truncates the file, holds it for exclusive writing
    // until every byte is written, closes it, then sets the signal.
    void Write(const Text& path, ByteView bytes) noexcept;
    // Sets the signal without a file: the write will not happen.
    void GiveUp() noexcept;

    // Blocks until the signal is set; true when the whole file was written and closed.
    bool WaitUntilWritten() const noexcept;
    bool Ended() const noexcept;

private:
    Handle ended_;   // manual-reset event
    std::atomic<bool> written_{false};
};
