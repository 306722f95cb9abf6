#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfoList>
#include <QProcess>
#include <QString>
#include <QThread>
#include <algorithm>
#include <cups/cups.h>
#include <gtest/gtest.h>

// The private CUPS scheduler and its cups-pdf queues that scripts/services.sh
// starts: quarvel_pdf (the default, colour, 300 dpi), quarvel_trays (600 dpi,
// two trays, monochrome, margins 12 pt left and 18 pt top),
// quarvel_trays_1200, quarvel_vorgaben (as quarvel_trays, but A5 from Tray2
// by default and only a default resolution) and quarvel_raw (no PPD; its
// documents are kept as they came). Each queue writes its PDFs into a folder of its own.
namespace print_env {

inline bool available() { return !qEnvironmentVariableIsEmpty("QUARVEL_TEST_PRINT_OUT"); }

inline QString out_dir(const QString &queue) {
    return qEnvironmentVariable("QUARVEL_TEST_PRINT_OUT") + "/" + queue;
}

// The job's attributes at the scheduler; null when they cannot be read.
inline ipp_t *job_attributes(int job) {
    cupsSetServer(nullptr);
    ipp_t *req = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return cupsDoRequest(CUPS_HTTP_DEFAULT, req, "/");
}

// The job's state at the scheduler (IPP_JSTATE_*), 0 when it cannot be read.
inline int job_state(int job) {
    ipp_t *resp = job_attributes(job);
    int state = 0;
    if (resp) {
        if (ipp_attribute_t *a = ippFindAttribute(resp, "job-state", IPP_TAG_ENUM))
            state = ippGetInteger(a, 0);
        ippDelete(resp);
    }
    return state;
}

// A text attribute of the job ("job-name", "InputSlot", "media").
inline QString job_text(int job, const char *name) {
    ipp_t *resp = job_attributes(job);
    QString out;
    if (resp) {
        if (ipp_attribute_t *a = ippFindAttribute(resp, name, IPP_TAG_ZERO)) {
            char buf[512];
            ippAttributeString(a, buf, sizeof buf);
            out = QString::fromUtf8(buf);
        }
        ippDelete(resp);
    }
    return out;
}

// Waits, at most limit_ms, until the job has ended; its final state.
inline int wait_for_job(int job, int limit_ms = 60000) {
    QElapsedTimer t;
    t.start();
    int state = job_state(job);
    while (state < IPP_JSTATE_CANCELED && t.elapsed() < limit_ms) {
        QThread::msleep(100);
        state = job_state(job);
    }
    return state;
}

// The PDF that cups-pdf wrote for the job, empty when there is none; for
// quarvel_raw the document as the scheduler took it.
inline QString output_of(const QString &queue, int job) {
    if (queue == QLatin1String("quarvel_raw")) {
        const QString raw = QStringLiteral("%1/../spool/d%2-001")
                                .arg(qEnvironmentVariable("QUARVEL_TEST_PRINT_OUT"))
                                .arg(job, 5, 10, QChar(u'0'));
        return QFileInfo::exists(raw) ? QFileInfo(raw).canonicalFilePath() : QString();
    }
    const QFileInfoList files = QDir(out_dir(queue)).entryInfoList({"*.pdf"}, QDir::Files);
    const QString tag = "job_" + QString::number(job);
    for (const QFileInfo &f : files)
        if (f.fileName().startsWith(tag + "-") || f.fileName().contains("-" + tag + ".") ||
            f.fileName().contains(tag + "_"))
            return f.absoluteFilePath();
    return {};
}

// Output of a poppler tool (pdfinfo, pdftotext ...), with a time limit.
inline QString run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The highest job number the scheduler knows, of any state; 0 for none.
inline int last_job_id() {
    cupsSetServer(nullptr);
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    int id = 0;
    for (int i = 0; i < n; ++i)
        id = std::max(id, jobs[i].id);
    cupsFreeJobs(n, jobs);
    return id;
}

}  // namespace print_env

#define REQUIRE_TEST_PRINTERS()                                                            \
    do {                                                                                   \
        if (!print_env::available())                                                       \
            FAIL() << "no test printers: run through scripts/test (scripts/services.sh)"; \
    } while (0)
