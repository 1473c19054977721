// The texts the window and velmora-cli show, and the checks behind them,
// written once for both.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::core {

inline constexpr std::string_view kNoCode = "There is no code";
// A code longer than the largest table the engine can build.
inline constexpr std::string_view kCodeTooLong = "The code is too long";
inline constexpr std::string_view kNoCipheredText = "There is no ciphered text";
inline constexpr std::string_view kNotEnoughCipheredText = "Not enough the ciphered text.";
inline constexpr std::string_view kNotDecoded = "With this code the text will not be decoded";
// A strong text whose version figure this program does not know.
inline constexpr std::string_view kMadeByNewerVersion = "This text was ciphered by a newer Velmora";
inline constexpr std::string_view kNameTaken =
    "The file with such name already exists. Replace a name of a file";
inline constexpr std::string_view kNotTextFile = "This not a text file.";
inline constexpr std::string_view kOutOfMemory = "Out of memory";
inline constexpr std::string_view kUnknownError = "Unknown error";
inline constexpr std::string_view kCannotFocus = "Cannot focus a disabled or invisible window";
// "%s" stands for the settings file's name.
inline constexpr std::string_view kUnableToWrite = "Unable to write to %s";

// The fewest figures a ciphered text can have: one code unit's worth.
inline constexpr std::size_t kFiguresPerUnit = 8;

// What stops a text from being decoded before the code is even looked at:
// no figure "1" to "9" in it, or fewer than eight. nullopt: it may decode.
std::optional<std::string_view> CheckCipheredText(std::u16string_view text);

// The text shown for an error that ended a command: "Out of memory" for a
// failed allocation or a length beyond any buffer, the error's own text
// otherwise.
std::string ErrorText(const std::exception_ptr& error);

} // namespace velmora::core
