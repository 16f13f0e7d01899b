// The texts of the boxes around a run, from the run's outcome.
#include "app/run_report.h"

#include <gtest/gtest.h>

#include <string>

#include "fill/run_state.h"

namespace {

// The texts are ANSI (Windows-1252): « » ¿ á ó í as single bytes.
struct Outcome {
    // The case tables fill these fields in declaration order, so {300, 1, true} means 300 chunks
    // on disk, 1 not written and the disk full. Fields left out keep these defaults.
    LONGLONG onDisk = 0;
    LONGLONG notWritten = 0;
    bool diskFull = false;
    bool flushFailed = false;
    // ERROR_SUCCESS here means no write error is recorded.
    DWORD cannotWrite = ERROR_SUCCESS;
};

// Overwrites the outcome fields of the shared global runState and leaves the free-space fields
// alone. Capacity is fixed at 1 GiB, so each expected text reads "de 1024 MiB", and chunksWritten
// is kept equal to chunksOnDisk.
void SetOutcome(const Outcome& o)
{
    runState.capacityGiB = 1;
    StoreFileName("relleno.bin");
    runState.chunksOnDisk = o.onDisk;
    runState.chunksWritten = o.onDisk;
    runState.chunksNotWritten = o.notWritten;
    runState.diskFull = o.diskFull;
    runState.flushFailed = o.flushFailed;
    runState.cannotWrite = o.cannotWrite;
}

// An empty expected text means no box. With both diskFull and flushFailed set, the table expects
// the disk-full wording. Chunks not written with no flag set give the could-not-write-everything
// wording.
TEST(RunReport, BoxAfterARunSaysWhatTheDiskHolds)
{
    const struct {
        const char* what;
        Outcome outcome;
        std::string text;
    } cases[] = {
        {"every chunk on disk, or stopped", {1024}, ""},
        {"stopped early", {10}, ""},
        {"disk full", {300, 1, true}, "Disco lleno: escritos 300 de 1024 MiB."},
        {"a flush the disk refused", {603, 0, false, true},
         "No se pudo escribir todo el fichero: escritos 603 de 1024 MiB."},
        {"a disk that said it was full only at a flush", {950, 0, true, true}, "Disco lleno: escritos 950 de 1024 MiB."},
        {"chunks that failed later", {1000, 24}, "No se pudo escribir todo el fichero: escritos 1000 de 1024 MiB."},
        {"could not write at all", {0, 1, false, false, ERROR_ACCESS_DENIED},
         "No se pudo escribir \xABrelleno.bin\xBB: acceso denegado."},
    };
    for (const auto& c : cases) {
        SetOutcome(c.outcome);
        EXPECT_EQ(RunReportText(), c.text) << c.what;
    }
    // runState is global, so the defaults are put back for the tests that follow.
    SetOutcome({});
}

TEST(RunReport, ReasonsInSpanishFromTheSystemsErrorCode)
{
    const struct {
        DWORD error;
        const char* reason;
    } cases[] = {
        {ERROR_WRITE_PROTECT, "el disco est\xE1 protegido contra escritura"},
        {ERROR_ACCESS_DENIED, "acceso denegado"},
        {ERROR_FILENAME_EXCED_RANGE, "el nombre es demasiado largo"},
        {ERROR_INVALID_NAME, "el sistema no admite ese nombre"},
        {ERROR_BAD_PATHNAME, "el sistema no admite ese nombre"},
        {ERROR_PATH_NOT_FOUND, "la carpeta ya no existe"},
        {ERROR_SHARING_VIOLATION, "otro programa tiene el fichero abierto"},
        {ERROR_LOCK_VIOLATION, "otro programa tiene el fichero abierto"},
        {ERROR_NOT_READY, "el disco no est\xE1 disponible"},
        {ERROR_DEV_NOT_EXIST, "el disco no est\xE1 disponible"},
        {ERROR_CRC, "el disco da un error de escritura"},
        {ERROR_IO_DEVICE, "el disco da un error de escritura"},
        {ERROR_GEN_FAILURE, "el disco da un error de escritura"},
        {ERROR_FILE_TOO_LARGE, "el fichero es demasiado grande para este disco"},
        {1392, "error del sistema 1392"},
    };
    // Streaming the code labels a failing case. An unlisted code such as 1392 is expected back as
    // the generic text with its number.
    for (const auto& c : cases) EXPECT_EQ(WriteFailureReason(c.error), c.reason) << c.error;
}

TEST(RunReport, QuestionBeforeReplacingAFileNamesIt)
{
    // The literals are split after \xAB and \xBF because a hex escape runs on over hex digits:
    // \xAB followed by c would be read as the single escape \xABc.
    EXPECT_EQ(ReplaceQuestionText("colmatron-verify"),
              "Ya existe \xAB" "colmatron-verify\xBB y no es un fichero de relleno. \xBF" "Borrarlo y llenarlo?");
}

// A disk that took less than half of what the run put on it is told; a run
// of less than 16 MiB, or one whose free room could not be read, is not
// judged.
TEST(RunReport, DiskThatDidNotFillIsTold)
{
    // Room taken is before minus after. 2000 - 1965 = 35 MiB against 1024 written is under half
    // (512), so the text is expected. 2000 - 1488 = 512 is exactly half and gives no text. When
    // free room grows, the room taken shows as 0.
    constexpr ULONGLONG MiB = 1024 * 1024;
    const struct {
        const char* what;
        LONGLONG onDisk;
        ULONGLONG before, after;
        bool known;
        std::string text;
    } cases[] = {
        {"took it all", 1024, 2000 * MiB, 976 * MiB, true, ""},
        {"took half", 1024, 2000 * MiB, 1488 * MiB, true, ""},
        {"compressed the zeros", 1024, 2000 * MiB, 1965 * MiB, true,
         "El disco solo ocup\xF3 35 MiB por los 1024 MiB escritos: comprime o no guarda los ceros, as\xED que no "
         "est\xE1 lleno."},
        {"free room went up", 64, 100 * MiB, 120 * MiB, true,
         "El disco solo ocup\xF3 0 MiB por los 64 MiB escritos: comprime o no guarda los ceros, as\xED que no "
         "est\xE1 lleno."},
        {"too little written to judge", 15, 100 * MiB, 100 * MiB, true, ""},
        {"free room unknown", 1024, 0, 0, false, ""},
    };
    for (const auto& c : cases) {
        // SetOutcome clears the flags but not the free-space fields, so these are set after it for
        // each case.
        SetOutcome({c.onDisk});
        runState.freeBefore = c.before;
        runState.freeAfter = c.after;
        runState.spaceKnown = c.known;
        EXPECT_EQ(NotFullText(), c.text) << c.what;
    }
    // Clearing spaceKnown keeps the last case's values from being judged by later tests.
    runState.spaceKnown = false;
    SetOutcome({});
}

}  // namespace
