#include "common/systemtexte.h"
#include "common/testordner.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace systemtexte {

namespace {

const QMap<QString, QStringList> &abschnitte() {
    static const QMap<QString, QStringList> m = [] {
        QMap<QString, QStringList> r;
        QFile f(testordner() + QStringLiteral("/common/systemtexte.txt"));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            ADD_FAILURE() << "nicht lesbar: " << f.fileName().toStdString();
            return r;
        }
        QString abschnitt;
        for (const QString &zeile : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            if (zeile.startsWith(QLatin1Char('[')) && zeile.endsWith(QLatin1Char(']')))
                abschnitt = zeile.mid(1, zeile.size() - 2);
            else if (zeile.size() >= 2 && zeile.startsWith(QLatin1Char('"')) && zeile.endsWith(QLatin1Char('"')))
                r[abschnitt] << zeile.mid(1, zeile.size() - 2).replace(QStringLiteral("\\r"), QStringLiteral("\r"));
        }
        return r;
    }();
    return m;
}

}  // namespace

QStringList abschnitt(const QString &name) { return abschnitte().value(name); }

QStringList word_test(int zeilen) {
    QStringList l = abschnitt(QStringLiteral("word-test"));
    const QString getippt = QStringLiteral("wordapp.selection.typetext ausgeführt");
    const auto i = l.indexOf(getippt);
    if (i < 0) {
        ADD_FAILURE() << "keine Zeile fürs Tippen";
        return l;
    }
    l.remove(i);
    for (int n = 0; n < zeilen; ++n)
        l.insert(i, getippt);
    return l;
}

QString meldung(const QString &anfang) {
    QStringList treffer;
    for (const QString &m : abschnitt(QStringLiteral("meldungen")))
        if (m.startsWith(anfang))
            treffer << m;
    if (treffer.size() != 1) {
        ADD_FAILURE() << treffer.size() << " Meldungen beginnen mit " << anfang.toStdString();
        return QString();
    }
    return treffer.front();
}

}  // namespace systemtexte
