// Which file a run may touch, and the only ways it touches it. The typed
// name means the entry the platform itself resolves it to in the
// executable's folder: on Windows with trailing spaces and dots dropped and
// case ignored, on POSIX by the host file system's own lookup. Every handle
// is checked for where it really leads before anything is changed through
// it, so a link never carries a change out of the folder, and a hard link's
// other names never see the filler's data.
#pragma once

#include "platform/win32.h"

// Chooses the run's file from fileName: sets runState.target, .earlier and
// .targetFolder, or empties them all when there is no safe target: no
// TargetPath, a name that resolves to the folder itself or outside it
// ("." or ".."; on Windows also "   " and "..."), or another entry's 8.3
// alias.
void ChooseTarget();

// What the run would find of an earlier file of the name (after
// ChooseTarget): none it would remove (no entry, a folder, a pipe or
// device, a link that leads elsewhere), one it may replace without asking
// (empty or a filler file, fill/filler_file.h), or another file, which is
// replaced only when the user agrees (runState.replaceAnyEarlier).
enum class EarlierFile { None, Filler, Other };
EarlierFile ExamineEarlierFile();

// Removes the entry the name resolved to when the run started, after
// resetting its attributes to archive alone (so read-only, hidden and
// system ones go too). A folder, a pipe or device, a link that leads
// elsewhere, an entry held open by another program or one the system
// refuses is left as it is. False, with nothing touched, when the entry is
// another file than a filler file and the user did not agree to lose it:
// the run must not write then.
bool RemoveEarlierFile();

// Opens the filler file for reading and writing without sharing, creating
// it when missing. Fails (ERROR_ACCESS_DENIED) when the handle would lead
// anywhere but the file of the chosen name in the folder, or to a file with
// other names too; a full disk at the creation leaves ERROR_DISK_FULL.
HANDLE OpenFillerFile();
