#pragma once

#include <QString>

// Prepares the main window for the task chosen in the sidebar: the page, the headings of the
// catalogue lists, the script popup and the status line.
namespace mMainChoices {

void sOracleNew(const QString& caption, int how);
void sSQLite(const QString& caption, int how);

} // namespace mMainChoices
