// The two fields as the commands know them: what each is called on the
// screen, which file role and settings keys it has, and what it holds of
// the display settings while the program runs.
#pragma once

#include "DisplaySettings.h"
#include "Field.h"
#include "Platform.h"

#include <cstdint>
#include <string_view>

namespace velmora::core {

using FieldId = settings::Field;

// Larger font sizes in the settings file are taken as this one.
inline constexpr std::int32_t kMaxPointSize = 1000;

// What never changes about a field.
struct FieldDescription {
    FieldId id;
    std::string_view caption;       // over the field while it is shown
    std::string_view latentCaption; // in its place while it is hidden
    std::string_view accessibleName;
    FileRole fileRole;
    std::int32_t carryStart; // carry flag before any settings file
    settings::ScrollBars designedScrollBars;
};

inline constexpr FieldDescription kTextField{FieldId::Text,
                                             "THE TEXT",
                                             "THE TEXT IS LATENT",
                                             "Text",
                                             FileRole::Text,
                                             settings::kTextCarryStart,
                                             settings::ScrollBars::Both};
inline constexpr FieldDescription kCodeField{FieldId::Code,
                                             "CODE",
                                             "THE CODE IS LATENT",
                                             "Code",
                                             FileRole::Code,
                                             settings::kCodeCarryStart,
                                             settings::ScrollBars::VerticalOnly};

constexpr const FieldDescription& DescriptionOf(FieldId id) {
    return id == FieldId::Text ? kTextField : kCodeField;
}

// The parts of the screen that belong to one field.
struct FieldParts {
    Field& field;
    Element& caption;
    Element& latentCaption;
    Element& hideCommand;
    Element& showCommand;
};

// One field while the program runs.
struct FieldModel {
    FieldModel(const FieldDescription& about, FieldParts screen)
        : description(about), parts(screen), carry(about.carryStart),
          scrollBars(about.designedScrollBars) {}

    const FieldDescription& description;
    FieldParts parts;
    std::int32_t carry;
    // What the field shows: VerticalOnly while its lines wrap.
    settings::ScrollBars scrollBars;
    // Hidden by "Hide" (its "Show" offered in the column).
    bool latent = false;
    // The colour values the settings file gets: the dialogs start from them,
    // and a field in its designed look has the system colours.
    settings::ColorValue fontColor = settings::kWindowTextColor;
    settings::ColorValue background = settings::SystemColor(settings::kSystemWindow);

    Field& field() const { return parts.field; }
};

} // namespace velmora::core
