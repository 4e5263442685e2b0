#pragma once
// A small control class for the base's tests: it paints itself in one opaque colour, presents for
// every redraw but Normal, and records what reached it (redraw modes and threads, the filter,
// its own handler and the default handling with its thread, timer ticks), so the base can be proven on its own.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "skin/controls/skin_control.h"
#include "skin/form/form_registry.h"
#include "skin/form/skin_form.h"
#include "tests/support/sequence_recorder.h"

namespace control_test {

// Premultiplied BGRA words read as 0xAARRGGBB.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// Fills a whole surface with one premultiplied colour.
inline void FillSurface(HDC surface, std::uint32_t colour) {
    GdiFlush();
    DIBSECTION dib{};
    if (surface == nullptr ||
        GetObjectA(GetCurrentObject(surface, OBJ_BITMAP), sizeof dib, &dib) != sizeof dib || dib.dsBm.bmBitsPixel != 32)
        return;
    auto* bits = static_cast<std::uint32_t*>(dib.dsBm.bmBits);
    for (long i = 0; i < static_cast<long>(dib.dsBm.bmWidth) * dib.dsBm.bmHeight; ++i) bits[i] = colour;
}

// The stages of a control's handler, recorded as the wParam of each message heard.
enum Stage : WPARAM { kFilter = 'F', kClass = 'C', kDefault = 'D' };

class TestControl : public SkinControl {
public:
    explicit TestControl(std::uint32_t colour = kRed) : colour_(colour) {}
    ~TestControl() override { Destroy(); }

    int Create(HWND parent, ControlCreateOptions options = {}) {
        if (!IsFormWindow(parent)) return 0;
        if (GetId() >= 1) return GetId();
        return SkinControl::Create(parent, ControlType::Label, options);
    }

    void SetColour(std::uint32_t colour) { colour_ = colour; }

    // The messages in the order the stages saw them, each with its stage as wParam; filled
    // while `recording` is set.
    SequenceRecorder heard;
    bool recording = false;
    // The filter takes this message (answers 1); 0 = none.
    UINT filterTakes = 0;
    // The class handler answers this message with classAnswer; 0 = none.
    UINT classTakes = 0;
    LRESULT classAnswer = 7;

    std::vector<RedrawMode> redraws;
    std::atomic<int> paintsOffThread{0};
    std::atomic<int> paints{0};
    std::vector<UINT_PTR> ticks;
    // The thread the default handling last ran on.
    std::atomic<DWORD> defaultMessageThread{0};

    using SkinControl::Slot;
    using SkinControl::Form;

    std::int32_t FilterMessage(HWND, UINT message, WPARAM, LPARAM lParam) override {
        if (recording) heard.Record(message, kFilter, lParam);
        return filterTakes != 0 && message == filterTakes ? 1 : 0;
    }

    LRESULT DefaultMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (recording) heard.Record(message, kDefault, lParam);
        defaultMessageThread = GetCurrentThreadId();
        return SkinControl::DefaultMessage(window, message, wParam, lParam);
    }

protected:
    void OnRedraw(RedrawMode mode, std::int32_t, std::int32_t) override {
        redraws.push_back(mode);
        ++paints;
        if (GetHostWindow() != nullptr && !IsWindowThread(GetHostWindow())) ++paintsOffThread;
        HDC surface = BeginPaint(ToInt(mode));
        if (surface == nullptr) return;
        FillSurface(surface, colour_);
        if (mode != RedrawMode::Normal) Present();
    }

    std::optional<LRESULT> OnMessage(HWND, UINT message, WPARAM, LPARAM lParam) override {
        if (recording) heard.Record(message, kClass, lParam);
        if (classTakes != 0 && message == classTakes) return classAnswer;
        return std::nullopt;
    }

    void OnTick(UINT_PTR timerId, DWORD) override { ticks.push_back(timerId); }

private:
    std::uint32_t colour_;
};

}  // namespace control_test
