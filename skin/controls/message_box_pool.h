#pragma once
// The message-box pool and ShowMessageBox, the one way the program shows a message box.
//
// The pool holds SkinMessageBox objects by owned pointer, so a box never moves while it exists
// (its entry points are bound to its address), also when the pool grows under an open box. It
// starts with one box, grows by one box when every box is busy (a box shown from inside another
// box's modal loop, for instance) and never shrinks; the lowest idle box is reused first. A box is
// idle only when it is not open and its Show is not on the stack.
//
// Threads: no lock. Every call runs on the calling thread, which it blocks in the dialog's modal
// loop until the dialog closes; calls from different threads at the same time are not guarded.

#include <windows.h>

#include <memory>
#include <vector>

#include "skin/controls/skin_message_box.h"

class MessageBoxPool {
public:
    // The opacity of a showing that gives none.
    static constexpr int kDefaultOpacity = 230;

    MessageBoxPool();
    MessageBoxPool(const MessageBoxPool&) = delete;
    MessageBoxPool& operator=(const MessageBoxPool&) = delete;

    // The 1-based index of the first idle box; 0 when every box is busy (or there is none).
    int FindIdle() const noexcept;
    // Shows the message on the first idle box, a new last box when none is idle; an omitted
    // opacity is 230. Answers the box's MessageBoxResult.
    int Show(HWND owner, MessageBoxOptions options = {});

    int Count() const noexcept { return static_cast<int>(boxes_.size()); }
    // Box `index` (1-based); the index must lie within the pool.
    SkinMessageBox& Box(int index);

private:
    std::vector<std::unique_ptr<SkinMessageBox>> boxes_;
};

// The process-wide pool, made with its first box on first use (after the program's start-up, so
// GDI+ loads from the system folder only).
MessageBoxPool& messageBoxPool();

// Shows a modal skinned message box over the owner from the process-wide pool.
int ShowMessageBox(HWND owner, const MessageBoxOptions& options = {});
