#pragma once
// An InstallerView for tests: records each call as a line ("status <caption>", "progress 98",
// "finish shown", ...) with the thread that made it, and keeps the bar's value so the flow can
// read it back. Safe to call from any thread.
//
// Given a window (CarryTo), it carries what a worker hands to RunOnViewThread to that window's
// thread, as the installer's window does: the calls then wait there until that thread pumps its
// messages, and are recorded under the worker that made them. One carried call can be held back
// before it is sent; it must be released before the view goes.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/installer_view.h"
#include "platform/handle.h"
#include "platform/window_thread.h"
#include "tests/support/test_support.h"

class RecordingView : public InstallerView {
public:
    struct Call {
        DWORD thread = 0;
        std::string line;
    };

    void CarryTo(HWND window) { window_ = window; }
    // The `number`-th carried call (counted from 1 over every thread) waits before it is sent
    // until ReleaseHeldCall; WaitUntilHeld pumps this thread's messages meanwhile.
    void HoldCall(int number) { holdAt_ = number; }
    bool WaitUntilHeld(DWORD timeoutMs) const {
        return PumpMessagesUntil([&] { return WaitForSingleObject(held_.get(), 0) == WAIT_OBJECT_0; }, timeoutMs);
    }
    void ReleaseHeldCall() { SetEvent(release_.get()); }

    void RunOnViewThread(WindowThreadCall call, void* context) override {
        if (window_ == nullptr) {
            call(context);
            return;
        }
        if (++carried_ == holdAt_) {
            SetEvent(held_.get());
            WaitForSingleObject(release_.get(), INFINITE);
        }
        const DWORD caller = GetCurrentThreadId();
        RunOnWindowThread(window_, [&] {
            const DWORD outer = std::exchange(CarriedFor(), caller);
            call(context);
            CarriedFor() = outer;
        });
    }

    int ProgressValue() override {
        std::lock_guard lock(mutex_);
        return progress_;
    }
    void SetProgressValue(int value) override {
        std::lock_guard lock(mutex_);
        progress_ = value;
        AddLocked("progress " + std::to_string(value));
    }
    void SetProgressVisible(bool visible) override { Add(visible ? "progress shown" : "progress hidden"); }
    void SetStatusText(const Text& caption) override { Add("status " + caption); }
    void SetStatusVisible(bool visible) override { Add(visible ? "status shown" : "status hidden"); }
    void SetInstallButtonVisible(bool visible) override { Add(visible ? "install shown" : "install hidden"); }
    void SetFinishButtonVisible(bool visible) override { Add(visible ? "finish shown" : "finish hidden"); }
    void Present() override { Add("present"); }
    void ReapplyBackground() override { Add("background"); }
    void SetTimerPeriod(int milliseconds) override { Add("timer " + std::to_string(milliseconds)); }
    void ShowNotice(const Text& message, const Text& title, int style, int countdownSeconds) override {
        Add("notice " + message + "|" + title + "|" + std::to_string(style) + "|" + std::to_string(countdownSeconds));
    }
    void SetWindowVisible(bool visible) override { Add(visible ? "window shown" : "window hidden"); }
    void DestroyWindowLater() override { Add("destroy later"); }

    // Every line in call order; or only the lines made on one thread.
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> lines;
        for (const Call& call : calls_) lines.push_back(call.line);
        return lines;
    }
    std::vector<std::string> LinesOf(DWORD thread) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> lines;
        for (const Call& call : calls_)
            if (call.thread == thread) lines.push_back(call.line);
        return lines;
    }
    std::vector<std::string> LinesExcept(const std::vector<DWORD>& threads) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> lines;
        for (const Call& call : calls_) {
            bool excluded = false;
            for (DWORD thread : threads) excluded = excluded || call.thread == thread;
            if (!excluded) lines.push_back(call.line);
        }
        return lines;
    }
    bool Saw(const std::string& line) const {
        std::lock_guard lock(mutex_);
        for (const Call& call : calls_)
            if (call.line == line) return true;
        return false;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

private:
    void Add(std::string line) {
        std::lock_guard lock(mutex_);
        AddLocked(std::move(line));
    }
    void AddLocked(std::string line) {
        const DWORD carriedFor = CarriedFor();
        calls_.push_back({carriedFor != 0 ? carriedFor : GetCurrentThreadId(), std::move(line)});
    }
    // The worker whose call the window's thread runs now; 0 outside a carried call.
    static DWORD& CarriedFor() {
        thread_local DWORD thread = 0;
        return thread;
    }

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    int progress_ = 0;
    HWND window_ = nullptr;
    std::atomic<int> carried_{0};
    int holdAt_ = 0;
    Handle held_{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    Handle release_{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
};
