#pragma once

#include "platform/ExportWriter.h"
#include "platform/ListBoxSnapshot.h"

#include <QString>
#include <QStringConverter>
#include <QThread>

#include <atomic>

// One export of the results grid on a thread of its own. It writes from a snapshot of the grid taken
// on the GUI thread and tells the row it has reached through a signal, which reaches the window
// queued: it never touches a widget. Its outcome is read once the thread has finished.
class tExport : public QThread {
    Q_OBJECT
  public:
    tExport(platform::ListBoxSnapshot list, QString target, QStringConverter::Encoding encoding);

    const platform::ListBoxSnapshot& list() const { return mList; }
    QString target() const { return mTarget; }
    QStringConverter::Encoding encoding() const { return mEncoding; }

    // Asks the writer to stop before its next row; the target is then left as it was.
    void cancel() { mCancel.store(true); }
    bool wasCancelled() const { return mCancel.load(); }
    const std::atomic_bool* cancelFlag() const { return &mCancel; }

    // Called by the writer, on the export thread.
    void reportRow(int row) { Q_EMIT rowReached(row); }

    platform::SaveResult result() const { return mResult; }

  Q_SIGNALS:
    void rowReached(int row);

  protected:
    void setResult(const platform::SaveResult& result) { mResult = result; }

  private:
    platform::ListBoxSnapshot mList;
    QString mTarget;
    QStringConverter::Encoding mEncoding;
    std::atomic_bool mCancel{false};
    platform::SaveResult mResult;
};

// The three kinds differ only in the writer their thread runs.
class tExportCSV final : public tExport {
    Q_OBJECT
  public:
    using tExport::tExport;

  protected:
    void run() override;
};

class tExportTAB final : public tExport {
    Q_OBJECT
  public:
    using tExport::tExport;

  protected:
    void run() override;
};

class tExportXLS final : public tExport {
    Q_OBJECT
  public:
    using tExport::tExport;

  protected:
    void run() override;
};
