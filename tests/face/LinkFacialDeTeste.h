#pragma once
// The face link on a stand-in board (QuadroFalso) with the face engine's stand-in in its
// "Reconhecimento" folder, started from the install's folder (where the link looks for that
// folder), on real databases.

#include "common/JpegCodec.h"
#include "common/LinhaComando.h"
#include "data/ConfiguracaoCPU.h"
#include "face/LinkFacial.h"
#include "face/QuadroDoLink.h"
#include "support/ModuloDados.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace testing_support {

// What the link asks of the board, recorded. Entries stay across a restart of the link, as
// the queue's rows would.
class QuadroFalso : public QuadroDoLink {
public:
    int LocalSelecionado() const override { return local; }
    void MostraStatus(const QString &texto) override { status = texto; }
    void RepintaStatus() override { ++repinturas; }
    void IncluiIdentificado(int Cota, const QString &Nome, const QString &Equipe, const QString &Categoria) override
    {
        entradas << QStringLiteral("%1 %2 %3 %4").arg(Cota).arg(Nome, Equipe, Categoria);
        if (aoIncluir)
            aoIncluir();
    }
    QWidget *JanelaDoLink() override { return &janela; }
    bool QuadroVisivel() const override { return visivel; }

    int local = -1;
    QString status = QStringLiteral("-"); // the board's status line starts so
    int repinturas = 0;
    // "cota nome equipe categoria" of each member entered, in order.
    QStringList entradas;
    // Runs while an entry is being made (what the operator or the engine does meanwhile).
    std::function<void()> aoIncluir;
    QWidget janela;
    bool visivel = true;
};

