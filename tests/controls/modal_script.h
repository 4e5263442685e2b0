#pragma once
// Steps run from inside a modal loop. A modal dialog blocks the test in its own message loop, so
// the test hands its steps to a message-only window first: each step runs on one tick of that
// window's timer, that is once the loop has dispatched everything already queued (posted messages,
// the dialog's posted paint, a close it asked for). A step that waits for something answers false
// and runs again on the next tick. Steps may open further modal dialogs: the ticks go on inside
// their loops, so the later steps run there.
//
// No wall-clock time is asserted: a tick only says "the queue was empty"; a waiting step gives up
// after a bounded number of ticks and fails the test. A failed test must not hold its program in
// a modal loop: when a step gives up, and when the dialogs are still open a bounded number of
// ticks after the last step (one that failed before it closed them), the modal dialogs of this
// thread, the ones the script runs inside, are destroyed, so their loops return, and the later
// steps never run.

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "skin/form/form_registry.h"
#include "tests/support/test_support.h"

namespace control_test {

class ModalScript {
public:
    using Step = std::function<bool()>;   // true: done, go on; false: run again next tick

    ModalScript() {
        RegisterTestWindowClass("VeroModalScript", &ModalScript::Proc);
        window_ = CreateWindowExA(0, "VeroModalScript", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(window_, nullptr);
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~ModalScript() {
        KillTimer(window_, kTimer);
        DestroyWindow(window_);
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps never ran, first: " << steps_.front().name;
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // A step that runs once.
    ModalScript& Then(std::string name, std::function<void()> step) {
        return Wait(std::move(name), [step = std::move(step)] {
            step();
            return true;
        });
    }
    // A step that runs until it answers true (at most kMaxTries ticks).
    ModalScript& Wait(std::string name, Step step) {
        steps_.push_back({std::move(name), std::move(step), 0});
        SetTimer(window_, kTimer, 1, nullptr);
        return *this;
    }
    bool Done() const { return steps_.empty(); }

private:
    static constexpr UINT_PTR kTimer = 1;
    // A step here is done within a few ticks; the rest is margin for a slow, loaded machine.
    static constexpr int kMaxTries = 500;
    struct Entry {
        std::string name;
        Step step;
        int tries;
    };

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_TIMER && wParam == kTimer) {
            auto* self = reinterpret_cast<ModalScript*>(GetWindowLongPtrA(window, GWLP_USERDATA));
            if (self != nullptr) self->Tick();
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    void Tick() {
        if (steps_.empty()) {
            // The last step should have closed the dialogs; they get as many ticks as a step.
            if (OpenModalDialogs().empty()) {
                KillTimer(window_, kTimer);
                afterLastStep_ = 0;
            } else if (++afterLastStep_ >= kMaxTries) {
                ADD_FAILURE() << "the modal dialog stayed open after the last step (" << lastStep_
                              << "): it was destroyed";
                EndModalDialogs();
            }
            return;
        }
        // Taken off first: the step may open a modal dialog whose loop runs the later steps.
        Entry entry = std::move(steps_.front());
        steps_.pop_front();
        lastStep_ = entry.name;
        afterLastStep_ = 0;
        if (entry.step()) return;
        if (++entry.tries >= kMaxTries) {
            ADD_FAILURE() << "step never finished: " << entry.name << "; the modal dialogs it ran in were destroyed"
                          << (steps_.empty() ? "" : " and the later steps dropped, first: " + steps_.front().name);
            steps_.clear();
            EndModalDialogs();
            return;
        }
        steps_.push_front(std::move(entry));
    }

    // The modal forms of this thread that are open: the dialogs whose loops the ticks run in.
    static std::vector<HWND> OpenModalDialogs() {
        std::vector<HWND> open;
        for (long i = 1; i <= formRegistry.Size(); ++i) {
            const FormRecord& record = formRegistry.Record(i);
            if (record.free != 0 || record.modal == 0 || !IsWindow(record.window)) continue;
            if (GetWindowThreadProcessId(record.window, nullptr) == GetCurrentThreadId()) open.push_back(record.window);
        }
        return open;
    }
    // Destroyed, not closed: a close can be refused or lost. Each modal loop returns once its
    // window is gone.
    static void EndModalDialogs() {
        for (HWND dialog : OpenModalDialogs()) {
            if (IsWindow(dialog)) DestroyWindow(dialog);
        }
    }

    HWND window_ = nullptr;
    std::deque<Entry> steps_;
    std::string lastStep_ = "none";
    int afterLastStep_ = 0;
};

}  // namespace control_test
