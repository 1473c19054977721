// The steps of one GUI benchmark run, for the main window or for a bare
// QPlainTextEdit set up the way the window's fields were before they had a
// view of their own.
#include "GuiBenchSteps.h"

#include "CipherSteps.h"
#include "MainWindow.h"
#include "TextFile.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

// The keys are those that RunSteps reports, so a renamed step must change in both places. No
// single run reports them all: the cipher and decode rows come from text runs, set_code from code
// runs, and hscroll and hjump from runs without wrapping. One key can also come more than once, as
// caret_dochome does.
constexpr StepInfo kSteps[] = {
    {"cipher", "Cipher -> painted", 1500, 0, "<= 1500"},
    {"cipher_gap", "  longest paint gap", 200, 500, "<= 200"},
    {"cipher_peak", "  process peak MiB", 0, 0, ""},
    {"cipher_rise", "  peak over before MiB", 0, 0, ""},
    {"set_code", "text set -> painted", 1500, 0, "<= 1500"},
    {"memory", "peak memory (x UTF-16)", 4, 4, "<= 4"},
    {"repaint", "repaint", 50, 0, "<= 50"},
    {"vscroll", "scroll line down", 50, 0, "<= 50"},
    {"vpage", "scroll page down", 50, 0, "<= 50"},
    {"vjump", "scroll to middle", 50, 0, "<= 50"},
    {"hscroll", "scroll right", 50, 0, "<= 50"},
    {"hjump", "scroll to right end", 50, 0, "<= 50"},
    {"caret_click", "caret by mouse", 50, 0, "<= 50"},
    {"caret_right", "caret Right", 50, 0, "<= 50"},
    {"caret_down", "caret Down", 50, 0, "<= 50"},
    {"caret_end", "caret End", 50, 0, "<= 50"},
    {"caret_docend", "caret Ctrl+End", 50, 0, "<= 50"},
    {"caret_dochome", "caret Ctrl+Home", 50, 0, "<= 50"},
    {"select_right", "select Shift+Right", 50, 0, "<= 50"},
    {"select_end", "select Shift+End", 50, 0, "<= 50"},
    {"select_pgdn", "select Shift+PgDn", 50, 0, "<= 50"},
    {"select_drag", "select by mouse drag", 50, 0, "<= 50"},
    {"type", "type a letter", 50, 0, "<= 50"},
    {"backspace", "backspace", 50, 0, "<= 50"},
    {"allocate_copy", "Allocate + copy", 1500, 0, "<= 1500"},
    {"save", "Save", 1500, 0, "<= 1500"},
    {"open", "Open", 1500, 0, "<= 1500"},
    {"decode", "Decode", 1500, 0, "<= 1500"},
    {"decode_peak", "  process peak MiB", 0, 0, ""},
    {"decode_rise", "  peak over before MiB", 0, 0, ""},
};

// Shared by the engine's tables, the bare editor and the window's code field, so that all of them
// work with the same code.
constexpr char16_t kCode[] = u"the bench's code, 2024";

// Flushed line by line, so that the results so far are not lost in a buffer if a later step
// crashes.
void Report(const char* key, double value) {
    std::printf("%s %.1f\n", key, value);
    std::fflush(stdout);
}

// Finds a line such as "VmHWM:   20480 kB" and returns 20480: stol skips the blanks and stops at
// the unit. The colon in the prefix keeps a longer field name from matching. Without the file or
// the field the result is 0.
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return 0;
}

// Starts a new peak: from here VmHWM counts from the current resident size.
long ResetPeak() {
    // The temporary stream closes at the end of this statement, so the reset has reached the
    // kernel before VmRSS is read.
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKb("VmRSS");
}

// In KiB. The baseline must come from the latest ResetPeak, since each reset starts VmHWM afresh.
long PeakSince(long baseline) {
    return StatusKb("VmHWM") - baseline;
}

// The process's largest resident set since the last ResetPeak, and how far
// above the resident set at that reset it went, both in MiB.
void ReportPeak(const char* peakKey, const char* riseKey, long baseline) {
    Report(peakKey, static_cast<double>(StatusKb("VmHWM")) / 1024.0);
    Report(riseKey, static_cast<double>(PeakSince(baseline)) / 1024.0);
}

