#pragma once
// Private to the platform layer: the printer presentation space, drawing with QPainter on a page of a
// paint device whose resolution is 1000 dots per inch, so that world units are 0.001 inch (PU_HIENGLISH)
// and need no scaling. The origin is at the bottom left of the printable page, y upwards.
//
// Paper is not a bitmap: every mix overpaints. Pels of line types, patterns, setPel and bit blits are the
// screen's pel size (1/96 inch), so that dotted lines and patterns look on paper as on screen. A normal line
// is the printer's thinnest, 1/300 inch; LINEWIDTH_THICK is twice that.
#include "platform/ipresentation_space.hpp"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <memory>
#include <vector>

class QPagedPaintDevice;

namespace platform {

// The Qt family of a face name on paper: the old printers' "Helvetica" (also "Helvetica Bold", "Helv")
// becomes an installed face with the same metrics; other names are taken as they stand.
QString printerFontFamily(const IString& faceName, bool& bold);

class PrinterPresentationSpace : public IPresentationSpace {
  public:
    static constexpr double dotsPerInch = 1000.0;
    static constexpr double pelSize = dotsPerInch / 96.0;
    static constexpr double normalLineWidth = dotsPerInch / 300.0;

    // `device` must outlive the space and have a resolution of dotsPerInch. Painting begins with begin().
    explicit PrinterPresentationSpace(QPagedPaintDevice* device);
    ~PrinterPresentationSpace() override;

    // Starts painting on the device's first page; false when Qt refuses. Drawing before begin() does nothing.
    bool begin();
    // Ends painting: the device's document is complete.
    void end();
    bool isActive() const { return painter_.isActive(); }

    void setViewingLimits(IPoint lowerLeft, IPoint upperRight) override;
    void setDefaultViewTranslation(IPoint translation) override;
    void move(IPoint point) override;
    void line(IPoint end) override;
    void setPel(IPoint point) override;
    void box(int control, IPoint corner) override;
    void fullArc(int control, long multiplier) override;
    void beginArea(int flags) override;
    void endArea() override;
    void bitBlt(const IBitmap& bitmap, IPoint lowerLeft, int rop = ROP_SRCPAINT) override;
    void charStringAt(IPoint start, const IString& text) override;
    ITextBox queryTextBox(const IString& text) const override;
    IFontMetrics fontMetrics() const override;
    void erase() override;
    void fillRect(const IRectangle& rectangle, int index) override;
    IDeviceCaps deviceCaps() const override;
    ISize pageSize() const override;

  private:
    QPointF toDevice(IPoint point) const;
    QPointF toDevice(double x, double y) const;
    void applyClip();
    QPen pen() const;
    QColor colourOf(int index) const;
    // Fills `path` (device coordinates) with the current pattern and background mix.
    void fillWithPattern(const QPainterPath& path);
    void fillWithPels(const QPainterPath& path, const unsigned char* rows);
    // A line in device coordinates with the current line type, continuing the type's pattern.
    void strokeSegment(QPointF from, QPointF to);
    void restartLineType() { lineTypePhase_ = 0.0; }
    const QFont& currentFont() const;

    QPagedPaintDevice* device_;
    QPainter painter_;
    ISize page_;

    // Where the line type's pattern stands, in pels along the longer axis; a move starts it again.
    double lineTypePhase_ = 0.0;

    bool inArea_ = false;
    int areaFlags_ = 0;
    std::vector<std::vector<QPointF>> figures_; // device coordinates
    QPainterPath areaCircles_;

    mutable bool fontReady_ = false;
    mutable IFont fontKey_;
    mutable ISize boxKey_;
    mutable QFont qfont_;
};

} // namespace platform
