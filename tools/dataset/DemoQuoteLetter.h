#pragma once
// What the grouped quote letter finds on the demo shop: a quote group of two
// member quotes in two rooms, a letter template with the letter's bookmarks
// (Templates/QuoteLetter.dotx beside the other letter templates) and two
// extra texts to add to it.

#include <QDate>
#include <QString>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

inline constexpr const char *kDemoQuoteLetterFile = "Templates/QuoteLetter.dotx";
inline constexpr const char *kDemoQuoteLetterNote = "Lift the old vinyl first.";

// The template is written to `folder`/Templates, the letters go to `folder`/Letters.
void AddDemoQuoteLetter(TdmSys &sys, const QDate &today, const QString &folder);

} // namespace zarn::tools
