#pragma once
// The links of the project's own pages (README.md, docs/), checked against
// the tree: a page may name only files that exist, so that a newcomer who
// follows one never lands nowhere.

#include <QString>
#include <QStringList>

namespace zarn::buildcheck {

// The targets of the Markdown links `[text](target)` of `text`, in order,
// without a `#fragment`; links to a web address or a mail address are not
// files of the tree and are left out.
QStringList MarkdownLinks(const QString &text);

// The links of the page `file` whose target, taken from the page's folder,
// is neither a file nor a folder; each as "page: target".
QStringList BrokenLinks(const QString &file);

} // namespace zarn::buildcheck
