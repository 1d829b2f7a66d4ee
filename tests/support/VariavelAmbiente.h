#pragma once
// Sets (or removes, with nullopt) an environment variable for the life of the object.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace testing_support {

class VariavelAmbiente {
public:
    VariavelAmbiente(const char *nome, const std::optional<QString> &valor) : nome_(nome), antes_(qgetenv(nome)), existia_(qEnvironmentVariableIsSet(nome))
    {
        if (valor)
            qputenv(nome, valor->toLocal8Bit());
        else
            qunsetenv(nome);
    }
    ~VariavelAmbiente()
    {
        if (existia_)
            qputenv(nome_, antes_);
        else
            qunsetenv(nome_);
    }
    VariavelAmbiente(const VariavelAmbiente &) = delete;
    VariavelAmbiente &operator=(const VariavelAmbiente &) = delete;

private:
    const char *nome_;
    QByteArray antes_;
    bool existia_;
};

} // namespace testing_support
