// The POSIX entry point: `colmatron [CARPETA]`. The options and the folder
// are looked at before the terminal is taken, so that a wrong command line
// gets its answer on a shell that still shows it; then the program runs in
// the terminal it was started from, with the terminal front-end drawing its
// windows and the folder it fills on the status line.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/command_line.h"
#include "platform/terminal/terminal_frontend.h"
#include "platform/terminal/terminal_process.h"
#include "platform/win32.h"

namespace {

const char kUsage[] = "Uso: colmatron [OPCI\u00D3N]... [CARPETA]\n";

const char kHelp[] =
    "Llena la CARPETA con un fichero de relleno del tama\u00F1o que se elija (de 1 a\n"
    "200 GiB), escrito a trozos de 1 MiB: para ocupar el espacio de un disco, o\n"
    "para saber despu\u00E9s, con colmatron-verify, si el disco guarda lo que se le da.\n"
    "Sin CARPETA llena la carpeta del programa; la orden instalada (colmatron)\n"
    "llena entonces la carpeta actual.\n"
    "\n"
    "En la ventana: Tab pasa de un control a otro, Espacio o Intro pulsa el\n"
    "bot\u00F3n, F4 o Alt+Abajo abre la lista de tama\u00F1os, el bot\u00F3n X o Ctrl+C sale\n"
    "y Ctrl+Z suspende (fg la devuelve). El nombre del fichero hay que escribirlo:\n"
    "de 1 a 128 bytes, sin ninguno de \\ / : * ? \" < > |.\n"
    "\n"
    "Opciones:\n"
    "  -h, --help       muestra esta ayuda y sale\n"
    "  -V, --version    muestra la versi\u00F3n y sale\n"
    "\n"
    "Estado de salida: 0 al cerrar la ventana; 2 si la orden o la carpeta no\n"
    "valen.\n";

// Characters no Windows name may hold: the stand-in refuses a path with one.
bool HasForbiddenCharacter(const std::string& path)
{
    for (unsigned char c : path)
        if (c < 0x20 || std::strchr("\"*<>?|", c) != nullptr) return true;
    return false;
}

// The filler file's path, with the name, is at most 255 UTF-16 units: the
// folder in the Windows form the program sees must leave room for a name.
bool FolderTooLong(const std::string& path)
{
    const int units = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    if (units <= 0) return false;
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), units);
    WCHAR full[4096];
    const DWORD n = GetFullPathNameW(wide.c_str(), 4096, full, nullptr);
    if (n == 0 || n >= 4096) return false;
    const DWORD withSlash = full[n - 1] == L'\\' ? n : n + 1;
    return withSlash >= 255;
}

// Empty when the folder can be filled, else what to tell the user.
std::string FolderProblem(const std::string& folder)
{
    const std::string quoted = "\u00AB" + folder + "\u00BB";
    if (folder.empty()) return "la carpeta no puede ser un texto vac\u00EDo.";
    if (HasForbiddenCharacter(folder))
        return "la ruta " + quoted + " tiene un car\u00E1cter que un nombre de Windows no admite (\" * < > ? |).";
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "no existe la carpeta " + quoted + ".";
        if (errno == EACCES) return "no hay permiso para llegar a la carpeta " + quoted + ".";
        return "no se puede usar la carpeta " + quoted + " (" + std::strerror(errno) + ").";
    }
    if (!S_ISDIR(st.st_mode)) return quoted + " no es una carpeta.";
    if (FolderTooLong(folder))
        return "la ruta de la carpeta " + quoted + " es demasiado larga: caben 254 caracteres con el nombre del fichero.";
    return std::string();
}

// The folder as the status line shows it: absolute, links resolved.
std::string ShownFolder(const std::string& folder)
{
    char resolved[PATH_MAX];
    return realpath(folder.c_str(), resolved) ? resolved : folder;
}

// Text in the locale's character set: under LANG=C the accents and the
// quotes take their ASCII forms.
void Print(FILE* to, const std::string& utf8) { std::fputs(standin::terminal::ToLocaleText(utf8).c_str(), to); }

int CommandLineError(const std::string& message)
{
    Print(stderr, "colmatron: " + message + "\n" + kUsage + "Prueba \u00ABcolmatron --help\u00BB.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // The locale's character set, for what is printed before the terminal
    // is taken (which sets the same).
    std::setlocale(LC_CTYPE, "");
    std::vector<std::string> folders;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            folders.push_back(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "-h" || arg == "--help") {
            Print(stdout, std::string(kUsage) + "\n" + kHelp);
            return 0;
        } else if (arg == "-V" || arg == "--version") {
            std::printf("colmatron %s\nLicencia MIT.\n", COLMATRON_VERSION);
            return 0;
        } else {
            return CommandLineError("opci\u00F3n desconocida \u00AB" + arg + "\u00BB.");
        }
    }
    if (folders.size() > 1) return CommandLineError("se llena una sola carpeta; sobra \u00AB" + folders[1] + "\u00BB.");
    const std::string folder = folders.empty() ? std::string() : folders[0];
    if (!folders.empty()) {
        const std::string problem = FolderProblem(folder);
        if (!problem.empty()) {
            Print(stderr, "colmatron: " + problem + "\n");
            return 2;
        }
    }
    // The program reads its folder as a Windows program would, from its
    // command line: the options are not part of it.
    std::vector<std::string> arguments = {argv[0]};
    if (!folders.empty()) arguments.push_back(folder);
    standin::SetCommandLineArguments(arguments);
    if (!folders.empty()) standin::terminal::SetStatusFolder(ShownFolder(folder));

    std::string error;
    if (!standin::terminal::StartTerminal(error)) {
        std::fprintf(stderr, "colmatron: %s\n", error.c_str());
        return 2;
    }
    char commandLine[] = "";
    const int result = WinMain(GetModuleHandleW(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    standin::terminal::StopTerminal();
    return result;
}
