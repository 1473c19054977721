// Times the Windows window with a huge text, in each "Lines" and "Carry"
// mode: "Cipher" of a 1 Mi-character text until the figures are painted, a
// repaint of the text field, and a typed letter until it is painted (at the
// end of the figures, and at their start). Run under wine by
// scripts/windows-bench; prints one row per mode, times in milliseconds:
// for typing the first letter after the text was set and the median of the
// twenty letters after it.
//
// With "--memory classic" or "--memory strong" it instead ciphers a
// 16 Mi-character text once (with "Strong" on for the second) and decodes it
// back, and prints both times until painted and the process's peak working
// set after each: a process's peak cannot be reset, so the one after
// "Decode" is the larger of the two, and each mode runs in a process of its
// own.
#include "Program.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using velmora::core::Command;
using velmora::core::FieldId;
using velmora::win32::kIdLines;
using velmora::win32::kIdTextField;

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / frequency;
}

void Pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The field painted now, and GDI done with it.
void PaintNow(HWND field) {
    RedrawWindow(field, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    GdiFlush();
}

struct Typing {
    double first;  // the first letter after the text was set
    double median; // of the letters after it
};

// Types letters one by one, each painted before the next.
Typing TypeLetters(HWND field) {
    constexpr int kLetters = 21;
    std::vector<double> times;
    for (int i = 0; i < kLetters; ++i) {
        const double start = Now();
        SendMessageW(field, WM_CHAR, L'7', 1);
        PaintNow(field);
        times.push_back(Now() - start);
    }
    const double first = times.front();
    times.erase(times.begin());
    std::sort(times.begin(), times.end());
    return {first, times[times.size() / 2]};
}

std::u16string SampleText(size_t units) {
    const std::u16string line = u"The quick brown fox jumps over the lazy dog, 0123456789.\r\n";
    std::u16string text;
    text.reserve(units);
    while (text.size() + line.size() <= units)
        text += line;
    text.append(units - text.size(), u'x');
    return text;
}

// The process's largest working set so far, in MiB.
double PeakMib() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0.0;
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

int MemoryRun(velmora::win32::Program& program, HWND field, bool strong) {
    if (program.Commands().Checked(Command::Strong) != strong)
        program.Commands().Run(Command::Strong);
    const std::u16string text = SampleText(size_t{16} << 20);
    program.Field(FieldId::Text).SetText(text);
    Pump();
    const double before = PeakMib();
    double start = Now();
    program.Commands().Cipher();
    PaintNow(field);
    const double cipher = Now() - start;
    const double cipherPeak = PeakMib();
    start = Now();
    program.Commands().Decode();
    PaintNow(field);
    const double decode = Now() - start;
    const double decodePeak = PeakMib();
    const bool back = program.Field(FieldId::Text).Text() == text;
    std::printf("16 Mi %-7s before %6.0f MiB; cipher+paint %8.1f ms, peak %6.0f MiB; "
                "decode+paint %8.1f ms, peak %6.0f MiB%s\n",
                strong ? "strong" : "classic", before, cipher, cipherPeak, decode, decodePeak,
                back ? "" : "; the text did not come back");
    return back ? 0 : 1;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    velmora::win32::Program program;
    if (!program.Create(instance)) {
        std::fprintf(stderr, "velmora_gui_bench: the window could not be made\n");
        return 1;
    }
    velmora::win32::MainWindow& window = program.Main();
    window.Show(SW_SHOWNORMAL);
    Pump();
    program.Field(FieldId::Code).SetText(u"grey heron over still water");
    program.Field(FieldId::Code).SetModified(true);
    const HWND field = window.PartWindow(kIdTextField);
    const std::wstring arguments = commandLine;
    if (arguments.rfind(L"--memory ", 0) == 0)
        return MemoryRun(program, field, arguments.substr(9) == L"strong");
    const std::u16string text = SampleText(size_t{1} << 20);

    std::printf("%-6s %-6s %12s %10s %17s %17s\n", "", "", "", "", "typing at end",
                "typing at start");
    std::printf("%-6s %-6s %12s %10s %8s %8s %8s %8s\n", "Lines", "Carry", "cipher+paint",
                "repaint", "first", "median", "first", "median");
    for (const bool wrap : {false, true}) {
        for (const bool lines : {false, true}) {
            SendMessageW(window.PartWindow(kIdLines), BM_SETCHECK, lines ? BST_CHECKED : 0, 0);
            program.Field(FieldId::Text).SetText(text);
            Pump();
            double start = Now();
            program.Commands().Cipher();
            PaintNow(field);
            const double cipher = Now() - start;

            start = Now();
            PaintNow(field);
            const double repaint = Now() - start;

            SetFocus(field);
            program.Field(FieldId::Text).MoveCaretToEnd();
            PaintNow(field);
            const Typing atEnd = TypeLetters(field);
            SendMessageW(field, WM_KEYDOWN, VK_HOME, 0);
            SendMessageW(field, WM_KEYDOWN, VK_PRIOR, 0);
            PaintNow(field);
            const Typing atStart = TypeLetters(field);

            std::printf("%-6s %-6s %12.1f %10.1f %8.1f %8.1f %8.1f %8.1f\n", lines ? "on" : "off",
                        wrap ? "wrap" : "no", cipher, repaint, atEnd.first, atEnd.median,
                        atStart.first, atStart.median);
            std::fflush(stdout);
        }
        // "Carry" switches the text field between unwrapped and wrapped lines.
        SendMessageW(window.Handle(), WM_COMMAND,
                     MAKEWPARAM(velmora::win32::CommandId(velmora::core::Command::CarryText), 0),
                     0);
    }
    return 0;
}