// Words and spaces with a line break every 60 to 100 characters.
std::u16string PlainText(std::size_t units) {
    // A fixed seed and plain remainders instead of a library distribution give the same text in
    // every run, so that timings can be compared.
    std::mt19937 random(20240501);
    std::u16string text;
    text.reserve(units);
    std::size_t lineLength = 0;
    while (text.size() < units) {
        const std::size_t word = 1 + random() % 9;
        for (std::size_t i = 0; i < word && text.size() < units; ++i)
            text.push_back(static_cast<char16_t>(u'a' + random() % 26));
        lineLength += word + 1;
        // The limit is drawn anew after each word: at 75 characters the line breaks if the draw is
        // below 15. A break goes in only when both its units fit, so the text ends at exactly
        // `units` and never on half a CR LF.
        if (lineLength > 60 + random() % 40 && text.size() + 2 <= units) {
            text += u"\r\n";
            lineLength = 0;
        } else if (text.size() < units) {
            text.push_back(u' ');
        }
    }
    return text;
}

// Qt's editor text has one unit per line break: "a\r\nb\rc" becomes "a\nb\nc".
QString ToQt(std::u16string_view text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        result.append(QChar(text[i] == u'\r' ? u'\n' : text[i]));
    }
    return result;
}

// Gives each LF its CR back. The way through ToQt and back is exact only for a text whose breaks
// are all CR LF, as those of PlainText are.
std::u16string FromQt(const QString& text) {
    std::u16string result;
    result.reserve(static_cast<std::size_t>(text.size()) +
                   static_cast<std::size_t>(text.count(u'\n')));
    for (const QChar c : text) {
        if (c == u'\n')
            result += u"\r\n";
        else
            result.push_back(c.unicode());
    }
    return result;
}

// What a run works on: the window's field or the bare editor.
class Subject {
  public:
    virtual ~Subject() = default;
    virtual QWidget* Window() = 0;
    virtual QAbstractScrollArea* Area() = 0;
    // Takes an rvalue so that a caller can hand over a large text without a second copy counting
    // in the measured peak.
    virtual void SetText(std::u16string&& text) = 0;
    virtual std::u16string Text() = 0;
    virtual void Cipher(const std::function<void()>& betweenBlocks) = 0;
    virtual void AllocateAndCopy() = 0;
    // RunSteps does not go by this result; it compares the text afterwards.
    virtual bool Decode() = 0;
};

