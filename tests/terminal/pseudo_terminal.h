// A pseudo-terminal for tests: the front-end gets its slave side as its
// terminal, the test types into and reads from the master side.
#pragma once

#include <cstdio>
#include <string>

class PseudoTerminal {
public:
    PseudoTerminal(int columns = 80, int rows = 25);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool Ok() const { return master_ >= 0; }
    int MasterFd() const { return master_; }
    int SlaveFd() const { return slave_; }
    // The slave side as stdio streams, for newterm().
    FILE* In() const { return in_; }
    FILE* Out() const { return out_; }

    // Bytes as a terminal would send them for keys pressed.
    void Type(const std::string& bytes);
    // Waits (up to timeoutMs) until the slave side has input to read.
    bool WaitForInput(int timeoutMs = 1000);
    // Everything the program wrote to the terminal so far.
    std::string Drain();
    // A new size, as a terminal window resized by a person.
    void Resize(int columns, int rows);

private:
    int master_ = -1;
    int slave_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
};
