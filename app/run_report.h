// The texts of the boxes around a run, in the program's voice: the question
// before an earlier file that is not a filler file is replaced, and what a
// run that ended short, could not write, or did not fill the disk says.
// All are ANSI texts of the system code page, as the window's texts are.
#pragma once

#include <string>

#include "platform/win32.h"

// "Ya existe «NOMBRE» y no es un fichero de relleno. ¿Borrarlo y llenarlo?"
std::string ReplaceQuestionText(const std::string& name);

// Why a file could not be written, from the system's error code, in
// Spanish: "acceso denegado", ...; "error del sistema N" for any other.
std::string WriteFailureReason(DWORD error);

// The box that ends a run which could not write or left chunks off the
// disk, from the last run's counts (N: the MiB the disk holds):
//   "No se pudo escribir «NOMBRE»: REASON."
//   "Disco lleno: escritos N de M MiB."
//   "No se pudo escribir todo el fichero: escritos N de M MiB."
// Empty when every chunk went in, or the run was stopped.
std::string RunReportText();

// "El disco solo ocupó X MiB por los N MiB escritos: comprime o no guarda
// los ceros, así que no está lleno." when the disk took less than half of
// what the run wrote (fill/disk_room.h); empty otherwise.
std::string NotFullText();
