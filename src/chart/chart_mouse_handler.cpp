/*
 * Passes mouse clicks and moves to the chart window the event names and returns its answer.
 */
#include "chart/chart_mouse_handler.hpp"

#include "chart/chart_window.hpp"

ChartMouseHandler::ChartMouseHandler(const ChartWindow& chart) : chartHandle(chart.handle()) {}

ChartMouseHandler::~ChartMouseHandler() = default;

bool ChartMouseHandler::mouseClicked(IMouseClickEvent& event)
{
    // Null for any other kind of window, which yields false.
    auto* chart = dynamic_cast<ChartWindow*>(event.window());
    return chart && chart->mouseClicked(event);
}

bool ChartMouseHandler::mouseMoved(IMouseEvent& event)
{
    auto* chart = dynamic_cast<ChartWindow*>(event.window());
    // False even after the chart has redrawn its rubber band.
    return chart && chart->mouseMoved(event);
}
