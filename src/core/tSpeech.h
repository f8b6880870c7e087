#pragma once

#include <QString>
#include <QThread>
#include <cstdint>

// A speech request: hands one text to the speech output without holding up its caller. The text is
// the global speech text at the time the request is made, so a request that follows at once cannot
// replace it; requests reach the speech output in the order they were made.
class tSpeech : public QThread {
    Q_OBJECT
  public:
    tSpeech();
    ~tSpeech() override;
    int32_t GETpVersion() const { return pVersion; }

  protected:
    void run() override { Event_Run(); }

  private:
    void Event_Run();

    int32_t pVersion = 1;
    QString mText;
    quint64 mTicket;
    bool mHandedOn = false;
};
