#pragma once
// A font description: face name, point size and attributes. A value; drawing code turns it into a real font.
#include "platform/istring.hpp"

class IFont {
  public:
    // The platform's default font.
    IFont();
    explicit IFont(const IString& faceName, int pointSize = 0);

    const IString& name() const { return name_; }
    IFont& setName(const IString& faceName)
    {
        name_ = faceName;
        return *this;
    }
    // 0 means no point size of its own (a font scaled to the character box).
    int pointSize() const { return pointSize_; }
    IFont& setPointSize(int points)
    {
        pointSize_ = points;
        return *this;
    }

    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }
    bool isUnderscore() const { return underscore_; }
    bool isStrikeout() const { return strikeout_; }
    bool isOutline() const { return outline_; }
    IFont& setBold(bool on = true)
    {
        bold_ = on;
        return *this;
    }
    IFont& setItalic(bool on = true)
    {
        italic_ = on;
        return *this;
    }
    IFont& setUnderscore(bool on = true)
    {
        underscore_ = on;
        return *this;
    }
    IFont& setStrikeout(bool on = true)
    {
        strikeout_ = on;
        return *this;
    }
    IFont& setOutline(bool on = true)
    {
        outline_ = on;
        return *this;
    }

    bool operator==(const IFont&) const = default;

  private:
    IString name_;
    int pointSize_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    bool underscore_ = false;
    bool strikeout_ = false;
    bool outline_ = false;
};
