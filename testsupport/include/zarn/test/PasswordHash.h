#pragma once
// A stored password for a test's users. A hash costs a tenth of a second of
// CPU by design, and the fixtures of a program give the same few passwords to
// a new user in every test: each text is hashed once per program and the
// same hash stored again. It verifies as any other does; a test of the
// hashing itself calls EncodePassword.

#include <QString>

namespace zarn::test {

QString passwordHash(const QString &text);

} // namespace zarn::test
