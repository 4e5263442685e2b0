/*
 * Keeps, per thread, a list of windows with an animation playing; a run claims its window only
 * when it is unlisted.
 */
#include "skin/animation/animation_run.h"

#include <algorithm>
#include <vector>

namespace {

struct Mark {
    HWND window;
    AnimationKind kind;
};

thread_local std::vector<Mark> playing;

auto FindMark(HWND window) {
    return std::find_if(playing.begin(), playing.end(), [window](const Mark& m) { return m.window == window; });
}

}  // namespace

AnimationRun::AnimationRun(HWND window, AnimationKind kind) : window_(window) {
    // A null window is never claimed; an already-listed window keeps the first run's mark.
    if (window == nullptr || FindMark(window) != playing.end()) return;
    playing.push_back({window, kind});
    claimed_ = true;
}

AnimationRun::~AnimationRun() {
    if (!claimed_) return;
    // Only the claiming run removes the mark, so a refused nested run cannot end the outer one's.
    if (auto it = FindMark(window_); it != playing.end()) playing.erase(it);
}

bool AnimationRun::IsPlaying(HWND window) noexcept {
    return FindMark(window) != playing.end();
}

bool AnimationRun::IsPlaying(HWND window, AnimationKind kind) noexcept {
    auto it = FindMark(window);
    return it != playing.end() && it->kind == kind;
}
