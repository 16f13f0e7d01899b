/*
 * Makes the Spanish texts the window shows around a fill, as ANSI bytes that the caller converts.
 * RunReportText reads runState in a fixed order: a write error first, then a full disk, then
 * chunks left unwritten or a failed flush. It returns empty when none of these applies.
 * NotFullText asks DiskTookLessThanHalf and makes a text only when that returns true.
 */
#include "app/run_report.h"

#include <cstdio>

#include "fill/disk_room.h"
#include "fill/run_state.h"

namespace {

// The guillemets and accented letters as the ANSI code page (Windows-1252)
// holds them.
const std::string kOpenQuote = "\xAB";
const std::string kCloseQuote = "\xBB";

std::string Quoted(const std::string& name) { return kOpenQuote + name + kCloseQuote; }

// Count("Disco lleno", 3072, 4096) gives "Disco lleno: escritos 3072 de 4096 MiB."; chunk counts
// are printed under the unit MiB.
std::string Count(const char* what, LONGLONG onDisk, LONGLONG asked)
{
    char text[128];
    std::snprintf(text, sizeof text, "%s: escritos %lld de %lld MiB.", what, static_cast<long long>(onDisk),
                  static_cast<long long>(asked));
    return text;
}

}  // namespace

std::string ReplaceQuestionText(const std::string& name)
{
    // The literal is split after the escape so the B that follows is not read as one more hex
    // digit of it.
    return "Ya existe " + Quoted(name) + " y no es un fichero de relleno. \xBF" "Borrarlo y llenarlo?";
}

std::string WriteFailureReason(DWORD error)
{
    switch (error) {
    case ERROR_WRITE_PROTECT: return "el disco est\xE1 protegido contra escritura";
    case ERROR_ACCESS_DENIED: return "acceso denegado";
    case ERROR_FILENAME_EXCED_RANGE: return "el nombre es demasiado largo";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return "el sistema no admite ese nombre";
    case ERROR_PATH_NOT_FOUND: return "la carpeta ya no existe";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "otro programa tiene el fichero abierto";
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST: return "el disco no est\xE1 disponible";
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_GEN_FAILURE: return "el disco da un error de escritura";
    case ERROR_FILE_TOO_LARGE: return "el fichero es demasiado grande para este disco";
    // Codes not listed are shown by number: 1234 gives "error del sistema 1234".
    default: return "error del sistema " + std::to_string(error);
    }
}

std::string RunReportText()
{
    if (runState.cannotWrite != ERROR_SUCCESS)
        return "No se pudo escribir " + Quoted(runState.fileName) + ": " + WriteFailureReason(runState.cannotWrite) + ".";
    // The size asked for, in chunks: 4 GiB is 4 × CHUNKS_PER_GIB.
    const LONGLONG asked = static_cast<LONGLONG>(runState.capacityGiB) * CHUNKS_PER_GIB;
    if (runState.diskFull) return Count("Disco lleno", runState.chunksOnDisk, asked);
    // A run that left nothing unwritten and flushed without error reports nothing.
    if (runState.chunksNotWritten == 0 && !runState.flushFailed) return std::string();
    return Count("No se pudo escribir todo el fichero", runState.chunksOnDisk, asked);
}

std::string NotFullText()
{
    ULONGLONG taken = 0;
    if (!DiskTookLessThanHalf(taken)) return std::string();
    char text[192];
    std::snprintf(text, sizeof text,
                  "El disco solo ocup\xF3 %llu MiB por los %lld MiB escritos: comprime o no guarda los ceros, "
                  "as\xED que no est\xE1 lleno.",
                  static_cast<unsigned long long>(taken / CHUNK_SIZE), static_cast<long long>(runState.chunksOnDisk));
    return text;
}
