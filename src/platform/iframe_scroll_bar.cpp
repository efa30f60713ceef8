/*
 * Attaches a Qt scroll bar to a frame and turns what the user does to it into WM_HSCROLL and
 * WM_VSCROLL events sent to that frame; the handler at the end sorts such events into virtual
 * methods. The box position the program asked for is kept apart from Qt's own value. A line or
 * page step is reported first, and the box is then drawn at the kept position, which a handler may
 * have changed meanwhile. The frame's widget is the control's Qt parent and may delete it first,
 * so the wrapper reaches the control through alive().
 */
#include "platform/iframe_scroll_bar.hpp"

#include "platform/iscroll_handler.hpp"
#include "platform/qt/frame_controls.hpp"
#include "platform/qt/window_core.hpp"

#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

// The Qt scroll bar under a frame scroll bar. It reports to the frame and otherwise keeps its box where
// the program last put it: a line or page command moves the box only through moveScrollBoxTo.
class IFrameScrollBar::Control : public QScrollBar {
  public:
    Control(Qt::Orientation orientation, QWidget* parent, IWindowHandle frame, unsigned long id)
        : QScrollBar(orientation, parent), frame_(frame), id_(id)
    {
        // Clicking the bar leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setContextMenuPolicy(Qt::NoContextMenu);
        setTracking(true);
        connect(this, &QAbstractSlider::actionTriggered, this, &Control::onAction);
        connect(this, &QAbstractSlider::sliderReleased, this, &Control::onReleased);
    }

    int position = 0; // as the program set it; may lie outside the range

    // Clamps only what is shown. With a range of 0 to 50 and a position of 80 the box stands at 50
    // while position stays 80, so widening the range to 100 later shows it at 80.
    void showPosition()
    {
        const int shown = std::clamp(position, minimum(), maximum());
        // During an action Qt takes the slider position as its new value once the slot has
        // returned, so setting it back here is what undoes Qt's own step.
        setSliderPosition(shown);
        setValue(shown);
    }

    // The id goes in the first parameter; position and command share the second as 16-bit halves.
    // Only positions from 0 to 65535 arrive unchanged: 70000 would be sent as 4464.
    void report(ScrollCommand command, int boxPosition)
    {
        frame_.sendEvent(
            orientation() == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL, IEventData(id_),
            IEventData(static_cast<std::uint16_t>(boxPosition), static_cast<std::uint16_t>(command)));
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Read before the base call, which ends a drag and clears the slider-down state.
        const bool wasDragging = isSliderDown();
        QScrollBar::mouseReleaseEvent(event);
        // A drag ends through sliderReleased; an arrow or page click ends here.
        if (!wasDragging && event->button() == Qt::LeftButton)
            report(SB_ENDSCROLL, position);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        // The vertical wheel wins; the horizontal one counts only when the vertical delta is 0. An
        // event is one line whatever its size, so deltas of 120 and 15 both report a single
        // SB_LINEUP.
        const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
        if (delta != 0) {
            report(delta > 0 ? SB_LINEUP : SB_LINEDOWN, position);
            report(SB_ENDSCROLL, position);
            showPosition();
        }
        // Accepted even without a delta, so the event does not travel on to the parent widget.
        event->accept();
    }

  private:
    // The reported position is the one before the step. At position 10 a page down reports 10; if
    // the handler calls moveScrollBoxTo(20) the box ends at 20, otherwise showPosition puts it
    // back at 10.
    void onAction(int action)
    {
        switch (action) {
        case SliderSingleStepSub:
            report(SB_LINEUP, position);
            break;
        case SliderSingleStepAdd:
            report(SB_LINEDOWN, position);
            break;
        case SliderPageStepSub:
            report(SB_PAGEUP, position);
            break;
        case SliderPageStepAdd:
            report(SB_PAGEDOWN, position);
            break;
        // Setting the slider position from showPosition raises this action too. The slider-down
        // test keeps such a move by the program from being reported as a drag.
        case SliderMove:
            if (isSliderDown()) {
                // The box follows the pointer; the program only hears where it is.
                position = sliderPosition();
                report(SB_SLIDERTRACK, position);
                return;
            }
            break;
        default:
            break;
        }
        showPosition();
    }

    // Position is read again for the second report, so a move the handler makes on
    // SB_SLIDERPOSITION shows in SB_ENDSCROLL.
    void onReleased()
    {
        position = sliderPosition();
        report(SB_SLIDERPOSITION, position);
        report(SB_ENDSCROLL, position);
    }

    IWindowHandle frame_;
    unsigned long id_;
};

// The QPointer turns null when Qt deletes the control, which the raw control_ cannot show.
struct IFrameScrollBar::Guard {
    QPointer<QScrollBar> control;
};

namespace {

platform::FrameControl controlKind(IFrameScrollBar::Orientation orientation)
{
    return orientation == IFrameScrollBar::horizontal ? platform::FrameControl::horizontalScrollBar
                                                      : platform::FrameControl::verticalScrollBar;
}

} // namespace

IFrameScrollBar::IFrameScrollBar(IFrameWindow* frame, Orientation orientation)
    : frame_(frame), orientation_(orientation), control_(nullptr)
{
    // Without a frame widget control_ and guard_ stay null; the setters then do nothing and the
    // getters return defaults.
    QWidget* frameWidget = platform::widgetOf(frame);
    if (!frameWidget)
        return;
    control_ = new Control(orientation == horizontal ? Qt::Horizontal : Qt::Vertical, frameWidget,
                           frame->handle(), id());
    platform::setFrameControl(frame, controlKind(orientation), control_);
    control_->show();
    guard_ = std::make_unique<Guard>(Guard{control_});
}

