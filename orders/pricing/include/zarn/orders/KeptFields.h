#pragma once
// Fields of a dataset found by name once and kept while it stays open, for
// rules run on every row of a long walk (a line's calculated fields, its
// commission): a look-up by name per row and field costs more than the rule.
// The names are found again when the rule is given another dataset, or
// after the one it was given closed (a reopened dataset may hold other
// fields). A name the dataset lacks raises what fieldByName raises, when it
// is used.

#include "zarn/db/DataSet.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <array>
#include <cstddef>

namespace zarn::orders {

template <std::size_t N>
class KeptFields {
public:
    explicit constexpr KeptFields(const std::array<const char *, N> &names) : names_(names) {}
    ~KeptFields() { QObject::disconnect(closed_); }
    KeptFields(const KeptFields &) = delete;
    KeptFields &operator=(const KeptFields &) = delete;

    // The fields of `ds`, by the position of their names.
    class Row {
    public:
        db::Field &operator[](std::size_t i) const
        {
            db::Field *f = kept_.fields_[i];
            return f ? *f : kept_.ds_->fieldByName(QLatin1String(kept_.names_[i]));
        }

    private:
        friend class KeptFields;
        explicit Row(const KeptFields &kept) : kept_(kept) {}
        const KeptFields &kept_;
    };

    Row of(db::DataSet &ds)
    {
        if (!found_ || ds_.data() != &ds)
            find(ds);
        return Row(*this);
    }

    // How many times the names were looked up (for tests of the cost).
    int finds() const { return finds_; }

private:
    void find(db::DataSet &ds)
    {
        QObject::disconnect(closed_);
        ds_ = &ds;
        for (std::size_t i = 0; i < N; ++i)
            fields_[i] = ds.findField(QLatin1String(names_[i]));
        found_ = true;
        ++finds_;
        // Closing drops the fields: opening again may replace them.
        closed_ = QObject::connect(&ds, &db::DataSet::stateChanged, &ds, [this, d = &ds] {
            if (!d->isActive())
                found_ = false;
        });
    }

    std::array<const char *, N> names_;
    std::array<db::Field *, N> fields_{};
    QPointer<db::DataSet> ds_;
    QMetaObject::Connection closed_;
    bool found_ = false;
    int finds_ = 0;
};

} // namespace zarn::orders
