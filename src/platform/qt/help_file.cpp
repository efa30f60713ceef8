#include "platform/qt/help_file.hpp"

#include "platform/qt/text.hpp"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// What the marker may have around its words: any white space of a text line.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// Beyond these a panel is shown as plain text. Real panels are a few kilobytes with a few dozen pieces
// per block.
constexpr std::size_t maxMarkdownBytes = 64 * 1024;
constexpr unsigned long long maxMarkdownWork = 4'000'000; // sum over blocks of pieces squared

void underlineLinks(QTextDocument& document)
{
    std::vector<std::pair<int, int>> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                links.emplace_back(it.fragment().position(), it.fragment().length());
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    QTextCursor cursor(&document);
    for (auto [position, length] : links) {
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(underline);
    }
}

} // namespace

namespace platform {

bool isPanelMarker(const IString& line, unsigned long& panel)
{
    // <!-- panel N -->, matched by hand: a regular expression recurses once per character.
    std::size_t i = 0;
    const std::size_t n = line.size();
    auto skipSpace = [&] {
        const std::size_t start = i;
        while (i < n && isSpace(line[i]))
            ++i;
        return i > start;
    };
    auto take = [&](const char* word) {
        const std::size_t length = std::strlen(word);
        if (line.compare(i, length, word) != 0)
            return false;
        i += length;
        return true;
    };
    skipSpace();
    if (!take("<!--"))
        return false;
    skipSpace();
    if (!take("panel") || !skipSpace())
        return false;
    unsigned long number = 0;
    std::size_t digits = 0;
    for (; i < n && line[i] >= '0' && line[i] <= '9'; ++i, ++digits)
        number = number * 10 + static_cast<unsigned long>(line[i] - '0');
    // At most nine digits, so that no number of an edited file overflows.
    if (digits == 0 || digits > 9)
        return false;
    skipSpace();
    if (!take("-->"))
        return false;
    skipSpace();
    if (i != n)
        return false;
    panel = number;
    return true;
}

std::map<unsigned long, IString> readHelpPanels(const std::string& bytes)
{
    std::map<unsigned long, IString> panels;
    IString* current = nullptr;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        IString line = bytes.substr(start, end - start);
        start = end + 1;
        // Line ends of CR LF, and any carriage returns before them, are line feeds: a panel's lines never
        // end in a carriage return, so written out again they read the same.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        unsigned long panel = 0;
        if (isPanelMarker(line, panel)) {
            current = &panels[panel];
            current->clear();
            continue;
        }
        if (current) {
            *current += line;
            *current += '\n';
        }
    }
    return panels;
}

bool isMarkdownCheap(const IString& markdown)
{
    if (markdown.size() > maxMarkdownBytes)
        return false;
    unsigned long long work = 0;
    unsigned long long pieces = 0; // of the block so far
    bool blankLine = true;
    auto endBlock = [&] {
        work += pieces * pieces;
        pieces = 0;
    };
    for (char c : markdown) {
        if (c == '\n') {
            if (blankLine)
                endBlock();
            else
                ++pieces;
            blankLine = true;
            continue;
        }
        if (c != ' ' && c != '\t' && c != '\r')
            blankLine = false;
        if (c != '\0' && std::strchr("*_`\\&[]()!<>|~", c))
            ++pieces;
    }
    ++pieces; // the last line, which may have no line end
    endBlock();
    return work <= maxMarkdownWork;
}

void setHelpDocument(QTextDocument& document, const IString& markdown)
{
    if (!isMarkdownCheap(markdown)) {
        document.setPlainText(toQString(markdown));
        return;
    }
    document.setMarkdown(toQString(markdown));
    underlineLinks(document);
}

} // namespace platform
