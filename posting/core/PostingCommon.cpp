#include "zarn/posting/PostingCommon.h"

#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/Prompt.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <array>

namespace zarn::posting {

namespace {

constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kPumpEvery = 15;
constexpr int kEmptyItemHeight = 14;
// Shown and let through no more often than this after the first time: a
// long run would otherwise spend its time painting and turning the loop.
constexpr int kPumpEveryMs = 250;

// Headings bold, errors and warnings red and bold, status lines plain;
// word-wrapped at the list's width, an empty entry keeping the standard
// height.
class LogDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const quint8 kind = quint8(index.data(kKindRole).toInt());
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        p->setFont(fontFor(option.font, kind));
        QColor colour = selected ? option.palette.highlightedText().color() : option.palette.text().color();
        if ((kind == TLine::Error || kind == TLine::Warning) && !selected)
            colour = Qt::red;
        p->setPen(colour);
        p->drawText(option.rect, Qt::TextWordWrap, index.data().toString());
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data().toString();
        const int width = option.widget ? option.widget->width() - 4 : option.rect.width();
        if (text.isEmpty())
            return {width, kEmptyItemHeight};
        const QFontMetrics metrics(fontFor(option.font, quint8(index.data(kKindRole).toInt())));
        return {width, metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height()};
    }

private:
    static QFont fontFor(QFont font, quint8 kind)
    {
        font.setBold(kind != TLine::Status);
        return font;
    }
};

QLabel *caption(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel *value(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

// The log's rows read straight from the run's log lines, as many as are
// shown: a batch of new lines is one insert, not an object and an insert
// per line. A row answers what a plain list item of its text would.
class TfrmPostingCommon::LogModel : public QAbstractListModel {
public:
    LogModel(const QList<TLine> &lines, QObject *parent) : QAbstractListModel(parent), lines_(lines) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(shown_); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= shown_)
            return {};
        const TLine &line = lines_[index.row()];
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return line.Text;
        if (role == kKindRole)
            return int(line.Kind);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    }

    // Shows the lines up to `count` as rows, in one insert.
    void showUpTo(qsizetype count)
    {
        if (count <= shown_)
            return;
        beginInsertRows({}, int(shown_), int(count - 1));
        shown_ = count;
        endInsertRows();
    }

private:
    const QList<TLine> &lines_;
    qsizetype shown_ = 0;
};

