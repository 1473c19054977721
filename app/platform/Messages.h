// The simple message box: one text and an OK button, titled with the
// program file's name. Tests replace the box by a sink so that no person
// has to close it.
#pragma once

#include <QString>

#include <functional>

namespace velmora::platform {

using MessageSink = std::function<void(const QString& text)>;

// Shows the text and returns when the box is closed (or at once with a sink).
void ShowMessage(const QString& text);

// Sends every later message to the sink instead of a box; an empty sink
// brings the box back. Returns the sink that was in place.
MessageSink SetMessageSink(MessageSink sink);

// The program file's name without its folder and extension: the title of
// every message box.
QString ProgramFileName();

} // namespace velmora::platform
