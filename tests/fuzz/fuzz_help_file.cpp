// The help-file reader on any bytes: the file read by name gives the panels of its bytes, written out
// again they read the same, no panel holds a marker line, and each panel fills the help window's
// document in bounded time: Markdown with every link underlined, or the text itself.
#include "fuzz_support.hpp"
#include "platform/iexception.hpp"
#include "platform/ihelp_window.hpp"
#include "platform/qt/help_file.hpp"
#include "platform/qt/text.hpp"

#include <QTextBlock>
#include <QTextDocument>

using fuzzsupport::check;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::map<unsigned long, IString> panels = platform::readHelpPanels(bytes);

    fuzzsupport::MemoryFile file(data, size);
    IHelpWindow help(100, nullptr);
    bool read = true;
    try {
        help.addLibraries(file.path());
    } catch (const IAccessError&) {
        read = false;
    }
    check(read == !panels.empty(), "a file is refused exactly when it holds no panel");

    std::string written;
    for (const auto& [id, text] : panels) {
        check(help.panelText(id) == text, "the window reads the panels of the bytes");
        check(text.empty() || text.back() == '\n', "a panel's lines end with a line feed");
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            unsigned long number;
            check(!platform::isPanelMarker(text.substr(start, end - start), number),
                  "no marker inside a panel");
            start = end + 1;
        }
        written += "<!-- panel " + std::to_string(id) + " -->\n" + text;
    }
    check(platform::readHelpPanels(written) == panels, "panels written out read the same");

    int shown = 0;
    for (const auto& [id, text] : panels) {
        if (++shown > 4)
            break;
        QTextDocument document;
        platform::setHelpDocument(document, text);
        if (!platform::isMarkdownCheap(text)) {
            check(document.toPlainText() == platform::toQString(text), "a costly panel is its text");
            continue;
        }
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor())
                    check(it.fragment().charFormat().fontUnderline(), "links are underlined");
    }
    return 0;
}
