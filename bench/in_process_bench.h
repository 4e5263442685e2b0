#pragma once
// The items timed inside one process, against a bare UpdateLayeredWindow of a surface the
// installer form's size measured in the same rounds: the installer's form presented without
// and with a rebuild, a control's repaint, a whole background cross-fade, and what is left
// alive after many presents.

struct InProcessOptions {
    int rounds = 30;        // timed rounds, after one uncounted warm-up round
    int presents = 1000;    // presents before the live-object counts are read again
};

// Prints rows (a) to (e) and (h) of the table.
void RunInProcessBench(const InProcessOptions& options);
