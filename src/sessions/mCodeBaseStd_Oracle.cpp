#include "sessions/mCodeBaseStd_Oracle.h"

namespace mCodeBaseStd_Oracle {

// The Oracle session is reached through the Java bridge; its flows are being built on it.
void sConnect() {}

void sExecute0Controller(bool explain) {
    Q_UNUSED(explain);
}

} // namespace mCodeBaseStd_Oracle
