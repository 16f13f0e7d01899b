// Plays the run scripts at the program's own main window: ShowMainWindow
// with its dialog procedure and event handler, its modal loop, the fill's
// pump and the program's message boxes. The window is watched, never
// copied: a subclass of the window logs the commands it receives and the
// labels that paint, and a subclass of the progress bar holds a run after
// each chunk until the script lets it write the next (a Write event), so
// how far a run gets and when the disk fills follow the script alone.
//
// A thread timer plays the events from inside whichever loop is running
// (the modal loop, the fill's pump, a box's loop). A timer message comes
// only when nothing else waits, so each tick finds the queue empty; the
// next event is played once the one before has settled: the marker key
// sent after it has been taken, the activation has settled on a window of
// ours, and a run is held between two chunks or paused. A wait that lasts
// longer than the watchdog is reported and fails the recording.
//
// The files go into the executable's folder, as the program's always do:
// the recorder is started from a scratch folder (record.sh).
#pragma once

#include <cstdio>
#include <vector>

#include "tests/differential/scripts.h"

// Writes one line per event, after a "0 start" line per script. Returns the
// number of waits that ran out.
int RecordRuns(std::FILE* log, const std::vector<Script>& scripts);
