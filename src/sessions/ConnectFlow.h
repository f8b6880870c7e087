#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

class QLineEdit;

// The connect flow both engines share around their own open and their own lists: the logon check,
// the status line, the busy bar, the lamp, the spoken success and the failure's alert and message.
namespace ConnectFlow {

// Runs the flow unless Execute, Connect or Export is already running. Every field in `required`
// must hold text, else the user is told and nothing changes. `open` opens the session (true when
// it is open); on success the `fills` fill the catalogue lists one after the other, as long as the
// window stays open.
void sRun(std::initializer_list<QLineEdit*> required, const std::function<bool()>& open,
          std::initializer_list<std::function<void()>> fills);

} // namespace ConnectFlow
