#include "bench/in_process_bench.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/installer_layout.h"
#include "app/installer_texts.h"
#include "app/start_window.h"
#include "bench/bench_table.h"
#include "bench/stopwatch.h"
#include "platform/runtime.h"
#include "platform/runtime_forms.h"
#include "resources/embedded.h"
#include "skin/controls/skin_label.h"
#include "skin/controls/skin_progress_bar.h"
#include "skin/form/form_properties.h"
#include "skin/form/method_thunk.h"
#include "skin/form/skin_form.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"

namespace {

constexpr int kFormWidth = 744;
constexpr int kFormHeight = 454;
constexpr int kCrossFadeSteps = 10;     // alpha 25, 50, ... 250
constexpr int kRebuildEvery = 10;       // one present in ten rebuilds the background
constexpr RECT kControlRect{160, 330, 580, 370};   // about where the installer's progress bar lies

void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Pumps messages until the condition holds or the time runs out.
bool PumpUntil(const std::function<bool()>& condition, double timeoutMs) {
    const Stopwatch watch;
    while (!condition()) {
        if (watch.ElapsedMs() > timeoutMs) return false;
        PumpMessages();
        Sleep(1);
    }
    return true;
}

// The yardstick: a layered window of the form's size and one opaque surface pushed to it whole.
class BaselineWindow {
public:
    BaselineWindow() {
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = DefWindowProcA;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = "VeroBenchBaseline";
        RegisterClassExA(&cls);
        window_ = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, cls.lpszClassName, "", WS_POPUP, 50, 50,
                                  kFormWidth, kFormHeight, nullptr, nullptr, cls.hInstance, nullptr);
        surface_.reset(CreateBitmapDC(kFormWidth, kFormHeight));
        DIBSECTION section{};
        if (GetObjectA(GetCurrentObject(surface_.get(), OBJ_BITMAP), sizeof section, &section) == sizeof section &&
            section.dsBm.bmBits != nullptr) {
            auto* pixels = static_cast<std::uint32_t*>(section.dsBm.bmBits);
            for (int i = 0; i < kFormWidth * kFormHeight; ++i) pixels[i] = 0xFF2D5A87;
        }
        Update();
        ShowWindow(window_, SW_SHOWNOACTIVATE);
    }
    BaselineWindow(const BaselineWindow&) = delete;
    BaselineWindow& operator=(const BaselineWindow&) = delete;
    ~BaselineWindow() {
        if (window_ != nullptr) DestroyWindow(window_);
    }

    // The bare call, as the form's present ends in it.
    void Update() const {
        POINT origin{0, 0};
        SIZE size{kFormWidth, kFormHeight};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        UpdateLayeredWindow(window_, nullptr, nullptr, &size, surface_.get(), &origin, 0, &blend, ULW_ALPHA);
    }

    // The same push with only a control-sized rectangle marked as changed.
    void UpdateDirty(const RECT& dirty) const {
        POINT origin{0, 0};
        SIZE size{kFormWidth, kFormHeight};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        UPDATELAYEREDWINDOWINFO info{};
        info.cbSize = sizeof info;
        info.psize = &size;
        info.hdcSrc = surface_.get();
        info.pptSrc = &origin;
        info.pblend = &blend;
        info.dwFlags = ULW_ALPHA;
        info.prcDirty = &dirty;
        UpdateLayeredWindowIndirect(window_, &info);
    }

private:
    HWND window_ = nullptr;
    Surface surface_;
};

struct LiveCounts {
    int surfaces = 0;
    int gdiObjects = 0;
    int thunks = 0;
};

LiveCounts ReadLiveCounts() {
    return LiveCounts{LiveSurfaceCount(), LiveGdiObjectCount(), LiveThunkCount()};
}

// One timed item: its work, and what was measured of it round by round.
struct TimedItem {
    std::string name;
    std::function<void()> work;     // empty: the item cannot run yet
    std::string missingNote;
    std::vector<double> ms;
    std::vector<double> ratios;
};

double TimeOnce(const std::function<void()>& work) {
    const Stopwatch watch;
    work();
    return watch.ElapsedMs();
}

