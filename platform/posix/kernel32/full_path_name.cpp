// GetFullPathNameW: a path made absolute, with "." and ".." resolved. The
// other parts stay as they are: the host's own lookup keeps a name's
// trailing dots and spaces, which Windows would drop.
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/posix/kernel32.h"
#include "platform/posix/kernel32/host_errors.h"
#include "platform/posix/kernel32/host_paths.h"
#include "platform/posix/kernel32/utf16_text.h"

DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart)
{
    // A null or empty name fails here, so path is never empty below and path[0] and path.back()
    // are safe to read.
    if (lpFileName == nullptr || lpFileName[0] == 0) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::u16string path = WideUnits(lpFileName);
    // Only a leading separator counts as absolute; any other name is joined after the working
    // directory in Windows form.
    if (path[0] != u'\\' && path[0] != u'/') {
        std::string cwd(4096, '\0');
        if (getcwd(cwd.data(), cwd.size()) == nullptr) {
            SetLastErrorFromErrno(errno);
            return 0;
        }
        // getcwd fills only part of the 4096 zeroed units; cut at the first NUL.
        cwd.resize(cwd.find('\0'));
        path = WindowsFormOfHostPath(cwd) + u'\\' + path;
    }
    std::vector<std::u16string> parts;
    std::u16string part;
    // Read before splitting, because splitting drops empty parts and would lose a trailing
    // separator.
    const bool endsInSeparator = path.back() == u'\\' || path.back() == u'/';
    // Running to i == size flushes the last part as if a separator followed; "\a\.\b\..\c" leaves
    // parts a, c and gives "\a\c".
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != u'\\' && path[i] != u'/') {
            part += path[i];
            continue;
        }
        if (part == u"..") {
            // ".." at the root stays at the root.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        part.clear();
    }
    std::u16string full;
    for (const std::u16string& p : parts) full += u'\\' + p;
    // With every part gone the result is "\".
    if (full.empty() || endsInSeparator) full += u'\\';
    // Too small a buffer is left untouched and the size with terminator comes back: "\a\c" with
    // nBufferLength 4 returns 5. Success returns the length without it.
    if (full.size() >= nBufferLength) return static_cast<DWORD>(full.size() + 1);
    for (size_t i = 0; i < full.size(); ++i) lpBuffer[i] = static_cast<WCHAR>(full[i]);
    lpBuffer[full.size()] = 0;
    if (lpFilePart != nullptr) *lpFilePart = full.back() == u'\\' ? nullptr : lpBuffer + full.rfind(u'\\') + 1;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(full.size());
}
