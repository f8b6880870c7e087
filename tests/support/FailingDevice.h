#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

namespace testsupport {

// An output that takes `capacity` bytes and then refuses every write, as a full disk does.
class FailingDevice : public QIODevice {
  public:
    static inline const QString kReason = QStringLiteral("No space left on device");

    explicit FailingDevice(qint64 capacity) : mCapacity(capacity) { open(QIODevice::WriteOnly); }

    QByteArray written;

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        const qint64 room = mCapacity - written.size();
        if (room <= 0) {
            setErrorString(kReason);
            return -1;
        }
        const qint64 taken = std::min(room, size);
        written.append(data, taken);
        return taken;
    }

  private:
    qint64 mCapacity;
};

} // namespace testsupport
