/*
 * Supplies the parts that stock forms and reports build on: buttons, the find row, the batch date,
 * the account pick and report columns. The widget builders return layouts without a parent, so the
 * form must add them to its own layout, which then takes them over. User actions are wired through
 * ui::runGuarded, and the callbacks capture copies or widget pointers because the local structures
 * are gone once the builder returns.
 */
#include "StockForms.h"

#include "zarn/acctpick/AcctPick.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ip {

TdmSys &StockSys()
{
    TdmSys *dm = dmSys();
    if (!dm)
        throw EZarnException(6017);
    return *dm;
}

QPushButton *StockButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QVBoxLayout *StockButtonColumn(QObject *context, const QList<TStockButton> &buttons)
{
    auto *column = new QVBoxLayout;
    for (const TStockButton &b : buttons) {
        column->addWidget(b.button);
        // The action is copied into the lambda, as the list may be a temporary. With `context` as
        // receiver, Qt drops the connection when that object is destroyed.
        if (b.action)
            QObject::connect(b.button, &QPushButton::clicked, context, [act = b.action] { ui::runGuarded(act); });
    }
    column->addStretch();
    return column;
}

QDate NewBatchDate(TdmSys &sys, const QString &period)
{
    const QDate today = QDate::currentDate();
    // The locate does two jobs: it tells whether the period exists, and it moves the table to the
    // row START and END are read from below. An unknown period gives today.
    if (IsDateInPeriod(sys.Periods(), period, today) || !sys.Periods().locate(QStringLiteral("PERIOD"), {period}))
        return today;
    const QDate start = sys.Periods()[QStringLiteral("START")].asDate(), end = sys.Periods()[QStringLiteral("END")].asDate();
    // For a period of 1 to 31 March, 5 April gives 31 March and 10 February gives 1 March.
    return today >= end ? end : start;
}

TFindRow StockFindRow(const QStringList &choices, QWidget *parent, const std::function<void()> &rebuild)
{
    TFindRow r;
    r.layout = new QHBoxLayout;
    r.order = new QComboBox(parent);
    r.order->setObjectName(QStringLiteral("cbxOrder"));
    r.order->addItems(choices);
    r.descending = new QCheckBox(QStringLiteral("Descending"), parent);
    r.descending->setObjectName(QStringLiteral("ckbDescending"));
    r.findBy = new QComboBox(parent);
    r.findBy->setObjectName(QStringLiteral("cbxFindBy"));
    r.findBy->addItems(choices);
    r.find = new QLineEdit(parent);
    r.find->setObjectName(QStringLiteral("edtFind"));
    r.button = StockButton(QStringLiteral("&Find"), "bbnFind", parent);
    r.button->setEnabled(false);
    r.layout->addWidget(ui::buddyLabel(QStringLiteral("Order :"), r.order, parent));
    r.layout->addWidget(r.order);
    r.layout->addWidget(r.descending);
    r.layout->addWidget(ui::buddyLabel(QStringLiteral("Find by :"), r.findBy, parent));
    r.layout->addWidget(r.findBy);
    // The text sought, read by what its button does with it.
    r.find->setAccessibleName(ui::plainCaption(r.button->text()));
    r.layout->addWidget(r.find, 1);
    r.layout->addWidget(r.button);
    const auto run = [rebuild] { ui::runGuarded(rebuild); };
    QPushButton *button = r.button;
    QLineEdit *find = r.find;
    QObject::connect(button, &QPushButton::clicked, button, run);
    // Enter does not go through the button, so its enabled state is asked here to refuse a blank
    // search.
    QObject::connect(find, &QLineEdit::returnPressed, find, [button, run] {
        if (button->isEnabled())
            run();
    });
    QObject::connect(find, &QLineEdit::textChanged, find, [button, run](const QString &t) {
        button->setEnabled(!t.trimmed().isEmpty());
        if (t.trimmed().isEmpty())
            run();
    });
    // Clearing a filled text fires textChanged, which rebuilds the list; with the text already
    // empty nothing fires and the list stays as it is.
    QObject::connect(r.findBy, &QComboBox::currentIndexChanged, find, [find] { find->clear(); });
    QObject::connect(r.order, &QComboBox::currentIndexChanged, r.order, run);
    QObject::connect(r.descending, &QCheckBox::toggled, r.descending, run);
    return r;
}

QString PickLineAccount(TdmSys &sys, const QString &item, const QString &current)
{
    // A blank item skips the query. Missing values then read as empty text, so the entity is
    // worked out from an empty account.
    const QVariantList it = item.trimmed().isEmpty()
                                ? QVariantList()
                                : sys.MainCon()->row(QStringLiteral("SELECT INVACCT, ENTITY FROM ITEM WHERE ITEM = :K"),
                                                     {{QStringLiteral("K"), item}});
    const QString itemEntity = it.value(1).toString().trimmed();
    const QString entity = sys.MultiAcct() && !itemEntity.isEmpty() ? itemEntity : EntityOfAccount(it.value(0).toString());
    QString acct;
    acctpick::PickNonInventoryAcct(current, entity, acct);
    return acct;
}

void TReportColumns::add(const char *caption, int width, TAlignment align)
{
    captions << QLatin1String(caption);
    // The width is stored in a quint8, so it must lie between 0 and 255.
    widths << quint8(width);
    aligns << align;
}

void TReportColumns::addHeadings(TKvoReport &report) const
{
    report.AddCols(widths, aligns, captions, true);
    report.AddSeparators(widths, QString(widths.size(), QLatin1Char('=')));
}

QStringList TReportColumns::only(const QList<std::pair<int, QString>> &texts) const
{
    QStringList line;
    for (int i = 0; i < widths.size(); ++i)
        line << QString();
    // Columns outside the report are ignored, and a later text for the same column replaces an
    // earlier one. With three columns, {1, "x"} gives "", "x", "".
    for (const auto &[column, text] : texts)
        if (column >= 0 && column < line.size())
            line[column] = text;
    return line;
}

} // namespace zarn::ip
