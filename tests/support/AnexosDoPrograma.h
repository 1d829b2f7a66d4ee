#pragma once
// How many attachments the board program (a separate process) holds on a server database,
// as the test sees them through the monitoring tables.

#include "data/UDMLegadoD7.h"

namespace testing_support {

// The monitoring tables are a snapshot per transaction, so each look takes a fresh one.
inline int anexosDoPrograma(fb::Connection &c)
{
    fb::Transaction t(c, fb::Transaction::Access::ReadOnly);
    t.start();
    TFDQueryLegado mon(&c, &t);
    mon.setCommandtext(QStringLiteral("select count(*) from mon$attachments where mon$attachment_id <> current_connection "
                                      "and mon$remote_process containing 'FilaEventos'"));
    mon.Open();
    return mon.Fields(0).AsInteger();
}

} // namespace testing_support
