#pragma once
// Records what animations put on screen: every layered presentation (window, position, size,
// constant alpha, source origin and a copy of the source surface's pixels) and every sleep of
// the platform's sleep hook, in the order they happen. While a recorder lives, sleeps return at
// once. One recorder at a time; used on the thread that presents.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/threads.h"
#include "skin/render/surface.h"

struct RecordedFrame {
    HWND window = nullptr;
    POINT position{};
    SIZE size{};
    POINT sourceOrigin{};
    int alpha = 0;
    DWORD thread = 0;        // the presenting thread
    int surfaceWidth = 0;    // 0 when the source held no 32-bit DIB
    int surfaceHeight = 0;
    std::vector<std::uint32_t> pixels;   // top row first, premultiplied 0xAARRGGBB

    // The pixel at (x, y) from the top-left; a failure and 0xDEADBEEF outside the copy.
    std::uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= surfaceWidth || y >= surfaceHeight) {
            ADD_FAILURE() << "no pixel " << x << "," << y << " in a copy of " << surfaceWidth << "x" << surfaceHeight;
            return 0xDEADBEEF;
        }
        return pixels[static_cast<std::size_t>(y) * surfaceWidth + x];
    }
};

// The pattern of `frames` presentations, each followed by its sleep: "FSFS...".
inline std::string FramesWithSleeps(int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) out += "FS";
    return out;
}

class FrameRecorder {
public:
    // One event: a presentation (index into Frames()) or a sleep of `sleep` milliseconds.
    struct Event {
        bool isSleep = false;
        std::size_t frame = 0;
        DWORD sleep = 0;
    };

    FrameRecorder() {
        EXPECT_EQ(active, nullptr) << "one frame recorder at a time";
        active = this;
        previousObserver_ = SetLayeredUpdateObserver(&OnPresent);
        SetSleepHook(&OnSleep);
    }
    ~FrameRecorder() {
        SetSleepHook(nullptr);
        SetLayeredUpdateObserver(previousObserver_);
        active = nullptr;
    }
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    // Called after each recorded sleep with the number of sleeps so far (a test's way to act
    // between frames).
    std::function<void(int sleeps)> afterSleep;
    // Called after each recorded presentation with the frame just recorded.
    std::function<void(const RecordedFrame& frame)> afterFrame;

    const std::vector<RecordedFrame>& Frames() const { return frames_; }
    const std::vector<Event>& Events() const { return events_; }

    // The presentations of one window, in order.
    std::vector<RecordedFrame> FramesOf(HWND window) const {
        std::vector<RecordedFrame> out;
        for (const RecordedFrame& f : frames_)
            if (f.window == window) out.push_back(f);
        return out;
    }
    std::vector<DWORD> Sleeps() const {
        std::vector<DWORD> out;
        for (const Event& e : events_)
            if (e.isSleep) out.push_back(e.sleep);
        return out;
    }
    // "F" for each presentation of the window and "S" for each sleep, in order.
    std::string Pattern(HWND window) const {
        std::string out;
        for (const Event& e : events_) {
            if (e.isSleep) {
                out += 'S';
            } else if (frames_[e.frame].window == window) {
                out += 'F';
            }
        }
        return out;
    }
    void Clear() {
        frames_.clear();
        events_.clear();
    }

private:
    static void OnPresent(const LayeredFrame& frame) {
        FrameRecorder* self = active;
        if (self == nullptr) return;
        RecordedFrame copy;
        copy.window = frame.window;
        copy.position = frame.position;
        copy.size = frame.size;
        copy.sourceOrigin = frame.sourceOrigin;
        copy.alpha = frame.alpha;
        copy.thread = GetCurrentThreadId();
        GdiFlush();
        DIBSECTION dib{};
        if (frame.source != nullptr &&
            GetObjectA(GetCurrentObject(frame.source, OBJ_BITMAP), sizeof dib, &dib) == sizeof dib &&
            dib.dsBm.bmBitsPixel == 32) {
            copy.surfaceWidth = dib.dsBm.bmWidth;
            copy.surfaceHeight = dib.dsBm.bmHeight;
            const auto* bits = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
            copy.pixels.resize(static_cast<std::size_t>(copy.surfaceWidth) * copy.surfaceHeight);
            const std::size_t row = static_cast<std::size_t>(copy.surfaceWidth);
            for (int y = 0; y < copy.surfaceHeight; ++y)   // bottom-up in the DIB
                std::memcpy(&copy.pixels[y * row], bits + (copy.surfaceHeight - 1 - y) * row, row * sizeof *bits);
        }
        self->events_.push_back({false, self->frames_.size(), 0});
        self->frames_.push_back(std::move(copy));
        if (self->afterFrame) self->afterFrame(self->frames_.back());
    }
    static void OnSleep(DWORD milliseconds) {
        FrameRecorder* self = active;
        if (self == nullptr) return;
        self->events_.push_back({true, 0, milliseconds});
        ++self->sleeps_;
        if (self->afterSleep) self->afterSleep(self->sleeps_);
    }

    static inline FrameRecorder* active = nullptr;
    LayeredUpdateObserver previousObserver_ = nullptr;
    std::vector<RecordedFrame> frames_;
    std::vector<Event> events_;
    int sleeps_ = 0;
};
