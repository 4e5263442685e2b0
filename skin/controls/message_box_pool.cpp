#include "skin/controls/message_box_pool.h"

#include "platform/fatal_error.h"

MessageBoxPool::MessageBoxPool() {
    boxes_.push_back(std::make_unique<SkinMessageBox>());
}

int MessageBoxPool::FindIdle() const noexcept {
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        if (!boxes_[i]->IsBusy()) return static_cast<int>(i) + 1;
    }
    return 0;
}

SkinMessageBox& MessageBoxPool::Box(int index) {
    if (index < 1 || index > Count()) FatalError("数组下标越界。");
    return *boxes_[static_cast<std::size_t>(index - 1)];
}

int MessageBoxPool::Show(HWND owner, MessageBoxOptions options) {
    if (!options.opacity) options.opacity = kDefaultOpacity;
    int index = FindIdle();
    if (index == 0) {
        boxes_.push_back(std::make_unique<SkinMessageBox>());
        index = Count();
    }
    // The box is reached by reference: a nested showing may grow the pool meanwhile, which moves
    // the pointers but never the boxes.
    return Box(index).Show(owner, options);
}

MessageBoxPool& messageBoxPool() {
    static MessageBoxPool pool;
    return pool;
}

int ShowMessageBox(HWND owner, const MessageBoxOptions& options) {
    return messageBoxPool().Show(owner, options);
}
