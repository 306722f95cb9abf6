#pragma once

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

}  // namespace poppler
