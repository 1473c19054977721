// The display settings: "Font", "Color" and "Carry" for each field, written
// at once to the settings file, and the settings file applied at start.
#include "Unit1.h"

#include "QtDisplaySettings.h"
#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"

#include <optional>

using velmora::platform::MemoField;
using velmora::platform::ScrollBars;
using velmora::settings::ColorValue;
using velmora::settings::DisplaySettings;
using velmora::settings::Field;
using velmora::settings::FieldSettings;
using velmora::settings::FontKeys;
using velmora::settings::WriteResult;
namespace settings = velmora::settings;

namespace {

std::size_t Index(Field field) {
    return field == Field::Text ? 0 : 1;
}

ScrollBars BarsOf(settings::ScrollBars bars) {
    return bars == settings::ScrollBars::Both ? ScrollBars::Both : ScrollBars::Vertical;
}

// A failed write ends the command with the platform's message.
void Check(const WriteResult& result) {
    if (!result.ok())
        throw velmora::platform::PlatformError(
            settings::FormatWriteFailure("Unable to write to %s", result));
}

} // namespace

void TForm1::met3Click() {
    Command([this] { ChooseFont(Field::Text); });
}

void TForm1::met4Click() {
    Command([this] { ChooseBackground(Field::Text); });
}

void TForm1::met5Click() {
    Command([this] { SwitchCarry(Field::Text); });
}

void TForm1::met8Click() {
    Command([this] { ChooseFont(Field::Code); });
}

void TForm1::met9Click() {
    Command([this] { ChooseBackground(Field::Code); });
}

void TForm1::met10Click() {
    Command([this] { SwitchCarry(Field::Code); });
}

// Without a folder from the start (it had been removed) the settings are
// neither found nor written anywhere else: the bare name, relative to a
// folder that is gone, fails.
std::filesystem::path TForm1::SettingsFile() const {
    if (SettingsDir.empty())
        return std::filesystem::path(std::string(settings::kSettingsFileName));
    return settings::SettingsPath(SettingsDir);
}

MemoField* TForm1::FieldOf(Field field) const {
    return field == Field::Text ? Memo1 : memo2;
}

std::int32_t& TForm1::CarryOf(Field field) {
    return field == Field::Text ? TextCarry : CodeCarry;
}

// Once the file exists, every font and colour comes from it: a missing key
// gives its default, not the designed look.
void TForm1::ApplySettings() {
    const std::optional<DisplaySettings> stored = settings::LoadDisplaySettings(SettingsFile());
    if (!stored)
        return;
    for (const Field field : {Field::Text, Field::Code})
        ApplyFieldSettings(field, (*stored)[field]);
    for (const Field field : {Field::Text, Field::Code}) {
        const std::int32_t carry = (*stored)[field].carry;
        if (const std::optional<settings::ScrollBars> bars = settings::ScrollBarsForCarry(carry))
            FieldOf(field)->SetScrollBars(BarsOf(*bars));
        CarryOf(field) = carry;
    }
}

void TForm1::ApplyFieldSettings(Field field, const FieldSettings& values) {
    MemoField* memo = FieldOf(field);
    memo->setFont(velmora::platform::InPixels(settings::ApplyFontSettings(memo->font(), values)));
    memo->SetTextColor(settings::ToQColor(values.color));
    memo->SetBackgroundColor(settings::ToQColor(values.background));
    fontColor_[Index(field)] = values.color;
    background_[Index(field)] = values.background;
}

// The dialog and the file speak in points, the field in pixels (see
// Fonts.h): the field gets the whole points written, so that a restart
// gives it the very same size.
void TForm1::ChooseFont(Field field) {
    MemoField* memo = FieldOf(field);
    ColorValue& color = fontColor_[Index(field)];
    const std::optional<velmora::dialogs::FontChoice> choice =
        dialogs_.ChooseFont(velmora::platform::InPoints(memo->font()), color);
    if (!choice)
        return;
    const FontKeys keys = settings::FontKeysOf(choice->font, choice->color);
    Check(settings::WriteFontKeys(SettingsFile(), field, keys));

    QFont font = choice->font;
    if (keys.size > 0)
        font.setPointSize(keys.size);
    memo->setFont(velmora::platform::InPixels(font));
    memo->SetTextColor(settings::ToQColor(choice->color));
    color = choice->color;
}

void TForm1::ChooseBackground(Field field) {
    ColorValue& background = background_[Index(field)];
    const std::optional<ColorValue> chosen = dialogs_.ChooseColor(background);
    if (!chosen)
        return;
    Check(settings::WriteBackground(SettingsFile(), field, *chosen));
    FieldOf(field)->SetBackgroundColor(settings::ToQColor(*chosen));
    background = *chosen;
}

// The field switches first; a failed write leaves it switched and only the
// stored value behind.
void TForm1::SwitchCarry(Field field) {
    std::int32_t& carry = CarryOf(field);
    carry = settings::ToggledCarry(carry);
    FieldOf(field)->SetScrollBars(carry == 1 ? ScrollBars::Both : ScrollBars::Vertical);
    Check(settings::WriteCarry(SettingsFile(), field, carry));
}
