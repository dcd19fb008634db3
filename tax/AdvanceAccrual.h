#pragma once

#include "data/DateTime.h"
#include "data/Money.h"
#include "data/WriteTransaction.h"

#include <memory>
#include <optional>

namespace tarvo {

class Connection;
class StoredProc;

// The accrual of the advance the user confirmed: the month and amount the
// store showed as due (V_Get_new). Another program may add, change or delete
// a line of that month between the showing and the confirmation; the
// accrual then would be another amount than the one confirmed. So the
// accrual takes the store's write lock first, reads what is due again, and
// runs Add_Avans only when it is still what was confirmed — all in one
// transaction, so no line enters the month between that reading and the
// advance: every line of a closed month is in its advance. Otherwise nothing
// is written and the refusal says what changed.
//
// The steps are separate for the interleavings a test steps through; the
// window runs them all with run().
class AdvanceAccrual
{
public:
    struct Due
    {
        DateTime month;   // the first day of the month due
        Money amount;
        bool operator==(const Due &) const = default;
    };

    // What the store shows as due now; none when nothing is due. Throws
    // DataError when the store cannot be read.
    static std::optional<Due> readDue(Connection *connection);

    // `addAvans`: the procedure Add_Avans, run on `connection`.
    AdvanceAccrual(Connection *connection, StoredProc *addAvans, const Due &confirmed);
    ~AdvanceAccrual();

    void begin();
    // Throws DataError when another month or amount is due than was
    // confirmed; with nothing due any more, write() is refused by the store.
    void check();
    void write();
    void commit();
    // All four; nothing is written when one of them throws.
    void run();

private:
    Connection *m_connection;
    StoredProc *m_addAvans;
    Due m_confirmed;
    std::unique_ptr<WriteTransaction> m_transaction;
};

} // namespace tarvo
