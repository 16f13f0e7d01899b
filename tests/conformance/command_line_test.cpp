// The command line: GetCommandLineW names the running program first, and
// CommandLineToArgvW splits a line by Windows' rules for blanks, quotes and
// the backslashes before a quote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

std::vector<std::wstring> Arguments(const wchar_t* line)
{
    int count = -1;
    LPWSTR* argv = CommandLineToArgvW(line, &count);
    std::vector<std::wstring> out;
    if (argv == nullptr) return out;
    for (int i = 0; i < count; ++i) out.push_back(argv[i]);
    EXPECT_EQ(argv[count], nullptr) << "the array ends with a null";
    EXPECT_EQ(LocalFree(argv), nullptr) << "one block, freed at once";
    return out;
}

std::wstring ModulePath()
{
    WCHAR module[MAX_PATH + 1];
    const DWORD n = GetModuleFileNameW(nullptr, module, MAX_PATH + 1);
    return std::wstring(module, n);
}

TEST(CommandLine, SplitsAsWindowsDoes)
{
    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> arguments;
    };
    const Case cases[] = {
        {L"prog", {L"prog"}},
        {L"prog a  b\tc  ", {L"prog", L"a", L"b", L"c"}},
        {L"\"C:\\Program Files\\Colmatron.exe\" D:\\", {L"C:\\Program Files\\Colmatron.exe", L"D:\\"}},
        {L"prog \"E:\\mi disco\\\\\" x", {L"prog", L"E:\\mi disco\\", L"x"}},
        {L"prog \"E:\\mi disco\\\" x", {L"prog", L"E:\\mi disco\" x"}},
        {L"prog a\\\\b a\\\\\\\"b a\\\\\"b c\"", {L"prog", L"a\\\\b", L"a\\\"b", L"a\\b c"}},
        {L"prog \"\" x", {L"prog", L"", L"x"}},
        {L"prog ab\"c d\"e", {L"prog", L"abc de"}},
        {L"prog \"a\"\"b\"", {L"prog", L"a\"b"}},
        // A doubled quote inside quotes is a quote, and the quoted part ends.
        {L"prog \"a\"\"b c\" d", {L"prog", L"a\"b", L"c d"}},
        {L"\"C:\\a b\\prog.exe\" \"\\\\server\\share\\\"", {L"C:\\a b\\prog.exe", L"\\\\server\\share\""}},
        {L"C:\\a\\\"b \"c d\"", {L"C:\\a\\\"b", L"c d"}},  // a bare name ends at a blank only
        {L" lead", {L"", L"lead"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Arguments(c.line), c.arguments) << "line: " << std::wstring(c.line).c_str();
}

TEST(CommandLine, AnEmptyLineIsTheProgramsPath)
{
    EXPECT_EQ(Arguments(L""), std::vector<std::wstring>{ModulePath()});
}

TEST(CommandLine, TheProcessLineNamesTheProgramFirst)
{
    const std::vector<std::wstring> arguments = Arguments(GetCommandLineW());
    ASSERT_FALSE(arguments.empty());
    const std::wstring program = arguments[0];
    const std::wstring module = ModulePath();
    const std::wstring name = module.substr(module.find_last_of(L'\\') + 1);
    // A parent may pass the name as typed; its last part is the program's.
    EXPECT_NE(program.find(name.substr(0, name.find_last_of(L'.'))), std::wstring::npos)
        << std::string(program.begin(), program.end());
}

TEST(CommandLine, NoCountMeansNoArray)
{
    SetLastError(0);
    EXPECT_EQ(CommandLineToArgvW(L"prog a", nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
