// The whole program's window, driven as a person would drive it: clicks,
// keys and the system close command, checked on the controls and on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/control_ids.h"
#include "app/main_window.h"
#include "app/main_window_layout.h"
#include "display/capacity_texts.h"
#include "fill/run_state.h"
#include "tests/app/window_script.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

// Row indices in the capacity list; the tests check that row 0 gives 1 GiB and row 11 gives 200
// GiB.
constexpr int kRow1GiB = 0;
constexpr int kRow200GiB = 11;

// The whole text of the box shown for a rejected name, compared exactly.
const wchar_t kRejected[] = L"Tienes que escribir un nombre de fichero permitido ...";

// A filler file beside the test executable, removed at the end.
struct Filler {
    // Each Filler gets a unique name beside the test executable, and a wide copy of it for typing
    // into the name box.
    std::string name = UniqueName("relleno");
    ScratchPath cleanup{ExecutableDirectory() / name};
    std::wstring wide = std::wstring(name.begin(), name.end());
    // Gives 0 when the file is missing or cannot be read, so a wait for chunks also works before
    // the run has created the file.
    uintmax_t Size() const
    {
        std::error_code ec;
        const uintmax_t n = fs::file_size(cleanup.path, ec);
        return ec ? 0 : n;
    }
};

ScriptStep Exit() { return Do("exit", [](HWND w) { PostClick(w, IDC_EXIT); }); }

bool Enabled(HWND w, int id) { return IsWindowEnabled(Control(w, id)) != FALSE; }

// A run is over: Play is enabled again and the fill has returned.
ScriptStep RunEnded()
{
    // Both parts are needed: Play is also enabled before the run has started, while stop becomes 1
    // only when the fill has returned.
    return When("the run ends", [](HWND w) { return Enabled(w, IDC_PLAY) && runState.stop == 1; });
}

TEST(MainWindow, StartsWithItsControlsTheListAndTheFirstCapacitySelected)
{
    const ScriptOutcome outcome = RunMainWindow({
        Do("look",
           [](HWND w) {
               EXPECT_EQ(WindowText(w), L"Colmatron Profesional");
               // Every control listed in the layout table exists in the window.
               for (const MainControl& c : MAIN_CONTROLS) EXPECT_NE(Control(w, c.id), nullptr) << c.id;
               EXPECT_EQ(WindowText(Control(w, IDC_CAPACITY_LABEL)), L"Capacidad del fichero colmatron");
               EXPECT_EQ(WindowText(Control(w, IDC_NAME_LABEL)), L"Nombre del fichero colmatron");
               EXPECT_EQ(WindowText(Control(w, IDC_PAUSE)), L"''");
               EXPECT_EQ(WindowText(Control(w, IDC_CLOCK)), L"00:00:00");
               HWND list = Control(w, IDC_CAPACITY);
               // The list holds exactly CAPACITY_ROWS items, each with the text CapacityListText
               // gives for its row.
               ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), CAPACITY_ROWS);
               for (int row = 0; row < CAPACITY_ROWS; ++row) {
                   WCHAR item[64] = {};
                   SendMessageW(list, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(item));
                   const std::string expected = CapacityListText(row);
                   EXPECT_EQ(std::wstring(item), std::wstring(expected.begin(), expected.end()));
               }
               EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0);
               // PBM_GETRANGE with FALSE returns the upper limit of the progress range, here 100.
               EXPECT_EQ(SendMessageW(Control(w, IDC_PROGRESS), PBM_GETRANGE, FALSE, 0), 100);
               EXPECT_EQ(runState.paused, 0);
               EXPECT_EQ(runState.stop, 0);
           }),
        Do("the first tab stop has the focus",
           [](HWND w) { EXPECT_TRUE(IsChild(Control(w, IDC_CAPACITY), GetFocus()) || GetFocus() == Control(w, IDC_CAPACITY)); }),
        Exit(),
    });
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.result, 0);
    // The window clears mainWindow.window when it ends.
    EXPECT_EQ(mainWindow.window, nullptr);
}

