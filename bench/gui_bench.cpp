// The window with huge texts: times "Cipher", painting, scrolling, caret and
// selection moves, typing, "Allocate" + copy, saving, opening and "Decode"
// for the real main window and, beside it, for a bare QPlainTextEdit of the
// same size, font and wrapping. Runs offscreen.
//
// Every configuration runs in a child process of its own, so that one that
// never finishes can be stopped and its peak memory is its own:
//   gui_bench [--sizes 1,16] [--timeout SECONDS] [--stock16] [--window-only] [--strong]
//   gui_bench --child EDITOR SIZE FIELD LINES WRAP STRONG   (EDITOR velmora|stock)
// With --strong, only the window's text field (Lines off, no wrap), ciphered
// and decoded with the classic cipher and then with "Strong" checked, each
// with its peak memory.
#include "GuiBenchSteps.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Config {
    int mib;
    bool code; // the code field rather than the text field
    bool lines;
    bool wrap;
    bool strong = false;
    QStringList Args() const {
        return {QString::number(mib), code ? QStringLiteral("code") : QStringLiteral("text"),
                QString::number(lines ? 1 : 0), QString::number(wrap ? 1 : 0),
                QString::number(strong ? 1 : 0)};
    }
    std::string Name() const {
        return std::to_string(mib) + " MiB " + (code ? "code" : "text") + " field, Lines " +
               (lines ? "on" : "off") + ", wrap " + (wrap ? "on" : "off") +
               (strong ? ", Strong" : "");
    }
};

using Results = std::map<std::string, std::string>;

// Runs one child; its stdout holds one "step value" line per finished step.
// The window keeps its settings file in the current folder: each child gets
// an empty one, so that none starts from another's "Strong" or "Lines".
Results RunChild(const QString& editor, const Config& config, int timeoutSeconds) {
    const QTemporaryDir folder;
    QProcess child;
    child.setWorkingDirectory(folder.path());
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QStringLiteral("--child"), editor} + config.Args());
    Results results;
    if (!child.waitForFinished(timeoutSeconds * 1000)) {
        child.kill();
        child.waitForFinished();
        results["timeout"] = "1";
    }
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
    for (const QString& line : lines) {
        const qsizetype space = line.indexOf(u' ');
        if (space > 0)
            results[line.left(space).toStdString()] = line.mid(space + 1).toStdString();
    }
    return results;
}

std::string Cell(const Results& r, const std::string& step) {
    const auto it = r.find(step);
    if (it != r.end())
        return it->second;
    return r.contains("timeout") ? "timeout" : "-";
}

void PrintConfig(const Config& config, const Results& velmora, const Results& stock) {
    std::printf("\n%s\n", config.Name().c_str());
    std::printf("  %-24s %12s %12s %8s %10s\n", "step", "window", "stock", "ratio", "goal");
    for (const StepInfo& step : Steps()) {
        const std::string v = Cell(velmora, step.key);
        const std::string s = Cell(stock, step.key);
        const std::string key = step.key;
        const bool textOnly = key.starts_with("cipher") || key.starts_with("decode");
        const bool sideways = key == "hscroll" || key == "hjump";
        if ((config.code && textOnly) || (!config.code && key == "set_code") ||
            (config.strong && key == "memory") || (config.wrap && sideways))
            continue;
        std::string ratio = "";
        try {
            const double vv = std::stod(v);
            const double sv = std::stod(s);
            if (vv > 0.0) {
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, "%.1fx", sv / vv);
                ratio = buffer;
            }
        } catch (const std::exception&) {
        }
        if (s == "timeout")
            ratio = "> " + ratio;
        std::string mark;
        const double goal = config.mib == 1 ? step.goal : step.goal16;
        try {
            if (goal > 0.0 && std::stod(v) > goal)
                mark = "  MISS";
        } catch (const std::exception&) {
            mark = goal > 0.0 ? "  MISS" : "";
        }
        std::printf("  %-24s %12s %12s %8s %10s%s\n", step.label, v.c_str(), s.c_str(),
                    ratio.c_str(), config.mib == 1 ? step.goalText : "", mark.c_str());
    }
    std::fflush(stdout);
}

int Drive(const QStringList& args) {
    std::vector<int> sizes{1, 16};
    int timeout = 120;
    bool stock16 = false;
    bool windowOnly = false;
    bool strong = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--sizes") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString& s : args[++i].split(u','))
                sizes.push_back(s.toInt());
        } else if (args[i] == QStringLiteral("--timeout") && i + 1 < args.size()) {
            timeout = args[++i].toInt();
        } else if (args[i] == QStringLiteral("--stock16")) {
            stock16 = true;
        } else if (args[i] == QStringLiteral("--window-only")) {
            windowOnly = true;
        } else if (args[i] == QStringLiteral("--strong")) {
            strong = true;
        }
    }
    std::printf("Times in ms (memory: multiple of the field text's UTF-16 size);\n"
                "\"window\" is the main window, \"stock\" a bare QPlainTextEdit;\n"
                "ratio = stock / window. Timeout per run: %d s.\n",
                timeout);
    if (strong) {
        for (const int mib : sizes) {
            for (const bool strongOn : {false, true}) {
                const Config config{mib, false, false, false, strongOn};
                PrintConfig(config, RunChild(QStringLiteral("velmora"), config, timeout), {});
            }
        }
        return 0;
    }
    for (const int mib : sizes) {
        for (const bool code : {false, true}) {
            for (const bool lines : {false, true}) {
                for (const bool wrap : {false, true}) {
                    const Config config{mib, code, lines, wrap, false};
                    const Results velmora = RunChild(QStringLiteral("velmora"), config, timeout);
                    Results stock;
                    if (!windowOnly && (mib == 1 || stock16))
                        stock = RunChild(QStringLiteral("stock"), config, timeout);
                    PrintConfig(config, velmora, stock);
                }
            }
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 8 && args[1] == QStringLiteral("--child")) {
        const ChildConfig config{
            args[2] == QStringLiteral("stock"), args[3].toInt(),
            args[4] == QStringLiteral("code"),  args[5] == QStringLiteral("1"),
            args[6] == QStringLiteral("1"),     args[7] == QStringLiteral("1")};
        return RunSteps(config);
    }
    return Drive(args);
}
