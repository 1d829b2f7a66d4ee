#pragma once
// Another station on the club database: its own attachment and a transaction it keeps open
// until told, so that a test can hold rows while the station under test works.

#include "fb/Connection.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QThread>
#include <memory>
#include <thread>

namespace testing_support {

class OutraEstacao {
public:
    explicit OutraEstacao(const fb::ConnectionParams &clube)
    {
        conexao_.attach(clube);
        transacao_ = std::make_unique<fb::Transaction>(conexao_);
        transacao_->start();
    }
    ~OutraEstacao()
    {
        if (confirmador_.joinable())
            confirmador_.join();
    }
    void executa(const QString &sql)
    {
        fb::Statement s(conexao_, *transacao_);
        s.prepare(sql);
        s.execute(*transacao_);
    }
    void confirma() { transacao_->commit(); }
    // Commits from another thread after a while, as a station that finishes its work while
    // this one waits for the rows it holds.
    void confirmaDaquiA(int ms)
    {
        confirmador_ = std::thread([this, ms] {
            QThread::msleep(ms);
            transacao_->commit();
        });
    }

private:
    fb::Connection conexao_;
    std::unique_ptr<fb::Transaction> transacao_;
    std::thread confirmador_;
};

} // namespace testing_support
