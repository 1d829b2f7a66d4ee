// Live reload of the board from database events, deferred while the board is busy.

#include "data/RecargaAoVivo.h"

#include "fb/Connection.h"
#include "fb/Error.h"
#include "fb/EventListener.h"
#include "fb/Statement.h"

RecargaAoVivo::RecargaAoVivo(std::function<void()> recarrega, std::function<bool()> ocupado, QObject *parent)
    : QObject(parent), recarrega_(std::move(recarrega)), ocupado_(std::move(ocupado))
{
    adiamento_.setSingleShot(true);
    adiamento_.setInterval(kAdiamentoMs);
    connect(&adiamento_, &QTimer::timeout, this, &RecargaAoVivo::tenta);
    sonda_.setInterval(kSondaMs);
    connect(&sonda_, &QTimer::timeout, this, &RecargaAoVivo::sonda);
}

RecargaAoVivo::~RecargaAoVivo() = default;

void RecargaAoVivo::Acompanha(fb::Connection *conexao, int evento)
{
    Para();
    if (!conexao || evento == -1)
        return;
    conexao_ = conexao;
    ouvinte_ = std::make_unique<fb::EventListener>(*conexao);
    connect(ouvinte_.get(), &fb::EventListener::posted, this, [this] { Pede(); });
    // Changes made while the attachment was lost were not announced: read them now.
    connect(ouvinte_.get(), &fb::EventListener::rearmed, this, [this] {
        sonda_.stop();
        Pede();
    });
    connect(ouvinte_.get(), &fb::EventListener::interrupted, this, [this] {
        sonda_.start();
        emit interrompida();
    });
    try {
        ouvinte_->listen({NomeEvento(evento)});
    } catch (const fb::Error &) {
        // Not attached now: the listener arms itself on the next attachment.
        sonda_.start();
    }
}

void RecargaAoVivo::Para()
{
    ouvinte_.reset();
    conexao_ = nullptr;
    sonda_.stop();
    adiamento_.stop();
    pendente_ = false;
}

bool RecargaAoVivo::Ouvindo() const
{
    return ouvinte_ && ouvinte_->armed();
}

void RecargaAoVivo::Pede()
{
    pendente_ = true;
    tenta();
}

void RecargaAoVivo::tenta()
{
    if (!pendente_)
        return;
    if (ocupado_ && ocupado_()) {
        if (!adiamento_.isActive())
            adiamento_.start();
        return;
    }
    pendente_ = false;
    try {
        recarrega_();
    } catch (const fb::Error &erro) {
        if (!erro.isConnectionLost())
            throw;
        // Nobody asked for this reload: the operator hears of the lost server from the
        // operation that meets it, once, not from here. The reload stays owed and is done
        // when the probe finds the server again.
        pendente_ = true;
        sonda_.start();
    }
}

void RecargaAoVivo::sonda()
{
    if (!conexao_ || !ouvinte_ || (ocupado_ && ocupado_()))
        return;
    if (ouvinte_->armed()) {
        // Attached and listening (a reload that failed on the other connection, say): the
        // owed reload is tried again.
        sonda_.stop();
        tenta();
        return;
    }
    // A read finds the attachment lost and lets the connection's recovery attach again; the
    // listener then arms itself on the new attachment.
    try {
        if (!conexao_->isAttached()) {
            conexao_->ensureAttached();
            return;
        }
        fb::Statement leitura(*conexao_);
        leitura.prepare(QStringLiteral("select 1 from rdb$database"));
        leitura.execute();
        if (!ouvinte_->armed())
            ouvinte_->listen(ouvinte_->names());
        sonda_.stop();
        Pede();
    } catch (const fb::Error &) {
        // Still unreachable: tried again on the next tick.
    }
}
