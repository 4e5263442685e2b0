/*
 * Each LoopBound starts a windowless thread timer and joins a thread-local list, because the timer
 * callback receives only the timer id. Fire looks the bound up by that id, kills its timer, marks
 * it expired, reports the failure and runs endLoop inside the loop that dispatched the tick. The
 * destructor kills any timer that is still live and leaves the list, so a bound that has gone can
 * no longer be reached.
 */
#include "tests/support/loop_bound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// The live bounds of this thread, found by their timer when it fires.
thread_local std::vector<LoopBound*> liveBounds;
}  // namespace

LoopBound::LoopBound(std::string waitedFor, DWORD boundMs, std::function<void()> endLoop)
    : waitedFor_(std::move(waitedFor)), boundMs_(boundMs), endLoop_(std::move(endLoop)) {
    timer_ = SetTimer(nullptr, 0, boundMs_, &LoopBound::Fire);
    EXPECT_NE(timer_, 0u) << "no timer to bound the loop that waits for " << waitedFor_;
    liveBounds.push_back(this);
}

LoopBound::~LoopBound() {
    if (timer_ != 0) KillTimer(nullptr, timer_);
    liveBounds.erase(std::remove(liveBounds.begin(), liveBounds.end(), this), liveBounds.end());
}

void CALLBACK LoopBound::Fire(HWND, UINT, UINT_PTR timer, DWORD) noexcept {
    const auto found = std::find_if(liveBounds.begin(), liveBounds.end(),
                                    [timer](const LoopBound* bound) { return bound->timer_ == timer; });
    // A tick with no live bound is dropped and its timer killed.
    if (found == liveBounds.end()) {
        KillTimer(nullptr, timer);   // a tick queued before its bound went
        return;
    }
    LoopBound& bound = **found;
    KillTimer(nullptr, bound.timer_);
    // Zeroed so the destructor does not kill the same timer again.
    bound.timer_ = 0;
    bound.expired_ = true;
    ADD_FAILURE() << "the loop waited " << bound.boundMs_ << " ms for " << bound.waitedFor_
                  << "; it was made to end";
    if (bound.endLoop_) bound.endLoop_();
}
