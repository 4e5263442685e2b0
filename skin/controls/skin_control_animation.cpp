// A control's thread timers and its fades: a snapshot of the new look blended into the control's
// surface with a rising constant alpha, one step per tick of the control's animation timer.

#include "skin/controls/skin_control.h"

#include <algorithm>

#include "skin/form/form_registry.h"
#include "skin/render/surface.h"

namespace {

// Runs a control's timers and fades on its window thread. StartTimer and StopTimer keep timer ids
// in classTimers_, and OnTimer passes a tick on only for a listed id. StartAnimation fills a
// reusable record, draws and presents the first step, and starts the one shared animation timer.
// Each OnAnimationTimer tick steps every record, presents once, and drops the timer and list when
// all are finished. timerObserver hears each timer that StartTimer creates.
ControlTimerObserver timerObserver = nullptr;

// The window rectangle of the form window's parent; all zero without one.
RECT ParentRect(HWND form) {
    // Stays all zero with no parent, so a fade records a 0 by 0 parent and the resize check
    // compares 0 with 0.
    RECT rect{};
    if (HWND parent = GetParent(form)) GetWindowRect(parent, &rect);
    return rect;
}

}  // namespace

ControlTimerObserver SetControlTimerObserver(ControlTimerObserver observer) noexcept {
    const ControlTimerObserver previous = timerObserver;
    timerObserver = observer;
    return previous;
}

UINT_PTR SkinControl::StartTimer(int period) {
    // Returns 0 when there is no thunk or SetTimer fails; only a nonzero id is listed and
    // reported. The timer has no window, so its ticks arrive through the thunk.
    return OnWindowThread(UINT_PTR{0}, [&]() -> UINT_PTR {
        const MethodThunk entry = GetTimerThunk();
        if (entry == 0) return 0;
        const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(period), ThunkAs<TIMERPROC>(entry));
        if (timer != 0) classTimers_.push_back(timer);
        if (timer != 0 && timerObserver != nullptr) timerObserver(GetHostWindow(), GetId(), period);
        return timer;
    });
}

// Zero is ignored; otherwise every copy of the id leaves the list, so a late tick is killed by
// OnTimer.
void SkinControl::StopTimer(UINT_PTR timerId) {
    OnWindowThread([&] {
        if (timerId == 0) return;
        KillTimer(nullptr, timerId);
        std::erase(classTimers_, timerId);
    });
}

void SkinControl::OnTimer(HWND, UINT, UINT_PTR timerId, DWORD time) {
    // A tick of a timer this control no longer runs (ids are reused): that timer stops here.
    if (GetId() < 1 || std::find(classTimers_.begin(), classTimers_.end(), timerId) == classTimers_.end()) {
        KillTimer(nullptr, timerId);
        return;
    }
    OnTick(timerId, time);
}

// The 1-based result lets 0 mean none; finished records with the key are skipped because they only
// wait for reuse.
int SkinControl::FindAnimation(int key) const {
    // The list is the window thread's: the ticks change it there.
    return OnWindowThread(0, [&] {
        for (std::size_t i = 0; i < animations_.size(); ++i) {
            if (animations_[i].key == key && animations_[i].finished == 0) return static_cast<int>(i + 1);
        }
        return 0;
    });
}

int SkinControl::FirstFinishedAnimation() const {
    return OnWindowThread(0, [&] {
        for (std::size_t i = 0; i < animations_.size(); ++i) {
            if (animations_[i].finished != 0) return static_cast<int>(i + 1);
        }
        return 0;
    });
}

int SkinControl::StartAnimation(Surface snapshot, const AnimationOptions& options) {
    return OnWindowThread(0, [&] {
        HWND form = GetHostWindow();
        const RECT parent = ParentRect(form);
        // A running fade with this key ends first with its new look copied over, so one key never
        // has two running records.
        StopAnimation(options.key);
        int i = FirstFinishedAnimation();
        if (i == 0) {
            animations_.emplace_back();
            i = static_cast<int>(animations_.size());
        }
        // Width and height default to the element's size; the parent size is kept so StepAnimation
        // can spot a resize mid-fade.
        AnimationRecord& record = animations_[static_cast<std::size_t>(i - 1)];
        record.key = options.key;
        record.finished = 0;
        record.x = options.x;
        record.y = options.y;
        record.width = options.width.value_or(SkinElement::Width());
        record.height = options.height.value_or(SkinElement::Height());
        record.parentWidth = parent.right - parent.left;
        record.parentHeight = parent.bottom - parent.top;
        record.alpha = options.startAlpha;
        record.snapshot = std::move(snapshot);
        record.cornerSize = options.cornerSize;
        // With no record there is no surface to draw on, so the record just filled is removed and
        // 0 returned.
        if (Slot() == nullptr) {
            animations_.erase(animations_.begin() + (i - 1));   // the snapshot goes with it
            return 0;
        }
        StepAnimation(i);
        PresentNow();
        // One timer serves every fade: while it runs, a later fade's options.period is not used.
        // Without a thunk no timer starts and the fade stays at its first step until stopped.
        if (animationTimer_ == 0) {
            const MethodThunk entry = GetAnimationTimerThunk();
            if (entry != 0)
                animationTimer_ = SetTimer(nullptr, 0, static_cast<UINT>(options.period), ThunkAs<TIMERPROC>(entry));
        }
        return 1;
    });
}

