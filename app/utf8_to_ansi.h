#pragma once
// UTF-8 bytes to text in code page 936, whatever the system's ANSI code page: through UTF-16, the
// whole byte count at once; the result is read up to its first zero. Empty bytes give empty text.
#include "platform/values.h"

Text Utf8ToAnsi(ByteView utf8);
