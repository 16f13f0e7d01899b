// GetCommandLineW: the process's arguments, quoted as a Windows parent
// quotes them, so that CommandLineToArgvW parses the very same arguments
// back: the program's path between quotes (it cannot hold one), and each
// argument bare when it has no blank or quote, otherwise between quotes with
// every backslash before a quote, and before the closing one, doubled and a
// quote inside it escaped by one more backslash.
#include <string>
#include <vector>

#include "platform/posix/command_line.h"
#include "platform/posix/kernel32.h"
#include "platform/posix/kernel32/host_paths.h"
#include "platform/posix/kernel32/utf16_text.h"

namespace {

std::wstring commandLine;
bool commandLineSet = false;

void AppendQuoted(const std::u16string& argument, std::wstring& out)
{
    if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == std::u16string::npos) {
        out.append(argument.begin(), argument.end());
        return;
    }
    out += L'"';
    size_t backslashes = 0;
    for (char16_t unit : argument) {
        if (unit == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and one more escapes it.
        const size_t copies = unit == u'"' ? 2 * backslashes + 1 : backslashes;
        out.append(copies, L'\\');
        out += static_cast<WCHAR>(unit);
        backslashes = 0;
    }
    // Before the closing quote they are doubled, or it would be escaped.
    out.append(2 * backslashes, L'\\');
    out += L'"';
}

std::wstring ModuleCommandLine()
{
    WCHAR module[4096];
    const DWORD n = GetModuleFileNameW(nullptr, module, 4096);
    return L"\"" + std::wstring(module, n < 4096 ? n : 0) + L"\"";
}

}  // namespace

void standin::SetCommandLineArguments(const std::vector<std::string>& hostArguments)
{
    commandLine = ModuleCommandLine();
    for (size_t i = 1; i < hostArguments.size(); ++i) {
        std::u16string argument;
        AppendHostName(hostArguments[i], argument);
        commandLine += L' ';
        AppendQuoted(argument, commandLine);
    }
    commandLineSet = true;
}

LPWSTR GetCommandLineW()
{
    if (!commandLineSet) {
        commandLine = ModuleCommandLine();
        commandLineSet = true;
    }
    return commandLine.data();
}
