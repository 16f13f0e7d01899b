// colmatron-verify [--json] FILE...
//
// Reads filler files back from the disk and checks every chunk against the
// run that wrote it, found from the file itself. Exit status: 0 when every
// file holds what was written, 1 when one does not (or is no filler file),
// 2 for a usage error or a file that cannot be read; of several, the
// highest. The other files are still checked.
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
    bool shown;
    std::string file;
    Clock::time_point start;
    Clock::time_point lastDrawn;
    std::size_t width;  // of the line drawn last, to blank it
};
Progress progress;

constexpr auto kRedraw = std::chrono::milliseconds(250);

void DrawLine(const std::string& line)
{
    std::string text = "\r" + line;
    if (line.size() < progress.width) text += std::string(progress.width - line.size(), ' ');
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    progress.width = line.size();
}

std::string Duration(double seconds)
{
    const long long s = static_cast<long long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

void ShowProgress(long long bytesRead, long long bytes)
{
    const Clock::time_point now = Clock::now();
    if (now - progress.lastDrawn < kRedraw || bytes <= 0) return;
    progress.lastDrawn = now;
    const double seconds = std::chrono::duration<double>(now - progress.start).count();
    const double rate = seconds > 0 ? bytesRead / seconds : 0;  // bytes a second
    char text[160];
    std::snprintf(text, sizeof text, "%s: %lld %% le\u00eddo, %.0f MiB/s, faltan %s", progress.file.c_str(),
                  bytesRead * 100 / bytes, rate / (1024 * 1024),
                  rate > 0 ? Duration((bytes - bytesRead) / rate).c_str() : "--:--:--");
    DrawLine(text);
}

void ClearProgress()
{
    if (progress.width == 0) return;
    DrawLine("");
    std::fputs("\r", stderr);
    progress.width = 0;
}

int Usage()
{
    std::fprintf(stderr, "Uso: %s [--json] FICHERO...\n", ProgramName());
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    progress.shown = SetUpConsole();
    bool json = false;
    std::vector<std::string> files;
    bool options = true;
    for (const std::string& arg : CommandLineArguments(argc, argv)) {
        if (options && arg == "--") options = false;
        else if (options && arg == "--json") json = true;
        else if (options && (arg == "--help" || arg == "-h")) {
            std::printf("Uso: %s [--json] FICHERO...\n"
                        "Lee de nuevo del disco ficheros escritos por Colmatron y comprueba cada bloque.\n"
                        "Sale con 0 si todos est\u00e1n intactos, 1 si alguno no lo est\u00e1 o no es de Colmatron,\n"
                        "2 si alguno no se puede leer.\n",
                        ProgramName());
            return 0;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "%s: opci\u00f3n desconocida: %s\n", ProgramName(), arg.c_str());
            return Usage();
        } else files.push_back(arg);
    }
    if (files.empty()) return Usage();

    int status = 0;
    for (const std::string& path : files) {
        progress.file = path;
        progress.start = progress.lastDrawn = Clock::now();
        const FileReport report = CheckFile(path, progress.shown ? ShowProgress : nullptr);
        ClearProgress();
        if (!report.error.empty()) {
            std::fprintf(stderr, "%s: no se puede leer %s: %s.\n", ProgramName(), path.c_str(), report.error.c_str());
            status = 2;
        } else if (!FileIsIntact(report) && status == 0) {
            status = 1;
        }
        if (json) std::printf("%s\n", ReportJson(report).c_str());
        else if (report.error.empty()) std::fputs(ReportText(report).c_str(), stdout);
        std::fflush(stdout);
    }
    return status;
}
