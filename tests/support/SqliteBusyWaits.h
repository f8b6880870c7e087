#pragma once

// Counts the waits of SQLite's busy timeout in this process, so that a test that needs one
// connection to meet another's lock and wait for it can wait until it does, instead of sleeping and
// hoping that the order came out right. Only connections opened after the first SqliteBusyWaits was
// made are counted: make it before the connections.
namespace testsupport {

class SqliteBusyWaits {
  public:
    SqliteBusyWaits();
    // The waits, of any connection, since this was made.
    int count() const;

  private:
    int mStart;
};

} // namespace testsupport
