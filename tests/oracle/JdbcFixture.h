#pragma once

// What the tests that talk to the stand-in through the driver itself share: the server with the
// test's own seed, the test driver jar in a sandboxed program folder, and the driver loaded from it.
#include "OracleStandIn.h"
#include "TestSupport.h"

#include "platform/JdbcConnection.h"
#include "platform/JdbcDriver.h"

#include <memory>

namespace oracletest {

class JdbcFixture {
  protected:
    static constexpr const char* kDriverClass = "oracle.jdbc.driver.OracleDriver";

    testsupport::Sandbox mSandbox;
    testsupport::OracleStandIn mServer;
    std::unique_ptr<platform::JdbcDriver> mDriver;

    // Starts the server with `seed`, installs the jar and loads the driver; an empty text, or why not.
    QString startJdbc(const char* seed) {
        if (!mServer.start(seed))
            return mServer.errorText();
        if (!testsupport::OracleStandIn::installDriverJar(mSandbox.programFolder()))
            return QStringLiteral("the test driver jar could not be installed");
        platform::JavaError error;
        mDriver =
            platform::JdbcDriver::load(platform::JdbcDriver::findJar("ojdbc5.jar"), kDriverClass, error);
        return mDriver ? QString() : error.message;
    }

    // A connection as the test user with auto-commit off, or null.
    std::shared_ptr<platform::JdbcConnection> connectAsUser() {
        auto connection = mDriver->connect(mServer.url(), testsupport::OracleStandIn::kUser,
                                           testsupport::OracleStandIn::kPassword);
        if (connection)
            connection->setAutoCommit(false);
        return connection;
    }
};

} // namespace oracletest
