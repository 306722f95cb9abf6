#pragma once

#include <QByteArray>
#include <QString>

// The ANSI code page of text files: Windows-1252.
namespace Codepage {

// Each character becomes its Windows-1252 byte; a character the code page
// lacks becomes one "?" (Qt's encoder would write the control character 0x1A).
QByteArray ansi(const QString &s);

}  // namespace Codepage
