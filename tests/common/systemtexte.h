#pragma once

// The program's own texts as they are to be shown and logged, read from
// systemtexte.txt beside this file, so that tests take their expected texts
// from there and not from the code under test.

#include <QString>
#include <QStringList>

namespace systemtexte {

// A section of the file: its texts, "\r" turned into a CR.
QStringList abschnitt(const QString &name);

// The step log of "Word-Test" for a buffer of `zeilen` text rows: its header
// line, then the Word road's lines with one typing line per row.
QStringList word_test(int zeilen = 1);

// The Word road's part of that log.
inline QStringList word_weg(int zeilen = 1) { return word_test(zeilen).mid(1); }

// The one message that begins with `anfang`; its values %1, %2 ... to be
// filled with arg().
QString meldung(const QString &anfang);

}  // namespace systemtexte