class LinkFacialDeTeste {
public:
    explicit LinkFacialDeTeste(Backend backend = Backend::Embedded) : m(backend)
    {
        m.configuraPadrao();
        // The member register the identification reads names from.
        for (int i = 1; i <= 20; ++i) {
            TFDQueryLegado q(&m.clubeDireto());
            q.setCommandtext(QStringLiteral("insert into ass001 (numerodacota, nomedotitular, ativo) values (?, ?, 'T')"));
            q.Params(0).AsInteger(1000 + i);
            q.Params(1).AsString(QStringLiteral("SÓCIO %1").arg(1000 + i));
            q.ExecSQL();
        }
        R = m.programa.pasta.file(QStringLiteral("Reconhecimento")) + QLatin1Char('/');
        QDir().mkpath(R);
        QFile::copy(QStringLiteral(MOTOR_FACIAL_FALSO), R + QStringLiteral("commands"));
        QFile(R + QStringLiteral("commands")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        anterior_ = QDir::currentPath();
        QDir::setCurrent(m.programa.pasta.path());
        imagens_.attach(m.imagens);
        // Rows get the change times the tests give them.
        executaImagens(QStringLiteral("alter trigger fotos_biu inactive"));
    }
    ~LinkFacialDeTeste()
    {
        link.reset();
        QDir::setCurrent(anterior_);
    }

    // Starts the link as the board does once its locations are shown (a new data module for
    // each start, as a restart), with its timers stopped: the tests run the passes themselves.
    LinkFacial &abreLink(const QStringList &argumentos = {QStringLiteral("FilaEventos")})
    {
        link.reset();
        m.inicia(argumentos);
        porta.local = -1;
        porta.status = QStringLiteral("-");
        porta.visivel = true;
        porta.janela.show();
        link = std::make_unique<LinkFacial>(porta, linhaComando::inicializaFacial(argumentos));
        const bool devolveu = link->Inicia();
        QCoreApplication::processEvents();
        iniciado = link->TimerReconhecimento().isActive();
        EXPECT_EQ(devolveu, iniciado);
        paraTimers();
        m.dialogos.pedidos.clear();
        return *link;
    }
    void paraTimers()
    {
        link->TimerReconhecimento().stop();
        link->TimerReconhecimento_arquivo().stop();
    }
    void seleciona(int local) { porta.local = local; }

    // A JPEG of one colour.
    static QByteArray jpegDeCor(QSize tamanho, QColor cor)
    {
        QImage imagem(tamanho, QImage::Format_RGB888);
        imagem.fill(cor);
        return jpeg::encode(imagem, 90);
    }

    void executaImagens(const QString &sql)
    {
        TFDQueryLegado q(&imagens_);
        q.setCommandtext(sql);
        q.ExecSQL();
    }
    fb::ResultSet consultaImagens(const QString &sql) { return m.consulta(imagens_, sql); }

    // A photo row; `imagem` null for none. Returns its id.
    int foto(int codigo, int tipo, int dependente, const QByteArray &imagem, const QString &tipoimg, const QString &marcada,
             const QString &modificacao)
    {
        TFDQueryLegado q(&imagens_);
        q.setCommandtext(QStringLiteral("insert into fotos (codigo, tipo, codigodependente, imagem, tipoimg, IDENTIFICACAO_FACIAL, "
                                        "MODIFICACAO) values (?, ?, ?, ?, ?, ?, ?) returning id"));
        q.Params(0).AsInteger(codigo);
        q.Params(1).AsInteger(tipo);
        q.Params(2).AsInteger(dependente);
        if (!imagem.isNull())
            q.Params(3).AsBlob(imagem);
        q.Params(4).AsString(tipoimg);
        q.Params(5).AsString(marcada);
        q.Params(6).AsDateTime(QDateTime::fromString(modificacao, Qt::ISODateWithMs));
        q.Open();
        return q.Fields(0).AsInteger();
    }
    void modelo(int id, const QByteArray &dados)
    {
        TFDQueryLegado q(&imagens_);
        q.setCommandtext(QStringLiteral("insert into FOTOS_TEMPLATE (ID, TEMPLATE_FACIAL_CHAR) values (?, ?)"));
        q.Params(0).AsInteger(id);
        q.Params(1).AsBlob(dados);
        q.ExecSQL();
    }
    // The stored template of a row, or "<none>".
    QByteArray modeloGuardado(int id)
    {
        const fb::ResultSet r = consultaImagens(QStringLiteral("select TEMPLATE_FACIAL_CHAR from FOTOS_TEMPLATE where id = %1").arg(id));
        return r.rows.empty() ? QByteArray("<none>") : r.rows[0][0].toBytes();
    }
    // The template the stand-in derives from a photo.
    static QByteArray modeloDe(const QByteArray &foto)
    {
        return "MIN:" + QCryptographicHash::hash(foto, QCryptographicHash::Sha256).toHex();
    }

    // The command lines the engine received since the last call. The link's question whether
    // the engine takes photos in batches (" --version") is counted in `sondagens`, not listed.
    QStringList comandos()
    {
        QFile log(R + QStringLiteral("comandos.log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList linhas = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        log.remove();
        sondagens += static_cast<int>(linhas.removeAll(QStringLiteral(" --version")));
        return linhas;
    }
    int sondagens = 0;
    void controle(const QByteArray &texto)
    {
        QFile f(R + QStringLiteral("motor.controle"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(texto);
    }
    static QByteArray le(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    static void escreve(const QString &caminho, const QByteArray &dados)
    {
        QFile f(caminho);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(dados);
    }

    // One whole sync pass: the engine runs in the background, so the event loop turns until
    // the pass has ended, as the board's would.
    void sincroniza()
    {
        link->Sincroniza();
        QDeadlineTimer limite(600000);
        while (link->Sincronizando() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        ASSERT_FALSE(link->Sincronizando()) << "the sync pass did not end";
    }
    // The engine writes `linha` into the identification file; the link polls once.
    void identifica(const QByteArray &linha)
    {
        escreve(link->Arquivo(), linha);
        link->Identifica();
    }
    QString status() const { return porta.status; }
    QString configuracao(const QString &chave) { return LeConfCPU(chave, QString(), NADATB); }

    ModuloDados m;
    QuadroFalso porta;
    std::unique_ptr<LinkFacial> link;
    QString R;
    bool iniciado = false;

private:
    QString anterior_;
    fb::Connection imagens_;
};

} // namespace testing_support
