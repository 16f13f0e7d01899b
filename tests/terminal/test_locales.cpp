#include "tests/terminal/test_locales.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "tests/support/scratch.h"

bool UseLocale(const std::string& which)
{
    if (which != "Latin-1") return setlocale(LC_CTYPE, which.c_str()) != nullptr;
    const std::filesystem::path folder = ExecutableDirectory() / "test-locales";
    const std::string name = "es_ES.ISO-8859-1";
    if (!std::filesystem::exists(folder / name)) {
        std::filesystem::create_directories(folder);
        const std::string command =
            "localedef -i es_ES -f ISO-8859-1 '" + (folder / name).string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return false;
    }
    // LOCPATH is read when a locale is loaded; the others come from the
    // system's folders again once it is gone.
    setenv("LOCPATH", folder.c_str(), 1);
    const bool loaded = setlocale(LC_CTYPE, name.c_str()) != nullptr;
    unsetenv("LOCPATH");
    return loaded;
}
