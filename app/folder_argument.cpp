/*
 * Turns the program's one optional argument into the folder to fill. TakeFolderArgument splits the
 * command line and hands a single argument to FolderProblem. FolderProblem resolves it to a full
 * path, checks that it exists and is a directory, adds the trailing backslash and checks its
 * length. runState.folder is written only when every check passes, and any problem comes back as
 * the text to show.
 */
#include "app/folder_argument.h"

#include "fill/run_state.h"
#include "platform/win32.h"

namespace {

constexpr DWORD kFullPathUnits = 32768;

std::wstring Quoted(const std::wstring& text) { return L"\u00AB" + text + L"\u00BB"; }

}  // namespace

std::wstring FolderProblem(const std::wstring& argument, std::wstring& folder)
{
    folder.clear();
    if (argument.empty()) return L"La carpeta no puede ser un texto vac\u00EDo.";
    std::wstring full(kFullPathUnits, L'\0');
    // On success n is the length without the terminator; when the buffer is too small it is the
    // size needed, terminator included, so n >= kFullPathUnits means the path did not fit.
    const DWORD n = GetFullPathNameW(argument.c_str(), kFullPathUnits, full.data(), nullptr);
    if (n == 0 || n >= kFullPathUnits) return L"No es una carpeta v\u00E1lida: " + Quoted(argument) + L".";
    full.resize(n);
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return L"No existe la carpeta " + Quoted(argument) + L".";
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return Quoted(argument) + L" no es una carpeta.";
    if (full.back() != L'\\') full += L'\\';
    // Room is left for a name of one character at least.
    if (full.size() >= MAX_TARGET_PATH)
        return L"La ruta de la carpeta " + Quoted(argument) + L" es demasiado larga: caben " +
               std::to_wstring(MAX_TARGET_PATH - 1) + L" caracteres con el nombre del fichero.";
    folder = full;
    return std::wstring();
}

bool TakeFolderArgument()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) return true;  // nothing readable: the program's own folder
    std::wstring problem;
    // count includes the program itself: 1 means no argument, and runState.folder stays as it was.
    if (count > 2) {
        problem = L"Colmatron llena una sola carpeta: Colmatron.exe [CARPETA].";
    } else if (count == 2) {
        problem = FolderProblem(arguments[1], runState.folder);
    }
    // arguments[1] was copied into a string for FolderProblem, so the block can be freed now.
    LocalFree(arguments);
    if (problem.empty()) return true;
    // Task modal with no owner, since no window exists yet.
    MessageBoxW(nullptr, problem.c_str(), L"Colmatron", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    return false;
}
