/*
 * On Windows the constructor opens a second handle that shares reading and writing, and the
 * destructor closes it. On POSIX the constructor forks a child that opens the file, reports
 * through one pipe whether the open worked, then blocks reading a second pipe. The parent keeps
 * that pipe's write end; the destructor closes it, which ends the child's read, then reaps the
 * child. A failed open adds a test failure rather than throwing.
 */
#include "tests/support/held_open.h"

#include <gtest/gtest.h>

#include "platform/win32.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifdef _WIN32

HeldOpenElsewhere::HeldOpenElsewhere(const std::filesystem::path& file, Access access)
{
    // OPEN_ALWAYS creates the file when it is missing.
    HANDLE handle = CreateFileW(file.wstring().c_str(), access == Writing ? GENERIC_WRITE : GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE) << "could not hold the file open";
    holder = reinterpret_cast<intptr_t>(handle);
}

HeldOpenElsewhere::~HeldOpenElsewhere() { CloseHandle(reinterpret_cast<HANDLE>(holder)); }

#else

HeldOpenElsewhere::HeldOpenElsewhere(const std::filesystem::path& file, Access access)
{
    int ready[2];
    int letGo[2];
    // A failed pipe leaves holder and release at -1, so the destructor does nothing.
    if (pipe(ready) != 0) return;
    if (pipe(letGo) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(letGo[1]);  // else the child would hold its own release open
        close(ready[0]);
        const int fd = open(file.c_str(), access == Writing ? O_WRONLY : O_RDONLY);
        char c = fd >= 0 ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        (void)!read(letGo[0], &c, 1);  // until the parent closes its end
        _exit(0);
    }
    close(ready[1]);
    close(letGo[0]);
    release = letGo[1];
    holder = child;
    char c = 'n';
    // If fork failed (child -1), c stays 'n' and the expectation fails, while holder -1 makes the
    // destructor skip waitpid.
    if (child > 0) (void)!read(ready[0], &c, 1);
    close(ready[0]);
    EXPECT_EQ(c, 'y') << "the child could not open the file";
}

HeldOpenElsewhere::~HeldOpenElsewhere()
{
    if (release >= 0) close(release);
    // Waiting only after the close matters: the child exits only once its read returns.
    if (holder > 0) waitpid(static_cast<pid_t>(holder), nullptr, 0);
}

#endif
