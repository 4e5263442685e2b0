#pragma once
// An InstallerView for tests: records each call as a line ("status <caption>", "progress 98",
// "finish shown", ...) with the thread that made it, and keeps the bar's value so the flow can
// read it back. Safe to call from any thread.
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/installer_view.h"

class RecordingView : public InstallerView {
public:
    struct Call {
        DWORD thread = 0;
        std::string line;
    };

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
    void AddLocked(std::string line) { calls_.push_back({GetCurrentThreadId(), std::move(line)}); }

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    int progress_ = 0;
};
