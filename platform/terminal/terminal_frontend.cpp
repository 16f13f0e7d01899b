#include "platform/terminal/terminal_frontend.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include "platform/posix/kernel32/system_timer.h"
#include "platform/terminal/ascii_fallback.h"
#include "platform/terminal/desktop_capture.h"
#include "platform/terminal/status_line.h"
#include "platform/terminal/terminal_capability.h"
#include "platform/terminal/terminal_restore.h"

namespace standin::terminal {

namespace {

// About 30 frames a second at most.
constexpr int64_t kFrameIntervalMs = 33;
// Long enough for a key's escape sequence to arrive in one piece, short
// enough that a lone Esc feels immediate.
constexpr int kEscDelayMs = 25;

short CursesColour(Colour colour)
{
    switch (colour) {
    case Colour::Black: return COLOR_BLACK;
    case Colour::Red: return COLOR_RED;
    case Colour::Green: return COLOR_GREEN;
    case Colour::Yellow: return COLOR_YELLOW;
    case Colour::Blue: return COLOR_BLUE;
    case Colour::Magenta: return COLOR_MAGENTA;
    case Colour::Cyan: return COLOR_CYAN;
    case Colour::White: return COLOR_WHITE;
    case Colour::Default: break;
    }
    return -1;
}

// Where the program fills when it is given no folder: beside itself.
std::string ExecutableFolder()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    std::string folder(path, size_t(length));
    const size_t slash = folder.rfind('/');
    return slash == 0 ? "/" : slash == std::string::npos ? "" : folder.substr(0, slash);
}

std::string g_statusFolder;  // empty: the executable's folder
uint64_t g_statusChange = 1;

std::string StatusFolder()
{
    static const std::string executableFolder = ExecutableFolder();
    return g_statusFolder.empty() ? executableFolder : g_statusFolder;
}

bool Usable(const char* capability) { return capability != nullptr && capability != reinterpret_cast<char*>(-1); }

}  // namespace

// A resize comes as a signal of its own (SIGWINCH), which ncurses turns into
// input only when the terminal is read and the waits for a tick do not
// report: it is noted here, so the next look reads (see InputToRead).
namespace {

volatile sig_atomic_t resized = 0;
struct sigaction cursesOnResize {};

void OnResize(int sig, siginfo_t* info, void* context)
{
    resized = 1;
    if (cursesOnResize.sa_flags & SA_SIGINFO) {
        if (cursesOnResize.sa_sigaction) cursesOnResize.sa_sigaction(sig, info, context);
    } else if (cursesOnResize.sa_handler != SIG_DFL && cursesOnResize.sa_handler != SIG_IGN) {
        cursesOnResize.sa_handler(sig);
    }
}

void NoteResizes()
{
    struct sigaction ours {};
    ours.sa_sigaction = OnResize;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    struct sigaction before {};
    sigaction(SIGWINCH, &ours, &before);
    if (before.sa_sigaction != OnResize) cursesOnResize = before;
}

}  // namespace

int64_t MonotonicMs() { return int64_t(MonotonicNanoseconds() / 1000000); }

TerminalFrontend::~TerminalFrontend() { TerminalFrontend::Shutdown(); }

void SetStatusFolder(const std::string& utf8Path)
{
    g_statusFolder = utf8Path;
    ++g_statusChange;
}

std::string ToLocaleText(std::string_view utf8)
{
    std::string out;
    for (char32_t ch : FromUtf8(utf8)) {
        char bytes[MB_LEN_MAX];
        mbstate_t state{};
        size_t length = wcrtomb(bytes, wchar_t(ch), &state);
        if (length == size_t(-1)) length = wcrtomb(bytes, wchar_t(AsciiForm(ch)), &state);
        if (length != size_t(-1)) out.append(bytes, length);
    }
    return out;
}

bool TerminalFrontend::Open(FILE* in, FILE* out, const char* term, std::string& error)
{
    InsideCurses inside;
    if (!CanPlaceCursor(term, fileno(out), error)) return false;
    screen_ = newterm(term, out, in);
    if (screen_ == nullptr) {
        error = std::string("no se puede usar el terminal «") + (term ? term : getenv("TERM") ? getenv("TERM") : "") +
                "».";
        return false;
    }
    set_term(screen_);
    raw();  // Ctrl+C, Ctrl+Z and Ctrl+\ arrive as keys, not as signals
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(kEscDelayMs);
    curs_set(0);
    leaveok(stdscr, FALSE);
    if (has_colors()) {
        start_color();
        colours_ = true;
        defaultColours_ = use_default_colors() == OK;
    }
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED, nullptr);
    mouseinterval(0);  // presses and releases as they come, not folded into clicks

    ExtendedKeys extended;
    for (auto [name, code] : {std::pair{"kDN3", &extended.altDown}, std::pair{"kUP3", &extended.altUp}}) {
        const char* sequence = tigetstr(name);
        if (Usable(sequence)) {
            const int defined = key_defined(sequence);
            if (defined > 0) *code = defined;
        }
    }
    decoder_ = KeyDecoder(extended);
    const char* codeset = nl_langinfo(CODESET);
    utf8_ = codeset != nullptr && strcmp(codeset, "UTF-8") == 0;
    showable_.clear();
    shown_ = Screen();
    redrawAll_ = true;
    NoteResizes();
    WatchInputDuringWaits(fileno(in), InputSeen, this);
    return true;
}

