#pragma once
#include "platform/runtime_forms.h"

// The stored layout of the start-up window "窗口": 744x454 at 50,50, empty title, timer stopped.
WindowLayout StartWindowLayout();
