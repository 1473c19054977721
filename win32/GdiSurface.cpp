/*
 * Measures and paints a text view's runs with GDI, and carries text to and from the system
 * clipboard. The painter takes every advance from the measurer it was given, so the font in its DC
 * has to be the measurer's; it keeps only a reference, so the measurer must outlive it. Widths are
 * fetched on first use and kept, and fractional positions become whole pixels just before they
 * reach GDI.
 */
#include "GdiSurface.h"

#include "FieldText.h"

#include <cmath>

namespace velmora::win32 {

namespace {

int Pixel(double value) {
    return static_cast<int>(std::lround(value));
}

} // namespace

GdiMeasurer::GdiMeasurer(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
    // The former font is kept for the destructor to put back, because a font still selected into a
    // DC cannot be deleted by its owner.
    oldFont_ = SelectObject(dc_, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    lineHeight_ = metrics.tmHeight > 0 ? metrics.tmHeight : 1;
    ascent_ = metrics.tmAscent;
}

GdiMeasurer::~GdiMeasurer() {
    SelectObject(dc_, oldFont_);
    DeleteDC(dc_);
}

double GdiMeasurer::Advance(char32_t c) const {
    if (c > 0xFFFF) {
        // Splits the character into its surrogates: U+1F600 gives 0xD7C0 + 0x7D = 0xD83D and
        // 0xDC00 | 0x200 = 0xDE00.
        const wchar_t pair[2] = {static_cast<wchar_t>(0xD7C0 + (c >> 10)),
                                 static_cast<wchar_t>(0xDC00 | (c & 0x3FF))};
        SIZE size{};
        GetTextExtentPoint32W(dc_, pair, 2, &size);
        return size.cx;
    }
    // U+0416 lies in block 0x04 at entry 0x16; its first use fetches U+0400 to U+04FF together. If
    // the system refuses, the block is filled with half the line height, so the text still
    // advances.
    auto& block = blocks_[c >> 8];
    if (!block) {
        block = std::make_unique<std::array<int, 256>>();
        const UINT first = static_cast<UINT>(c & ~0xFFu);
        if (GetCharWidth32W(dc_, first, first + 255, block->data()) == FALSE)
            block->fill(lineHeight_ / 2);
    }
    return (*block)[c & 0xFF];
}

GdiPainter::GdiPainter(HDC dc, const GdiMeasurer& measurer, Colors colors)
    : dc_(dc), measurer_(measurer), colors_(colors) {
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
}

// Each character at the advance the view laid it out with, so that the
// caret and the selection meet the letters exactly.
void GdiPainter::Draw(double x, double y, std::u16string_view run) {
    advances_.assign(run.size(), 0);
    for (size_t i = 0; i < run.size(); ++i) {
        char32_t c = run[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < run.size() && run[i + 1] >= 0xDC00 &&
            run[i + 1] < 0xE000) {
            // ExtTextOutW wants an advance for each UTF-16 unit, so the pair's whole width stands
            // at its first unit and the second keeps its 0.
            c = 0x10000 + ((c - 0xD800) << 10) + (run[i + 1] - 0xDC00u);
            advances_[i] = Pixel(measurer_.Advance(c));
            ++i;
            continue;
        }
        advances_[i] = Pixel(measurer_.Advance(c));
    }
    ExtTextOutW(dc_, Pixel(x), Pixel(y), 0, nullptr, reinterpret_cast<const wchar_t*>(run.data()),
                static_cast<UINT>(run.size()), advances_.data());
}

void GdiPainter::DrawText(double x, double y, std::u16string_view run, bool selected) {
    SetTextColor(dc_, selected ? colors_.selectedText : colors_.text);
    Draw(x, y, run);
}

void GdiPainter::FillSelection(double x, double y, double width) {
    // Both edges are rounded, not the width, so neighbouring pieces meet: 10.4 plus 5.3 fills 10
    // to 16, and a piece starting at 15.7 begins at 16.
    const RECT box{Pixel(x), Pixel(y), Pixel(x + width), Pixel(y + measurer_.LineHeight())};
    SetBkColor(dc_, colors_.selection);
    ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
}

// The field shows the system's caret instead (see SystemCaret): it blinks
// at the user's rate, and magnifiers and screen readers follow it.
void GdiPainter::DrawCaret(double, double) {}

void GdiPainter::DrawPreedit(double x, double y, std::u16string_view text) {
    SetTextColor(dc_, colors_.text);
    Draw(x, y, text);
    double width = 0;
    for (const char16_t unit : text)
        width += measurer_.Advance(unit);
    const int baseline = Pixel(y) + measurer_.Ascent() + 1;
    const RECT line{Pixel(x), baseline, Pixel(x + width), baseline + 1};
    SetBkColor(dc_, colors_.text);
    ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
}

std::u16string SystemClipboard::Text() const {
    std::u16string text;
    if (OpenClipboard(owner_) == FALSE)
        return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const char16_t*>(GlobalLock(data))) {
            // The memory block may be larger than its text, so the scan ends at the terminator or
            // at the block's end, whichever comes first.
            const size_t room = GlobalSize(data) / sizeof(char16_t);
            size_t length = 0;
            while (length < room && units[length] != 0)
                ++length;
            text.assign(units, length);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// The system's text format has CR LF line breaks; programs that take it
// whole (older editors among them) show lone LFs as nothing.
void SystemClipboard::SetText(std::u16string_view lines) {
    if (OpenClipboard(owner_) == FALSE)
        return;
    EmptyClipboard();
    const size_t size = CrLfLength(lines);
    if (const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (size + 1) * sizeof(wchar_t))) {
        auto* units = static_cast<wchar_t*>(GlobalLock(data));
        units[CopyCrLf(lines, units, size)] = 0;
        GlobalUnlock(data);
        // Once the call succeeds the system owns the memory; only after a failure is it still ours
        // to free.
        if (SetClipboardData(CF_UNICODETEXT, data) == nullptr)
            GlobalFree(data);
    }
    CloseClipboard();
}

} // namespace velmora::win32