int SkinControl::StepAnimation(int index) {
    return OnWindowThread(0, [&] {
        if (index < 1 || index > static_cast<int>(animations_.size())) return 0;
        AnimationRecord& record = animations_[static_cast<std::size_t>(index - 1)];
        if (record.finished != 0) return 0;
        const ControlRecord* slot = Slot();
        HDC surface = slot != nullptr ? slot->surface.get() : nullptr;
        const RECT parent = ParentRect(GetHostWindow());
        // A corner size of 1 or more clips the draw to a rounded rectangle, and the clip is
        // removed afterwards so other painting on the surface is unaffected.
        const bool clipped = record.cornerSize >= 1 && surface != nullptr;
        if (clipped) {
            const Region clip(CreateRoundRectRgn(0, 0, SkinElement::Width() + 1, SkinElement::Height() + 1,
                                                 record.cornerSize, record.cornerSize));
            SelectClipRgn(surface, clip.get());
        }
        // Past kFadeLastBlendAlpha the alpha snaps to 255, so the last step is an exact copy
        // rather than a near-complete blend.
        if (record.alpha > kFadeLastBlendAlpha) record.alpha = 255;
        bool ok = false;
        if (record.alpha == 255) {
            record.finished = 1;
            ok = BitBlt(surface, record.x, record.y, record.width, record.height, record.snapshot.get(), 0, 0, SRCCOPY) != FALSE;
            record.snapshot.reset();
        } else {
            ok = BlendRectConstantAlpha(surface, record.x, record.y, record.width, record.height, record.snapshot.get(), 0,
                                        0, record.width, record.height, record.alpha);
        }
        if (clipped) SelectClipRgn(surface, nullptr);
        // Alpha keeps rising past 255 on a finished record; that is harmless because finished
        // records are never drawn again.
        if (ok) {
            record.alpha += kFadeAlphaStep;
            // The surroundings changed size during the fade: the control is painted anew. (Not
            // while every fade is being ended: that ends them anyway.)
            const bool resized = parent.right - parent.left != record.parentWidth ||
                                 parent.bottom - parent.top != record.parentHeight;
            // StopAnimation clears the list, so record must not be used after this.
            if (resized && !stoppingAll_) {
                StopAnimation();
                Refresh();
            }
            return 1;
        }
        // A failed step ends the fade with the new look copied over.
        record.alpha = 255;
        record.finished = 1;
        if (record.snapshot) {
            BitBlt(surface, record.x, record.y, record.width, record.height, record.snapshot.get(), 0, 0, SRCCOPY);
            record.snapshot.reset();
        }
        return 0;
    });
}

void SkinControl::OnAnimationTimer(HWND, UINT, UINT_PTR timerId, DWORD) {
    // A tick of a timer this control no longer runs (ids are reused): that timer stops here.
    if (GetId() < 1 || animationTimer_ == 0 || timerId != animationTimer_) {
        KillTimer(nullptr, timerId);
        return;
    }
    // count is fixed first; a resize can make a step clear the whole list, and the size check then
    // ends the loop.
    const std::size_t count = animations_.size();
    std::size_t finished = 0;
    for (std::size_t i = 1; i <= count; ++i) {
        StepAnimation(static_cast<int>(i));
        if (animations_.size() < i) break;   // a step ended every fade
        if (animations_[i - 1].finished != 0) ++finished;
    }
    // With every remaining record finished, the timer goes and the list is cleared, so the next
    // StartAnimation makes a new timer.
    if (finished == animations_.size()) {
        if (animationTimer_ != 0) KillTimer(nullptr, animationTimer_);
        animationTimer_ = 0;
        animations_.clear();
    }
    PresentNow();
}

// With a key, only that running fade ends: alpha 255 makes StepAnimation copy the final look and
// mark the record finished, and it stays for reuse. Without a key every fade ends this way and the
// timer and list are cleared.
void SkinControl::StopAnimation(std::optional<int> key) {
    OnWindowThread([&] {
        if (key) {
            const int i = FindAnimation(*key);
            if (i >= 1) {
                animations_[static_cast<std::size_t>(i - 1)].alpha = 255;
                StepAnimation(i);
            }
            return;
        }
        const bool running = animationTimer_ != 0;
        if (running) KillTimer(nullptr, animationTimer_);
        // stoppingAll_ keeps StepAnimation's resize check from calling StopAnimation again while
        // this loop walks the list.
        stoppingAll_ = true;
        for (std::size_t i = 1; i <= animations_.size(); ++i) {
            animations_[i - 1].alpha = 255;
            StepAnimation(static_cast<int>(i));
        }
        stoppingAll_ = false;
        animations_.clear();
        if (running) PresentNow();
        animationTimer_ = 0;
    });
}
