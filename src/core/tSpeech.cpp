#include "core/tSpeech.h"

#include "core/mCodeBaseGlv.h"
#include "platform/Speech.h"

#include <QCoreApplication>
#include <map>
#include <optional>

namespace {
// Requests are numbered on the GUI thread as they are made; the threads may finish in any order,
// so their texts wait here until every earlier one has been handed on.
quint64 gNextTicket = 0;
quint64 gNextToSpeak = 0;
// A request that never ran arrives empty-handed, so that the ones after it are not held up.
std::map<quint64, std::optional<QString>> gArrived;

void handOnInOrder(quint64 ticket, const std::optional<QString>& text) {
    gArrived.emplace(ticket, text);
    for (auto it = gArrived.find(gNextToSpeak); it != gArrived.end(); it = gArrived.find(gNextToSpeak)) {
        const std::optional<QString> next = it->second;
        gArrived.erase(it);
        ++gNextToSpeak;
        if (next)
            platform::speech().speak(*next);
    }
}
} // namespace

tSpeech::tSpeech() : mText(mCodeBaseGlv::GETpSpeechText()), mTicket(gNextTicket++) {
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

tSpeech::~tSpeech() {
    if (!mHandedOn)
        handOnInOrder(mTicket, std::nullopt);
}

void tSpeech::Event_Run() {
    mHandedOn = true;
    // The speech output lives on the GUI thread.
    const quint64 ticket = mTicket;
    const QString text = mText;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [ticket, text] { handOnInOrder(ticket, text); }, Qt::QueuedConnection);
}
