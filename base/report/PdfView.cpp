/*
 * Shows a PDF by having poppler's command-line tools count its pages and render them to PNG files
 * in a temporary folder. The dialog opens either on a file by name or on bytes that FromBlob first
 * writes to a temporary folder handed over to the dialog. The page buttons drive showPage, which
 * renders on demand and puts the picture in a scroll area. The functions in pdfview build and run
 * the dialog, and turn a failure into a message and a false result.
 */
#include "zarn/base/PdfView.h"

#include "PageNav.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace zarn {

namespace {

// The limit applies to starting and to finishing separately, so one call can take up to twice this
// long.
constexpr int kToolTimeoutMs = 60000;
constexpr int kRenderDpi = 96;

// Runs one of poppler's tools; its output, or an error with what it said.
QByteArray runTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(kToolTimeoutMs))
        throw EZarnException(program + QStringLiteral(": ") + process.errorString());
    // A timeout, a crash and a nonzero exit code are all treated alike. The kill ends a tool that
    // is still running before its error text is read.
    if (!process.waitForFinished(kToolTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        process.kill();
        throw EZarnException(program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError()));
    }
    return process.readAllStandardOutput();
}

// An absolute path never reads as one of the tools' options.
QString toolArgument(const QString &file)
{
    return QFileInfo(file).absoluteFilePath();
}

int pdfPageCount(const QString &file)
{
    const QString info = QString::fromLocal8Bit(runTool(QStringLiteral("pdfinfo"), {toolArgument(file)}));
    // Multiline mode lets ^ match at the start of any line, since the page count stands in the
    // middle of pdfinfo's output.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                                                         QRegularExpression::MultilineOption)
                                          .match(info);
    if (!m.hasMatch() || m.captured(1).toInt() < 1)
        throw EZarnException(file);
    return m.captured(1).toInt();
}

} // namespace

TfrmPDFView::TfrmPDFView(const QString &fileName, QWidget *parent) : TfrmPDFView(fileName, nullptr, parent) {}

