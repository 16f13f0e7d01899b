// Writes one chunk of the filler file: CHUNK_SIZE bytes, all zero but the
// last, which holds a pseudo-random value 1..255, at writePosition. The file
// is opened without sharing and closed again within the call, so no handle
// stays open between chunks. The position advances whatever happens. It
// writes to runState.target (ChooseTarget); a chunk that does not go in
// whole leaves the file as long as it was before it.
//
// When a flush is due (fill/disk_flush.h) it is made on the chunk's own
// handle before it is closed. On NotWritten the last error says why.
#pragma once

#include "platform/win32.h"

enum class ChunkResult {
    Written,     // the whole chunk went into the file (on disk once a flush covers it)
    NotWritten,  // skipped: no target, the file could not be opened, the write failed
    DiskFull,    // not (wholly) written because the disk is full
    NotOnDisk,   // written, but the flush after it failed: the disk did not keep it
};

ChunkResult WriteChunk();

// Whether a system error code says the disk is full.
bool IsDiskFull(DWORD error);
