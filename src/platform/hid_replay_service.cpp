#include "hid_replay_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTimer>
#include <cerrno>
#include <cmath>

#include "path_bytes.h"

namespace {

// Nine hours at 30 reports a second: a bound on the memory a replay file can take.
constexpr size_t kMaxReports = size_t{1} << 20;
// A report takes a few dozen bytes; a longer line is no report, and is not read to its end.
constexpr qint64 kMaxLineLength = 256;
// How much of a line that is not a report its fault shows.
constexpr qsizetype kShownLineLength = 40;

QString &replayFile() {
    static QString path;
    return path;
}

// Plays its reports one per interval; the timer runs only while reports remain.
class ReplayService : public HIDService {
public:
    explicit ReplayService(std::vector<AccelerometerReport> reports)
        : HIDService(kHIDUsagePageAccelerometer, kHIDUsageAccelerometer),
          m_reports(std::move(reports)) {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(ReportIntervalMs(kDefaultReportIntervalUs));
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { playNext(); });
    }

protected:
    bool setReportInterval(int32_t microseconds) override {
        if (microseconds <= 0) return false;
        m_timer.setInterval(ReportIntervalMs(microseconds));
        return true;
    }
    bool start() override {
        if (m_next < m_reports.size()) m_timer.start();
        return true;
    }

private:
    void playNext() {
        const AccelerometerReport &report = m_reports[m_next++];
        if (m_next == m_reports.size()) m_timer.stop();
        HIDEvent event(kHIDEventTypeAccelerometer, report[0], report[1], report[2]);
        dispatch(&event);
    }

    std::vector<AccelerometerReport> m_reports;
    size_t m_next = 0;
    QTimer m_timer;
};

bool parseReport(const QByteArray &line, AccelerometerReport *report) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        (*report)[i] = fields[i].toFloat(&ok);
        if (!ok || !std::isfinite((*report)[i])) return false;
    }
    return true;
}

}  // namespace

bool ReadAccelerometerReplay(const QString &hostPath, std::vector<AccelerometerReport> *reports,
                             ReplayFileFault *fault) {
    ReplayFileFault ignored;
    if (!fault) fault = &ignored;
    // Only a regular file: a pipe or a device would be read for ever before any window.
    const int fd = ::open(PathBytes(hostPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *fault = {0, {}, fd < 0 ? qt_error_string(errno) : QStringLiteral("not a regular file")};
        if (fd >= 0) ::close(fd);
        return false;
    }
    QFile file;
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    reports->clear();
    for (int number = 1; reports->size() < kMaxReports; ++number) {
        const QByteArray raw = file.readLine(kMaxLineLength + 2);
        if (file.error() != QFileDevice::NoError) {
            *fault = {0, {}, file.errorString()};
            return false;
        }
        if (raw.isEmpty()) break;
        const QByteArray line = raw.trimmed();
        // A line cut short by the bound, not by its end or the file's, is too long to be a report.
        const bool whole = raw.endsWith('\n') || file.atEnd();
        if (whole && (line.isEmpty() || line.startsWith('#'))) continue;
        AccelerometerReport report;
        if (!whole || !parseReport(line, &report)) {
            *fault = {number, EscapedBytes(line.left(kShownLineLength)), {}};
            return false;
        }
        reports->push_back(report);
    }
    return true;
}

void SetAccelerometerReplayFile(const QString &hostPath) {
    replayFile() = hostPath;
}

std::unique_ptr<HIDService> AccelerometerReplayService() {
    std::vector<AccelerometerReport> reports;
    if (replayFile().isEmpty() || !ReadAccelerometerReplay(replayFile(), &reports)) return nullptr;
    return std::make_unique<ReplayService>(std::move(reports));
}
