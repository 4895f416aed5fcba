#pragma once
// The "--only NAME[,NAME...]" argument of the bench programs: measure just
// the operations whose names hold one of the words given.

#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace zarn::bench {

class Only {
public:
    // Takes "--only WORDS" out of `args`, when there.
    explicit Only(QStringList &args)
    {
        if (const qsizetype at = args.indexOf(QStringLiteral("--only")); at >= 0 && at + 1 < args.size()) {
            words_ = args.at(at + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
            args.remove(at, 2);
        }
    }

    // Whether the operation `name` is measured: every one without --only.
    bool operator()(const char *name) const
    {
        return words_.isEmpty() || std::any_of(words_.begin(), words_.end(), [&](const QString &w) {
                   return QLatin1String(name).contains(w, Qt::CaseInsensitive);
               });
    }

private:
    QStringList words_;
};

} // namespace zarn::bench
