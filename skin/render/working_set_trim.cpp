/*
 * Defines the trim switch; it starts at 0, which allows trimming.
 */
#include "skin/render/working_set_trim.h"

int skipWorkingSetTrim = 0;
