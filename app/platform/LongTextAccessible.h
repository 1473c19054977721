// What assistive technology sees of the view for huge texts: a text field
// with a name, its text, the caret and the selection, editable unless it is
// read-only. Each question is answered from the view's row index and a
// bounded piece of its text (see core/textview/ReaderRanges.h), so a reader
// asking for the line at the caret in a text of millions of figures gets an
// answer as quickly as in a short one. While its field is hidden the view
// gives nothing: no text, no focus, no edits.
#pragma once

namespace velmora::platform {

// Makes Qt's accessibility use the object for every LongTextView; once per
// program, any further call does nothing.
void InstallLongTextAccessible();

} // namespace velmora::platform
