#pragma once

// The child processes of the crash test. Both work on Tarvo.mdb in the
// current folder through the program's own connection (tarvo::Connection),
// opened as the program opens it.
namespace tarvo::crashtest {

// Writes without pause until it is killed: orders through Order_Insert and
// Order_Delete, prices through Good_Update, order lines directly as the
// orders window posts them; each statement commits on its own. Before a
// statement it prints "T <what>", after the commit "C <what, with keys and
// values>" and flushes, so the driver knows what was reported committed and
// which one statement may have been in flight. Returns only on an error.
int runWriter();

// Starts a transaction that writes far more pages than the page cache holds,
// so SQLite writes into the store before the commit; prints "holding" and
// waits to be killed. The kill leaves a journal that must be rolled back.
int runHold();

} // namespace tarvo::crashtest
