// Template items beyond the plain controls: sliders with their change notification, and the bitmaps
// of the star symbols on a filled rectangle.
#include "platform/icontrol_handlers.hpp"
#include "platform/iframe_window.hpp"
#include "platform/ipresentation_space.hpp"
#include "platform/iresource.hpp"
#include "platform/islider.hpp"
#include "platform/qt/dialog.hpp"
#include "platform/qt/window_core.hpp"
#include "resources/dialog_templates.hpp"
#include "test_support.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr unsigned long starParameters = 380;

// Records the slider notifications that reach the dialog, with the arm position each one saw.
class SliderRecorder : public ISliderArmHandler {
  public:
    std::vector<std::pair<unsigned long, unsigned long>> seen;
    ISlider* slider = nullptr;

  protected:
    bool positionChanged(IControlEvent& event) override
    {
        seen.emplace_back(event.controlId(), slider ? slider->armTickOffset() : 0);
        return true;
    }
};

void sendKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

TEST(DialogSlider, HasItsTemplatesPositionsAndReportsEachNewRestingPlace)
{
    IFrameWindow dialog(IResourceId(starParameters), IWindow::desktopWindow());
    ISlider slider(382, &dialog);
    SliderRecorder recorder;
    recorder.slider = &slider;
    recorder.handleEventsFor(&dialog);

    EXPECT_EQ(slider.tickCount(), 7u);
    EXPECT_EQ(slider.armTickOffset(), 0u);
    slider.moveArmToTick(4);
    EXPECT_EQ(slider.armTickOffset(), 4u);
    // Kept on the scale; a move to where the arm is reports nothing.
    slider.moveArmToTick(99);
    EXPECT_EQ(slider.armTickOffset(), 6u);
    slider.moveArmToTick(6);

    auto* widget = qobject_cast<QSlider*>(platform::widgetOf(&slider));
    ASSERT_NE(widget, nullptr);
    sendKey(widget, Qt::Key_Left);
    sendKey(widget, Qt::Key_Home);
    // At the left end already: nothing.
    sendKey(widget, Qt::Key_Left);
    using Seen = std::vector<std::pair<unsigned long, unsigned long>>;
    EXPECT_EQ(recorder.seen, (Seen{{382, 4}, {382, 6}, {382, 5}, {382, 0}}));
    recorder.stopHandlingEventsFor(&dialog);
}

TEST(DialogBitmaps, ShowTheStarSymbolsOnTheFilledRectangle)
{
    IFrameWindow dialog(IResourceId(starParameters), IWindow::desktopWindow());
    dialog.show();
    testsupport::pumpFor(50);
    QWidget* frame = platform::widgetOf(&dialog);
    const QImage shown = frame->grab().toImage();

    std::vector<QLabel*> symbols;
    for (QLabel* label : frame->findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            symbols.push_back(label);
    ASSERT_EQ(symbols.size(), 7u);
    std::sort(symbols.begin(), symbols.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    const int scale = static_cast<int>(frame->devicePixelRatioF());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        // Largest at the left: 139 down to 133, each centred in its cell.
        const IBitmap bitmap = IResourceLibrary().loadBitmap(139 - static_cast<unsigned long>(i));
        const QRect cell = symbols[i]->geometry();
        const QPoint corner(cell.x() + (cell.width() - bitmap.width()) / 2,
                            cell.y() + (cell.height() - bitmap.height()) / 2);
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x) {
                const QRgb expected =
                    0xFF000000u | platform::colourRgb(bitmap.index(x, bitmap.height() - 1 - y));
                EXPECT_EQ(shown.pixel((corner.x() + x) * scale, (corner.y() + y) * scale), expected)
                    << "symbol " << i << " at " << x << "," << y;
            }
        // Around the symbol: the rectangle's black.
        EXPECT_EQ(shown.pixel(cell.x() * scale + 1, cell.y() * scale + 1) & 0xFFFFFF, 0u);
    }
}

} // namespace
