#include "platform/terminal/terminal_frontend.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <curses.h>
#include <langinfo.h>

#include "platform/posix/kernel32/system_timer.h"
#include "platform/terminal/desktop_capture.h"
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

// The line-drawing characters the painter uses, as ncurses' own: they work
// on terminals whose character set has no Unicode.
const cchar_t* LineDrawing(char32_t ch)
{
    switch (ch) {
    case U'─': return WACS_HLINE;
    case U'│': return WACS_VLINE;
    case U'┌': return WACS_ULCORNER;
    case U'┐': return WACS_URCORNER;
    case U'└': return WACS_LLCORNER;
    case U'┘': return WACS_LRCORNER;
    case U'═': return WACS_D_HLINE;
    case U'║': return WACS_D_VLINE;
    case U'╔': return WACS_D_ULCORNER;
    case U'╗': return WACS_D_URCORNER;
    case U'╚': return WACS_D_LLCORNER;
    case U'╝': return WACS_D_LRCORNER;
    case U'█': return WACS_BLOCK;
    case U'▼': return WACS_DARROW;
    case U'▲': return WACS_UARROW;
    default: return nullptr;
    }
}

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

bool TerminalFrontend::Open(FILE* in, FILE* out, const char* term, std::string& error)
{
    InsideCurses inside;
    screen_ = newterm(term, out, in);
    if (screen_ == nullptr) {
        error = std::string("cannot use the terminal \"") + (term ? term : getenv("TERM") ? getenv("TERM") : "") +
                "\" (unknown to terminfo?)";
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
        if (sequence != nullptr && sequence != reinterpret_cast<char*>(-1)) {
            const int defined = key_defined(sequence);
            if (defined > 0) *code = defined;
        }
    }
    decoder_ = KeyDecoder(extended);
    const char* codeset = nl_langinfo(CODESET);
    utf8_ = codeset != nullptr && strcmp(codeset, "UTF-8") == 0;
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
        wint_t code = 0;
        for (;;) {
            const int kind = wget_wch(stdscr, &code);
            if (kind == ERR) break;
            if (kind == KEY_CODE_YES && code == KEY_MOUSE) {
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
            decoder_.Feed(kind == KEY_CODE_YES, int(code));
        }
    }
    decoder_.Flush();
    return decoder_.Take();
}

void TerminalFrontend::Deliver(const std::vector<InputEvent>& events)
{
    for (const InputEvent& event : events) {
        switch (event.kind) {
        case InputKind::Key:
            if (event.shift) InjectKey(VK_SHIFT, true);
            if (event.alt) InjectKey(VK_MENU, true);
            InjectKey(event.vk, true);
            InjectKey(event.vk, false);
            if (event.alt) InjectKey(VK_MENU, false);
            if (event.shift) InjectKey(VK_SHIFT, false);
            break;
        case InputKind::Char:
            if (event.ch >= 0x10000) {
                InjectChar(WCHAR(0xD800 + ((event.ch - 0x10000) >> 10)));
                InjectChar(WCHAR(0xDC00 + ((event.ch - 0x10000) & 0x3FF)));
            } else {
                InjectChar(WCHAR(event.ch));
            }
            break;
        case InputKind::Mouse:
            // While the notice stands in for the windows, a click would
            // land on something the person cannot see.
            if (FitsOnScreen(ScreenSize(), CollectDesktop())) InjectMouseButton(event.x, event.y, event.down);
            break;
        case InputKind::Resize: {
            const SIZE size = Size();
            SetScreenSize(size.cx, size.cy);
            redrawAll_ = true;
            break;
        }
        case InputKind::Close: InjectClose(); break;
        }
    }
}

void TerminalFrontend::Poll()
{
    if (!screen_) return;
    if (InputToRead()) Deliver(ReadInput());
    if (TakeCloseRequest()) InjectClose();
    DrawIfDue();
}

bool TerminalFrontend::DrawIfDue()
{
    if (!screen_) return false;
    if (!redrawAll_ && ChangeCount() == drawnChange_) return false;
    const int64_t now = clock_();
    if (now - lastFrameMs_ < kFrameIntervalMs) return false;
    lastFrameMs_ = now;
    Draw();
    return true;
}

void TerminalFrontend::Draw()
{
    drawnChange_ = ChangeCount();
    ++frames_;
    Show(PaintCurrentDesktop());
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
        for (int x = 0; x < picture.Columns() && x < size.cx; ++x) {
            const Cell& cell = picture.At(x, y);
            if (cell.ch == kWideTail) continue;
            attr_t attributes = A_NORMAL;
            if (cell.style.attributes & Bold) attributes |= A_BOLD;
            if (cell.style.attributes & Reverse) attributes |= A_REVERSE;
            if (cell.style.attributes & Dim) attributes |= A_DIM;
            if (cell.style.attributes & Underline) attributes |= A_UNDERLINE;
            if (!colours_ && cell.style.bg != Colour::Default && cell.style.bg != Colour::White) attributes |= A_REVERSE;
            const short pair = PairFor(cell.style);
            cchar_t out{};
            wchar_t text[CCHARW_MAX] = {};
            // A UTF-8 terminal gets every character as it is, so it shows
            // what the headless screen shows; others get ncurses' own
            // line-drawing characters where the painter used them.
            const cchar_t* line = utf8_ ? nullptr : LineDrawing(cell.ch);
            if (line) {
                attr_t lineAttributes = 0;
                short linePair = 0;
                getcchar(line, text, &lineAttributes, &linePair, nullptr);
                attributes |= lineAttributes & A_ALTCHARSET;
            } else if (cell.ch < 0x80 || utf8_) {
                text[0] = wchar_t(cell.ch);
            } else {
                text[0] = L' ';  // partial blocks and the like, where the terminal cannot show them
            }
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
