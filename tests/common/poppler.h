#pragma once

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

// Reads produced PDF files back with poppler-utils.
namespace poppler {

// The tool's standard output; empty (and a failed expectation in the caller's
// check of the text) when it does not end within 60 s or fails.
inline QString lauf(const QString &tool, const QStringList &args, int *exit_code = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(tool, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        if (exit_code)
            *exit_code = -1;
        return {};
    }
    if (exit_code)
        *exit_code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "Page    2 size: 842 x 595 pts (A4)" lines of pdfinfo, one per page.
inline QStringList seitengroessen(const QString &pdf) {
    const QString out = lauf(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                         QStringLiteral("100000"), pdf});
    QStringList r;
    static const QRegularExpression re(QStringLiteral("^Page +\\d+ size: +([\\d.]+ x [\\d.]+) pts"),
                                       QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(out); it.hasNext();)
        r << it.next().captured(1);
    return r;
}

inline int seiten(const QString &pdf) { return static_cast<int>(seitengroessen(pdf).size()); }

inline QString text(const QString &pdf, bool layout = true) {
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    args << pdf << QStringLiteral("-");
    return lauf(QStringLiteral("pdftotext"), args);
}

// One word of pdftotext -bbox, in points from the top-left corner.
struct Wort {
    int seite;
    double x_min, y_min, x_max, y_max;
    QString text;
};

inline std::vector<Wort> woerter(const QString &pdf) {
    const QString out = lauf(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<Wort> r;
    int seite = 0;
    static const QRegularExpression re_wort(
        QStringLiteral("<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">(.*)</word>"));
    for (const QString &zeile : out.split(u'\n')) {
        if (zeile.contains(QLatin1String("<page ")))
            ++seite;
        const auto m = re_wort.match(zeile);
        if (m.hasMatch())
            r.push_back({seite, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), m.captured(5)});
    }
    return r;
}

// Page n rendered in grey at the given resolution.
inline QImage bild(const QString &pdf, int seite, int dpi) {
    QTemporaryDir dir;
    const QString stamm = dir.filePath(QStringLiteral("s"));
    lauf(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-r"),
                                       QString::number(dpi), QStringLiteral("-f"), QString::number(seite),
                                       QStringLiteral("-l"), QString::number(seite), QStringLiteral("-singlefile"),
                                       pdf, stamm});
    return QImage(stamm + QStringLiteral(".png"));
}

// What pdftohtml -xml sees on each page: texts and pictures with their boxes,
// in points from the top-left corner.
struct Kasten {
    double oben, links, breite, hoehe;
    QString text;  // empty for a picture
};
struct Seite {
    double breite = 0, hoehe = 0;
    std::vector<Kasten> texte, bilder;
};

inline std::vector<Seite> seiteninhalt(const QString &pdf);

// For a failure message: each page's size, texts and pictures.
inline std::string beschreibung(const std::vector<Seite> &seiten) {
    QString r;
    for (size_t i = 0; i < seiten.size(); ++i) {
        const Seite &s = seiten[i];
        r += QStringLiteral("page %1 (%2 x %3):").arg(i + 1).arg(s.breite).arg(s.hoehe);
        for (const Kasten &t : s.texte)
            r += QStringLiteral(" \"%1\"@%2").arg(t.text).arg(t.oben);
        for (const Kasten &b : s.bilder)
            r += QStringLiteral(" picture@%1+%2").arg(b.oben).arg(b.hoehe);
        r += QLatin1Char('\n');
    }
    return r.toStdString();
}

inline std::vector<Seite> seiteninhalt(const QString &pdf) {
    QTemporaryDir dir;
    lauf(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-q"), QStringLiteral("-zoom"),
                                        QStringLiteral("1"), pdf, dir.filePath(QStringLiteral("s"))});
    QFile f(dir.filePath(QStringLiteral("s.xml")));
    std::vector<Seite> r;
    if (!f.open(QIODevice::ReadOnly))
        return r;
    static const QRegularExpression re_seite(QStringLiteral("<page number=\"\\d+\"[^>]* height=\"([\\d.]+)\" width=\"([\\d.]+)\""));
    static const QRegularExpression re_kasten(QStringLiteral(
        "<(image|text) top=\"([-\\d.]+)\" left=\"([-\\d.]+)\" width=\"([\\d.]+)\" height=\"([\\d.]+)\"[^>]*>(.*)"));
    static const QRegularExpression re_tag(QStringLiteral("<[^>]*>"));
    for (const QString &zeile : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (const auto m = re_seite.match(zeile); m.hasMatch()) {
            r.push_back({m.captured(2).toDouble(), m.captured(1).toDouble(), {}, {}});
            continue;
        }
        const auto m = re_kasten.match(zeile);
        if (!m.hasMatch() || r.empty())
            continue;
        Kasten k{m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble(),
                 m.captured(5).toDouble(), {}};
        if (m.captured(1) == QLatin1String("image")) {
            r.back().bilder.push_back(k);
        } else {
            k.text = m.captured(6).remove(re_tag).trimmed();
            r.back().texte.push_back(k);
        }
    }
    return r;
}

}  // namespace poppler
