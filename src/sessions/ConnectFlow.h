#pragma once

#include "sessions/SessionWork.h"

#include <QString>

#include <functional>
#include <initializer_list>

class QLineEdit;

// The connect flow both engines share around their own open and their own lists: the logon check,
// the status line, the busy bar, the lamp, the spoken success and the failure's alert and message.
namespace ConnectFlow {

// Runs the flow unless Execute, Connect or Export is already running. Every field in `required`
// must hold text, else the user is told and nothing changes. `open` opens the session: ok when it
// is open, else the driver's or engine's code and message, which the failure's message gives as a
// line of its own (none when both are empty). On success the `fills` fill the catalogue lists one
// after the other, as long as the window stays open and the session is not lost meanwhile.
void sRun(std::initializer_list<QLineEdit*> required, const std::function<SessionWork::Result()>& open,
          std::initializer_list<std::function<void()>> fills);

// A session found lost: the lamp turns red and the status line says that no session is open.
void sShowSessionLost();

} // namespace ConnectFlow
