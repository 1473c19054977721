// Standard input and output for the command-line tool, and its arguments as
// file names. Kept apart from TextFile.h, which the window uses as well.
#pragma once

#include "TextFile.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::textfile {

// Standard input read whole (in binary mode) and decoded exactly as
// ReadTextFile decodes a file.
ReadResult ReadStandardInput();

// The text as UTF-8 with the platform's line breaks: each CR LF becomes LF,
// except on Windows. Unpaired surrogates become U+FFFD.
std::string EncodeForStandardOutput(std::u16string_view text);

// Writes EncodeForStandardOutput(text), a piece at a time so that a large
// text needs no second copy. On failure returns false and sets `error`:
// Cannot write to standard output. REASON
bool WriteTextToStandardOutput(std::u16string_view text, std::string& error);

// What WriteTextToStandardOutput writes, handed to `write` in pieces of
// about pieceUnits code units each (one more where a piece would cut a
// surrogate pair or a CR LF), so that the pieces together are exactly
// EncodeForStandardOutput(text). `write` returns false to stop, and then so
// does this.
bool EncodeForStandardOutputInPieces(std::u16string_view text, std::size_t pieceUnits,
                                     const std::function<bool(std::string_view)>& write);

// The arguments after the program name, as UTF-8 on Windows (taken from the
// wide command line, so any file name survives) and as given elsewhere.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// A file name given as an argument from CommandLineArguments.
std::filesystem::path PathFromArgument(std::string_view argument);

} // namespace velmora::textfile