// ---- input and the system timer's waits: a wait until a tick watches the
// terminal too, and when the tick came with nothing to read, the next look
// at the queue need not read the terminal again.

void TerminalFrontend::InputSeen(void* frontend, bool ready)
{
    static_cast<TerminalFrontend*>(frontend)->nothingToRead_ = !ready;
}

bool TerminalFrontend::InputToRead()
{
    const bool vouched = nothingToRead_ && !resized;
    nothingToRead_ = false;  // only until the next look: a loop that never waits reads every time
    resized = 0;
    return !vouched;
}
// ---- end of input and the system timer's waits

SIZE TerminalFrontend::Size() const
{
    if (!screen_) return SIZE{0, 0};
    int rows = 0, columns = 0;
    getmaxyx(stdscr, rows, columns);
    return SIZE{columns, rows};
}

SIZE TerminalFrontend::DesktopSize() const
{
    const SIZE size = Size();
    return SIZE{size.cx, std::max<LONG>(size.cy - kStatusRows, 0)};
}

void TerminalFrontend::Shutdown()
{
    if (!screen_) return;
    WatchInputDuringWaits(-1, nullptr, nullptr);
    {
        InsideCurses inside;
        endwin();
        delscreen(screen_);
    }
    screen_ = nullptr;
}

std::vector<InputEvent> TerminalFrontend::ReadInput()
{
    if (!screen_) return {};
    {
        InsideCurses inside;
        // Bytes, not ncurses' wide characters: the decoder reads them in the
        // locale's character set and drops a byte it cannot read on its own,
        // where wget_wch() would lose the keys typed after it as well.
        for (;;) {
            const int code = wgetch(stdscr);
            if (code == ERR) break;
            if (code == KEY_MOUSE) {
                // One KEY_MOUSE may stand for several queued reports, and
                // getmouse() hands out the latest first.
                std::vector<MEVENT> reports;
                MEVENT mouse{};
                while (getmouse(&mouse) == OK) reports.push_back(mouse);
                for (auto report = reports.rbegin(); report != reports.rend(); ++report) {
                    decoder_.FeedMouse(report->x, report->y, report->bstate);
                }
                continue;
            }
            decoder_.Feed(code);
        }
    }
    decoder_.Flush();
    return decoder_.Take();
}

void TerminalFrontend::Deliver(const std::vector<InputEvent>& events)
{
    // While the notice stands in for the windows, a key or a click would act
    // on something the person cannot see (a name typed, then Tab and Space,
    // would start a run nobody sees).
    auto windowsShown = [] { return FitsOnScreen(ScreenSize(), CollectDesktop()); };
    for (const InputEvent& event : events) {
        switch (event.kind) {
        case InputKind::Key:
            if (!windowsShown()) break;
            if (event.shift) InjectKey(VK_SHIFT, true);
            if (event.alt) InjectKey(VK_MENU, true);
            InjectKey(event.vk, true);
            InjectKey(event.vk, false);
            if (event.alt) InjectKey(VK_MENU, false);
            if (event.shift) InjectKey(VK_SHIFT, false);
            break;
        case InputKind::Char:
            if (!windowsShown()) break;
            if (event.ch >= 0x10000) {
                InjectChar(WCHAR(0xD800 + ((event.ch - 0x10000) >> 10)));
                InjectChar(WCHAR(0xDC00 + ((event.ch - 0x10000) & 0x3FF)));
            } else {
                InjectChar(WCHAR(event.ch));
            }
            break;
        case InputKind::Mouse:
            if (windowsShown()) InjectMouseButton(event.x, event.y, event.down);
            break;
        case InputKind::Resize: {
            const SIZE size = DesktopSize();
            SetScreenSize(size.cx, size.cy);
            redrawAll_ = true;
            break;
        }
        case InputKind::Close: InjectClose(); break;
        case InputKind::Suspend:
            // What was typed after Ctrl+Z was meant for the shell, as a
            // terminal in its normal mode would have it: dropped.
            Suspend();
            return;
        }
    }
}

void TerminalFrontend::LeaveScreen()
{
    if (!screen_) return;
    InsideCurses inside;
    flushinp();
    endwin();
}

void TerminalFrontend::ReturnToScreen()
{
    if (!screen_) return;
    {
        InsideCurses inside;
        flushinp();
    }
    decoder_.Reset();
    redrawAll_ = true;
    Draw();  // ncurses takes the terminal back with its first update
}

