#pragma once
// What the statement, slip and receipt prints share: short text helpers and
// a layout connection over rows made here.

#include "zarn/common/Messages.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/layout/LayoutSource.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <vector>

namespace zarn::ar::stmt {

inline QString rs(const char *s) { return QString::fromLatin1(s); }
inline QVariant mv(db::Money m) { return QVariant::fromValue(m); }

// Rows made here, in order.
class TRows : public layout::TLayoutSource {
public:
    TRows(QStringList columns, std::vector<QVariantList> rows) : columns_(std::move(columns)), rows_(std::move(rows)) {}
    QStringList Columns() const override { return columns_; }
    db::FieldType ColumnType(int) const override { return db::FieldType::String; }
    void Restart() override { at_ = 0; }
    bool NextRow(QVariantList &row) override
    {
        if (at_ >= rows_.size())
            return false;
        row = rows_[at_++];
        while (row.size() < columns_.size())
            row.append(QVariant());
        return true;
    }

private:
    QStringList columns_;
    std::vector<QVariantList> rows_;
    size_t at_ = 0;
};

// "<column> IN (:K0, :K1 ...)" over the trimmed keys, each bound.
inline QString KeyCondition(const QString &column, const QStringList &keys, const QString &prefix, db::Params &params)
{
    QStringList names;
    for (int i = 0; i < keys.size(); ++i) {
        const QString name = prefix + QString::number(i);
        params.insert(name, keys[i].trimmed());
        names << QLatin1Char(':') + name;
    }
    return QStringLiteral("TRIM(%1) IN (%2)").arg(column, names.join(QStringLiteral(", ")));
}

// Every bound value of `params` on `q`.
inline void bindAll(db::Query &q, const db::Params &params)
{
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
}

// The button column of the dialogs: OK (default), Cancel, Pick when asked
// (off, never taking the focus from what it picks for) and Help (off: help
// files are not shipped), then the stretch below them.
struct TButtonColumn {
    QPushButton *ok = nullptr, *cancel = nullptr, *pick = nullptr, *help = nullptr;
};
inline TButtonColumn AddButtonColumn(QWidget *owner, QBoxLayout *into, bool withPick)
{
    auto *column = new QVBoxLayout;
    const auto button = [owner, column](const char *name, int caption) {
        auto *b = new QPushButton(LoadZarnResString(caption), owner);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        column->addWidget(b);
        return b;
    };
    TButtonColumn c;
    c.ok = button("bbnOK", 2000);
    c.ok->setDefault(true);
    c.cancel = button("bbnCancel", 2001);
    if (withPick) {
        c.pick = button("bbnPick", 2002);
        c.pick->setFocusPolicy(Qt::NoFocus);
        c.pick->setEnabled(false);
    }
    c.help = button("bbnHelp", 2003);
    c.help->setEnabled(false);
    column->addStretch();
    into->addLayout(column);
    return c;
}

} // namespace zarn::ar::stmt
