#pragma once
// A club's operator user: may read and write every table and use the generators and
// procedures, owns nothing (so may not alter a table).

#include "fb/Connection.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QStringList>

namespace testing_support {

// Lets `usuario` read and write every table of the database and use its generators and
// procedures, as a club gives its operators, without owning anything.
inline void concedeUsoA(fb::Connection &c, const QString &usuario)
{
    QStringList concessoes;
    for (const char *sql : {"select 'ALL ON ' || trim(rdb$relation_name) from rdb$relations where coalesce(rdb$system_flag, 0) = 0",
                            "select 'USAGE ON GENERATOR ' || trim(rdb$generator_name) from rdb$generators where coalesce(rdb$system_flag, 0) = 0",
                            "select 'EXECUTE ON PROCEDURE ' || trim(rdb$procedure_name) from rdb$procedures where coalesce(rdb$system_flag, 0) = 0"}) {
        fb::Transaction t(c);
        t.start();
        fb::Statement s(c, t);
        s.prepare(QString::fromLatin1(sql));
        for (const auto &linha : s.execute(t).rows)
            concessoes << linha[0].toString();
        t.commit();
    }
    for (const QString &concessao : concessoes) {
        fb::Transaction t(c);
        t.start();
        c.executeImmediate(t, QStringLiteral("GRANT ") + concessao + QStringLiteral(" TO ") + usuario);
        t.commit();
    }
}

} // namespace testing_support
