#pragma once
// The help file's format: text of numbered panels in Markdown, code page 850. A panel starts with a line
// of its own,
//     <!-- panel 100 -->
// (blanks allowed around the words, at most nine digits) and runs to the next such line; what comes
// before the first is ignored. A repeated number replaces the earlier panel.
#include "platform/istring.hpp"

#include <map>
#include <string>

class QTextDocument;

namespace platform {

// The panels of a help file's bytes; line ends LF or CR LF, each panel line ends with LF.
std::map<unsigned long, IString> readHelpPanels(const std::string& bytes);

// Whether `line` (without its line end) is a panel marker; `panel` receives the number.
bool isPanelMarker(const IString& line, unsigned long& panel);

// Whether Qt's Markdown import reads `markdown` in bounded time. Its work grows with the square of the
// pieces of a block (lines, and the marks that may open or close a span), so a panel beyond the bound
// is shown as plain text.
bool isMarkdownCheap(const IString& markdown);

// Fills `document` with the panel: Markdown (links underlined) or, beyond the bound, plain text.
void setHelpDocument(QTextDocument& document, const IString& markdown);

} // namespace platform