// A whole cross-fade of the installer's background onto itself, as the refresh thread starts
// it, with its ten steps run back to back (the timer's waits are not the program's work).
void RunCrossFade(SkinForm& form) {
    HWND window = form.Window();
    form.SetBackgroundImage(std::nullopt, std::nullopt, embedded::windowBackground, std::nullopt, /*crossFade=*/1);
    for (int step = 0; step < kCrossFadeSteps && ReadWindowProperty(window, kCrossFadeRunningProperty) == 1; ++step) {
        SendMessageA(window, WM_TIMER, kCrossFadeTimer, 0);
    }
}

// The installer's progress bar and status label, made and shown on the form as the installer
// makes them and shows them when the install starts.
struct InstallerProgressControls {
    SkinProgressBar bar;
    SkinLabel label;
    std::int32_t value = 0;
    bool installing = false;

    explicit InstallerProgressControls(SkinForm& form) {
        HWND parent = form.GetHostWindow();
        RECT client{};
        GetClientRect(parent, &client);
        const InstallerLayout layout = LayoutForWidth(client.right);
        bar.Create(parent, {.left = layout.progressBar.left,
                            .top = layout.progressBar.top,
                            .width = layout.progressBar.width,
                            .height = layout.progressBar.height,
                            .minimum = 0,
                            .maximum = 100,
                            .value = 0,
                            .backgroundColour = 0});
        label.Create(parent, {.left = layout.statusLabel.left,
                              .top = layout.statusLabel.top,
                              .width = layout.statusLabel.width,
                              .height = layout.statusLabel.height,
                              .caption = installer_text::kStartingCaption,
                              .horizontalAlign = 1});
        label.SetFont(std::nullopt, 0xFFFFFF, 15, 0, 0, std::nullopt, 6);
        bar.Visible(1);
        label.Visible(1);
    }

    // The progress value + 1 (wrapping at the maximum) and a new caption, each repainting and
    // presenting as the controls do.
    void Step() {
        StepBar();
        StepLabel();
    }
    void StepBar() {
        value = value >= 100 ? 0 : value + 1;
        bar.Value(value);
    }
    void StepLabel() {
        installing = !installing;
        label.Caption(installing ? installer_text::kInstallingCaption : installer_text::kRuntimeCaption);
    }
};

// The installer's progress bar and label repainted: the progress value + 1 and a new label
// caption, each followed by the control's present.
// The work, and the bar's and the label's halves of it alone.
struct ControlRepaint {
    std::function<void()> both, bar, label;
};
ControlRepaint ControlRepaintWork(SkinForm& form) {
    auto controls = std::make_shared<InstallerProgressControls>(form);
    if (controls->bar.GetId() < 1 || controls->label.GetId() < 1) return {};
    return {[controls] { controls->Step(); }, [controls] { controls->StepBar(); },
            [controls] { controls->StepLabel(); }};
}

std::string FormatCount(int before, int after) {
    return std::to_string(before) + " -> " + std::to_string(after);
}

}  // namespace

namespace {

// When the start-up's first picture was pushed, in ms since the process's phases began.
const Stopwatch* startUpClock = nullptr;
std::optional<double> firstFrameMs;
void NoteFirstFrame(const LayeredFrame&) {
    if (!firstFrameMs && startUpClock != nullptr) firstFrameMs = startUpClock->ElapsedMs();
}

}  // namespace