// Drives the real window through its own commands, so that the timings include all that a command
// does around the engine. `field_` is one of the form's fields and is the one measured: the code
// field in a code run, otherwise the text field.
class WindowSubject : public Subject {
  public:
    explicit WindowSubject(const ChildConfig& config) : form_(new MainWindow), code_(config.code) {
        // Messages go to stderr, apart from the results on stdout.
        velmora::platform::SetMessageSink(
            [](const QString& text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });
        field_ = code_ ? form_->codeField : form_->textField;
        field_->SetScrollBars(config.wrap ? velmora::platform::ScrollBars::Vertical
                                          : velmora::platform::ScrollBars::Both);
        form_->linesBox->setChecked(config.lines);
        // The command switches "Strong" over; the window may have read it on.
        if (form_->strongItem->isChecked() != config.strong)
            form_->Run(velmora::core::Command::Strong);
        // Ciphering a text needs a code in the other field. In a code run the code field is itself
        // the one measured and is filled by RunSteps.
        if (!code_) {
            form_->codeField->SetText(kCode);
            form_->codeField->SetModified(true);
        }
    }
    QWidget* Window() override { return form_.get(); }
    // Looked up at each call, as the scroll area on show counts. Before the window is shown none
    // is visible and the result is null.
    QAbstractScrollArea* Area() override {
        for (QAbstractScrollArea* area : field_->findChildren<QAbstractScrollArea*>()) {
            if (area->isVisible())
                return area;
        }
        return nullptr;
    }
    void SetText(std::u16string&& text) override { field_->SetText(std::move(text)); }
    std::u16string Text() override { return field_->Text(); }
    void Cipher(const std::function<void()>& betweenBlocks) override {
        form_->SetBetweenBlocksHook(betweenBlocks);
        form_->Run(velmora::core::Command::Cipher);
    }
    void AllocateAndCopy() override {
        if (code_)
            form_->Run(velmora::core::Command::AllocateCode);
        else
            form_->Run(velmora::core::Command::AllocateText);
        // The key goes to whatever has the focus after the command, so the copy relies on the
        // command leaving it in the field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    }
    bool Decode() override {
        form_->Run(velmora::core::Command::Decode);
        return true;
    }

  private:
    std::unique_ptr<MainWindow> form_;
    velmora::platform::MemoField* field_ = nullptr;
    bool code_;
};

// Does the same work with the engine called directly and a QPlainTextEdit for display. It does not
// look at `config.strong`. The editor is a child of `window_`, which deletes it.
class StockSubject : public Subject {
  public:
    explicit StockSubject(const ChildConfig& config) : lines_(config.lines) {
        window_.resize(644, 432);
        editor_ = new QPlainTextEdit(&window_);
        editor_->setGeometry(8, 20, 538, config.code ? 150 : 195);
        editor_->setFont(velmora::platform::DesignFont(13));
        editor_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        editor_->setLineWrapMode(config.wrap ? QPlainTextEdit::WidgetWidth
                                             : QPlainTextEdit::NoWrap);
        editor_->setHorizontalScrollBarPolicy(config.wrap ? Qt::ScrollBarAlwaysOff
                                                          : Qt::ScrollBarAlwaysOn);
        // Built once, since Cipher and Decode must use the same table for the text to come back.
        velmora::BuildCodeDigits(table_, kCode);
    }
    QWidget* Window() override { return &window_; }
    QAbstractScrollArea* Area() override { return editor_; }
    void SetText(std::u16string&& text) override {
        const QString converted = ToQt(text);
        text = {};
        editor_->setPlainText(converted);
    }
    std::u16string Text() override { return FromQt(editor_->toPlainText()); }
    void Cipher(const std::function<void()>& betweenBlocks) override {
        const std::u16string text = Text();
        const velmora::Figures figures = velmora::CipherText(table_, text, [&] {
            // Lets timers and paints through between blocks. Without this the paint gap would be
            // as long as the whole ciphering.
            QCoreApplication::processEvents();
            betweenBlocks();
        });
        SetText(velmora::FormatCipheredText(figures, lines_));
    }
    void AllocateAndCopy() override {
        editor_->setFocus();
        editor_->selectAll();
        editor_->copy();
    }
    bool Decode() override {
        const auto text = velmora::DecodeFigures(table_, velmora::GatherFigures(Text()));
        if (!text)
            return false;
        SetText(std::u16string(*text));
        return true;
    }

  private:
    QWidget window_;
    QPlainTextEdit* editor_ = nullptr;
    velmora::CodeTable table_;
    bool lines_;
};

// Counts paints anywhere in the window and keeps the longest time without one.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget* window) : window_(window) {
        // A filter on the application sees the paint events of every widget, not just those of the
        // window itself.
        qApp->installEventFilter(this);
        // Asks for a paint every 20 ms, so that a long gap means a blocked event loop and not
        // merely a window with nothing new to show.
        connect(&nudge_, &QTimer::timeout, window_, [this] { window_->update(); });
    }
    void Start() {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        on_ = true;
        nudge_.start(20);
    }
    double Stop() {
        nudge_.stop();
        on_ = false;
        // Counts the stretch from the last paint to now as well. With paints at 20 and 40 ms and a
        // stop at 300 ms the result is 260; a command that never painted would otherwise give 0.
        Paint();
        return static_cast<double>(longest_) / 1e6;
    }
    void Paint() {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only watches: the base class returns false, so the event still reaches its widget.
        if (on_ && event->type() == QEvent::Paint)
            Paint();
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* window_;
    QTimer nudge_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    bool on_ = false;
};

