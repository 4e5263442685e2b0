#pragma once
// A bound on a message loop that the test thread runs and that only the code under test can end
// (the program's own loop, a modal dialog's). It is a thread timer of the test thread, so the loop
// itself dispatches it: past its bound it fails the test, naming what the loop waited for, and
// runs `endLoop` there, inside the loop, which must make the loop return (destroy what is left,
// post a quit). It fires at most once; the timer goes with the owner, on every path.
//
// Test thread only; bounds may nest.
#include <windows.h>

#include <functional>
#include <string>

class LoopBound {
public:
    LoopBound(std::string waitedFor, DWORD boundMs, std::function<void()> endLoop);
    ~LoopBound();
    LoopBound(const LoopBound&) = delete;
    LoopBound& operator=(const LoopBound&) = delete;

    // True once the bound passed and the loop was made to end.
    bool Expired() const noexcept { return expired_; }

private:
    static void CALLBACK Fire(HWND, UINT, UINT_PTR timer, DWORD) noexcept;

    std::string waitedFor_;
    DWORD boundMs_;
    std::function<void()> endLoop_;
    UINT_PTR timer_ = 0;
    bool expired_ = false;
};
