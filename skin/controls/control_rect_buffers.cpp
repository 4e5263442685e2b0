/*
 * Stores rectangles in the shared buffers, and reads a reply back only when the answer points at
 * the reply buffer.
 */
#include "skin/controls/control_rect_buffers.h"

RECT rectReplyBuffer{};
RECT leftRectBuffer{};
RECT topRectBuffer{};
RECT moveRectBuffer{};
RECT childRectBuffer{};

LPARAM PutRect(RECT& buffer, const RECT& rect) noexcept {
    buffer = rect;
    return RectAddress(buffer);
}

std::optional<RECT> ReadRectReply(LRESULT answer) noexcept {
    if (answer != RectAddress(rectReplyBuffer)) return std::nullopt;
    return rectReplyBuffer;
}
