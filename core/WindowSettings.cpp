// "Font", "Color" and "Carry" of each field and the window's options, written
// at once to the settings file; the settings file applied at start; the menus'
// check marks.
#include "Window.h"

#include "CommandError.h"
#include "Messages.h"

#include <algorithm>
#include <vector>

namespace velmora::core {

using settings::FieldSettings;

void Window::ChooseFont(FieldId id) {
    Guarded([this, id] {
        FieldModel& model = ModelOf(id);
        const std::optional<FontChoice> choice =
            platform_.ChooseFont(model.field().Font(), model.fontColor);
        if (!choice) {
            return;
        }
        const settings::FontKeys keys{choice->pointSize, choice->color,
                                      settings::StyleCode(choice->style), choice->face};
        CheckWritten(settings::WriteFontKeys(SettingsFile(), id, keys));
        // The field gets the whole points written, so that a restart gives
        // it the very same size.
        FontChange change;
        change.base = choice->font;
        if (keys.size > 0) {
            change.pointSize = keys.size;
        }
        model.field().ChangeFont(change);
        model.field().SetTextColor(choice->color);
        model.fontColor = choice->color;
    });
}

void Window::ChooseColor(FieldId id) {
    Guarded([this, id] {
        FieldModel& model = ModelOf(id);
        const std::optional<settings::ColorValue> chosen = platform_.ChooseColor(model.background);
        if (!chosen) {
            return;
        }
        CheckWritten(settings::WriteBackground(SettingsFile(), id, *chosen));
        model.field().SetBackgroundColor(*chosen);
        model.background = *chosen;
    });
}

// The field switches first; a failed write leaves it switched and only the
// stored value behind.
void Window::SwitchCarry(FieldId id) {
    Guarded([this, id] {
        FieldModel& model = ModelOf(id);
        model.carry = settings::ToggledCarry(model.carry);
        ApplyScrollBars(model, model.carry == 1 ? settings::ScrollBars::Both
                                                : settings::ScrollBars::VerticalOnly);
        CheckWritten(settings::WriteCarry(SettingsFile(), id, model.carry));
    });
}

void Window::SwitchOption(Command command) {
    Guarded([this, command] {
        CheckWritten(options_.Switch(SettingsFile(), RowOf(command).settingsKey));
    });
}

bool Window::Checked(Command command) const {
    if (command == Command::CarryText || command == Command::CarryCode) {
        const FieldModel& model =
            Model(command == Command::CarryText ? FieldId::Text : FieldId::Code);
        return model.scrollBars == settings::ScrollBars::VerticalOnly;
    }
    return options_.On(RowOf(command).settingsKey);
}

void Window::ShowCheckMarks() {
    for (const CommandRow& row : CommandTable()) {
        if (row.checkable) {
            platform_.SetChecked(row.command, Checked(row.command));
        }
    }
}

void Window::ApplyScrollBars(FieldModel& model, settings::ScrollBars bars) {
    model.field().SetScrollBars(bars);
    model.scrollBars = bars;
}

void Window::CheckWritten(const settings::WriteResult& result) const {
    if (!result.ok()) {
        throw CommandError(settings::FormatWriteFailure(kUnableToWrite, result));
    }
}

// Without a folder from the start (it had been removed) the settings are
// neither found nor written anywhere else: the bare name, relative to a
// folder that is gone, fails.
std::filesystem::path Window::SettingsFile() const {
    if (settingsFolder_.empty()) {
        return std::filesystem::path(std::string(settings::kSettingsFileName));
    }
    return settings::SettingsPath(settingsFolder_);
}

// Once the file exists, every font and colour comes from it: a missing key
// gives its default, not the designed look.
void Window::ApplySettings() {
    // One read serves the fields and the window's options.
    const std::optional<settings::IniText> text = settings::LoadSettingsText(SettingsFile());
    if (!text) {
        return;
    }
    std::vector<std::string_view> optionKeys;
    for (const CommandRow& row : CommandTable()) {
        if (!row.settingsKey.empty()) {
            optionKeys.push_back(row.settingsKey);
        }
    }
    options_.Read(*text, optionKeys);

    const settings::DisplaySettings stored = settings::ReadDisplaySettings(*text);
    for (FieldModel* model : {&text_, &code_}) {
        ApplyFieldSettings(*model, stored[model->description.id]);
    }
    for (FieldModel* model : {&text_, &code_}) {
        const std::int32_t carry = stored[model->description.id].carry;
        if (const std::optional<settings::ScrollBars> bars = settings::ScrollBarsForCarry(carry)) {
            ApplyScrollBars(*model, *bars);
        }
        model->carry = carry;
    }
}

void Window::ApplyFieldSettings(FieldModel& model, const FieldSettings& values) {
    FontChange change;
    change.style = settings::StyleFromCode(values.styleCode);
    // A mistyped size in the file must not make a field unusable.
    change.pointSize = values.size > 0 ? std::min(values.size, kMaxPointSize) : 0;
    change.face = values.face;
    model.field().ChangeFont(change);
    model.field().SetTextColor(values.color);
    model.field().SetBackgroundColor(values.background);
    model.fontColor = values.color;
    model.background = values.background;
}

} // namespace velmora::core
