#pragma once

#include <QString>

// Account passwords: stored only as salted, slow hashes ("pbkdf2$iterations$salt$hash").
namespace Passwords {
QString hash(const QString &password);
// False for a wrong password and for a stored text that is no hash (""), in the same time.
bool verify(const QString &password, const QString &stored);
// A random text for generated secrets (demo password, keys, codes).
QString randomText(int length, const QString &alphabet = QStringLiteral("abcdefghijkmnpqrstuvwxyz23456789"));
} // namespace Passwords
