/*
 * Stands behind the ad::TLabelPrinter interface without printing. Job and page calls only move
 * counters, while painting through the QPainter from StartPage reaches an engine that appends text
 * to `texts` and drops pixmaps. The paint device reads its size and resolution from `metrics` at
 * each query, so font measuring and Metrics() agree even after a test changes that record. A text
 * is stamped with the number of pages started so far, so StartPage comes before painting, and
 * EndDoc or Abort ends the painter.
 */
#pragma once
// A label printer that keeps what it was told: the device mode, the jobs and
// pages begun and ended, and every text drawn with its page and position, on
// a paint device of a chosen resolution and printable size.

#include "zarn/ad/LabelPrint.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <memory>
#include <vector>

namespace zarn::labeltest {

// Pages count from 1, because StartPage raises the counter before it hands out the painter. The
// counter is not reset by BeginDoc, so a second job goes on from the first one's last page.
struct DrawnText {
    int page = 0;
    QPointF baseline;
    QString text;
};

class RecordingLabelPrinter : public ad::TLabelPrinter {
public:
    // The physical page adds the offset on both sides: a printable 4800 x 6000 with offset (100,
    // 50) gives 5000 x 6100.
    explicit RecordingLabelPrinter(int perInch = 600, QSize printable = {4800, 6000}, QPoint offset = {})
        : device_(*this)
    {
        metrics.pixelsPerInchX = metrics.pixelsPerInchY = perInch;
        metrics.printableWidth = printable.width();
        metrics.printableHeight = printable.height();
        metrics.printingOffset = offset;
        metrics.physicalPage = printable + QSize(2 * offset.x(), 2 * offset.y());
    }
    ~RecordingLabelPrinter() override { painter_.reset(); }

    ad::TLabelDeviceMode *DeviceMode() override { return hasMode ? &mode : nullptr; }
    void SelectCurrentPrinter() override { ++selects; }
    ad::TLabelPrinterMetrics Metrics() override { return metrics; }
    QPaintDevice *FontDevice() override { return &device_; }
    void BeginDoc() override { ++begun; }
    // All pages of a job share one painter, made at the first page, so a font set on one page
    // still holds on the next.
    QPainter &StartPage() override
    {
        ++pages;
        if (!painter_)
            painter_ = std::make_unique<QPainter>(&device_);
        return *painter_;
    }
    void EndDoc() override
    {
        ++ended;
        painter_.reset();
    }
    void Abort() override
    {
        ++aborted;
        painter_.reset();
    }

    // The top of a text drawn in `font`, from its baseline.
    int ascent(const QFont &font) { return QFontMetrics(font, &device_).ascent(); }

    ad::TLabelDeviceMode mode;
    bool hasMode = true;
    ad::TLabelPrinterMetrics metrics;
    int selects = 0, begun = 0, ended = 0, aborted = 0, pages = 0;
    std::vector<DrawnText> texts;

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(RecordingLabelPrinter &owner) : QPaintEngine(QPaintEngine::AllFeatures), owner_(owner) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        // State changes are ignored, the transform included, so a recorded position is the point
        // exactly as the engine receives it.
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            owner_.texts.push_back({owner_.pages, p, item.text()});
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        RecordingLabelPrinter &owner_;
    };

    class Device : public QPaintDevice {
    public:
        explicit Device(RecordingLabelPrinter &owner) : owner_(owner), engine_(owner) {}
        QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&engine_); }

    protected:
        // Millimetres are cut to whole numbers: 4800 dots at 600 per inch are 203.2 mm and give
        // 203.
        int metric(PaintDeviceMetric m) const override
        {
            const auto &g = owner_.metrics;
            switch (m) {
            case PdmWidth: return g.printableWidth;
            case PdmHeight: return g.printableHeight;
            case PdmWidthMM: return int(g.printableWidth * 25.4 / g.pixelsPerInchX);
            case PdmHeightMM: return int(g.printableHeight * 25.4 / g.pixelsPerInchY);
            case PdmDpiX:
            case PdmPhysicalDpiX: return g.pixelsPerInchX;
            case PdmDpiY:
            case PdmPhysicalDpiY: return g.pixelsPerInchY;
            case PdmNumColors: return 256;
            case PdmDepth: return 32;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
            default: return 0;
            }
        }

    private:
        RecordingLabelPrinter &owner_;
        Engine engine_;
    };

    // Declared before painter_ so that it outlives the painter working on it.
    Device device_;
    std::unique_ptr<QPainter> painter_;
};

} // namespace zarn::labeltest
