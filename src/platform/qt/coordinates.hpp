#pragma once
// Private to the platform layer: the one crossing between the program's coordinates and Qt's.
//
// The program counts from the bottom left with y upwards; Qt from the top left with y downwards. A pel
// (point) at y in an area `height` pels high is Qt's row height - 1 - y; a rectangle from bottom to top
// covers Qt's rows height - top .. height - bottom - 1. Every flip of y in the layer goes through here.
//
// Qt keeps a child's top-left corner when its parent changes size; a child placed from the bottom left
// must keep its bottom-left corner instead. placeChild places a child so, and re-places it, here and
// nowhere else, whenever its parent's height changes.
#include "platform/igeometry.hpp"

#include <QPoint>
#include <QRect>

class QWidget;

namespace platform {

QPoint toQtPoint(const IPoint& point, int height);
IPoint fromQtPoint(const QPoint& point, int height);
QRect toQtRect(const IRectangle& rectangle, int height);
IRectangle fromQtRect(const QRect& rectangle, int height);

// The same against the desktop (the primary screen).
QPoint toQtDesktopPoint(const IPoint& point);
IPoint fromQtDesktopPoint(const QPoint& point);
IRectangle fromQtDesktopRect(const QRect& rectangle);

// Places `child` at `rectangle` in its parent's coordinates and keeps its bottom-left corner there when the
// parent's height changes. A child without a parent widget is placed against a height of 0.
void placeChild(QWidget* child, const IRectangle& rectangle);
// The parent lays `child` out by rules of its own from now on (the frame's client and extensions): the
// child is no longer re-placed on a resize of its parent.
void releaseChildPlacement(QWidget* child);
// Where `child` lies in its parent's coordinates.
IRectangle childRect(const QWidget* child);

} // namespace platform
