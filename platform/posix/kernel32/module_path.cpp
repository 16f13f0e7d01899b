// The path of the running executable, in Windows form.
#include <unistd.h>

#include <string>

#include "platform/posix/kernel32.h"
#include "platform/posix/kernel32/host_errors.h"
#include "platform/posix/kernel32/host_paths.h"

// Every module handle names the executable: the stand-in loads no DLLs.
DWORD GetModuleFileNameW(HMODULE, LPWSTR lpFilename, DWORD nSize)
{
    std::string host(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", host.data(), host.size());
    if (n < 0) {
        SetLastErrorFromErrno(errno);
        return 0;
    }
    host.resize(static_cast<size_t>(n));
    const std::u16string path = WindowsFormOfHostPath(host);
    if (nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // As on Windows since Vista: a path that does not fit is cut to the
    // buffer, still ended by a NUL, and the full size is returned.
    const bool fits = path.size() < nSize;
    const size_t kept = fits ? path.size() : nSize - 1;
    for (size_t i = 0; i < kept; ++i) lpFilename[i] = static_cast<WCHAR>(path[i]);
    lpFilename[kept] = 0;
    if (!fits) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(kept);
}