void RunInProcessBench(const InProcessOptions& options) {
    // The installer's own start-up, phase by phase, as its entry runs it.
    const Stopwatch startUp;
    startUpClock = &startUp;
    const LayeredUpdateObserver previousObserver = SetLayeredUpdateObserver(&NoteFirstFrame);
    Stopwatch phase;
    RuntimeInit();
    SkinForm form;
    const double setUpMs = phase.ElapsedMs();
    phase.Restart();
    double attachMs = 0.0;
    WindowEvents events;
    events.created = [&form, &attachMs](LoadedWindow& start) {
        const Stopwatch attach;
        AttachInstallerForm(form, WindowHandle(start));
        attachMs = attach.ElapsedMs();
    };
    LoadedWindow& start = LoadWindow(StartWindowLayout(), std::move(events));
    const double loadMs = phase.ElapsedMs();
    HWND window = WindowHandle(start);
    if (window == nullptr || form.Window() != window) {
        PrintRow({"installer form", "n/a", "", "", "the start-up window could not be made a form"});
        return;
    }
    phase.Restart();
    PumpUntil([window] { return ReadWindowProperty(window, kFirstShowDoneProperty) == 1; }, 30000);
    const double firstPaintMs = phase.ElapsedMs();
    SetLayeredUpdateObserver(previousObserver);
    startUpClock = nullptr;
    PumpMessages();
    BaselineWindow baseline;

    std::vector<TimedItem> items;
    // What a control's change could cost at the least: the progress bar's strip pushed alone.
    items.push_back({"(a2) UpdateLayeredWindowIndirect, 420x40 dirty", [&baseline] { baseline.UpdateDirty(kControlRect); },
                     "", {}, {}});
    items.push_back({"(b) SkinForm.Present(false) of the installer form", [&form] { form.Present(false); }, "", {}, {}});
    items.push_back({"(c) SkinForm.Present(true)", [&form] { form.Present(true); }, "", {}, {}});
    const ControlRepaint repaint = ControlRepaintWork(form);
    items.push_back({"(d) a control's repaint and present", repaint.both, "n/a (controls not built)", {}, {}});
    items.push_back({"(d1) of which the bar's value + 1", repaint.bar, "n/a (controls not built)", {}, {}});
    items.push_back({"(d2) of which the label's caption", repaint.label, "n/a (controls not built)", {}, {}});
    items.push_back({"(e) a cross-fade's whole run (10 steps)", [&form] { RunCrossFade(form); }, "", {}, {}});

    std::vector<double> baselineMs;
    for (int round = -1; round < options.rounds; ++round) {
        const double base = TimeOnce([&baseline] { baseline.Update(); });
        PumpMessages();
        for (TimedItem& item : items) {
            if (!item.work) continue;
            const double ms = TimeOnce(item.work);
            PumpMessages();
            if (round < 0) continue;   // warm-up
            item.ms.push_back(ms);
            item.ratios.push_back(base > 0.0 ? ms / base : 0.0);
        }
        if (round >= 0) baselineMs.push_back(base);
    }

    const std::string runs = std::to_string(options.rounds);
    PrintRow({"(a) UpdateLayeredWindow 744x454 (baseline)", FormatMs(Median(baselineMs)), FormatRatio(1.0), runs,
              "bare call, whole surface"});
    for (const TimedItem& item : items) {
        if (!item.work) {
            PrintRow({item.name, "n/a", "", "", item.missingNote});
            continue;
        }
        PrintRow({item.name, FormatMs(Median(item.ms)), FormatRatio(Median(item.ratios)), runs,
                  "ratio to (a), round by round"});
    }

    PrintRow({"(f) start-up inside the process, by phase", FormatMs(setUpMs + loadMs + firstPaintMs), "", "1",
              "runtime and GDI+ set-up " + FormatMs(setUpMs) + ", window creation and show " +
                  FormatMs(loadMs - attachMs) + ", attach " + FormatMs(attachMs) + ", first paint " +
                  FormatMs(firstPaintMs) + " (first picture pushed at " +
                  (firstFrameMs ? FormatMs(*firstFrameMs) : std::string("n/a")) + " from the start)"});

    const LiveCounts before = ReadLiveCounts();
    for (int i = 1; i <= options.presents; ++i) {
        form.Present(i % kRebuildEvery == 0);
        if (i % 50 == 0) PumpMessages();
    }
    PumpMessages();
    const LiveCounts after = ReadLiveCounts();
    const std::string presents = std::to_string(options.presents) + " presents";
    PrintRow({"(h) live surfaces", FormatCount(before.surfaces, after.surfaces), "", "",
              presents + " (one in ten rebuilding)"});
    PrintRow({"(h) live GDI objects (owners' count)", FormatCount(before.gdiObjects, after.gdiObjects), "", "", presents});
    PrintRow({"(h) live thunks", FormatCount(before.thunks, after.thunks), "", "",
              presents});

    DestroyWindow(window);
    PumpMessages();
}
