#pragma once
// The five process-wide rectangles through which controls, their containers and their form pass
// a rectangle by address (lParam) with a control message. The receiver copies the 16 bytes at
// once; the next message of the same kind replaces them. They live as long as the process and
// are used on the user-interface thread only.

#include <windows.h>

#include <optional>

extern RECT rectReplyBuffer;   // answers of GetRect and GetWindowRect
extern RECT leftRectBuffer;    // the Left setter's move
extern RECT topRectBuffer;     // the Top setter's move
extern RECT moveRectBuffer;    // Move's notice to a container
extern RECT childRectBuffer;   // registration's notice to a container

// The buffer's address as a message value.
inline LPARAM RectAddress(RECT& buffer) noexcept {
    return reinterpret_cast<LPARAM>(&buffer);
}

// Stores the rectangle in the buffer and answers the buffer's address.
LPARAM PutRect(RECT& buffer, const RECT& rect) noexcept;

// The rectangle of a GetRect or GetWindowRect answer: read only when the answer is the address
// of the reply buffer (a control that is gone, or no control, answers something else).
std::optional<RECT> ReadRectReply(LRESULT answer) noexcept;
