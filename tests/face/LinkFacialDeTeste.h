#pragma once
// A board installed with the face engine's stand-in in its "Reconhecimento" folder, started
// from the install's folder (where the link looks for that folder), on real databases.

#include "support/QuadroDeTeste.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>

namespace testing_support {

class LinkFacialDeTeste : public QuadroDeTeste {
public:
    explicit LinkFacialDeTeste(Backend backend = Backend::Embedded) : QuadroDeTeste(backend)
    {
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
        quadro.reset();
        QDir::setCurrent(anterior_);
    }

    // Opens the board (a new data module for each opening, as a restart) with its timers
    // stopped: the tests run the passes themselves.
    TFrmFilaEventos &abreLink(const QStringList &argumentos = {QStringLiteral("FilaEventos")})
    {
        quadro.reset();
        m.inicia(argumentos);
        quadro = std::make_unique<TFrmFilaEventos>(argumentos);
        quadro->FormCreate();
        quadro->show();
        QCoreApplication::processEvents();
        iniciado = quadro->TimerReconhecimento->isActive();
        paraTimers();
        m.dialogos.pedidos.clear();
        return *quadro;
    }
    void paraTimers()
    {
        quadro->TimerReconhecimento->stop();
        quadro->TimerReconhecimento_arquivo->stop();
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

    // The command lines the engine received since the last call.
    QStringList comandos()
    {
        QFile log(R + QStringLiteral("comandos.log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        const QStringList linhas = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        log.remove();
        return linhas;
    }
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

    void sincroniza() { quadro->TimerReconhecimentoTimer(); }
    // The engine writes `linha` into the identification file; the board polls once.
    void identifica(const QByteArray &linha)
    {
        escreve(quadro->Arquivo, linha);
        quadro->TimerReconhecimento_arquivoTimer();
    }
    QString status() const { return quadro->lblBio->text(); }
    QString configuracao(const QString &chave) { return LeConfCPU(chave, QString(), NADATB); }

    QString R;
    bool iniciado = false;

private:
    QString anterior_;
    fb::Connection imagens_;
};

} // namespace testing_support
