#pragma once

#include "windows/SecondaryWindow.h"

#include <QString>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class PillButton;
namespace platform {
class ListBox;
class RecordSet;
} // namespace platform

// "Servers": the stored servers that the main window's server popup offers. The list shows every
// stored server; selecting one loads it into the fields; Write stores the fields under their
// description, Delete removes the selected server, Clear empties the fields. Passwords go to the
// desktop keyring, never into the list.
class wServers : public SecondaryWindow {
    Q_OBJECT
  public:
    // The open window, or a new one (opened and shown) when there is none.
    static wServers* instance();
    // The window if it exists, without creating it.
    static wServers* existing();
    ~wServers() override;

    static constexpr int kDesignWidth = 800;
    static constexpr int kDesignHeight = 323;

    // The server types, in the type popup's order.
    static const QStringList& fTypes();
    // Which rows a type shows besides Type and Description.
    enum class FieldLayout { None, Host, File };
    static FieldLayout fLayoutFor(const QString& type);

    static inline const QString kNoDescription = QStringLiteral("Please Populate the Description Field ...");
    static inline const QString kNoType = QStringLiteral("Please Populate the Type Field ...");
    static inline const QString kNoHost = QStringLiteral("Please Populate the Host Field ...");

    QGroupBox* grpServer = nullptr;
    QLabel* sttType = nullptr;
    QComboBox* popupTYPE = nullptr;
    QLineEdit* edtType = nullptr;
    QLabel* sttDesc = nullptr;
    QLineEdit* edtDescription = nullptr;
    QLabel* sttIPAddress = nullptr;
    QLineEdit* edtIPAddress = nullptr;
    QToolButton* bbFile = nullptr;
    QLabel* sttPort = nullptr;
    QLineEdit* edtPort = nullptr;
    QLabel* sttDBName = nullptr;
    QLineEdit* edtDBName = nullptr;
    QLabel* sttUser = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLabel* sttPassword = nullptr;
    QLineEdit* edtPassword = nullptr;
    QGroupBox* grpStored = nullptr;
    platform::ListBox* lstServers = nullptr;
    PillButton* pilClear = nullptr;
    PillButton* pilWrite = nullptr;
    PillButton* pilDelete = nullptr;
    QPushButton* btnClose = nullptr;

    void btnClose_Action();
    void edtDBName_LostFocus();
    void edtPort_LostFocus();
    void edtIPAddress_LostFocus();
    void edtDescription_LostFocus();
    void popupTYPE_Change();
    void bbFile_Action();
    void pilClear_ButtonAction();
    void pilWrite_ButtonAction();
    void lstServers_Change();
    void pilDelete_ButtonAction();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void sMakeAllInvisible();

  private:
    wServers();
    void Layout();
    void CreateControls();
    void createCredentials();
    void createStoredList();
    void createButtons();
    void connectHandlers();
    void Event_Open();
    void sSetupWindow();
    void sBuildServersList();
    void sBuildTypesPopup();
    void selectTypeRow(int row);
    void clearFields();
    void showServer(platform::RecordSet& record);
    void showPassword(platform::RecordSet& record);
    // While the keyring reads the shown server's password, the password field takes no typing, and
    // a Write waits for the read's end.
    void setReadingPassword(bool reading);
    void stopReadingPassword();

    // Counts the password reads: only the latest one's answer is shown.
    quint64 mPasswordRead = 0;
    bool mReadingPassword = false;
    bool mWriteWhenRead = false;
    // The shown server's password could not be read: an empty field is no choice of the user's.
    bool mPasswordUnread = false;
};