IFrameScrollBar::~IFrameScrollBar()
{
    // Clearing the frame's slot first makes the frame lay itself out without the bar. If the
    // control is already gone frame_ is not touched, as the frame may have gone too.
    if (Control* control = alive()) {
        platform::setFrameControl(frame_, controlKind(orientation_), nullptr);
        delete control;
    }
}

IFrameScrollBar::Control* IFrameScrollBar::alive() const
{
    return guard_ && guard_->control ? control_ : nullptr;
}

unsigned long IFrameScrollBar::id() const
{
    return orientation_ == horizontal ? FID_HORZSCROLL : FID_VERTSCROLL;
}

IFrameScrollBar& IFrameScrollBar::setScrollBarRange(const IRange& range)
{
    if (Control* control = alive()) {
        control->setRange(range.lower, range.upper);
        control->showPosition();
    }
    return *this;
}

IRange IFrameScrollBar::scrollBarRange() const
{
    Control* control = alive();
    return control ? IRange(control->minimum(), control->maximum()) : IRange();
}

IFrameScrollBar& IFrameScrollBar::moveScrollBoxTo(int position)
{
    if (Control* control = alive()) {
        control->position = position;
        control->showPosition();
    }
    return *this;
}

int IFrameScrollBar::scrollBoxPosition() const
{
    Control* control = alive();
    // The position as the program set it, not the clamped one on display.
    return control ? control->position : 0;
}

IFrameScrollBar& IFrameScrollBar::setMinScrollIncrement(int lineIncrement)
{
    if (Control* control = alive())
        control->setSingleStep(lineIncrement);
    return *this;
}

int IFrameScrollBar::minScrollIncrement() const
{
    Control* control = alive();
    return control ? control->singleStep() : 0;
}

IFrameScrollBar& IFrameScrollBar::setPageScrollIncrement(int pageIncrement)
{
    if (Control* control = alive())
        control->setPageStep(pageIncrement);
    return *this;
}

int IFrameScrollBar::pageScrollIncrement() const
{
    Control* control = alive();
    return control ? control->pageStep() : 0;
}

// Takes the same path as a click, through onAction. No mouse release follows a triggered action,
// so SB_ENDSCROLL is sent here.
void IFrameScrollBar::simulate(UserAction action)
{
    Control* control = alive();
    if (!control)
        return;
    switch (action) {
    case lineBack:
        control->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case lineForward:
        control->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case pageBack:
        control->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case pageForward:
        control->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    }
    control->report(SB_ENDSCROLL, control->position);
}

void IFrameScrollBar::simulateDrag(const int* positions, int count)
{
    Control* control = alive();
    if (!control)
        return;
    // With the slider down, position changes count as tracking, and letting it go runs onReleased.
    // Qt drops repeats: from 0, the positions 5, 5, 9 report tracking at 5 and 9, then the final
    // position 9 and the end.
    control->setSliderDown(true);
    for (int i = 0; i < count; ++i)
        control->setSliderPosition(positions[i]);
    control->setSliderDown(false);
}

// --- scroll handler ---

IScrollEvent::~IScrollEvent() = default;
IScrollHandler::~IScrollHandler() = default;

// Line and page commands are split by direction, so SB_PAGEUP from a horizontal bar calls
// pageLeft; the drag and end commands share one method for both bars. An unlisted command counts
// as unhandled.
bool IScrollHandler::dispatchHandlerEvent(IEvent& event)
{
    if (event.eventId() != WM_VSCROLL && event.eventId() != WM_HSCROLL)
        return false;
    IScrollEvent scroll(event);
    const bool horizontal = scroll.isHorizontal();
    bool handled = false;
    switch (scroll.scrollCommand()) {
    case SB_LINEUP:
        handled = horizontal ? lineLeft(scroll) : lineUp(scroll);
        break;
    case SB_LINEDOWN:
        handled = horizontal ? lineRight(scroll) : lineDown(scroll);
        break;
    case SB_PAGEUP:
        handled = horizontal ? pageLeft(scroll) : pageUp(scroll);
        break;
    case SB_PAGEDOWN:
        handled = horizontal ? pageRight(scroll) : pageDown(scroll);
        break;
    case SB_SLIDERTRACK:
        handled = scrollBoxPosition(scroll);
        break;
    case SB_SLIDERPOSITION:
        handled = scrollEnded(scroll);
        break;
    case SB_ENDSCROLL:
        handled = endScroll(scroll);
        break;
    }
    // Handed back whether or not a method handled the command.
    event.setResult(scroll.result());
    return handled;
}

// The defaults return false, which leaves the event unhandled, so a handler overrides just the
// commands it cares about.
bool IScrollHandler::lineUp(IScrollEvent&)
{
    return false;
}
bool IScrollHandler::lineDown(IScrollEvent&)
{
    return false;
}
bool IScrollHandler::pageUp(IScrollEvent&)
{
    return false;
}
bool IScrollHandler::pageDown(IScrollEvent&)
{
    return false;
}
bool IScrollHandler::lineLeft(IScrollEvent&)
{
    return false;
}
bool IScrollHandler::lineRight(IScrollEvent&)
{
    return false;
}
bool IScrollHandler::pageLeft(IScrollEvent&)
{
    return false;
}
bool IScrollHandler::pageRight(IScrollEvent&)
{
    return false;
}
bool IScrollHandler::scrollBoxPosition(IScrollEvent&)
{
    return false;
}
bool IScrollHandler::scrollEnded(IScrollEvent&)
{
    return false;
}
bool IScrollHandler::endScroll(IScrollEvent&)
{
    return false;
}