TfrmPostingCommon::TfrmPostingCommon(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPostingCommon"));
    setWindowTitle(QStringLiteral("Posting..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumWidth(540);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);

    gbInfo_ = new QGroupBox(QStringLiteral("Batch Information"), this);
    gbInfo_->setObjectName(QStringLiteral("gbInfo"));
    auto *grid = new QGridLayout(gbInfo_);
    grid->setColumnStretch(1, 1);
    lbBatch_ = caption(QStringLiteral("Batch # :"), gbInfo_, "lbBatch");
    lbBatchDisp_ = value(gbInfo_, "lbBatchDisp");
    lbCust_ = caption(QString(), gbInfo_, "lbCust");
    lbCustomDisp_ = value(gbInfo_, "lbCustomDisp");
    lbTotal_ = caption(QStringLiteral("Total :"), gbInfo_, "lbTotal");
    lbTotalDisp_ = value(gbInfo_, "lbTotalDisp");
    lbDRCR_ = caption(QStringLiteral("DR / CR :"), gbInfo_, "lbDRCR");
    lbDRCRDisp_ = value(gbInfo_, "lbDRCRDisp");
    lbPeriod_ = caption(QStringLiteral("Period :"), gbInfo_, "lbPeriod");
    lbPeriodDisp_ = value(gbInfo_, "lbPeriodDisp");
    // The pairs in the order they are placed: batch, custom, total, DR/CR, period.
    const QLabel *const pairs[][2] = {{lbBatch_, lbBatchDisp_}, {lbCust_, lbCustomDisp_}, {lbTotal_, lbTotalDisp_},
                                      {lbDRCR_, lbDRCRDisp_},   {lbPeriod_, lbPeriodDisp_}};
    int row = 0;
    for (const auto &pair : pairs) {
        grid->addWidget(const_cast<QLabel *>(pair[0]), row, 0);
        grid->addWidget(const_cast<QLabel *>(pair[1]), row, 1);
        ++row;
    }
    ckbShowDetails_ = new QCheckBox(QStringLiteral("Show Details"), gbInfo_);
    ckbShowDetails_->setObjectName(QStringLiteral("ckbShowDetails"));
    grid->addWidget(ckbShowDetails_, row, 1, Qt::AlignRight);
    main->addWidget(gbInfo_);

    gbProgress_ = new QGroupBox(QStringLiteral("Progress"), this);
    gbProgress_->setObjectName(QStringLiteral("gbProgress"));
    auto *progress = new QVBoxLayout(gbProgress_);
    lbDoing_ = new QLabel(gbProgress_);
    lbDoing_->setObjectName(QStringLiteral("lbDoing"));
    guProgress_ = new QProgressBar(gbProgress_);
    guProgress_->setObjectName(QStringLiteral("guProgress"));
    guProgress_->setRange(0, 100);
    guProgress_->setValue(0);
    lbReason_ = new QLabel(gbProgress_);
    lbReason_->setObjectName(QStringLiteral("lbReason"));
    lbReason_->setWordWrap(true);
    lbReason_->setStyleSheet(QStringLiteral("color: red;"));
    lbReason_->hide();
    progress->addWidget(lbDoing_);
    progress->addWidget(lbReason_);
    progress->addWidget(guProgress_);
    main->addWidget(gbProgress_);

    gbLog_ = new QGroupBox(QStringLiteral("Log"), this);
    gbLog_->setObjectName(QStringLiteral("gbLog"));
    auto *logBox = new QVBoxLayout(gbLog_);
    lbLog_ = new QListView(gbLog_);
    lbLog_->setObjectName(QStringLiteral("lbLog"));
    logModel_ = new LogModel(log_, lbLog_);
    lbLog_->setModel(logModel_);
    lbLog_->setItemDelegate(new LogDelegate(lbLog_));
    lbLog_->setWordWrap(true);
    // Adding a line lays out only what is new, not the whole log again.
    lbLog_->setLayoutMode(QListView::Batched);
    lbLog_->setBatchSize(64);
    logBox->addWidget(lbLog_);
    main->addWidget(gbLog_, 1);

    pnlButtons_ = new QWidget(this);
    pnlButtons_->setObjectName(QStringLiteral("pnlButtons"));
    auto *buttons = new QHBoxLayout(pnlButtons_);
    buttons->setContentsMargins(0, 0, 0, 0);
    bbnAbort_ = new QPushButton(QStringLiteral("&Cancel"), pnlButtons_);
    bbnAbort_->setObjectName(QStringLiteral("bbnAbort"));
    buttons->addStretch();
    buttons->addWidget(bbnAbort_);
    buttons->addStretch();
    main->addWidget(pnlButtons_);

    connect(ckbShowDetails_, &QCheckBox::toggled, this, [this] { showDetails(); });
    connect(bbnAbort_, &QPushButton::clicked, this, [this] { buttonClicked(); });
    SetInfoItems(0);
    showDetails();
    // The run's first pump lets events through at once, however soon.
    pumpClock_.invalidate();
}

TfrmPostingCommon::~TfrmPostingCommon()
{
    // The log's rows read `log_`, which goes before the children would.
    delete lbLog_;
}

void TfrmPostingCommon::showPending() const
{
    if (shownLines_ < log_.size()) {
        // Laid out and painted once for the whole batch.
        lbLog_->setUpdatesEnabled(false);
        shownLines_ = log_.size();
        logModel_->showUpTo(shownLines_);
        // The newest line current and selected alone, as a plain list's
        // current item: the view follows it while it is laid out.
        lbLog_->selectionModel()->setCurrentIndex(logModel_->index(int(shownLines_ - 1)),
                                                  QItemSelectionModel::ClearAndSelect);
        lbLog_->setUpdatesEnabled(true);
    }
    if (doingPending_) {
        doingPending_ = false;
        lbDoing_->setText(pendingDoing_);
    }
    if (guProgress_->value() != progress_)
        guProgress_->setValue(progress_);
}

void TfrmPostingCommon::processEvents()
{
    if (pumpClock_.isValid() && pumpClock_.elapsed() < kPumpEveryMs)
        return;
    showPending();
    QCoreApplication::processEvents();
    pumpClock_.restart();
}

void TfrmPostingCommon::addLine(quint8 kind, const QString &text)
{
    log_.append({kind, text});
    if (kind == TLine::Error) {
        if (!hadError_)
            firstError_ = text;
        hadError_ = true;
    }
    if (kind == TLine::Warning)
        hadWarning_ = true;
    if (kind != TLine::Heading) {
        pendingDoing_ = text;
        doingPending_ = true;
    }
    if (logCounter_ == kPumpEvery) {
        logCounter_ = 0;
        processEvents();
    }
    ++logCounter_;
}

void TfrmPostingCommon::AddHeading(const QString &text)
{
    if (!log_.isEmpty())
        addLine(TLine::Heading, QString());
    addLine(TLine::Heading, text);
    addLine(TLine::Heading, QString());
}

void TfrmPostingCommon::AddStatus(const QString &text)
{
    addLine(TLine::Status, text);
}

void TfrmPostingCommon::AddError(const QString &text)
{
    addLine(TLine::Error, text);
}

void TfrmPostingCommon::AddWarning(const QString &text)
{
    addLine(TLine::Warning, text);
}

void TfrmPostingCommon::SetInfoItems(int bits)
{
    infoItems_ = bits;
    const std::pair<int, std::array<QLabel *, 2>> pairs[] = {
        {iiBatch, {lbBatch_, lbBatchDisp_}}, {iiCustom, {lbCust_, lbCustomDisp_}}, {iiTotal, {lbTotal_, lbTotalDisp_}},
        {iiDRCR, {lbDRCR_, lbDRCRDisp_}},     {iiPeriod, {lbPeriod_, lbPeriodDisp_}}};
    for (const auto &[bit, labels] : pairs)
        for (QLabel *l : labels)
            l->setVisible(bits & bit);
    processEvents();
}

void TfrmPostingCommon::SetBatchText(const QString &text)
{
    lbBatchDisp_->setText(text);
    processEvents();
}

void TfrmPostingCommon::SetPeriodText(const QString &text)
{
    lbPeriodDisp_->setText(text);
    processEvents();
}

void TfrmPostingCommon::SetCustomText(const QString &text)
{
    lbCustomDisp_->setText(text);
    processEvents();
}

void TfrmPostingCommon::SetCustomCaption(const QString &text)
{
    lbCust_->setText(text + QStringLiteral(" :"));
    processEvents();
}

void TfrmPostingCommon::SetTotal(Money amount)
{
    lbTotalDisp_->setText(ZarnFormat(QStringLiteral("%.2n"), {amount.toDouble()}));
    processEvents();
}

void TfrmPostingCommon::showDRCR()
{
    lbDRCRDisp_->setText(
        ZarnFormat(QStringLiteral("Debits : %m Credits : %m"), {debits_.toDouble(), credits_.toDouble()}));
    processEvents();
}

void TfrmPostingCommon::SetDebits(Money amount)
{
    debits_ = amount;
    showDRCR();
}

void TfrmPostingCommon::SetCredits(Money amount)
{
    credits_ = amount;
    showDRCR();
}

void TfrmPostingCommon::SetProgressMax(int n)
{
    // Asked per document with the same count: the range stays, and the bar
    // takes the value at its next timed repaint, not at every document.
    if (n == guProgress_->maximum())
        return;
    // The bar decides what a value outside its new range becomes.
    guProgress_->setValue(progress_);
    guProgress_->setMaximum(n);
    progress_ = guProgress_->value();
}

void TfrmPostingCommon::SetProgress(int n)
{
    if (n > guProgress_->maximum())
        return;
    progress_ = n;
}

void TfrmPostingCommon::StepProgress()
{
    SetProgress(progress_ + 1);
}

void TfrmPostingCommon::ResetProgress()
{
    SetProgress(0);
}

int TfrmPostingCommon::Progress() const
{
    return progress_;
}

int TfrmPostingCommon::ProgressMax() const
{
    return guProgress_->maximum();
}

void TfrmPostingCommon::showDetails()
{
    gbLog_->setVisible(ckbShowDetails_->isChecked());
    if (ckbShowDetails_->isChecked()) {
        resize(width(), 500);
    } else {
        adjustSize();
        resize(width(), sizeHint().height());
    }
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmPostingCommon::Finish()
{
    finished_ = true;
    showPending();
    if (isVisible())
        hide();
    guProgress_->hide();
    showDetails();
    bbnAbort_->setText(LoadZarnResString(2000));
    if (hadError_ || hadWarning_) {
        // What was passed over is read in the log, so the log is shown.
        if (hadWarning_)
            ckbShowDetails_->setChecked(true);
        lbDoing_->setText(hadError_ ? QStringLiteral("There was an Error posting the batch.") : LoadZarnResString(16025));
        lbDoing_->setStyleSheet(QStringLiteral("color: red;"));
        // The first error says why, and often what to do; the log may be closed.
        lbReason_->setText(firstError_);
        lbReason_->setVisible(hadError_);
        showDetails();
        // Said as a message too: a run watched only through its messages
        // (unattended, or the window closed unread) is told it failed.
        if (hadError_)
            ui::showMessage(ui::MessageKind::Error, 17326, FormatZarnMessage(17326, {}, {firstError_}));
        ui::prompter().runModal(*this);
    } else {
        close();
    }
}

void TfrmPostingCommon::buttonClicked()
{
    if (!finished_)
        aborted_ = true;
    else
        accept();
}

} // namespace zarn::posting