void TerminalFrontend::Poll()
{
    if (!screen_) return;
    if (InputToRead()) Deliver(ReadInput());
    if (TakeCloseRequest()) InjectClose();
    if (TakeSuspendRequest()) Suspend();
    DrawIfDue();
}

bool TerminalFrontend::DrawIfDue()
{
    if (!screen_) return false;
    if (!redrawAll_ && ChangeCount() == drawnChange_ && g_statusChange == drawnStatus_) return false;
    const int64_t now = clock_();
    if (now - lastFrameMs_ < kFrameIntervalMs) return false;
    lastFrameMs_ = now;
    Draw();
    return true;
}

void TerminalFrontend::Draw()
{
    drawnChange_ = ChangeCount();
    drawnStatus_ = g_statusChange;
    ++frames_;
    const std::u32string_view ellipsis = CanShow(U'…') ? U"…" : U"...";
    Show(WithStatusLine(PaintDesktop(ScreenSize(), CollectDesktop(), kStatusRows), Size(), FromUtf8(StatusFolder()),
                        ellipsis));
}

bool TerminalFrontend::CanShow(char32_t ch)
{
    if (ch < 0x80 || utf8_) return true;
    if (auto known = showable_.find(ch); known != showable_.end()) return known->second;
    char bytes[MB_LEN_MAX];
    mbstate_t state{};
    const bool showable = wcrtomb(bytes, wchar_t(ch), &state) != size_t(-1);
    showable_[ch] = showable;
    return showable;
}

short TerminalFrontend::PairFor(Style style)
{
    if (!colours_) return 0;
    if (!defaultColours_) {
        if (style.fg == Colour::Default) style.fg = Colour::White;
        if (style.bg == Colour::Default) style.bg = Colour::Black;
    }
    if (style.fg == Colour::Default && style.bg == Colour::Default) return 0;
    const auto key = std::pair{style.fg, style.bg};
    if (auto found = pairs_.find(key); found != pairs_.end()) return found->second;
    const short pair = short(pairs_.size() + 1);
    if (pair >= COLOR_PAIRS) return 0;
    init_pair(pair, CursesColour(style.fg), CursesColour(style.bg));
    pairs_[key] = pair;
    return pair;
}

void TerminalFrontend::Show(const Screen& picture)
{
    const bool resized = picture.Columns() != shown_.Columns() || picture.Rows() != shown_.Rows();
    if (!redrawAll_ && !resized && picture == shown_) return;
    InsideCurses inside;
    const SIZE size = Size();
    for (int y = 0; y < picture.Rows() && y < size.cy; ++y) {
        // A row that changed is written whole: a double-width character
        // and its neighbours stay consistent, and ncurses sends only the
        // cells that really differ.
        bool changed = redrawAll_ || resized;
        for (int x = 0; !changed && x < picture.Columns(); ++x) changed = !(picture.At(x, y) == shown_.At(x, y));
        if (!changed) continue;
        bool narrowed = false;  // the cell before, a double-width character, went out as one ASCII cell
        for (int x = 0; x < picture.Columns() && x < size.cx; ++x) {
            const Cell& cell = picture.At(x, y);
            if (cell.ch == kWideTail && !narrowed) continue;
            attr_t attributes = A_NORMAL;
            if (cell.style.attributes & Bold) attributes |= A_BOLD;
            if (cell.style.attributes & Reverse) attributes |= A_REVERSE;
            if (cell.style.attributes & Dim) attributes |= A_DIM;
            if (cell.style.attributes & Underline) attributes |= A_UNDERLINE;
            if (!colours_ && cell.style.bg != Colour::Default && cell.style.bg != Colour::White) attributes |= A_REVERSE;
            const short pair = PairFor(cell.style);
            cchar_t out{};
            wchar_t text[CCHARW_MAX] = {};
            // What the locale's character set cannot show goes out in its
            // ASCII form (frames, the bar, accented letters in plain ASCII).
            char32_t ch = cell.ch == kWideTail ? U' ' : cell.ch;
            narrowed = false;
            if (!CanShow(ch)) {
                narrowed = CharWidth(ch) == 2;
                ch = AsciiForm(ch);
            }
            text[0] = wchar_t(ch);
            setcchar(&out, text, attributes, pair, nullptr);
            mvadd_wch(y, x, &out);  // the bottom-right cell reports ERR but is drawn
        }
    }
    if (picture.caretVisible && picture.caret.x < size.cx && picture.caret.y < size.cy) {
        move(picture.caret.y, picture.caret.x);
        if (!caretShown_) curs_set(1);
        caretShown_ = true;
    } else if (caretShown_ || redrawAll_) {
        curs_set(0);
        caretShown_ = false;
    }
    if (redrawAll_ || resized) clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    shown_ = picture;
    redrawAll_ = false;
}

}  // namespace standin::terminal
