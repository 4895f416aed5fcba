#pragma once
// The floor of a printed document: the same texts drawn straight onto the
// pages of a QPdfWriter, with the same font and resolution as our PDF
// output, a page broken where the next row would not fit and nothing else
// decided. A layout bench compares its run with this, so the figure says
// how far the engine is from what drawing the text itself costs.

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>

#include <functional>

namespace zarn::bench {

class PdfFloor {
public:
    // `family`: the report font our outputs use.
    PdfFloor(const QString &path, const QString &family) : file_(path), writer_(&file_)
    {
        file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
        writer_.setResolution(72);
        writer_.setPageLayout(QPageLayout(QPageSize(QSizeF(595, 841), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                          QPageLayout::Portrait, QMarginsF()));
        painter_.begin(&writer_);
        QFont font(family);
        font.setPointSize(8);
        painter_.setFont(font);
        header();
    }
    ~PdfFloor()
    {
        painter_.end();
        file_.close();
    }
    PdfFloor(const PdfFloor &) = delete;
    PdfFloor &operator=(const PdfFloor &) = delete;

    // One row of texts, each in its column; a new page first when it would
    // not fit.
    void row(const QStringList &texts, double height = 13)
    {
        if (y_ + height > 800) {
            writer_.newPage();
            header();
        }
        double x = 36;
        for (const QString &t : texts) {
            painter_.drawText(QRectF(x, y_, 140, height), Qt::AlignLeft | Qt::AlignVCenter, t);
            x += 140;
        }
        y_ += height;
    }
    // A box around the next `height` points of rows, as a document frames
    // its header and totals; a new page first when they would not fit.
    void box(double height)
    {
        if (y_ + height > 800) {
            writer_.newPage();
            header();
        }
        painter_.drawRect(QRectF(32, y_ - 2, 531, height));
    }
    // A new page for the next document.
    void page()
    {
        writer_.newPage();
        header();
    }
    int pages() const { return pages_; }

private:
    void header()
    {
        ++pages_;
        y_ = 36;
        painter_.drawText(QRectF(36, y_, 300, 14), Qt::AlignLeft, QStringLiteral("Halvorn Floors"));
        painter_.drawText(QRectF(420, y_, 140, 14), Qt::AlignRight, QStringLiteral("Page %1").arg(pages_));
        y_ += 28;
    }

    QFile file_;
    QPdfWriter writer_;
    QPainter painter_;
    double y_ = 0;
    int pages_ = 0;
};

} // namespace zarn::bench
