#pragma once
// Whether the form core trims the process working set when a form window is activated: the trim
// runs only while this is 0; the layer's start-up sets it to 1, so it never runs in the program.
extern int skipWorkingSetTrim;
