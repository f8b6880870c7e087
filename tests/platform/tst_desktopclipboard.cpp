// The clipboard read off the window's thread, against a private X server (Xvfb, skipped where it is
// not installed) and an owner of the clipboard played by the test on a connection of its own: the
// text in each form the owner may offer it, in one piece or in parts (INCR), and nothing where there
// is no text to be had; the reading thread has its turns while the owner takes its time. The test
// runs on that server as the program runs on the desktop, so that the script field's paste reads
// another program's text as it does there.
#include "platform/DesktopClipboard.h"
#include "platform/ScriptEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

using platform::ClipboardRead;

namespace {

// Generous for a loaded machine: the limits a read is given where the owner is to answer.
constexpr std::chrono::milliseconds kAnswerLimit{60000};
constexpr int kWaitMs = 120000;
// Part size of an owner that writes its text in one piece.
constexpr int kWhole = 1 << 20;

xcb_atom_t atomOf(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// Owns the clipboard on a connection and thread of its own and answers requests for the targets it
// offers: the text whole, or in parts of `part` bytes (INCR) when it is longer. While `held` is set
// it answers nothing.
class Owner {
  public:
    Owner(const QByteArray& display, QByteArray text, const QStringList& targets, int part)
        : mText(std::move(text)), mPart(part) {
        mConnection = xcb_connect(display.constData(), nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
        mWindow = xcb_generate_id(mConnection);
        xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, mWindow, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        mClipboard = atomOf(mConnection, "CLIPBOARD");
        mIncr = atomOf(mConnection, "INCR");
        for (const QString& target : targets)
            mTargets.push_back(atomOf(mConnection, target.toLatin1().constData()));
        xcb_set_selection_owner(mConnection, mWindow, mClipboard, XCB_CURRENT_TIME);
        // Owned once the server has taken the request.
        std::free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
        mThread = std::thread([this] { serve(); });
    }
    ~Owner() {
        mStop = true;
        mThread.join();
        xcb_disconnect(mConnection);
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    std::atomic<bool> held{false};

  private:
    void serve() {
        pollfd socket{xcb_get_file_descriptor(mConnection), POLLIN, 0};
        std::deque<xcb_selection_request_event_t> waiting;
        while (!mStop) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
                const uint8_t type = event->response_type & 0x7f;
                if (type == XCB_SELECTION_REQUEST)
                    waiting.push_back(*reinterpret_cast<xcb_selection_request_event_t*>(event));
                else if (type == XCB_PROPERTY_NOTIFY)
                    nextPart(*reinterpret_cast<xcb_property_notify_event_t*>(event));
                std::free(event);
            }
            while (!held && !waiting.empty()) {
                answer(waiting.front());
                waiting.pop_front();
            }
            xcb_flush(mConnection);
            ::poll(&socket, 1, 10);
        }
    }

    void answer(const xcb_selection_request_event_t& request) {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = XCB_NONE;
        if (std::find(mTargets.begin(), mTargets.end(), request.target) != mTargets.end()) {
            notify.property = request.property;
            if (mText.size() <= mPart) {
                xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                                    request.target, 8, uint32_t(mText.size()), mText.constData());
            } else {
                // Parts follow each deletion of the property by the requestor.
                const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(mConnection, request.requestor, XCB_CW_EVENT_MASK, &events);
                const auto size = uint32_t(mText.size());
                xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                                    mIncr, 32, 1, &size);
                mIncrTo = request.requestor;
                mIncrProperty = request.property;
                mIncrType = request.target;
                mSent = 0;
                mEnded = false;
            }
        }
        xcb_send_event(mConnection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
    }

    void nextPart(const xcb_property_notify_event_t& event) {
        if (event.window != mIncrTo || event.atom != mIncrProperty || event.state != XCB_PROPERTY_DELETE ||
            mEnded)
            return;
        const qsizetype length = std::min<qsizetype>(mPart, mText.size() - mSent);
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, mIncrTo, mIncrProperty, mIncrType, 8,
                            uint32_t(length), mText.constData() + mSent);
        mSent += length;
        mEnded = length == 0;
    }

    QByteArray mText;
    qsizetype mPart;
    xcb_connection_t* mConnection = nullptr;
    xcb_window_t mWindow = XCB_NONE;
    xcb_atom_t mClipboard = XCB_NONE;
    xcb_atom_t mIncr = XCB_NONE;
    std::vector<xcb_atom_t> mTargets;
    xcb_window_t mIncrTo = XCB_NONE;
    xcb_atom_t mIncrProperty = XCB_NONE;
    xcb_atom_t mIncrType = XCB_NONE;
    qsizetype mSent = 0;
    bool mEnded = true;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

QByteArray lines(int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "select '" + QByteArray::number(i) + " \xc3\xa9t\xc3\xa9'\n";
    return text;
}

} // namespace

