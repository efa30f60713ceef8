/*
 * Converts points and rectangles between the two directions of y, and holds placed children at
 * their distance from the parent's bottom edge. placeChild sets the geometry, stores the left and
 * bottom edges as a property on the child and sees that the parent has an event filter. On each
 * resize of the parent that filter reads the property back and moves the children that have one;
 * clearing the property is enough to take a child out.
 */
#include "platform/qt/coordinates.hpp"

#include "platform/qt/screen.hpp"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace platform {

QPoint toQtPoint(const IPoint& point, int height)
{
    // In a height of 100, y 0 becomes row 99 and y 99 becomes row 0; the same formula converts
    // back.
    return QPoint(point.x, height - 1 - point.y);
}

IPoint fromQtPoint(const QPoint& point, int height)
{
    return IPoint(point.x(), height - 1 - point.y());
}

QRect toQtRect(const IRectangle& r, int height)
{
    // Edges lie between pels, so no 1 is subtracted: in a height of 100, bottom 10 and top 30 give
    // Qt top 70 and height 20.
    return QRect(r.left(), height - r.top(), r.width(), r.height());
}

IRectangle fromQtRect(const QRect& r, int height)
{
    // Adds top and height because QRect::bottom() is one less than their sum.
    return IRectangle(r.left(), height - (r.top() + r.height()), r.left() + r.width(), height - r.top());
}

QPoint toQtDesktopPoint(const IPoint& point)
{
    return toQtPoint(point, desktopGeometry().height());
}

IPoint fromQtDesktopPoint(const QPoint& point)
{
    return fromQtPoint(point, desktopGeometry().height());
}

IRectangle fromQtDesktopRect(const QRect& rectangle)
{
    return fromQtRect(rectangle, desktopGeometry().height());
}

namespace {

// The child's place, kept on the child as its distance from the parent's bottom edge.
constexpr const char* placementProperty = "orlm.bottomLeftPlacement";

// Watches a parent's resizes and re-places its children that keep a bottom-left placement.
class ChildAnchor : public QObject {
  public:
    explicit ChildAnchor(QWidget* parent) : QObject(parent)
    {
        setObjectName(name());
        parent->installEventFilter(this);
    }

    // The parent owns its anchor, and the lookup keeps it to one however many children are placed.
    static void watch(QWidget* parent)
    {
        // By name: without its own meta-object, findChild<ChildAnchor*> would take any QObject.
        if (!parent->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly))
            new ChildAnchor(parent);
    }

  protected:
    static QString name() { return QStringLiteral("orlm.childAnchor"); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize || watched != parent())
            return false;
        auto* parentWidget = static_cast<QWidget*>(watched);
        for (QWidget* child : parentWidget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QVariant kept = child->property(placementProperty);
            if (!kept.isValid())
                continue;
            const QRect r = kept.toRect();
            // Uses the child's present height, so a child resized since keeps its bottom edge:
            // parent 200, bottom 10 and child 20 give row 170.
            child->move(r.x(), parentWidget->height() - r.y() - child->height());
        }
        // The parent must still handle its own resize.
        return false;
    }
};

} // namespace

void placeChild(QWidget* child, const IRectangle& rectangle)
{
    QWidget* parent = child->parentWidget();
    const int parentHeight = parent ? parent->height() : 0;
    child->setGeometry(toQtRect(rectangle, parentHeight));
    if (!parent)
        return;
    // x and the bottom edge; the size is the child's own.
    child->setProperty(placementProperty, QRect(rectangle.left(), rectangle.bottom(), 0, 0));
    ChildAnchor::watch(parent);
}

void releaseChildPlacement(QWidget* child)
{
    // Setting an invalid QVariant removes a dynamic property.
    if (child->property(placementProperty).isValid())
        child->setProperty(placementProperty, QVariant());
}

IRectangle childRect(const QWidget* child)
{
    const QWidget* parent = child->parentWidget();
    return fromQtRect(child->geometry(), parent ? parent->height() : 0);
}

} // namespace platform
