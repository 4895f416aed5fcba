/*
 * Shows a dialog in which a set-text template becomes finished text. The constructor reads the
 * template's lines from the database and builds one TOption row per line, with a tick box and a
 * list of choices. A change in a row runs its callback, which collects the phrases of the ticked
 * rows, joins them through ComposeSetText and puts the result in an editable memo. The memo's
 * content in turn decides whether OK is enabled. Callers get the memo's text back, or an empty
 * string when the dialog is not accepted.
 */
#include "zarn/orders/SetTextViewer.h"

#include "../pricing/PricingSupport.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {
const QString kPlaceholder = QStringLiteral("<Option>");
}

// Replaces every placeholder with the same choice: "Fit <Option> on <Option>" with "oak" gives
// "Fit oak on oak". An empty choice just removes the placeholders, and a template without any
// comes back unchanged.
QString FillSetText(const QString &templateText, const QString &choice)
{
    // Built piece by piece so that a choice holding "<Option>" is not filled again.
    QString out;
    qsizetype from = 0;
    for (qsizetype at = templateText.indexOf(kPlaceholder); at >= 0;
         at = templateText.indexOf(kPlaceholder, from)) {
        out += templateText.mid(from, at - from) + choice;
        // The next search starts behind the placeholder in the template, not in the output, so the
        // loop moves forward on each pass and ends.
        from = at + kPlaceholder.size();
    }
    return out + templateText.mid(from);
}

// Joins phrases with commas into sentences, one per line; a phrase ending in a full stop closes
// its line. "Lay carpet", "in hall.", "Trim doors" gives "Lay carpet, in hall." and "Trim doors".
// Empty phrases are skipped, so they leave no stray commas.
QStringList ComposeSetText(const QStringList &phrases)
{
    QStringList lines;
    QString line;
    for (const QString &s : phrases) {
        if (s.isEmpty())
            continue;
        if (line.isEmpty())
            line = s;
        else
            line += (line.endsWith(QLatin1Char(',')) ? QStringLiteral(" ") : QStringLiteral(", ")) + s;
        if (s.endsWith(QLatin1Char('.'))) {
            lines << line;
            line.clear();
        }
    }
    // The last sentence may lack a full stop and must still be kept.
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// ---- TOption ------------------------------------------------------------------------------

TOption::TOption(int, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 0, 4, 0);
    check_ = new QCheckBox(row);
    check_->setChecked(true);
    combo_ = new QComboBox(row);
    combo_->setMinimumWidth(160);
    layout->addWidget(check_, 1);
    layout->addWidget(combo_);
    // The parent must already have a layout when a TOption is made. The row widget belongs to the
    // parent, not to the TOption.
    parent->layout()->addWidget(row);
    QObject::connect(check_, &QCheckBox::clicked, row, [this] { DoChange(); });
    QObject::connect(combo_, &QComboBox::currentIndexChanged, row, [this] { DoChange(); });
}

void TOption::SetText(const QString &caption) { check_->setText(caption); }

// Adding a choice also clears the selection, so add all choices before calling SelectChoice. Qt
// makes the first item added to an empty combo box current, which would otherwise look like a
// choice; the blocker keeps these index changes from reaching DoChange.
void TOption::AddChoice(const QString &choice)
{
    const QSignalBlocker quiet(combo_);
    combo_->addItem(choice);
    combo_->setCurrentIndex(-1);
}

void TOption::SelectChoice(const QString &choice)
{
    // A text that is not in the list leaves the selection as it was; with duplicates the first one
    // is taken.
    const int at = combo_->findText(choice, Qt::MatchExactly);
    if (at >= 0)
        combo_->setCurrentIndex(at);
}

bool TOption::IsChecked() const { return check_->isChecked(); }

QString TOption::GetChoiceText() const { return combo_->currentIndex() >= 0 ? combo_->currentText() : QString(); }

void TOption::DoChange()
{
    // No callback is set while the rows are being filled, so changes made then go nowhere.
    if (onChange_)
        onChange_();
}

// ---- the viewer -------------------------------------------------------------------------------

