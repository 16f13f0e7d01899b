/*
 * Finds the test executable's folder, makes names unique within the process, removes scratch trees
 * and reports free space. Failures go into a std::error_code and are not thrown: a removal that
 * fails leaves the files, and free space that cannot be read counts as 0.
 */
#include "tests/support/scratch.h"

#include <atomic>
#include <system_error>
#include <vector>

#include "platform/win32.h"

namespace fs = std::filesystem;

fs::path ExecutableDirectory()
{
    // A path longer than the buffer comes back cut to the buffer's size.
    std::vector<WCHAR> buffer(4096);
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    std::wstring path(buffer.data(), n);
    // With no slash, npos makes substr keep the whole path.
    const auto slash = path.find_last_of(L"\\/");
    std::wstring dir = path.substr(0, slash);
    // The stand-in reports Windows-form paths; the host library wants its own form.
    std::string narrow;
    // Each unit is cast to char, so only ASCII characters keep their value.
    for (WCHAR c : dir) narrow += c == L'\\' ? static_cast<char>(fs::path::preferred_separator) : static_cast<char>(c);
    return fs::path(narrow);
}

std::string UniqueName(const std::string& prefix)
{
    static std::atomic<int> counter{0};
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // The counter tells apart calls that read the same counter value; the modulus keeps the number
    // short.
    return prefix + "-" + std::to_string(now.QuadPart % 1000000007) + "-" + std::to_string(counter++);
}

ScratchPath::~ScratchPath()
{
    std::error_code ec;
    // symlink_status looks at a link itself, not what it points to, so a dangling link is still
    // removed.
    if (!fs::exists(fs::symlink_status(path, ec))) return;
    for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Owner permissions are added on every entry first, so read-only files and folders do not
        // stop remove_all; a walk error ends the loop.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
}

unsigned long long FreeBytes(const fs::path& path)
{
    std::error_code ec;
    const auto info = fs::space(path, ec);
    return ec ? 0 : info.available;
}
