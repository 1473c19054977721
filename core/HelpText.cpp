/*
 * Builds the help text in two steps: a list of already wrapped lines with the program's own
 * details put in, then one string joined from them and decoded from UTF-8 to UTF-16. Nothing is
 * cached, so each call builds the list anew.
 */
#include "HelpText.h"

#include "ProgramInfo.h"

#include "Unicode.h"

namespace velmora::core {

std::vector<std::string> HelpLines() {
    // A std::string is needed here because the + below cannot join two plain literals.
    const std::string program = kProgramName;
    return {
        "Program \"" + program + "\" reliably ciphers the text, change of anyone",
        "Symbol of a code, does not possible decoding of the text.",
        "To cipher the text it is necessary in a field the text in a message the text. In a",
        "field a code In a message a code which will consist of any text, or any set",
        "Symbols. The code can be any size.",
        "If to include a tag of \"line\" which is located in left bottom",
        "To corner of a window the ciphered text will be displayed by a column of",
        "figures.",
        "Then to press the button to cipher. To decode the text it is necessary in",
        "Field the text in a message the ciphered text. In a field a code in a message",
        "a code and To click by the button to decode.",
        "For that that the code is not seen on the screen of the monitor it would be",
        "necessary to click  By the button to hide.",
        "To show a code, to click by the button to show.",
        "In the ciphered text it is possible in a message the explanatory text, in it(him)",
        "not",
        "At the request of the user I can make the same program, but",
        "Already with other internal coding, the program will be individual.",
        std::string("Author of the program: ") + kMaintainers,
        kEmailAddress,
        kWebAddress,
        kSourceAddress,
        "",
    };
}

std::u16string HelpText() {
    std::string joined;
    const std::vector<std::string> lines = HelpLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The break goes before every line but the first, so none is added after the last. The
        // list's closing empty entry therefore makes the text end in one CR LF, right after the
        // source address.
        if (i > 0) {
            joined += "\r\n";
        }
        joined += lines[i];
    }
    return textfile::DecodeUtf8(joined, false);
}

} // namespace velmora::core
