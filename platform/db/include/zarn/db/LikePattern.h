#pragma once
// The one way a find binds what the user typed to a LIKE: a LikePattern,
// made only by these factories, so that '%', '_' and '\' typed in a find
// match themselves (the translator gives every LIKE the ESCAPE '\'). It
// binds as its text wherever a value is bound. A pattern joined by hand
// from typed text and '%' is what the tree test refuses.

#include "zarn/db/SqlTranslator.h"

#include <QString>
#include <QVariant>

namespace zarn::db {

class LikePattern {
public:
    // Rows holding the typed text anywhere, at the start, or at the end.
    static LikePattern Contains(const QString &typed) { return LikePattern(likeContains(typed)); }
    static LikePattern StartsWith(const QString &typed) { return LikePattern(likeEscape(typed) + QLatin1Char('%')); }
    static LikePattern EndsWith(const QString &typed) { return LikePattern(QLatin1Char('%') + likeEscape(typed)); }
    // A pattern the code writes itself, its '%' and '_' meant as wildcards;
    // never for typed text.
    static LikePattern Wildcards(const QString &pattern) { return LikePattern(pattern); }

    const QString &text() const { return text_; }
    operator QVariant() const { return text_; }

private:
    explicit LikePattern(QString text) : text_(std::move(text)) {}
    QString text_;
};

} // namespace zarn::db
