#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

class QPdfWriter;

// The print spooler on CUPS: queues, the default queue, what a queue's PPD
// says of its device, the device capabilities GDI would report for a paper
// size and orientation, and print jobs whose pages are drawn as PDF.
namespace Spooler {

// A CUPS call failed, and why: no answer in time, no connection or a
// broken one (the operating system's error number, 0 when none belongs to
// it), a refusal of the scheduler (its own text), or a local step of the
// job (errno).
class Error : public std::runtime_error {
public:
    enum Cause { timeout, unreachable, connection, refused, local };
    Error(Cause cause, int os_error, const QString &scheduler_text);
    Cause cause() const noexcept { return cause_; }
    int os_error() const noexcept { return os_error_; }
    const QString &scheduler_text() const noexcept { return text_; }

private:
    Cause cause_;
    int os_error_;
    QString text_;
};

// How long the scheduler (or an IPP printer) may keep a request waiting
// without progress: no byte sent or received, no answer; 30 s unless set.
// A transfer that keeps moving is never cut. Each call runs on the
// scheduler's call thread while the window keeps working.
void set_time_limit(int msec);
int time_limit();

struct PaperSize {
    QString name;        // PPD name: "A4"
    QString pwg;         // IPP media name: "iso_a4_210x297mm"; empty from a PPD
    QSizeF sheet;        // points, upright
    QRectF imageable;    // points, upright, origin top left of the sheet
};

struct DeviceInfo {
    int xdpi = 300;
    int ydpi = 300;
    bool color = true;
    QStringList input_slots;  // PPD order, or the IPP media-source keywords
    QString default_slot;
    QString default_size;     // PPD name
    QVector<PaperSize> sizes;
    // Described by IPP attributes (a queue without a PPD): jobs carry IPP
    // media and media-source.
    bool ipp = false;
    const PaperSize *size(const QString &name) const;
};

// The device mode fields the program changes; codes as Windows has them.
struct DeviceMode {
    std::int16_t copies = 1;
    std::int16_t orientation = 1;     // 1 portrait, 2 landscape
    std::int16_t paper_size = 9;      // 11 A5, 9 A4, 8 A3
    std::int16_t default_source = 0;  // n >= 1: the PPD's n-th input slot
    friend bool operator==(const DeviceMode &, const DeviceMode &) = default;
};

// What GetDeviceCaps answers, in device pixels unless named otherwise.
struct DeviceCaps {
    int logpixelsx = 0, logpixelsy = 0;
    int physicaloffsetx = 0, physicaloffsety = 0;
    int horzres = 0, vertres = 0;
    int physicalwidth = 0, physicalheight = 0;
    int horzsize = 0, vertsize = 0;  // millimetres
    int numcolors = 0, bitspixel = 0, planes = 0;
};

// The scheduler's queues; empty when there is no scheduler. Throws Error
// when it does not answer in time.
QStringList queues();
// The default queue; empty when there is none or no scheduler.
QString default_queue();
// The device as the queue's PPD describes it, or, for a queue without a
// PPD, as its IPP attributes do (those of the IPP printer a queue passes
// its jobs to); nothing for an unknown queue or when the scheduler is gone.
// Throws Error when the scheduler does not answer in time.
std::optional<DeviceInfo> device_info(const QString &queue);
// A new device mode with the device's defaults: paper size and tray.
DeviceMode default_mode(const DeviceInfo &info);

// Paper name for a device mode's paper code ("A4" for anything unknown).
QString paper_name(int paper_size);
// Capabilities for the mode's paper and orientation. Landscape turns the
// sheet: the upright top margin becomes the left one, the left the bottom.
DeviceCaps device_caps(const DeviceInfo &info, const DeviceMode &mode);

// One print job. The constructor creates it at the scheduler; pages are
// drawn on writer() at the device's resolution with the origin at the
// imageable corner; end() sends the pages and closes the job, abort()
// cancels it. A job neither ended nor aborted is cancelled when destroyed.
class Job {
public:
    Job(const QString &queue, const QString &title, const DeviceInfo &info,
        const DeviceMode &mode);
    ~Job();
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    int id() const;
    QPdfWriter &writer();
    void new_page();
    void end();
    void abort();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace Spooler
