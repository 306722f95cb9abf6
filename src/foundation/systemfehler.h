#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class QFileDevice;

// An operating-system error as a German user reads it: the C library's own
// German text, read from its catalogue so that no German locale has to be
// generated; where the catalogue is missing, a few texts of our own with its
// wording.
QString systemfehler(int nummer);

// A Qt file's failure: Qt takes the text from the system, in English.
QString systemfehler(const QFileDevice &datei);

// Our own text for the number, as used without the catalogue.
QString systemfehler_eigen(int nummer);

// The texts of a message catalogue (.mo, the machine's byte order) by their
// originals; empty for anything else. A damaged table ends the reading.
QHash<QByteArray, QString> katalog_texte(const QByteArray &mo);
