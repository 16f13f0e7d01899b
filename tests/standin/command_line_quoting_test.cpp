// The stand-in's command line from a POSIX main()'s arguments: whatever the
// arguments hold, CommandLineToArgvW gives each back as it was given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/command_line.h"
#include "platform/win32.h"

namespace {

// Copies every argument after the program name out of the array CommandLineToArgvW allocates, then
// releases that array with LocalFree.
std::vector<std::wstring> ParsedBack()
{
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> out(argv + 1, argv + count);
    LocalFree(argv);
    return out;
}

TEST(CommandLineQuoting, EveryArgumentComesBackAsGiven)
{
    // Spaces, an empty argument, a tab, inner quotes, backslashes before a quote or at the end, a
    // leading double backslash and non-ASCII UTF-8: each must be quoted so it parses back
    // unchanged.
    const std::vector<std::string> hard = {
        "/media/usb",      "con espacio", "",          "tab\there", "q\"uote",   "\\\"",
        "end\\",           "end \\",      "a\\\\\"b",   "\\\\server\\share\\", "ñoño", "\"\"",
    };
    std::vector<std::string> given = {"/usr/lib/colmatron/colmatron"};
    given.insert(given.end(), hard.begin(), hard.end());
    standin::SetCommandLineArguments(given);
    std::vector<std::wstring> expected;
    for (const std::string& s : hard) {
        std::wstring w;
        // Length -1 counts the terminator: for "end\" n is 5, and the resize below keeps 4.
        int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
        w.resize(static_cast<size_t>(n));
        MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, w.data(), n);
        w.resize(static_cast<size_t>(n - 1));
        expected.push_back(w);
    }
    EXPECT_EQ(ParsedBack(), expected);
    // With only the program name left, nothing follows it, so the list parses back empty.
    standin::SetCommandLineArguments({"colmatron"});
    EXPECT_TRUE(ParsedBack().empty());
}

}  // namespace
