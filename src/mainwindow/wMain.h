#pragma once

#include <QMainWindow>
#include <QString>

// The program's main window.
class wMain : public QMainWindow {
    Q_OBJECT
  public:
    // The single main window, created (and opened) on the first call.
    static wMain* instance();
    // The window if it exists, without creating it.
    static wMain* existing();
    ~wMain() override;

    QString GETpCurrentDBType() const { return pCurrentDBType; }
    void SETpCurrentDBType(const QString& value) { pCurrentDBType = value; }

    // The window's transparency in percent (10..100), as its slider shows it.
    int transparencyPercent() const { return mTransparency; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    wMain();
    void Layout();
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();

    QString pWindowName = QStringLiteral("wIMain");
    QString pTableName;
    QString pCurrentDBType;
    int mTransparency = 100;
};
