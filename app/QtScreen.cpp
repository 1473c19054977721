/*
 * Turns the core's requests into Qt calls. Field and check-box calls go to the widget whose
 * pointer the object holds; platform calls go to the dialogs, the application's cursor, its event
 * loop or the window. The work is mostly translation at that border: UTF-8 views become QString,
 * points become pixels, and a dialog left without an answer becomes nullopt.
 */
#include "QtScreen.h"

#include "QtDisplaySettings.h"
#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"
#include "platform/MemoField.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace velmora::qt {

bool QtCheckBox::Checked() const {
    return box_->isChecked();
}

bool QtCheckBox::TakeFocus() {
    // isVisibleTo asks whether the box would show if its window did, so the answer is right even
    // before the window is shown. A hidden or disabled box reports false and the focus stays where
    // it was.
    if (!box_->isVisibleTo(box_->window()) || !box_->isEnabled())
        return false;
    box_->setFocus(Qt::OtherFocusReason);
    return true;
}

void QtField::SetVisible(bool visible) {
    memo_->setVisible(visible);
}

std::u16string QtField::Text() const {
    return memo_->Text();
}

void QtField::SetText(std::u16string text) {
    memo_->SetText(std::move(text));
}

bool QtField::Modified() const {
    return memo_->Modified();
}

void QtField::SetModified(bool modified) {
    memo_->SetModified(modified);
}

bool QtField::TakeFocus() {
    try {
        // The field reports a refused focus by throwing; the core gets false instead, as from the
        // check box. Exceptions of other types pass through.
        memo_->TakeFocus();
    } catch (const platform::PlatformError&) {
        return false;
    }
    return true;
}

bool QtField::HasFocus() const {
    return memo_->HasFocus();
}

void QtField::SelectAll() {
    memo_->SelectAll();
}

void QtField::MoveCaretToEnd() {
    memo_->MoveCaretToEnd();
}

void QtField::SetReadOnly(bool readOnly) {
    memo_->SetReadOnly(readOnly);
}

// The dialog and the settings file speak in points, the field in pixels
// (see Fonts.h).
std::any QtField::Font() const {
    return platform::InPoints(memo_->font());
}

void QtField::ChangeFont(const core::FontChange& change) {
    // The change is laid over the font the field has now, and the result is converted to pixels
    // before it is set, the reverse of what Font() does.
    memo_->setFont(platform::InPixels(settings::ApplyFontChange(memo_->font(), change)));
}

void QtField::SetTextColor(settings::ColorValue color) {
    memo_->SetTextColor(settings::ToQColor(color));
}

void QtField::SetBackgroundColor(settings::ColorValue color) {
    memo_->SetBackgroundColor(settings::ToQColor(color));
}

void QtField::SetScrollBars(settings::ScrollBars bars) {
    // A value other than Both gives a vertical bar alone.
    memo_->SetScrollBars(bars == settings::ScrollBars::Both ? platform::ScrollBars::Both
                                                            : platform::ScrollBars::Vertical);
}

void QtPlatform::ShowMessage(std::string_view text) {
    // A string_view need not end in a zero, so its length is passed along.
    platform::ShowMessage(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::optional<std::filesystem::path> QtPlatform::ShowFileDialog(const core::FileRequest& request) {
    const std::optional<QString> chosen = dialogs_.ShowFileDialog(request);
    if (!chosen) {
        return std::nullopt;
    }
    return dialogs::ToPath(*chosen);
}

std::optional<core::FontChoice> QtPlatform::ChooseFont(const std::any& font,
                                                       settings::ColorValue color) {
    // The pointer form of any_cast gives null instead of throwing when the any is empty or holds
    // another type; the dialog then starts from the default font.
    const QFont* start = std::any_cast<QFont>(&font);
    const std::optional<dialogs::FontChoice> chosen =
        dialogs_.ChooseFont(start != nullptr ? *start : QFont(), color);
    if (!chosen) {
        return std::nullopt;
    }
    return settings::FontChoiceOf(chosen->font, chosen->color);
}

std::optional<settings::ColorValue> QtPlatform::ChooseColor(settings::ColorValue color) {
    return dialogs_.ChooseColor(color);
}

void QtPlatform::BeginWait() {
    // Override cursors form a stack, so each BeginWait needs one EndWait, or the hourglass stays.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtPlatform::EndWait() {
    QGuiApplication::restoreOverrideCursor();
}

void QtPlatform::ProcessPendingEvents() {
    // Handlers of the window may run before this returns, so the caller must be ready for
    // re-entry.
    QCoreApplication::processEvents();
}

bool QtPlatform::ControlKeyDown() {
    const Qt::KeyboardModifiers keys =
        keyboardState_ ? keyboardState_() : QGuiApplication::queryKeyboardModifiers();
    return keys.testFlag(Qt::ControlModifier);
}

void QtPlatform::OpenWebAddress(std::string_view address) {
    QDesktopServices::openUrl(
        QUrl(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size()))));
}

void QtPlatform::RaiseWindow() {
    // Raising changes the stacking order and activating asks for the keyboard focus; neither does
    // the other's work.
    window_->raise();
    window_->activateWindow();
}

void QtPlatform::CloseWindow() {
    // close() sends a close event, which the window may refuse, so it can still be open
    // afterwards.
    window_->close();
}

void QtPlatform::ShowHelp() {
    // Calling an empty std::function would throw, so help without a handler does nothing.
    if (showHelp_) {
        showHelp_();
    }
}

} // namespace velmora::qt