class Runner {
  public:
    explicit Runner(Subject& subject) : subject_(subject) {}

    // Runs `action`, lets the window catch up and paints the field.
    template <class Action> double Time(Action&& action) {
        QElapsedTimer clock;
        clock.start();
        action();
        Settle();
        return static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    // First handles what the action left in the event queue, then paints at once: repaint() does
    // not wait for the event loop as update() would, so the painting falls within the measured
    // time.
    void Settle() {
        QCoreApplication::processEvents();
        if (QAbstractScrollArea* area = subject_.Area())
            area->viewport()->repaint();
    }
    // Reports the slowest of three runs, so the action must bear repeating; a scroll step simply
    // moves on each time.
    void Step(const char* key, const std::function<void()>& action) {
        double worst = 0;
        for (int i = 0; i < 3; ++i)
            worst = std::max(worst, Time(action));
        Report(key, worst);
    }
    // Timed once: a second Ctrl+End, for example, would find the caret already there and measure
    // next to nothing.
    void Key(const char* key, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Report(key, Time([&] { QTest::keyClick(subject_.Area(), k, modifiers); }));
    }

  private:
    Subject& subject_;
};

} // namespace

const StepInfo* StepsBegin() {
    return std::begin(kSteps);
}
const StepInfo* StepsEnd() {
    return std::end(kSteps);
}

