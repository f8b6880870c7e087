/*
 * Sets up the shared test environment. It resets the core modules' values, seeds a Sandbox's
 * program folder with shipped files, and turns two callback-based core calls into blocking ones
 * that run the event loop until the answer comes or the time runs out.
 */
#include "TestSupport.h"

#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mScreenSettings.h"
#include "core/mStoredPasswords.h"

#include <QCoreApplication>
#include <QFile>

#include <memory>
#include <optional>

namespace testsupport {

void resetModuleValues() {
    mCodeBaseGlv::sResetAll();
    mScreenSettings::sResetAll();
    mGeneralSettings::sResetAll();
    mStoredPasswords::sResetAll();
    mCodebaseStd::sResetAll();
}

Sandbox::Sandbox(bool withKeywords) {
    resetModuleValues();
    mCodebaseStd::sSetFileNameConstants();
    mCodebaseStd::sSetPlatformVariable();
    if (withKeywords) {
        const QString shipped = QCoreApplication::applicationDirPath() + "/Vemo_Keywords.r10";
        // A missing shipped file makes the copy fail quietly, leaving the program folder without
        // it.
        QFile::copy(shipped, programFolder() + "/Vemo_Keywords.r10");
    }
    // What else ships in the program folder: the Java helper that reads Oracle rows in blocks.
    QFile::copy(QCoreApplication::applicationDirPath() + "/Vemo_RowBlocks.jar",
                programFolder() + "/Vemo_RowBlocks.jar");
}

mCodeBaseSQL_Cache::RecordSetPtr fFetchServer(const QString& name, int timeoutMs) {
    // The result is held through a shared_ptr, so a callback that fires after the wait has given
    // up still writes into memory that is alive.
    auto fetched = std::make_shared<std::optional<mCodeBaseSQL_Cache::RecordSetPtr>>();
    mCodeBaseSQL_Cache::SQL_s_Cache_FetchSettingsRecord(
        name, [fetched](mCodeBaseSQL_Cache::RecordSetPtr record) { *fetched = std::move(record); });
    (void)QTest::qWaitFor([&fetched] { return fetched->has_value(); }, timeoutMs);
    // Null both when no answer came in time and when the answer itself was null.
    return fetched->has_value() ? std::move(**fetched) : nullptr;
}

QString fLoadPassword(const QString& serverName, int timeoutMs) {
    auto loaded = std::make_shared<std::optional<QString>>();
    mStoredPasswords::sLoad(serverName, [loaded](const QString& password) { *loaded = password; });
    (void)QTest::qWaitFor([&loaded] { return loaded->has_value(); }, timeoutMs);
    // An answered empty password comes back empty, distinct from the marker for no answer.
    return loaded->value_or(QStringLiteral("<no answer>"));
}

} // namespace testsupport