// A private X server, started before the application so that the application runs on it; none
// where Xvfb is not installed.
class XServer {
  public:
    XServer() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            return;
        // The server picks a free display and writes its number on standard output. It would reset
        // whenever its last client leaves, between two cases, dropping the next case's connections.
        mProcess.start(xvfb,
                       {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        while (mProcess.waitForStarted(kWaitMs) && !mProcess.canReadLine() &&
               mProcess.waitForReadyRead(kWaitMs)) {
        }
        if (mProcess.canReadLine())
            display = ":" + mProcess.readLine().trimmed();
    }
    ~XServer() {
        mProcess.terminate();
        mProcess.waitForFinished(kWaitMs);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    QByteArray display;

  private:
    QProcess mProcess;
};

Q_DECLARE_METATYPE(std::optional<QString>)

class TestDesktopClipboard : public QObject {
    Q_OBJECT
  public:
    explicit TestDesktopClipboard(QByteArray display) : mDisplay(std::move(display)) {}

  private Q_SLOTS:
    void initTestCase();
    void readsTheOwnersText_data();
    void readsTheOwnersText();
    void pasteLeavesTheWindowItsTurns_data();
    void pasteLeavesTheWindowItsTurns();

  private:
    QByteArray mDisplay;
};

void TestDesktopClipboard::initTestCase() {
    if (mDisplay.isEmpty())
        QSKIP("needs Xvfb (Debian package xvfb)");
}

// "targets": what the owner offers ("none": there is no owner); "held": the owner answers once the
// reading thread has had a turn of its event loop; "limit" (ms) the read's wait for an answer.
void TestDesktopClipboard::readsTheOwnersText_data() {
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("limit");
    QTest::addColumn<std::optional<QString>>("read");
    const int limit = int(kAnswerLimit.count());
    const QByteArray utf8 = "select 'caf\xc3\xa9'";
    const QByteArray many = lines(200000);
    QTest::newRow("UTF-8") << QStringList{"UTF8_STRING"} << utf8 << kWhole << false << limit
                           << std::optional(QString::fromUtf8(utf8));
    QTest::newRow("UTF-8 in parts") << QStringList{"UTF8_STRING"} << many << 65536 << false << limit
                                    << std::optional(QString::fromUtf8(many));
    QTest::newRow("text/plain as UTF-8") << QStringList{"text/plain"} << utf8 << kWhole << false << limit
                                         << std::optional(QString::fromUtf8(utf8));
    QTest::newRow("STRING, Latin-1") << QStringList{"STRING"} << QByteArray("caf\xe9") << kWhole << false
                                     << limit << std::optional(QString("caf\u00e9"));
    QTest::newRow("a C string's zero") << QStringList{"UTF8_STRING"} << QByteArray("abc", 4) << kWhole
                                       << false << limit << std::optional(QString("abc"));
    QTest::newRow("an empty text") << QStringList{"UTF8_STRING"} << QByteArray() << kWhole << false << limit
                                   << std::optional(QString());
    QTest::newRow("the owner takes its time") << QStringList{"UTF8_STRING"} << many << 65536 << true << limit
                                              << std::optional(QString::fromUtf8(many));
    QTest::newRow("no text offered") << QStringList{"image/png"} << utf8 << kWhole << false << limit
                                     << std::optional<QString>();
    QTest::newRow("no owner") << QStringList{"none"} << utf8 << kWhole << false << limit
                              << std::optional<QString>();
    // The owner never answers: nothing, once the limit has passed.
    QTest::newRow("no answer") << QStringList{"UTF8_STRING"} << utf8 << kWhole << true << 300
                               << std::optional<QString>();
}

void TestDesktopClipboard::readsTheOwnersText() {
    QFETCH(QStringList, targets);
    QFETCH(QByteArray, text);
    QFETCH(int, part);
    QFETCH(bool, held);
    QFETCH(int, limit);
    QFETCH(std::optional<QString>, read);
    std::unique_ptr<Owner> owner;
    if (targets != QStringList{"none"}) {
        owner = std::make_unique<Owner>(mDisplay, text, targets, part);
        owner->held = held;
    }
    // The owner is released from this thread's event loop, unless it is never to answer.
    if (owner && held && limit == int(kAnswerLimit.count()))
        QTimer::singleShot(0, this, [&] { owner->held = false; });
    int calls = 0;
    std::optional<QString> came;
    const ClipboardRead reading(mDisplay, std::chrono::milliseconds(limit),
                                [&](const std::optional<QString>& t) {
                                    ++calls;
                                    came = t;
                                });
    QTRY_VERIFY_WITH_TIMEOUT(calls > 0, kWaitMs);
    QCOMPARE(came.has_value(), read.has_value());
    if (read)
        QVERIFY(*came == *read);
    QCOMPARE(calls, 1);
}

// The script field's paste, the key pressed in the window: another program's text is read while the
// window goes on (its owner answers only once the window has had a turn: read on the window's
// thread, the text never comes), and goes in whole; the program's own short text goes in at once.
void TestDesktopClipboard::pasteLeavesTheWindowItsTurns_data() {
    QTest::addColumn<bool>("ownText");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("another program's short text") << false << QByteArray("select 2");
    QTest::newRow("another program's long text") << false << lines(20000);
    QTest::newRow("the program's own short text") << true << QByteArray("select 2");
}

void TestDesktopClipboard::pasteLeavesTheWindowItsTurns() {
    QFETCH(bool, ownText);
    QFETCH(QByteArray, text);
    std::unique_ptr<Owner> owner;
    if (ownText) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
    } else {
        owner = std::make_unique<Owner>(mDisplay, text, QStringList{"UTF8_STRING"}, 65536);
        owner->held = true;
        QTimer::singleShot(0, this, [&] { owner->held = false; });
    }
    platform::ScriptEdit edit;
    edit.show();
    edit.setPlainText("select 1\n");
    edit.moveCursor(QTextCursor::End);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.changeUnderWay(), !ownText);
    QTRY_VERIFY_WITH_TIMEOUT(!edit.changeUnderWay(), kWaitMs);
    QVERIFY(edit.toPlainText() == "select 1\n" + QString::fromUtf8(text));
}

int main(int argc, char** argv) {
    const XServer server;
    if (server.display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", server.display);
    }
    QApplication app(argc, argv);
    TestDesktopClipboard test(server.display);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_desktopclipboard.moc"
