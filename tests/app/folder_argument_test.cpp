// The folder given on the command line: a folder that exists is taken whole
// (made absolute, ended by a backslash) and the filler file goes into it;
// anything else gets its own answer for the box.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/folder_argument.h"
#include "fill/run_state.h"
#include "tests/support/scratch.h"

namespace {

// Builds the executable's own folder, ending in a backslash, by cutting the module path just after
// its last backslash; expected paths in both tests are built from it, so they match what
// FolderProblem makes absolute.
std::wstring ModuleFolder()
{
    WCHAR module[1024];
    // n counts the characters copied, so the string holds exactly the path and no trailing nulls
    // from the buffer.
    const DWORD n = GetModuleFileNameW(nullptr, module, 1024);
    std::wstring path(module, n);
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// Widens each char by its value, which keeps the text only while every char is below 0x80.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

TEST(FolderArgument, EachArgumentGetsItsAnswer)
{
    // A real folder and a real plain file beside the executable give the existing-folder case and
    // the not-a-folder case.
    const std::string dirName = UniqueName("carpeta");
    const std::string fileName = UniqueName("fichero");
    ScratchPath dirCleanup{ExecutableDirectory() / dirName};
    ScratchPath fileCleanup{ExecutableDirectory() / fileName};
    std::filesystem::create_directory(dirCleanup.path);
    std::ofstream(fileCleanup.path) << "x";
    // dir has no trailing backslash; each usable case expects exactly one added, even when the
    // argument already ends in one or goes through "..".
    const std::wstring dir = ModuleFolder() + Wide(dirName);

    struct Case {
        std::wstring argument;
        std::wstring problem;  // empty: usable
        std::wstring folder;
    };
    const Case cases[] = {
        {dir, L"", dir + L"\\"},
        {dir + L"\\", L"", dir + L"\\"},
        {dir + L"\\..\\" + Wide(dirName), L"", dir + L"\\"},
        {dir + L"\\falta", L"No existe la carpeta \u00AB" + dir + L"\\falta\u00BB.", L""},
        {ModuleFolder() + Wide(fileName), L"\u00AB" + ModuleFolder() + Wide(fileName) + L"\u00BB no es una carpeta.", L""},
        {L"", L"La carpeta no puede ser un texto vac\u00EDo.", L""},
    };
    for (const Case& c : cases) {
        // folder starts as "stale" so the check proves FolderProblem always writes it: the usable
        // answer when there is no problem, an empty string when there is one.
        std::wstring folder = L"stale";
        EXPECT_EQ(FolderProblem(c.argument, folder), c.problem) << std::string(c.argument.begin(), c.argument.end());
        EXPECT_EQ(folder, c.folder) << std::string(c.argument.begin(), c.argument.end());
    }
}

TEST(FolderArgument, TheFillerFileGoesIntoTheGivenFolder)
{
    const std::string dirName = UniqueName("carpeta");
    ScratchPath cleanup{ExecutableDirectory() / dirName};
    std::filesystem::create_directory(cleanup.path);
    std::wstring folder;
    ASSERT_EQ(FolderProblem(ModuleFolder() + Wide(dirName), folder), L"");

    // TargetPath joins runState.folder with the stored name, and with no folder set it falls back
    // to the executable's folder; the name and folder are cleared again so later tests find
    // neither.
    StoreFileName("relleno.bin");
    runState.folder = folder;
    EXPECT_EQ(TargetPath(), ModuleFolder() + Wide(dirName) + L"\\relleno.bin");
    runState.folder.clear();
    EXPECT_EQ(TargetPath(), ModuleFolder() + L"relleno.bin") << "without one, the program's own folder";
    StoreFileName("");
}

}  // namespace
