#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The desktop's clipboard read off the window's thread. On an X display the framework's clipboard
// takes another program's text on the window's thread, in one go, which holds the window for as long
// as the transfer lasts (seconds for tens of megabytes on a loaded machine). This read has a
// connection and a window of its own on a thread of its own.
namespace platform {

// The X display the program shows its window on (the -display option's, else DISPLAY's), which the
// read opens in turn.
void setClipboardDisplay(const QByteArray& display);

// Whether a paste takes the clipboard's text through ClipboardRead: on an X display, while another
// program owns the clipboard. The program's own text is at hand, and other platforms keep the
// framework's clipboard.
bool clipboardReadOffThread();

// One read of the clipboard's text under way. `done` is called once, on the thread that started the
// read, through its event loop: with the text, or with nothing when no program owns the clipboard,
// its owner offers no text, or it gives no answer for `limit` (a transfer in parts may take longer,
// each part within the limit). Destroying the read calls it off: `done` is then never called.
class ClipboardRead {
  public:
    using Done = std::function<void(const std::optional<QString>&)>;

    // An owner on a loaded machine may take its time; the framework waits 5 s.
    static constexpr std::chrono::milliseconds kAnswerLimit{10000};

    ClipboardRead(const QByteArray& display, std::chrono::milliseconds limit, Done done);
    ~ClipboardRead();
    ClipboardRead(const ClipboardRead&) = delete;
    ClipboardRead& operator=(const ClipboardRead&) = delete;

    // The display set by setClipboardDisplay.
    static QByteArray display();

  private:
    struct Shared;
    std::shared_ptr<Shared> mShared;
};

} // namespace platform
