#pragma once
// Helpers shared by the parts of the document data module.

#include "zarn/orders/NewInv.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DocumentGuards.h"
#include "zarn/ui/Prompt.h"

namespace zarn::orders {

QString text(const db::DataSet &ds, const char *field);
// A Boolean field; null reads as False.
bool flag(const db::DataSet &ds, const char *field);
Money money(const db::DataSet &ds, const char *field);
double number(const db::DataSet &ds, const char *field);
bool editing(const db::DataSet &ds);
// Whether `justified` is RightJustify(s, len), told without making that text.
bool rightJustifiedAs(QStringView justified, QStringView s, int len);
void ensureEditing(db::DataSet &ds);
bool sysFlag(TdmSys &sys, const char *field);
// Removes a completed document's kit lines (:N, :T; kit type :K), their
// components staying.
extern const char *const KitLinesRemovalSql;
double sysNumber(TdmSys &sys, const char *field);
// "\rCaption," for each caption message, as message 6009 lists them.
QString requiredList(const QList<int> &captions);
// The list with its last "," turned into ".".
QString requiredListText(QString list);

// The largest unit amount (price or cost) a line takes: its product with
// the largest quantity (kLargestLineQty), and a document of many such lines,
// stays well inside what an amount holds.
inline constexpr double kLargestLineAmount = 9999999.99;

} // namespace zarn::orders
