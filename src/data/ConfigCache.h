#pragma once
// The in-memory table `config`: this computer's configuration rows, loaded at start-up.

#include <QString>
#include <deque>
#include <optional>

struct LinhaConfig {
    int id = 0;
    int cpu = 0;
    QString grupo;
    QString chave;
    std::optional<QString> descricao;
    std::optional<int> codigo;

    // The setting's value: the number when there is one, else the text.
    QString valor() const { return codigo ? QString::number(*codigo) : descricao.value_or(QString()); }
};

class ConfigCache {
public:
    // Creates the table empty (the start-up does this before loading it).
    void Cria()
    {
        linhas_.clear();
        aberto_ = true;
    }
    bool Aberto() const { return aberto_; }
    // The row of (cpu, grupo, chave), compared without regard to letter case; throws
    // std::logic_error when the table was not created yet.
    LinhaConfig *Localiza(int cpu, const QString &grupo, const QString &chave);
    LinhaConfig &Acrescenta(const LinhaConfig &linha);
    const std::deque<LinhaConfig> &Linhas() const { return linhas_; }

private:
    std::deque<LinhaConfig> linhas_;
    bool aberto_ = false;
};
