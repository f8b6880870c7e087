#pragma once

#include <QString>

// The Oracle flows that drive the main window: connect, the catalogue lists, object details and the
// execution of queries, scripts, LOB reads and explain plans.
namespace mCodeBaseStd_Oracle {

void sConnect();
void sExecute0Controller(bool explain);

} // namespace mCodeBaseStd_Oracle
