#pragma once

#include "mainwindow/SessionTask.h"
#include "sessions/SessionWork.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The connect flow both engines share around their own open and their own lists: the logon check,
// the status line, the busy bar, the lamp, the spoken success and the failure's alert and message.
namespace ConnectFlow {

// A piece of the flow: it starts its work (on the session's thread, through SessionTask) and calls
// `next` on the window's thread once what it shows is shown.
using Next = std::function<void()>;
using Step = std::function<void(const SessionTask::Guard& guard, Next next)>;
// The open: it calls `opened` with ok when the session is open, else with the failure whose
// driver's or engine's code and message the failure's message gives as a line of its own (none
// when both are empty: the open has said why itself).
using Opened = std::function<void(const SessionWork::Result& outcome)>;
using Open = std::function<void(const SessionTask::Guard& guard, Opened opened)>;

// Runs the flow unless Execute, Connect or Export is already running. Every logon value in
// `required` must be given, else the user is told and nothing changes. With `lastIsStoredPassword`
// the last value is the stored server's password: missing because the keyring did not give it (no
// answer in time, none reachable, or refused), it is no fault of the settings; the user is told why
// each time (by the load, or else here), and the lamp and the status line show no session. On
// success the `fills` fill the catalogue lists one after the other, as long as the window stays open
// and the session is not lost meanwhile.
void sRun(const QStringList& required, Open open, std::vector<Step> fills, bool lastIsStoredPassword = false);

// A session found lost: the lamp turns red and the status line says that no session is open.
void sShowSessionLost();

} // namespace ConnectFlow
