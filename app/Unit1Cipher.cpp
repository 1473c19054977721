// "Cipher" and "Decode": the window's side of the cipher engine.
#include "Unit1.h"

#include "CipherSteps.h"

#include "platform/Messages.h"
#include "platform/ScopeExit.h"
#include "platform/WaitCursor.h"

#include <QCheckBox>
#include <QCoreApplication>

using velmora::platform::ScopeExit;
using velmora::platform::ShowMessage;
using velmora::platform::WaitCursor;

namespace {
constexpr std::size_t kBlockUnits = 6144;
}

void TForm1::Label7Click() {
    Command([this] { Cipher(); });
}

void TForm1::Label8Click() {
    Command([this] { Decode(); });
}

// Builds the code table when the code has changed since the last build (or
// there is none yet); an unchanged code serves any number of commands.
// False when there is no code: the command ends.
bool TForm1::ApplyTableRule() {
    if (!memo2->Modified() && codeTable_.Built())
        return true;
    {
        const WaitCursor wait;
        velmora::BuildCodeDigits(codeTable_, memo2->Text());
    }
    if (codeTable_.CodeMissing) {
        ShowMessage(QStringLiteral("There is no code"));
        return false;
    }
    memo2->SetModified(false);
    return true;
}

void TForm1::Cipher() {
    const std::u16string text = Memo1->Text();
    if (text.empty())
        return;
    if (!ApplyTableRule())
        return;

    const WaitCursor wait;
    // Events run between blocks: until the end no command may start (see
    // Command) and neither field may be edited, so the code, its table and
    // the text stay what this command read.
    cipherRunning_ = true;
    Memo1->SetReadOnly(true);
    memo2->SetReadOnly(true);
    const ScopeExit running([this] {
        memo2->SetReadOnly(false);
        Memo1->SetReadOnly(false);
        cipherRunning_ = false;
    });

    // A text of more than one block also pauses while its figures are
    // reordered and laid out, so that a huge one never freezes the window.
    const bool blocks = text.size() > kBlockUnits;
    const auto pause = [] { QCoreApplication::processEvents(); };
    velmora::Figures figures = velmora::CipherText(
        codeTable_, text, [this] { CipherBetweenBlocks(); }, pause);
    if (blocks)
        pause();
    std::u16string shown = velmora::FormatCipheredText(figures, CheckBox1->isChecked());
    figures = {}; // freed before the field takes its copy
    if (blocks)
        pause();
    Memo1->SetText(std::move(shown));
}

void TForm1::CipherBetweenBlocks() {
    QCoreApplication::processEvents();
    if (betweenBlocksHook_)
        betweenBlocksHook_();
}

// Processes no events until it ends: the hourglass is the only sign of work.
void TForm1::Decode() {
    const velmora::Figures figures = velmora::GatherFigures(Memo1->Text());
    if (figures.empty()) {
        ShowMessage(QStringLiteral("There is no ciphered text"));
        return;
    }
    if (figures.size() < 8) {
        ShowMessage(QStringLiteral("Not enough the ciphered text."));
        return;
    }
    if (!ApplyTableRule())
        return;

    const WaitCursor wait;
    std::optional<std::u16string> text = velmora::DecodeFigures(codeTable_, figures);
    if (!text) {
        ShowMessage(QStringLiteral("With this code the text will not be decoded"));
        return;
    }
    Memo1->SetText(std::move(*text));
}
