#include "common/systemtexte.h"
#include "common/testordner.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString quellordner() {
    return testordner() + QStringLiteral("/../src");
}

struct Literal {
    QString text;    // adjacent literals, and literals joined by "+", as one
    QString aufruf;  // the function the literal is handed to, if any
    QString ort;
};

QString entschluesseln(const QString &s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const QChar c = s[++i];
        switch (c.unicode()) {
        case u'r': out += u'\r'; break;
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'0': out += QChar(0); break;
        case u'x': {
            qsizetype j = i + 1;
            while (j < s.size() && j < i + 3 && QStringLiteral("0123456789abcdefABCDEF").contains(s[j]))
                ++j;
            out += QChar(s.mid(i + 1, j - i - 1).toUShort(nullptr, 16));
            i = j - 1;
            break;
        }
        default: out += c;
        }
    }
    return out;
}

// The string literals of one source file, without comments and character
// literals; literals that only whitespace, a "+" or a string wrapper part
// make one text.
QList<Literal> literale(const QString &datei) {
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString src = QString::fromUtf8(f.readAll());
    static const QRegularExpression verbindung(
        QStringLiteral(R"(^\s*\)?\s*\+?\s*(QStringLiteral\(|QLatin1String\(|QString\(|u8|u)?\s*$)"));
    static const QRegularExpression aufruf(QStringLiteral(R"((\w+)\s*\(\s*(QStringLiteral\s*\(\s*)?$)"));
    QList<Literal> out;
    qsizetype ende_vorher = -1;
    for (qsizetype i = 0; i < src.size(); ++i) {
        const QChar c = src[i];
        if (c == u'/' && i + 1 < src.size() && src[i + 1] == u'/') {
            i = src.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (c == u'/' && i + 1 < src.size() && src[i + 1] == u'*') {
            i = src.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                break;
            ++i;
        } else if (c == u'\'') {
            for (++i; i < src.size() && src[i] != u'\''; ++i)
                if (src[i] == u'\\')
                    ++i;
        } else if (c == u'"') {
            const qsizetype anfang = i;
            for (++i; i < src.size() && src[i] != u'"'; ++i)
                if (src[i] == u'\\')
                    ++i;
            const QString text = entschluesseln(src.mid(anfang + 1, i - anfang - 1));
            if (ende_vorher >= 0 && verbindung.match(src.mid(ende_vorher, anfang - ende_vorher)).hasMatch()) {
                out.back().text += text;
            } else {
                const auto m = aufruf.match(src.left(anfang).right(80));
                const int zeile = int(src.left(anfang).count(u'\n')) + 1;
                out.append({text, m.hasMatch() ? m.captured(1) : QString(),
                            QFileInfo(datei).fileName() + QLatin1Char(':') + QString::number(zeile)});
            }
            ende_vorher = i + 1;
        }
    }
    return out;
}

const QList<Literal> &alle_literale() {
    static const QList<Literal> alle = [] {
        QList<Literal> l;
        QDirIterator it(quellordner(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            l += literale(it.next());
        return l;
    }();
    return alle;
}

bool im_code(const QString &text, bool ganz) {
    for (const Literal &l : alle_literale())
        if (ganz ? l.text == text : l.text.contains(text))
            return true;
    return false;
}

// A printf-style format of the text is written with %1, %2 in the code.
QString qt_format(QString text) {
    int n = 0;
    static const QRegularExpression platzhalter(QStringLiteral("%[ds]"));
    QRegularExpressionMatch m;
    while ((m = platzhalter.match(text)).hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("%") + QString::number(++n));
    return text;
}

TEST(Systemtexte, the_file_holds_the_two_test_runs_and_the_messages) {
    EXPECT_EQ(systemtexte::word_test().size(), 44);
    EXPECT_EQ(systemtexte::word_test(3).size(), 46);
    EXPECT_EQ(systemtexte::abschnitt(QStringLiteral("excel-test")).size(), 6);
    EXPECT_GT(systemtexte::abschnitt(QStringLiteral("meldungen")).size(), 10);
    ASSERT_GT(alle_literale().size(), 1000);
}

TEST(Systemtexte, every_step_log_line_is_a_whole_text_of_the_code) {
    for (const QString &abschnitt : {QStringLiteral("word-test"), QStringLiteral("excel-test")})
        for (const QString &t : systemtexte::abschnitt(abschnitt)) {
            SCOPED_TRACE(t.toStdString());
            EXPECT_TRUE(im_code(t, true));
        }
}

// Regression: the page set-up lines were logged with a full stop the run's
// own list does not have.
TEST(Systemtexte, every_line_the_runs_and_the_word_road_log_is_one_of_the_file) {
    const QStringList bekannt =
        systemtexte::abschnitt(QStringLiteral("word-test")) + systemtexte::abschnitt(QStringLiteral("excel-test"));
    int gefunden = 0;
    for (const Literal &l : alle_literale())
        if (l.aufruf == QLatin1String("wordprot") || l.aufruf == QLatin1String("prot")) {
            ++gefunden;
            SCOPED_TRACE(l.ort.toStdString());
            EXPECT_TRUE(bekannt.contains(l.text)) << l.text.toStdString();
        }
    EXPECT_GE(gefunden, 44);
}

TEST(Systemtexte, every_message_and_further_text_stands_in_the_code) {
    static const QRegularExpression wert(QStringLiteral("%\\d"));
    for (const QString &m : systemtexte::abschnitt(QStringLiteral("meldungen")))
        for (const QString &teil : m.split(wert, Qt::SkipEmptyParts)) {
            SCOPED_TRACE(m.toStdString());
            EXPECT_TRUE(im_code(teil, false)) << teil.toStdString();
        }
    for (const QString &t : systemtexte::abschnitt(QStringLiteral("weitere"))) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(im_code(t, false) || im_code(qt_format(t), false));
    }
}

}  // namespace