TEST(MainWindow, FontsFollowTheScreenAndTheClockIsWhiteOnBlack)
{
    RunMainWindow({
        Do("fonts and colours",
           [](HWND w) {
               HDC dc = GetDC(Control(w, IDC_CLOCK));
               // The screen's vertical dots per inch, read from the clock's device context, is the
               // dpi that FontHeight is checked against.
               const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
               ReleaseDC(Control(w, IDC_CLOCK), dc);
               for (const MainControl& c : MAIN_CONTROLS) {
                   // Controls with no point size in the layout table keep the dialog's font and
                   // are skipped.
                   if (c.points == 0) continue;
                   HFONT font = reinterpret_cast<HFONT>(SendMessageW(Control(w, c.id), WM_GETFONT, 0, 0));
                   LOGFONTW lf = {};
                   ASSERT_NE(GetObjectW(font, sizeof lf, &lf), 0) << c.id;
                   EXPECT_EQ(lf.lfHeight, FontHeight(dpi, c.points)) << c.id;
                   EXPECT_EQ(lf.lfWeight, FW_BOLD) << c.id;
               }
               // Controls of one size share one font object.
               EXPECT_EQ(SendMessageW(Control(w, IDC_PLAY), WM_GETFONT, 0, 0),
                         SendMessageW(Control(w, IDC_CAPACITY_LABEL), WM_GETFONT, 0, 0));
               EXPECT_EQ(SendMessageW(Control(w, IDC_PROGRESS), WM_GETFONT, 0, 0),
                         SendMessageW(w, WM_GETFONT, 0, 0));

               HWND clock = Control(w, IDC_CLOCK);
               dc = GetDC(clock);
               // The handler returns the clock's background brush and sets the colours on the DC;
               // SetTextColor and SetBkColor return the previous colour, so calling them with a
               // throwaway value reads back white text on black.
               const LRESULT brush = SendMessageW(w, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                  reinterpret_cast<LPARAM>(clock));
               EXPECT_NE(brush, 0);
               EXPECT_EQ(SetTextColor(dc, 0x123456), 0xFFFFFFu);
               EXPECT_EQ(SetBkColor(dc, 0x123456), 0x000000u);
               // Other labels get the dialog's defaults: the system's colours.
               const LRESULT other = SendMessageW(w, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                  reinterpret_cast<LPARAM>(Control(w, IDC_NAME_LABEL)));
               // For other labels the handler gives the dialog's defaults, so the brush and the
               // text colour are the system's.
               EXPECT_EQ(other, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
               EXPECT_EQ(SetTextColor(dc, 0x123456), GetSysColor(COLOR_WINDOWTEXT));
               ReleaseDC(clock, dc);
           }),
        Exit(),
    });
}

TEST(FontHeight, RoundsToNearestWithTiesToEven)
{
    // FontHeight is minus points times dpi over 72, rounded to nearest: 10 pt at 96 dpi is 13.33,
    // giving -13; 17 pt at 96 dpi is 22.67, giving -23.
    EXPECT_EQ(FontHeight(96, 10), -13);
    EXPECT_EQ(FontHeight(96, 14), -19);
    EXPECT_EQ(FontHeight(96, 18), -24);
    EXPECT_EQ(FontHeight(96, 17), -23);
    EXPECT_EQ(FontHeight(120, 10), -17);
    EXPECT_EQ(FontHeight(120, 14), -23);
    EXPECT_EQ(FontHeight(120, 18), -30);
    EXPECT_EQ(FontHeight(120, 17), -28);
    // Ties go to the even neighbour: 12.5 gives -12 and 8.5 gives -8, but 25.5 gives -26.
    EXPECT_EQ(FontHeight(90, 10), -12);  // 12.5
    EXPECT_EQ(FontHeight(36, 17), -8);   // 8.5
    EXPECT_EQ(FontHeight(108, 17), -26);  // 25.5
}

TEST(MainWindow, PlayFillsOneGibibyteNextToTheExecutable)
{
    // Skipped unless there is room for 1 GiB plus 64 MiB of margin.
    if (FreeBytes(ExecutableDirectory()) < (1ull << 30) + (64ull << 20))
        GTEST_SKIP() << "less than 1 GiB free beside the test executable";
    Filler file;
    RunMainWindow({
        Do("name it and press Play", [&](HWND w) { StartRun(w, file.wide, kRow1GiB); }),
        When("the run starts", [](HWND w) { return !Enabled(w, IDC_PLAY); },
             [](HWND w) { EXPECT_FALSE(Enabled(w, IDC_EXIT)); }),
        RunEnded(),
        Do("check",
           [&](HWND w) {
               EXPECT_EQ(runState.capacityGiB, 1);
               EXPECT_EQ(file.Size(), 1ull << 30);
               EXPECT_EQ(SendMessageW(Control(w, IDC_PROGRESS), PBM_GETPOS, 0, 0), 100);
               EXPECT_TRUE(Enabled(w, IDC_EXIT));
               // A run that writes its whole capacity shows no box.
               EXPECT_EQ(FindMessageBox(L"Programador"), nullptr) << "a run that wrote everything says nothing";
           }),
        Exit(),
    });
    std::ifstream in(file.cleanup.path, std::ios::binary);
    // The first, a middle and a last chunk all end in a zero byte followed by a nonzero byte.
    for (long long chunk : {0LL, 511LL, 1023LL}) {
        char bytes[2];
        in.seekg(chunk * CHUNK_SIZE + CHUNK_SIZE - 2);
        in.read(bytes, 2);
        EXPECT_EQ(bytes[0], 0) << chunk;
        EXPECT_NE(bytes[1], 0) << chunk;
    }
}

// Names Play refuses: a message box says so, and nothing starts.
TEST(MainWindow, RejectedNamesShowTheBoxAndStartNothing)
{
    // Rejected: empty, longer than 128 characters, path separators, a drive colon, wildcards,
    // quotes, angle brackets, a pipe, and a character with no ANSI form.
    const std::wstring rejected[] = {
        L"", std::wstring(129, L'a'), std::wstring(300, L'b'), L"a/b", L"a\\b", L"c:", L"*.bin", L"que?",
        L"\"x\"", L"<x", L"x>", L"a|b", L"\u4e2d.bin" /* no ANSI form: becomes '?' */,
    };
    for (const std::wstring& name : rejected) {
        RunMainWindow({
            Do("type and press Play",
               [&](HWND w) {
                   SetWindowTextW(Control(w, IDC_NAME), name.c_str());
                   PostClick(w, IDC_PLAY);
               }),
            When("the box", [](HWND) { return FindMessageBox(L"Programador") != nullptr; },
                 [](HWND w) {
                     EXPECT_EQ(MessageBoxText(FindMessageBox(L"Programador")), kRejected);
                     EXPECT_TRUE(Enabled(w, IDC_PLAY));
                     EXPECT_TRUE(Enabled(w, IDC_EXIT));
                     EXPECT_EQ(runState.stop, 0);
                     // IDOK dismisses the box, so the script can go on to exit.
                     PostMessageW(FindMessageBox(L"Programador"), WM_COMMAND, IDOK, 0);
                 }),
            When("the box is gone", [](HWND) { return FindMessageBox(L"Programador") == nullptr; }),
            Exit(),
        });
        // Even a 300-character name never leaves more than 255 bytes in runState.fileName.
        EXPECT_LE(std::string(runState.fileName).size(), 255u);
    }
}

// Names Play takes: the run starts (and is stopped before its first chunk).
TEST(MainWindow, AcceptedNamesStartARun)
{
    // Accepted: exactly 128 characters, only spaces, leading and trailing spaces, a lone dot, a
    // device name, and accented letters that have an ANSI form.
    const std::wstring accepted[] = {std::wstring(128, L'a'), L"   ", L" lead and trail ", L".", L"CON",
                                     L"\u00e9t\u00e9.bin"};
    for (const std::wstring& name : accepted) {
        RunMainWindow({
            Do("type, press Play and at once Stop",
               [&](HWND w) {
                   SetWindowTextW(Control(w, IDC_NAME), name.c_str());
                   // Stop is posted right behind Play, so the run ends before its first chunk.
                   PostClick(w, IDC_PLAY);
                   PostClick(w, IDC_STOP);
               }),
            When("the run ends", [](HWND w) { return Enabled(w, IDC_PLAY) && runState.stop == 1; },
                 [](HWND) {
                     // Windows drops trailing spaces and dots from a path, so there
                     // some of these names lead to the folder itself, which cannot
                     // be written: the run says so. It never rejects the name.
                     if (HWND box = FindMessageBox(L"Programador")) {
                         EXPECT_NE(MessageBoxText(box), kRejected);
                         PostMessageW(box, WM_COMMAND, IDOK, 0);
                     }
                 }),
            Exit(),
        });
        // Nothing selected another row, so the first row's 1 GiB is stored.
        EXPECT_EQ(runState.capacityGiB, 1);
        std::wstring stored;
        // Each stored byte is widened as unsigned, so é and other Latin-1 letters, whose ANSI byte
        // equals their code unit, compare equal to the typed name.
        for (const char* p = runState.fileName; *p; ++p) stored += static_cast<wchar_t>(static_cast<unsigned char>(*p));
        EXPECT_EQ(stored, name) << "stored unchanged, spaces and all";
    }
}

TEST(MainWindow, StopEndsARunAndResetsTheClock)
{
    Filler file;
    RunMainWindow({
        Do("Play 200 GiB, which would not end", [&](HWND w) { StartRun(w, file.wide, kRow200GiB); }),
        When("a few chunks and a tick", [&](HWND w) {
            // Waiting for both four chunks and a clock tick shows the run is really writing before
            // Stop is pressed.
            return file.Size() >= 4 * CHUNK_SIZE && WindowText(Control(w, IDC_CLOCK)) != L"00:00:00";
        }, [](HWND w) { PostClick(w, IDC_STOP); }),
        RunEnded(),
        Do("check",
           [&](HWND w) {
               EXPECT_EQ(runState.capacityGiB, 200);
               EXPECT_EQ(WindowText(Control(w, IDC_CLOCK)), L"00:00:00");
               EXPECT_EQ(runState.hours + runState.minutes + runState.seconds, 0);
               // A stopped run leaves whole chunks only, never a partial one.
               EXPECT_EQ(file.Size() % CHUNK_SIZE, 0u);
               EXPECT_TRUE(Enabled(w, IDC_EXIT));
           }),
        Exit(),
    });
}

TEST(MainWindow, PauseHoldsTheRunAndTheClock)
{
    Filler file;
    uintmax_t heldAt = 0;
    std::wstring clockAt;
    DWORD since = 0;
    RunMainWindow({
        Do("Play 200 GiB, which would not end", [&](HWND w) { StartRun(w, file.wide, kRow200GiB); }),
        When("writing", [&](HWND) { return file.Size() >= 2 * CHUNK_SIZE; }, [](HWND w) { PostClick(w, IDC_PAUSE); }),
        When("paused", [](HWND) { return runState.paused == 1; },
             [&](HWND w) {
                 heldAt = file.Size();
                 clockAt = WindowText(Control(w, IDC_CLOCK));
                 // The file size, clock text and time are recorded as pause begins, so the next
                 // step can check that none of the first two moved.
                 since = GetTickCount();
             }),
        When("1.5 s later", [&](HWND) { return GetTickCount() - since > 1500; },
             [&](HWND w) {
                 EXPECT_EQ(file.Size(), heldAt) << "nothing is written while paused";
                 EXPECT_EQ(WindowText(Control(w, IDC_CLOCK)), clockAt) << "the clock stands still";
                 PostClick(w, IDC_PAUSE);
             }),
        When("writing again", [&](HWND) { return file.Size() > heldAt; }, [](HWND w) { PostClick(w, IDC_PAUSE); }),
        When("paused again", [](HWND) { return runState.paused == 1; }, [](HWND w) { PostClick(w, IDC_STOP); }),
        RunEnded(),
        Do("check", [](HWND) { EXPECT_EQ(runState.paused, 0); }),
        Exit(),
    });
}

TEST(MainWindow, EscEnterAndAnOutsideCloseLeaveTheWindowOpen)
{
    const ScriptOutcome outcome = RunMainWindow({
        Do("Esc", [](HWND) { PressKey(VK_ESCAPE); }),
        Do("Enter in the list", [](HWND) { PressKey(VK_RETURN); }),
        Do("Tab to the name, Enter", [](HWND) {
            PressKey(VK_TAB);
            PressKey(VK_RETURN);
        }),
        Do("WM_CLOSE from outside", [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }),
        After(300),
        Do("still open", [](HWND w) {
            EXPECT_TRUE(IsWindowVisible(w));
            EXPECT_EQ(FindMessageBox(L"Programador"), nullptr);
        }),
        Exit(),
    });
    EXPECT_TRUE(outcome.finished);
}

TEST(MainWindow, SystemCloseCommandEndsTheWindowAlsoDuringARun)
{
    // Alt+F4 gives the system close command, which ends the idle window with result 0.
    ScriptOutcome idle = RunMainWindow({Do("Alt+F4", [](HWND) { PressKey(VK_F4, true); })});
    EXPECT_EQ(idle.result, 0);
    EXPECT_EQ(mainWindow.window, nullptr);

    Filler file;
    ScriptOutcome busy = RunMainWindow({
        Do("Play 200 GiB, which would not end", [&](HWND w) { StartRun(w, file.wide, kRow200GiB); }),
        When("writing", [&](HWND) { return file.Size() >= 2 * CHUNK_SIZE; },
             [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }),
    });
    EXPECT_EQ(busy.result, 0);
    const uintmax_t after = file.Size();
    // The file stays well short of 64 chunks because the run ended with the window.
    EXPECT_LT(after, 64 * CHUNK_SIZE) << "the run ended with its window";
    EXPECT_EQ(runState.stop, 1);
}

// A run that cannot write at all ends at its first chunk and says why.
TEST(MainWindow, ARunThatCouldNotWriteSaysWhyAtOnce)
{
    // A folder of the chosen name: the file cannot be opened, access denied.
    Filler folder;
    // A folder with the filler's name cannot be opened as a file, so the run fails with access
    // denied.
    fs::create_directory(folder.cleanup.path);
    RunMainWindow({
        Do("Play", [&](HWND w) { StartRun(w, folder.wide, kRow200GiB); }),
        When("the box", [](HWND) { return FindMessageBox(L"Programador") != nullptr; },
             [&](HWND) {
                 HWND box = FindMessageBox(L"Programador");
                 EXPECT_EQ(MessageBoxText(box), L"No se pudo escribir \u00ab" + folder.wide + L"\u00bb: acceso denegado.");
                 // writePosition has moved past the first chunk but no further: with
                 // (writePosition - 1) / CHUNK_SIZE equal to 1, it lies between CHUNK_SIZE + 1 and
                 // 2 * CHUNK_SIZE.
                 EXPECT_EQ((runState.writePosition - 1) / CHUNK_SIZE, 1) << "no chunk after the first";
                 PostMessageW(box, WM_COMMAND, IDOK, 0);
             }),
        RunEnded(),
        Exit(),
    });
    EXPECT_TRUE(fs::is_directory(folder.cleanup.path)) << "the folder is left alone";
}

// An earlier file of the name that is not a filler file is asked about:
// Yes and No, No the default. No (or Enter) keeps it byte for byte and
// starts nothing; Yes replaces it with the run's file.
TEST(MainWindow, AnEarlierFileThatIsNoFillerFileIsAskedAbout)
{
    const std::string content = "no soy un relleno\r\n";
    const struct Case {
        const char* how;
        bool yes;
    } cases[] = {{"No", false}, {"Enter: the default, No", false}, {"Yes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Filler file;
        std::ofstream(file.cleanup.path, std::ios::binary) << content;
        bool asked = false;
        // Reset to 0 so the closing check shows no run moved it.
        runState.writePosition = 0;
        RunMainWindow({
            Do("Play", [&](HWND w) { StartRun(w, file.wide, kRow200GiB); }),
            When("the question", [](HWND) { return FindMessageBox(L"Programador") != nullptr; },
                 [&](HWND w) {
                     HWND box = FindMessageBox(L"Programador");
                     asked = true;
                     EXPECT_EQ(MessageBoxText(box), L"Ya existe \u00ab" + file.wide +
                                                        L"\u00bb y no es un fichero de relleno. \u00bfBorrarlo y llenarlo?");
                     EXPECT_TRUE(Enabled(w, IDC_PLAY)) << "no run before the answer";
                     // While the question is open its box is modal and the main window is
                     // disabled.
                     EXPECT_FALSE(IsWindowEnabled(w)) << "the window waits for the answer";
                     if (c.yes) {
                         PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
                     } else if (std::string(c.how) == "No") {
                         PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
                     } else {
                         // Enter goes to the box's default button, No, once the box is in the
                         // foreground.
                         SetForegroundWindow(box);
                         PressKey(VK_RETURN);
                     }
                 }),
            When("the box is gone", [](HWND) { return FindMessageBox(L"Programador") == nullptr; }),
            c.yes ? When("a few chunks", [&](HWND) { return file.Size() >= 2 * CHUNK_SIZE; },
                         [](HWND w) { PostClick(w, IDC_STOP); })
                  : After(300, [](HWND w) {
                        EXPECT_TRUE(Enabled(w, IDC_EXIT)) << "no run started";
                        EXPECT_TRUE(IsWindowEnabled(w));
                    }),
            c.yes ? RunEnded() : After(0),
            Exit(),
        });
        EXPECT_TRUE(asked);
        if (c.yes) {
            EXPECT_EQ(file.Size() % CHUNK_SIZE, 0u);
            EXPECT_GE(file.Size(), 2 * CHUNK_SIZE);
        } else {
            std::ifstream in(file.cleanup.path, std::ios::binary);
            // Reads the whole file back to compare it byte for byte with what was written.
            const std::string now(std::istreambuf_iterator<char>(in), {});
            EXPECT_TRUE(now == content) << "the file holds " << now.size() << " bytes";
            // The capacity is stored even though the answer was No.
            EXPECT_EQ(runState.capacityGiB, 200);
            EXPECT_EQ(runState.writePosition, 0) << "no run started";
        }
    }
}

// An earlier filler file (or an empty one) is replaced without a word.
TEST(MainWindow, AnEarlierFillerFileIsReplacedWithoutAsking)
{
    Filler file;
    {
        // Two chunks of zeros, each ending in a nonzero byte, the same ending the 1 GiB test
        // checks in a real run's chunks.
        std::string filler(2 * CHUNK_SIZE, '\0');
        filler[CHUNK_SIZE - 1] = 3;
        filler[2 * CHUNK_SIZE - 1] = 4;
        std::ofstream(file.cleanup.path, std::ios::binary) << filler;
    }
    RunMainWindow({
        Do("Play", [&](HWND w) { StartRun(w, file.wide, kRow200GiB); }),
        When("writing", [&](HWND) { return runState.writePosition > 3 * CHUNK_SIZE; },
             [](HWND w) {
                 EXPECT_EQ(FindMessageBox(L"Programador"), nullptr);
                 PostClick(w, IDC_STOP);
             }),
        RunEnded(),
        Exit(),
    });
    EXPECT_EQ(FindMessageBox(L"Programador"), nullptr);
}

}  // namespace
