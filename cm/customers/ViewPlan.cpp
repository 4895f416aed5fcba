/*
 * Loads a plan picture stored with a document, shows it in a scrollable dialog and prints it on
 * one page. The constructor does all the loading and throws on failure, so a dialog that exists
 * always holds a decoded picture, which Print later reuses. The print size is worked out by a
 * separate function that needs no printer.
 */
#include "zarn/cm/ViewPlan.h"

#include "zarn/base/Print.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn::cm {

// Counts 96 pixels to the inch and shrinks the picture, never enlarging it, to fit the page less
// one inch each way. For 1920 x 960 pixels on an 11 x 8.5 page, 20 x 10 inches must fit 10 x 7.5;
// the smaller ratio, 0.5, gives 10 x 5 inches, or 720 x 360 points.
PlanPrintSize PlanPrintSizeFor(int width, int height, double pageWidth, double pageHeight)
{
    PlanPrintSize s;
    s.landscape = width > height;
    const double pageW = pageWidth - 1.0, pageH = pageHeight - 1.0;
    double w = width / 96.0, h = height / 96.0;
    if (w > pageW || h > pageH) {
        const double ratio = std::min(pageW / w, pageH / h);
        w *= ratio;
        h *= ratio;
    }
    s.widthInches = w;
    s.heightInches = h;
    // The cast cuts fractions off, so rounding cannot push the picture past the limit.
    s.widthPoints = int(w * 72);
    s.heightPoints = int(h * 72);
    return s;
}

TfrmViewPlan::TfrmViewPlan(db::ConnectionPtr con, const QString &docType, const QString &docNumber, QWidget *parent)
    : QDialog(parent), docType_(docType), docNumber_(docNumber)
{
    setObjectName(QStringLiteral("frmViewPlan"));
    setWindowTitle(QStringLiteral("View Plan"));
    resize(600, 500);
    if (docType.trimmed().isEmpty())
        throw EZarnException(6105, {332});
    if (docNumber.trimmed().isEmpty())
        throw EZarnException(6105, {331});
    db::Query q(std::move(con), QStringLiteral("SELECT IMAGE FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"));
    q.setParam(QStringLiteral("N"), docNumber);
    q.setParam(QStringLiteral("T"), docType);
    q.open();
    // A missing row and a row with an empty image raise different messages, so the two tests stay
    // separate.
    if (q.isEmpty())
        throw EZarnException(6006, {26});
    const QByteArray blob = q.fieldByName(QStringLiteral("IMAGE")).value().toByteArray();
    if (blob.isEmpty())
        throw EZarnException(6471);
    if (!plan_.loadFromData(blob, "PNG"))
        throw EZarnException(QStringLiteral("The plan is not a PNG picture."));

    auto *picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(plan_));
    picture->resize(plan_.size());
    scroll_ = new QScrollArea(this);
    // The scroll area takes ownership of the label, which has no parent until here. The label
    // keeps the full picture size, so large plans scroll instead of shrinking.
    scroll_->setWidget(picture);
    auto *ok = new QPushButton(LoadZarnResString(2000), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *help = new QPushButton(LoadZarnResString(2003), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    auto *print = new QPushButton(LoadZarnResString(2009), this);
    print->setObjectName(QStringLiteral("btnPrint"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(print, &QPushButton::clicked, this, [this] {
        // Exceptions must not escape into Qt's event loop, so printing errors are shown here.
        try {
            Print();
        } catch (const std::exception &e) {
            ui::showError(e);
        }
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {ok, print, help})
        buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(scroll_, 1);
    lay->addLayout(buttons);
}

void TfrmViewPlan::Print()
{
    if (!PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!DeclaredPdfPrinter().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(DeclaredPdfPrinter());
    }
    printer.setDocName(QStringLiteral("Plan for ") + docType_.trimmed() + QStringLiteral(" - ") + docNumber_.trimmed());
    // Orientation must be set before pageRect is read, since it swaps the page's width and height.
    // The comparison matches the one in PlanPrintSizeFor; a square picture prints upright.
    printer.setPageOrientation(plan_.width() > plan_.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QRectF page = printer.pageRect(QPrinter::Inch);
    const PlanPrintSize size = PlanPrintSizeFor(plan_.width(), plan_.height(), page.width(), page.height());
    QPainter painter(&printer);
    const double perPoint = printer.resolution() / 72.0;
    // Half an inch in device dots, matching the inch PlanPrintSizeFor takes off each dimension. At
    // 1200 dots per inch the margin is 600 and 720 points become 12000 dots.
    const int margin = printer.resolution() / 2;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(margin, margin, size.widthPoints * perPoint, size.heightPoints * perPoint), plan_);
}

void ShowPlan(const QString &docType, const QString &docNumber)
{
    // If the plan cannot be loaded, the constructor's exception passes to the caller and no dialog
    // appears.
    TfrmViewPlan form(dmSys()->MainCon(), docType, docNumber, ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::cm
