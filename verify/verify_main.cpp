// colmatron-verify [--json] FILE...
//
// Reads filler files back from the disk and checks every chunk against the
// run that wrote it, found from the file itself. Exit status: 0 when every
// file holds what was written, 1 when one does not (a chunk missing,
// damaged or unreadable, or no filler file at all), 2 for a wrong command
// line or a file that cannot be opened; of several, the highest. The other
// files are still checked.
//
// On Windows, started on its own (a double click, or files dropped on it)
// it asks for a file when given none, and keeps its console open at the
// end until a key is pressed; from a prompt it behaves as everywhere.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "verify/file_check.h"
#include "verify/platform.h"
#include "verify/report_text.h"

namespace {

using Clock = std::chrono::steady_clock;

// The progress line on standard error, for a terminal only.
struct Progress {
    std::string file;
    Clock::time_point start;
    Clock::time_point lastDrawn;
    std::size_t width = 0;  // of the line drawn last, to blank it
};

constexpr auto kRedraw = std::chrono::milliseconds(250);

void DrawLine(Progress& progress, const std::string& line)
{
    std::string text = "\r" + line;
    if (line.size() < progress.width) text += std::string(progress.width - line.size(), ' ');
    WriteText(stderr, text);
    progress.width = line.size();
}

std::string Duration(double seconds)
{
    const long long s = static_cast<long long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

void ShowProgress(Progress& progress, long long bytesDone, long long bytes)
{
    const Clock::time_point now = Clock::now();
    if (now - progress.lastDrawn < kRedraw || bytes <= 0) return;
    progress.lastDrawn = now;
    const double seconds = std::chrono::duration<double>(now - progress.start).count();
    const double rate = seconds > 0 ? bytesDone / seconds : 0;  // bytes a second
    char text[160];
    std::snprintf(text, sizeof text, "%s: %lld %% le\u00eddo, %.0f MiB/s, faltan %s", progress.file.c_str(),
                  bytesDone * 100 / bytes, rate / (1024 * 1024),
                  rate > 0 ? Duration((bytes - bytesDone) / rate).c_str() : "--:--:--");
    DrawLine(progress, text);
}

void ClearProgress(Progress& progress)
{
    if (progress.width == 0) return;
    DrawLine(progress, "");
    WriteText(stderr, "\r");
    progress.width = 0;
}

void PrintUsage(std::FILE* to)
{
    const std::string name = ProgramName();
    WriteText(to, "Uso: " + name + " [--json] FICHERO...\n       " + name + " --version | --help\n");
}

void PrintHelp()
{
    PrintUsage(stdout);
    WriteText(
        stdout,
        "Lee de nuevo del disco ficheros escritos por Colmatron y comprueba cada bloque de 1 MiB\n"
        "contra la pasada que lo escribi\u00f3, que encuentra en el propio fichero. Cada bloque es:\n"
        "  intacto   guarda lo que se escribi\u00f3;\n"
        "  vac\u00edo     todo ceros, como deja un disco que no guard\u00f3 lo que recibi\u00f3;\n"
        "  da\u00f1ado    guarda otra cosa: bytes cambiados, o un bloque de otro sitio (\"repiten otro\n"
        "            bloque\": un disco que aparenta m\u00e1s capacidad de la que tiene);\n"
        "  ilegible  el disco da un error al leerlo.\n"
        "Tambi\u00e9n dice cu\u00e1nto guarda de verdad el sistema de ficheros (huecos, compresi\u00f3n).\n"
        "  --json         un objeto JSON de una l\u00ednea por fichero, en lugar del texto\n"
        "  -V, --version  la versi\u00f3n\n"
        "  -h, --help     esta ayuda\n"
        "Sale con 0 si todos los bloques de todos los ficheros est\u00e1n intactos; 1 si alguno no lo\n"
        "est\u00e1 o no es un fichero de Colmatron; 2 si la orden est\u00e1 mal o alg\u00fan fichero no se\n"
        "puede abrir.\n");
}

// Checks the files in order; the exit status.
int CheckFiles(const std::vector<std::string>& files, bool json, bool showProgress)
{
    int status = 0;
    for (const std::string& path : files) {
        Progress progress;
        progress.file = path;
        progress.start = progress.lastDrawn = Clock::now();
        ProgressFunction show;
        if (showProgress) show = [&progress](long long done, long long bytes) { ShowProgress(progress, done, bytes); };
        const FileReport report = CheckFile(path, show);
        ClearProgress(progress);
        if (!report.error.empty()) {
            WriteText(stderr, std::string(ProgramName()) + ": no se puede leer " + path + ": " + report.error + ".\n");
            status = 2;
        } else if (!FileIsIntact(report) && status == 0) {
            status = 1;
        }
        if (json) WriteText(stdout, ReportJson(report) + "\n");
        else if (report.error.empty()) WriteText(stdout, ReportText(report));
        std::fflush(stdout);
    }
    return status;
}

// What the command line asks for; status >= 0 when it is answered already.
struct Request {
    bool json = false;
    std::vector<std::string> files;
    int status = -1;
};

Request ReadCommandLine(const std::vector<std::string>& args)
{
    Request request;
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--json") {
            request.json = true;
        } else if (options && (arg == "--help" || arg == "-h")) {
            PrintHelp();
            request.status = 0;
            return request;
        } else if (options && (arg == "--version" || arg == "-V")) {
            WriteText(stdout, std::string(ProgramName()) + " " + COLMATRON_VERSION + "\n");
            request.status = 0;
            return request;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            WriteText(stderr, std::string(ProgramName()) + ": opci\u00f3n desconocida: " + arg + "\n");
            PrintUsage(stderr);
            request.status = 2;
            return request;
        } else {
            request.files.push_back(arg);
        }
    }
    return request;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool showProgress = SetUpConsole();
    const bool onItsOwn = StartedOnItsOwn();
    Request request = ReadCommandLine(CommandLineArguments(argc, argv));
    if (request.status < 0 && request.files.empty()) {
        std::string chosen;
        if (onItsOwn && AskForFile(chosen)) {
            request.files.push_back(chosen);
        } else {
            if (onItsOwn) WriteText(stderr, "No se ha elegido ning\u00fan fichero.\n");
            PrintUsage(stderr);
            request.status = 2;
        }
    }
    if (request.status < 0) request.status = CheckFiles(request.files, request.json, showProgress);
    std::fflush(stdout);
    if (onItsOwn) WaitForKeyToClose();
    return request.status;
}
