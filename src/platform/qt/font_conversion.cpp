/*
 * Carries family, point size and four style flags between the two font types; other attributes are
 * dropped.
 */
#include "platform/qt/font_conversion.hpp"

#include "platform/qt/text.hpp"

namespace platform {

QFont toQFont(const IFont& font)
{
    QFont result;
    result.setFamily(toQString(font.name()));
    if (font.pointSize() > 0)
        result.setPointSize(font.pointSize());
    result.setBold(font.isBold());
    result.setItalic(font.isItalic());
    result.setUnderline(font.isUnderscore());
    result.setStrikeOut(font.isStrikeout());
    return result;
}

IFont fromQFont(const QFont& font)
{
    // Qt reports -1 for a font sized in pixels; it becomes 0, which toQFont leaves at Qt's default
    // size.
    IFont result(fromQString(font.family()), font.pointSize() > 0 ? font.pointSize() : 0);
    result.setBold(font.bold()).setItalic(font.italic()).setUnderscore(font.underline());
    result.setStrikeout(font.strikeOut());
    return result;
}

} // namespace platform
