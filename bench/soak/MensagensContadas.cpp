/*
 * Answers the application's dialogs without a user and counts them by kind of message. Each text
 * is reduced to a kind by cutting out names and numbers, then compared with a list of messages
 * that are normal when stations compete for the same data. Kinds outside that list raise a
 * separate counter and are written in full to standard error. The answers last as long as the
 * object, which registers itself on construction and unregisters on destruction.
 */
#include "MensagensContadas.h"

#include "common/ui/Dialogos.h"
#include "data/UDM.h"

#include <QRegularExpression>
#include <cstdio>

namespace {

// What the board's operations tell when another station changed the data first.
const QStringList &textosEsperados()
{
    // Compared for exact equality with what tipo() returns, so an entry needs "…" wherever tipo()
    // puts it, no line break and at most 160 characters.
    static const QStringList textos = {
        QStringLiteral("O cadastro de …já encontra-se na lista deste evento."),
        QStringLiteral("Já foi realizado sorteio para estas inscrições"),
        QStringLiteral("A quadra escolhida acaba de ser ocupada por outra estação. Nada foi registrado; escolha outra quadra."),
        QStringLiteral("A equipe … não está mais na fila: outra estação já a chamou ou removeu. Nada foi registrado."),
        QStringLiteral("A equipe … mudou em outra estação durante a entrada. Nada foi registrado."),
        QStringLiteral("A quadra escolhida já foi liberada ou ocupada por outra equipe em outra estação. Nada foi registrado."),
        QStringLiteral("Nenhuma quadra foi selecionada. Nada foi registrado."),
        QStringLiteral("Estas inscrições não estavam mais na fila (chamadas para a quadra ou removidas em outra estação) e não "
                       "foram removidas aqui: …"),
        TDM::kMensagemConflito,
    };
    return textos;
}

} // namespace

MensagensContadas::MensagensContadas()
{
    dialogos::instalaRespondedor([this](const dialogos::Pedido &p) {
        const QString t = tipo(p.texto);
        ++porTexto_[t];
        if (!esperada(t)) {
            ++inesperadas_;
            QString linha = p.texto;
            // Keeps the message on one line of the error output, with its names and numbers
            // intact, unlike the counted kind.
            linha.replace(QLatin1Char('\r'), QLatin1String(" / ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
            std::fprintf(stderr, "message: %s\n", qPrintable(linha));
        }
        // A question (send an error report?) is declined; a message box is closed with its button.
        const dialogos::Botao botao = p.botoes.contains(dialogos::Botao::Nao) ? dialogos::Botao::Nao
                                      : p.botoes.isEmpty()                   ? dialogos::Botao::Ok
                                                                             : p.botoes.first();
        return dialogos::Resposta{botao, QString()};
    });
}

MensagensContadas::~MensagensContadas()
{
    // The installed function holds `this`, so it must be replaced before the object goes away.
    dialogos::instalaRespondedor({});
}

// "A equipe 2-3 mudou em outra estação..." becomes "A equipe … mudou em outra estação...", so all
// teams share one count. The replacements for known messages come first, since the test for an
// expected text works on their result.
QString MensagensContadas::tipo(const QString &texto)
{
    static const QRegularExpression nome(QStringLiteral("^O cadastro de .*já encontra-se"));
    static const QRegularExpression equipe(QStringLiteral("^A equipe .* (não está mais|mudou em outra)"));
    // The list of names may run over several lines, hence the option that lets the dot match line
    // breaks.
    static const QRegularExpression lista(QStringLiteral("^(Estas inscrições não estavam mais na fila .*aqui:).*$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression numeros(QStringLiteral("\\d+"));
    QString t = texto;
    t.replace(nome, QStringLiteral("O cadastro de …já encontra-se"));
    t.replace(equipe, QStringLiteral("A equipe … \\1"));
    t.replace(lista, QStringLiteral("\\1 …"));
    // Digits are masked only in unexpected texts, so "erro 12" and "erro 15" count together as
    // "erro #"; an expected text must stay equal to its entry.
    if (!esperada(t))
        t.replace(numeros, QStringLiteral("#"));
    t.replace(QLatin1Char('\r'), QLatin1String(" / "));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.left(160);
}

bool MensagensContadas::esperada(const QString &tipo)
{
    return textosEsperados().contains(tipo);
}
