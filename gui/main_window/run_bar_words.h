#pragma once
// The whole run's words in the tab's progress bar while a list is verified or made. The
// bar lies over the end of the status line, where those words follow the tab's own text,
// so the bar itself carries as many of them as its width holds: all of them, else the time
// left alone, else the count. The bar still moves through the file the run waits on.

#include "tasks/whole_run_text.h"

class QProgressBar;

// At the start of a run: no words of an earlier run, and the words drawn as on an enabled
// bar, though the tabs are disabled while the run goes: on a dark theme the disabled
// colours put light text on a light grey bar.
void StartRunBar(QProgressBar& bar);
// Shows the words that fit, or none.
void ShowRunBarWords(QProgressBar& bar, const TWholeRunWords& words);
