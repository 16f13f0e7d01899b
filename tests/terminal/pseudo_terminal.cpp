/*
 * Opens a pseudo-terminal pair of the given size, hands its slave side out as two stdio streams,
 * and lets a test write keystrokes into the master and read back what was written. If openpty
 * fails, both descriptors stay -1 and the streams stay null.
 */
#include "tests/terminal/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal(int columns, int rows)
{
    winsize size{};
    size.ws_col = (unsigned short)columns;
    size.ws_row = (unsigned short)rows;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        master_ = slave_ = -1;
        return;
    }
    // Non-blocking, so Drain stops once the master has nothing left instead of waiting.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Each stream gets its own duplicate, so closing it leaves slave_ open for WaitForInput.
    in_ = fdopen(dup(slave_), "r");
    out_ = fdopen(dup(slave_), "w");
}

PseudoTerminal::~PseudoTerminal()
{
    if (in_) fclose(in_);
    if (out_) fclose(out_);
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
}

void PseudoTerminal::Type(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        // On an error or a zero-byte write, the bytes not yet written are dropped.
        if (n <= 0) break;
        done += size_t(n);
    }
}

bool PseudoTerminal::WaitForInput(int timeoutMs)
{
    pollfd fd{slave_, POLLIN, 0};
    // A timeout (0) or a poll error (-1) both count as no input.
    return poll(&fd, 1, timeoutMs) == 1;
}

std::string PseudoTerminal::Drain()
{
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, size_t(n));
    }
    return out;
}

void PseudoTerminal::Resize(int columns, int rows)
{
    winsize size{};
    size.ws_col = (unsigned short)columns;
    size.ws_row = (unsigned short)rows;
    ioctl(master_, TIOCSWINSZ, &size);
}
