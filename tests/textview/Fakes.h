// Stand-ins for a window's font, painter and clipboard, with advances easy
// to count in: figures 7 pixels, blanks 3, characters outside the basic
// plane 20, anything else 10; rows 16 pixels high.
#pragma once

#include "core/textview/TextSurface.h"

#include "TestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::textview::test {

class FakeMeasurer : public TextMeasurer {
  public:
    double Advance(char32_t c) const override {
        if (c >= U'0' && c <= U'9')
            return 7;
        if (c == U' ')
            return 3;
        return c >= 0x10000 ? 20 : 10;
    }
    double LineHeight() const override { return 16; }
};

struct Drawn {
    enum Kind { Text, Selection, Caret, Preedit } kind;
    double x;
    double y;
    std::u16string text; // Text and Preedit
    double width = 0;    // Selection
    bool selected = false;
};

class FakePainter : public TextPainter {
  public:
    void DrawText(double x, double y, std::u16string_view run, bool selected) override {
        drawn.push_back({Drawn::Text, x, y, std::u16string(run), 0, selected});
    }
    void FillSelection(double x, double y, double width) override {
        drawn.push_back({Drawn::Selection, x, y, {}, width, true});
    }
    void DrawCaret(double x, double y) override { drawn.push_back({Drawn::Caret, x, y, {}}); }
    void DrawPreedit(double x, double y, std::u16string_view text) override {
        drawn.push_back({Drawn::Preedit, x, y, std::u16string(text)});
    }
    std::vector<Drawn> Of(Drawn::Kind kind) const {
        std::vector<Drawn> found;
        for (const Drawn& d : drawn) {
            if (d.kind == kind)
                found.push_back(d);
        }
        return found;
    }
    std::vector<Drawn> drawn;
};

class FakeClipboard : public Clipboard {
  public:
    std::u16string Text() const override { return text; }
    void SetText(std::u16string_view lines) override { text = lines; }
    std::u16string text;
};

// Figures "1" to "9" over and over, as a ciphered text has them.
inline std::u16string Figures(std::size_t count) {
    std::u16string text(count, u'0');
    for (std::size_t i = 0; i < count; ++i)
        text[i] = static_cast<char16_t>(u'1' + i % 9);
    return text;
}

using velmora::test::CaseName;
using velmora::test::Show;

} // namespace velmora::textview::test
