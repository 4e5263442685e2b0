#pragma once
// Window message numbers that a form passes on to its controls by default. The layer's start-up
// empties the list and nothing in the program adds to it, so forms forward nothing this way.

#include <windows.h>

#include <vector>

extern std::vector<UINT> forwardedMessages;