// Does the work for both ways of opening. The dialog takes over blobFolder, so the file in it
// lasts as long as the viewer; pages_ holds the rendered pages in the same way. A failure in a
// tool leaves as an exception, so no half-built viewer is returned.
TfrmPDFView::TfrmPDFView(const QString &fileName, std::unique_ptr<QTemporaryDir> blobFolder, QWidget *parent)
    : QDialog(parent), fileName_(fileName), blobFolder_(std::move(blobFolder)),
      pages_(std::make_unique<QTemporaryDir>())
{
    setObjectName(QStringLiteral("frmPDFView"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    const QString caption = QStringLiteral("Tarrowdale PDF Viewer.");
    // A blank parts the caption from the file name, so both read as words.
    setWindowTitle(IsBlobCopy() ? caption : caption + QLatin1Char(' ') + fileName_);
    if (!pages_->isValid())
        throw EZarnException(pages_->errorString());

    auto *layout = new QVBoxLayout(this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("PDF"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    page_ = new QLabel;
    page_->setObjectName(QStringLiteral("lblPage"));
    scroll_->setWidget(page_);
    layout->addWidget(scroll_, 1);

    auto *gbOPs = new QGroupBox(QStringLiteral("Options for PDF"), this);
    gbOPs->setObjectName(QStringLiteral("gbOPs"));
    gbOPs_ = gbOPs;
    auto *opts = new QHBoxLayout(gbOPs);
    opts->addWidget(new QLabel(QStringLiteral("Current PDF : ") + fileName_, gbOPs));
    opts->addStretch();
    cbKeep_ = new QCheckBox(QStringLiteral("Keep This Document"), gbOPs);
    cbKeep_->setObjectName(QStringLiteral("cbKeep"));
    opts->addWidget(cbKeep_);
    layout->addWidget(gbOPs);
    gbOPs_->setVisible(!IsBlobCopy());

    // Page changes arrive as a signal, where an exception must not escape into Qt's event loop,
    // hence the guard around showPage.
    nav_ = new reportdetail::PageNavigator(this);
    layout->addWidget(nav_, 0, Qt::AlignHCenter);
    connect(nav_, &reportdetail::PageNavigator::pageChanged, this,
            [this](int page) { ui::runGuarded([&] { showPage(page); }); });

    // The direct showPage call lets its exception reach the caller, which the guarded signal path
    // would not. The setPage call that follows sends pageChanged and shows page 1 again, this time
    // from the PNG already rendered.
    const int count = pdfPageCount(fileName_);
    showPage(1); // a file the renderer refuses fails here, before showing
    nav_->setCount(count);
    nav_->setPage(1);
    FitToWorkArea();
}

// Writes the bytes to a file of its own, because the tools read from a path. The folder is moved
// into the viewer; if anything throws before that, the local pointer removes it.
std::unique_ptr<TfrmPDFView> TfrmPDFView::FromBlob(const QByteArray &pdf, QWidget *parent)
{
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        throw EZarnException(folder->errorString());
    const QString path = folder->filePath(MakeRandFile(folder->path(), QStringLiteral("pdf"), 10));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        throw EZarnException(file.errorString());
    // Closing writes out what is still buffered, and the viewer's tools open the same path right
    // after.
    file.close();
    return std::unique_ptr<TfrmPDFView>(new TfrmPDFView(path, std::move(folder), parent));
}

TfrmPDFView::~TfrmPDFView() = default;

int TfrmPDFView::PageCount() const
{
    return nav_->count();
}

int TfrmPDFView::CurrentPage() const
{
    return nav_->current();
}

void TfrmPDFView::SetPage(int page)
{
    nav_->setPage(page);
}

void TfrmPDFView::showPage(int page)
{
    // Each page is rendered once, when first shown.
    const QString prefix = pages_->filePath(QStringLiteral("page-%1").arg(page));
    // The -singlefile option makes pdftoppm name its output prefix plus ".png" with no page
    // digits, so page 3 is found as page-3.png.
    const QString png = prefix + QStringLiteral(".png");
    if (!QFile::exists(png))
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), QStringLiteral("-r"),
                                             QString::number(kRenderDpi), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), toolArgument(fileName_), prefix});
    QPixmap pixmap(png);
    if (pixmap.isNull())
        throw EZarnException(png);
    page_->setPixmap(pixmap);
    // The scroll area does not resize its widget, so the label must take the size of each picture
    // for the scroll bars to fit.
    page_->resize(pixmap.size());
}

void TfrmPDFView::FitToWorkArea()
{
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(s->availableGeometry());
}

// Accepting, rejecting and closing the dialog all end here. A file opened by name is removed only
// when Keep is unchecked and the user confirms; a blob copy is left to its temporary folder.
void TfrmPDFView::done(int result)
{
    if (!IsBlobCopy() && !cbKeep_->isChecked()
        && ui::confirm(5002, FormatZarnMessage(5002, {26}, {})))
        QFile::remove(fileName_);
    QDialog::done(result);
}

namespace pdfview {

namespace {

// The viewer is built inside the try, so a tool or file that fails in the constructor is reported
// as well. True means the dialog ran, whatever the user did in it.
bool showGuarded(const std::function<std::unique_ptr<TfrmPDFView>()> &make)
{
    try {
        std::unique_ptr<TfrmPDFView> viewer = make();
        ui::prompter().runModal(*viewer);
        return true;
    } catch (const ui::PromptScriptError &) {
        throw;
    } catch (const std::exception &) {
        ui::showMessage(ui::MessageKind::Error, 6025, LoadZarnResString(6025));
        return false;
    }
}

} // namespace

bool Show(const QString &fileName)
{
    return showGuarded([&] { return std::make_unique<TfrmPDFView>(fileName, ui::dialogOwner()); });
}

bool ShowBlob(const db::Field &field)
{
    return ShowBlob(field.value().toByteArray());
}

// The reference to pdf is enough for the lambda, because showGuarded calls it before returning.
bool ShowBlob(const QByteArray &pdf)
{
    return showGuarded([&] { return TfrmPDFView::FromBlob(pdf, ui::dialogOwner()); });
}

} // namespace pdfview

} // namespace zarn
