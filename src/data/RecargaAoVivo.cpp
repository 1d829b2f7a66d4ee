// Live reload of the board from database events, deferred while the board is busy.

#include "data/RecargaAoVivo.h"

#include "data/ExecucaoComPainel.h"
#include "data/VigiaResposta.h"

#include "fb/Connection.h"
#include "fb/Error.h"
#include "fb/EventListener.h"
#include "fb/Statement.h"

#include <algorithm>

RecargaAoVivo::RecargaAoVivo(std::function<void()> recarrega, std::function<bool()> ocupado, QObject *parent)
    : QObject(parent), recarrega_(std::move(recarrega)), ocupado_(std::move(ocupado))
{
    adiamento_.setSingleShot(true);
    adiamento_.setInterval(kAdiamentoMs);
    connect(&adiamento_, &QTimer::timeout, this, &RecargaAoVivo::tenta);
    sonda_.setInterval(kSondaMs);
    connect(&sonda_, &QTimer::timeout, this, &RecargaAoVivo::sonda);
}

RecargaAoVivo::~RecargaAoVivo()
{
    // Its attach is bounded (kSondaMs): at most that long.
    if (perguntaServidor_.joinable())
        perguntaServidor_.join();
}

bool RecargaAoVivo::servidorResponde()
{
    if (!conexao_->isRemote())
        return true;
    if (respostaServidor_) {
        const int resposta = respostaServidor_->load();
        if (resposta == 0)
            return false; // still asking
        respostaServidor_.reset();
        sonda_.setInterval(kSondaMs);
        if (resposta == 1)
            return true;
    }
    if (perguntaServidor_.joinable())
        perguntaServidor_.join(); // it has answered: returns at once
    fb::ConnectionParams parametros = conexao_->params();
    parametros.connectTimeoutSeconds = kSondaMs / 1000;
    auto resposta = std::make_shared<std::atomic<int>>(0);
    respostaServidor_ = resposta;
    // The answer is looked for often: a server that answers at once (the attachment was only
    // renewed) has the listener armed again within a moment, not a tick later.
    sonda_.setInterval(kRespostaMs);
    perguntaServidor_ = std::thread([biblioteca = conexao_->library(), parametros, resposta] {
        try {
            fb::Connection teste(biblioteca);
            teste.attach(parametros);
            teste.detach();
            *resposta = 1;
        } catch (...) {
            *resposta = 2;
        }
    });
    return false;
}

void RecargaAoVivo::Acompanha(fb::Connection *conexao, int evento)
{
    // The location listened for already, on a request still armed (the operator chose it
    // again): the request stays, sparing the server a cancel and a new request. The owner
    // reads the location now, which a reload owed would only repeat.
    if (conexao && conexao == conexao_ && ouvinte_ && ouvinte_->armed() &&
        ouvinte_->names() == QStringList{NomeEvento(evento)}) {
        adiamento_.stop();
        pendente_ = false;
        return;
    }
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
    // A reload is due already: it will read this change too.
    if (adiamento_.isActive())
        return;
    tenta();
}

void RecargaAoVivo::DefineIntervalo(int minimoMs, int prazoMs)
{
    intervaloMinimoMs_ = minimoMs;
    prazoMs_ = prazoMs;
}

int RecargaAoVivo::IntervaloApos(int leituraMs, int minimoMs, int prazoMs)
{
    if (minimoMs <= 0)
        return 0;
    // A change announced just after a read began waits out the interval, then its own read.
    const int teto = std::max(minimoMs, prazoMs - leituraMs);
    return std::clamp(kFatorLeitura * leituraMs, minimoMs, teto);
}

void RecargaAoVivo::Lida()
{
    desdeLeitura_.start();
}

void RecargaAoVivo::tenta()
{
    if (!pendente_)
        return;
    if (ocupado_ && ocupado_()) {
        if (!adiamento_.isActive())
            adiamento_.start(kAdiamentoMs);
        return;
    }
    if (intervaloMinimoMs_ > 0 && desdeLeitura_.isValid()) {
        const qint64 resta = IntervaloAtual() - desdeLeitura_.elapsed();
        if (resta > 0) {
            if (!adiamento_.isActive())
                adiamento_.start(static_cast<int>(resta));
            return;
        }
    }
    pendente_ = false;
    desdeLeitura_.start();
    ++feitas_;
    try {
        recarrega_();
        ultimaLeituraMs_ = static_cast<int>(desdeLeitura_.elapsed());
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
    // A server that stopped answering is asked in the background first: the window never
    // waits for it here.
    if (!servidorResponde())
        return;
    // A read finds the attachment lost and lets the connection's recovery attach again; the
    // listener then arms itself on the new attachment. Each waits where the window paints.
    VigiaResposta::Operacao limite;
    fb::Connection &conexao = *conexao_;
    try {
        if (!conexao.isAttached()) {
            execucaoComPainel::vigiada(conexao, [&] { conexao.ensureAttached(); });
            return;
        }
        execucaoComPainel::vigiada(conexao, [&] {
            fb::Statement leitura(conexao);
            leitura.prepare(QStringLiteral("select 1 from rdb$database"));
            leitura.execute();
        });
        if (!ouvinte_->armed())
            ouvinte_->listen(ouvinte_->names());
        sonda_.stop();
        Pede();
    } catch (const fb::Error &) {
        // Still unreachable: tried again on the next tick.
    }
}
