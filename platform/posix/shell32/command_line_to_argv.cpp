// CommandLineToArgvW: the arguments of a command line, in one block of
// local memory (the pointer array, ended by a null, then the texts).
#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/kernel32.h"
#include "platform/posix/shell32.h"

namespace {

bool IsBlank(WCHAR c) { return c == L' ' || c == L'\t'; }

std::vector<std::wstring> Split(const WCHAR* p)
{
    std::vector<std::wstring> arguments;
    // The program's name: no escapes, since a path holds no quote.
    std::wstring program;
    if (*p == L'"') {
        for (++p; *p && *p != L'"'; ++p) program += *p;
        if (*p == L'"') ++p;
    } else {
        for (; *p && !IsBlank(*p); ++p) program += *p;
    }
    arguments.push_back(program);

    for (;;) {
        while (IsBlank(*p)) ++p;
        if (*p == 0) break;
        std::wstring argument;
        bool quoted = false;
        while (*p && (quoted || !IsBlank(*p))) {
            if (*p == L'\\') {
                size_t backslashes = 0;
                for (; *p == L'\\'; ++p) ++backslashes;
                if (*p != L'"') {
                    argument.append(backslashes, L'\\');
                    continue;
                }
                argument.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1) {
                    argument += L'"';
                    ++p;
                    continue;
                }
            }
            if (*p == L'"') {
                ++p;
                if (quoted && *p == L'"') {
                    // A doubled quote in a quoted part is a quote, and ends
                    // the quoted part (as Wine shows; the documentation
                    // does not say).
                    argument += L'"';
                    ++p;
                    quoted = false;
                } else {
                    quoted = !quoted;
                }
                continue;
            }
            argument += *p++;
        }
        arguments.push_back(argument);
    }
    return arguments;
}

}  // namespace

LPWSTR* CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs)
{
    if (lpCmdLine == nullptr || pNumArgs == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<std::wstring> arguments;
    if (*lpCmdLine == 0) {
        WCHAR module[MAX_PATH + 1];
        const DWORD n = GetModuleFileNameW(nullptr, module, MAX_PATH + 1);
        arguments.push_back(std::wstring(module, n <= MAX_PATH ? n : 0));
    } else {
        arguments = Split(lpCmdLine);
    }

    size_t units = 0;
    for (const std::wstring& a : arguments) units += a.size() + 1;
    const size_t pointers = (arguments.size() + 1) * sizeof(LPWSTR);
    BYTE* block = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, pointers + units * sizeof(WCHAR)));
    if (block == nullptr) return nullptr;
    LPWSTR* argv = reinterpret_cast<LPWSTR*>(block);
    WCHAR* text = reinterpret_cast<WCHAR*>(block + pointers);
    for (size_t i = 0; i < arguments.size(); ++i) {
        argv[i] = text;
        std::memcpy(text, arguments[i].c_str(), (arguments[i].size() + 1) * sizeof(WCHAR));
        text += arguments[i].size() + 1;
    }
    argv[arguments.size()] = nullptr;
    *pNumArgs = static_cast<int>(arguments.size());
    return argv;
}