TfrmSetTextViewer::TfrmSetTextViewer(const db::ConnectionPtr &con, int templateID, bool viewOnly, QWidget *parent)
    : QDialog(parent), viewOnly_(viewOnly)
{
    setObjectName(QStringLiteral("frmSetTextViewer"));
    const QVariant descript = con->scalar(QStringLiteral("SELECT Descript FROM SetTextTemplates WHERE ID = :I"),
                                          {{QStringLiteral("I"), templateID}});
    if (!descript.isValid())
        throw EZarnException(6006, {}, {QStringLiteral("Set Text Template")});
    setWindowTitle(QStringLiteral("Set Text Template - %1.").arg(descript.toString().trimmed()));

    auto *row = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *gbList = new QGroupBox(QStringLiteral("List of Options"), this);
    auto *listLayout = new QVBoxLayout(gbList);
    auto *sbList = new QScrollArea(gbList);
    sbList->setObjectName(QStringLiteral("sbList"));
    sbList->setWidgetResizable(true);
    auto *inner = new QWidget(sbList);
    // The layout has to exist before the loop below, because each TOption adds its row to it.
    auto *innerLayout = new QVBoxLayout(inner);
    innerLayout->setSpacing(2);
    sbList->setWidget(inner);
    listLayout->addWidget(sbList);
    left->addWidget(gbList, 1);
    auto *gbPreview = new QGroupBox(QStringLiteral("Set Text"), this);
    auto *previewLayout = new QVBoxLayout(gbPreview);
    mmSetText_ = new QPlainTextEdit(gbPreview);
    mmSetText_->setObjectName(QStringLiteral("mmSetText"));
    previewLayout->addWidget(mmSetText_);
    left->addWidget(gbPreview, 1);
    row->addLayout(left, 1);
    auto *buttons = new QVBoxLayout;
    bbnOK_ = new QPushButton(LoadZarnResString(2000), this);
    bbnOK_->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel_ = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel_->setObjectName(QStringLiteral("bbnCancel"));
    bbnCancel_->setVisible(!viewOnly);
    buttons->addWidget(bbnOK_);
    buttons->addWidget(bbnCancel_);
    buttons->addStretch();
    row->addLayout(buttons);
    connect(bbnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(mmSetText_, &QPlainTextEdit::textChanged, this, &TfrmSetTextViewer::mmSetTextChange);

    // Lines in their order, each with its options; the last default wins.
    db::Query lines(con, QStringLiteral("SELECT ID, Descript, Text FROM SetTextTemplatesLines "
                                        "WHERE TemplateID = :T AND \"Order\" BETWEEN 0 AND 999999 "
                                        "ORDER BY \"Order\", ID"));
    // The query's range leaves out lines whose Order is negative, above 999999 or NULL; ID settles
    // ties.
    lines.setParam(QStringLiteral("T"), templateID);
    lines.open();
    db::Query ops(con, QStringLiteral("SELECT Descript, Checked FROM SetTextTemplatesOps WHERE LineID = :L ORDER BY ID"));
    int top = 0;
    for (lines.first(); !lines.eof(); lines.next()) {
        auto *option = new TOption(top, inner);
        top += 24;
        option->SetText(lines[QStringLiteral("Descript")].asString().trimmed());
        option->SetTemplateText(lines[QStringLiteral("Text")].asString());
        // One query object serves all lines, so it is closed before it takes the next line's ID.
        ops.close();
        ops.setParam(QStringLiteral("L"), lines[QStringLiteral("ID")].asInteger());
        ops.open();
        QString chosen;
        for (ops.first(); !ops.eof(); ops.next()) {
            // The same trimmed text is added and later searched for, so the exact match in
            // SelectChoice finds it.
            const QString text = ops[QStringLiteral("Descript")].asString().trimmed();
            option->AddChoice(text);
            if (ops[QStringLiteral("Checked")].asBoolean())
                chosen = text;
        }
        if (!chosen.isEmpty())
            option->SelectChoice(chosen);
        // Set only after the default is selected, so loading does not rebuild the memo for each
        // row; the single refresh after the loop does it once.
        option->SetOnChange([this] { RefreshSetTextMemo(); });
        options_ << option;
    }
    innerLayout->addStretch();
    resize(520, 420);
    RefreshSetTextMemo();
}

// The list owns the TOption objects, while their widgets are left to Qt's parent ownership.
TfrmSetTextViewer::~TfrmSetTextViewer() { qDeleteAll(options_); }

// Rebuilds the whole memo from the ticked rows, so text typed by hand is replaced as soon as an
// option changes.
void TfrmSetTextViewer::RefreshSetTextMemo()
{
    QStringList phrases;
    for (const TOption *o : options_)
        if (o->IsChecked())
            phrases << o->FillText();
    mmSetText_->setPlainText(ComposeSetText(phrases).join(QLatin1Char('\n')));
    mmSetTextChange();
}

// Outside view mode OK needs text that is more than white space; in view mode it only closes the
// dialog and stays enabled.
void TfrmSetTextViewer::mmSetTextChange()
{
    if (viewOnly_)
        bbnOK_->setEnabled(true);
    else
        bbnOK_->setEnabled(!mmSetText_->toPlainText().trimmed().isEmpty());
}

QString TfrmSetTextViewer::GetText() const { return mmSetText_->toPlainText(); }

// An empty result means the dialog was not accepted, since OK is disabled while the memo is blank.
QString ExecuteSetTextTemplateDialog(int templateID)
{
    TfrmSetTextViewer form(programConnection(), templateID, false, ui::dialogOwner());
    return ui::prompter().runModal(form) == QDialog::Accepted ? form.GetText() : QString();
}

} // namespace zarn::orders