// Measures the engine alone, then fills the field and goes through painting, scrolling, caret,
// selection, typing, copying, saving, opening and, for a text, decoding. The steps share one field
// and start from what the one before left, so their order matters. Only a window that never gets
// exposed gives 1; a failed copy or decode check is told on stderr and the run goes on.
int RunSteps(const ChildConfig& config) {
    // Counts UTF-16 units, not bytes: 5 gives 5242880 units, which take 10 MiB in memory.
    const std::size_t units = static_cast<std::size_t>(config.mib) << 20;
    std::u16string plain = PlainText(units);

    // The engine's own peak, to be taken off the window's.
    long enginePeak = 0;
    std::size_t shownUnits = 0;
    {
        // In a block of its own, so that the table and texts are released before the subject is
        // built.
        velmora::CodeTable table;
        velmora::BuildCodeDigits(table, kCode);
        const long base = ResetPeak();
        // Copied after the reset so that it counts in the engine's peak, just as a subject's
        // Cipher first reads the text out of its field.
        const std::u16string read = plain;
        const velmora::Figures figures = velmora::CipherText(table, read);
        const std::u16string shown = velmora::FormatCipheredText(figures, config.lines);
        shownUnits = shown.size();
        enginePeak = PeakSince(base);
    }

    std::unique_ptr<Subject> subject;
    if (config.stock)
        subject = std::make_unique<StockSubject>(config);
    else
        subject = std::make_unique<WindowSubject>(config);
    QWidget* window = subject->Window();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    Runner run(*subject);
    // Declared after `subject` and so destroyed before the window it points to.
    PaintWatch paints(window);
    const double bytes = 2.0 * static_cast<double>(shownUnits);

    if (!config.code) {
        // A copy, because `plain` is needed again for the check after decoding. The field is
        // settled before the reset, so that laying out this text counts in neither the time nor
        // the peak of the ciphering.
        subject->SetText(std::u16string(plain));
        run.Settle();
        const long base = ResetPeak();
        paints.Start();
        Report("cipher", run.Time([&] { subject->Cipher([] {}); }));
        Report("cipher_gap", paints.Stop());
        // Against the classic figures' size: a multiple that means nothing
        // for the strong figures, whose peaks follow.
        if (!config.strong)
            Report("memory", static_cast<double>(PeakSince(base) - enginePeak) * 1024.0 / bytes);
        ReportPeak("cipher_peak", "cipher_rise", base);
    } else {
        velmora::CodeTable table;
        velmora::BuildCodeDigits(table, kCode);
        // Ciphered before the reset, so that only the field's own work is measured and no engine
        // peak has to be taken off.
        std::u16string shown =
            velmora::FormatCipheredText(velmora::CipherText(table, plain), config.lines);
        const long base = ResetPeak();
        Report("set_code", run.Time([&] { subject->SetText(std::move(shown)); }));
        // KiB turned into bytes, over the size of the shown figures: a rise of 40960 KiB for
        // 10485760 units of two bytes gives 2.0.
        Report("memory", static_cast<double>(PeakSince(base)) * 1024.0 / bytes);
    }

    QAbstractScrollArea* area = subject->Area();
    area->setFocus();
    QScrollBar* vertical = area->verticalScrollBar();
    QScrollBar* horizontal = area->horizontalScrollBar();
    run.Step("repaint", [&] { window->repaint(); });
    run.Step("vscroll", [&] { vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd); });
    run.Step("vpage", [&] { vertical->triggerAction(QAbstractSlider::SliderPageStepAdd); });
    // Once only, since setting the same value again would move nothing.
    Report("vjump", run.Time([&] { vertical->setValue(vertical->maximum() / 2); }));
    if (!config.wrap) {
        run.Step("hscroll",
                 [&] { horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd); });
        Report("hjump", run.Time([&] { horizontal->setValue(horizontal->maximum()); }));
    }
    const QPoint inside(60, 40);
    Report("caret_click",
           run.Time([&] { QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, inside); }));
    // From here each key starts where the last one left the caret, beginning at the start of the
    // text.
    run.Key("caret_dochome", Qt::Key_Home, Qt::ControlModifier);
    run.Key("caret_right", Qt::Key_Right);
    run.Key("caret_down", Qt::Key_Down);
    run.Key("caret_end", Qt::Key_End);
    run.Key("caret_docend", Qt::Key_End, Qt::ControlModifier);
    // Back to the start, so that the three Shift steps extend one selection from the first
    // character.
    run.Key("caret_dochome", Qt::Key_Home, Qt::ControlModifier);
    run.Key("select_right", Qt::Key_Right, Qt::ShiftModifier);
    run.Key("select_end", Qt::Key_End, Qt::ShiftModifier);
    run.Key("select_pgdn", Qt::Key_PageDown, Qt::ShiftModifier);
    Report("select_drag", run.Time([&] {
        QTest::mousePress(area->viewport(), Qt::LeftButton, {}, inside);
        QTest::mouseMove(area->viewport(), inside + QPoint(200, 60));
        QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, inside + QPoint(200, 60));
    }));
    // Drops the dragged selection, which the typed letter would otherwise replace. The backspace
    // then removes that letter, leaving the figures whole for the decoding.
    run.Key("caret_dochome", Qt::Key_Home, Qt::ControlModifier);
    run.Key("type", Qt::Key_A);
    run.Key("backspace", Qt::Key_Backspace);
    const std::size_t fieldUnits = subject->Text().size();
    Report("allocate_copy", run.Time([&] { subject->AllocateAndCopy(); }));
    // Half the length is enough, as the clipboard's line breaks may be one unit where the field's
    // text has two. For 1000 units the warning comes below 499.
    if (QGuiApplication::clipboard()->text().size() + 1 < static_cast<qsizetype>(fieldUnits) / 2)
        std::fprintf(stderr, "copy: the clipboard did not get the text\n");

    // Removes itself and the saved file when the function returns.
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath(QStringLiteral("figures.txt")).toStdString();
    Report("save", run.Time([&] { velmora::textfile::WriteNewTextFile(file, subject->Text()); }));
    Report("open", run.Time([&] {
        velmora::textfile::ReadResult read = velmora::textfile::ReadTextFile(file);
        // The field now holds what went through the file, so the decoding below checks saving and
        // opening too.
        subject->SetText(std::move(read.text));
    }));
    if (!config.code) {
        const long base = ResetPeak();
        Report("decode", run.Time([&] { subject->Decode(); }));
        ReportPeak("decode_peak", "decode_rise", base);
        // An exact comparison, line breaks included.
        if (subject->Text() != plain)
            std::fprintf(stderr, "decode: the text did not come back\n");
    }
    return 0;
}
