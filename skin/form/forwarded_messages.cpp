/*
 * Defines the single process-wide list of forwarded message numbers.
 */
#include "skin/form/forwarded_messages.h"

std::vector<UINT> forwardedMessages;
