/*
 * Keeps a frame's title bar in step with a two-part title: each setter stores its part and then
 * applies the joined text.
 */
#include "platform/ititle.hpp"

#include "platform/iframe_window.hpp"

ITitle::ITitle(IFrameWindow* frame, const IString& objectText, const IString& viewText)
    : frame_(frame), objectText_(objectText), viewText_(viewText)
{
    apply();
}

ITitle& ITitle::setObjectText(const IString& text)
{
    objectText_ = text;
    apply();
    return *this;
}

ITitle& ITitle::setViewText(const IString& text)
{
    viewText_ = text;
    apply();
    return *this;
}

IString ITitle::text() const
{
    return viewText_.empty() ? objectText_ : objectText_ + " - " + viewText_;
}

void ITitle::apply()
{
    // Without a frame the parts are still kept and text() still works.
    if (frame_)
        frame_->setTitle(text());
}
