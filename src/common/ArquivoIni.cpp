#include "common/ArquivoIni.h"

#include "common/Cp1252.h"

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace {

using Ini = CSimpleIniA; // case-insensitive sections and keys

void carrega(Ini &ini, const QString &caminho)
{
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetSpaces(false);
    QFile file(caminho);
    if (!file.open(QIODevice::ReadOnly))
        return; // a missing file reads as empty
    const QByteArray data = file.readAll();
    ini.LoadData(data.constData(), static_cast<size_t>(data.size()));
}

void salva(Ini &ini, const QString &caminho)
{
    std::string texto;
    if (ini.Save(texto) < 0)
        throw std::runtime_error("cannot format the settings file");
    // Windows tools expect CR LF line ends.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(texto.size() + texto.size() / 20));
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\n' && (i == 0 || texto[i - 1] != '\r'))
            bytes += '\r';
        bytes += texto[i];
    }
    QSaveFile file(caminho);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("cannot write the settings file %1").arg(caminho).toStdString());
}

QString semAspas(QString valor)
{
    if (valor.size() >= 2 && (valor.front() == QLatin1Char('"') || valor.front() == QLatin1Char('\'')) &&
        valor.back() == valor.front())
        return valor.mid(1, valor.size() - 2);
    return valor;
}

} // namespace

QString ArquivoIni::le(const QString &secao, const QString &chave) const
{
    Ini ini;
    carrega(ini, caminho_);
    const char *valor = ini.GetValue(cp1252::codifica(secao).constData(), cp1252::codifica(chave).constData(), nullptr);
    if (!valor)
        return QString();
    return semAspas(cp1252::decodifica(QByteArray(valor)).trimmed());
}

bool ArquivoIni::existe(const QString &secao, const QString &chave) const
{
    Ini ini;
    carrega(ini, caminho_);
    return ini.GetValue(cp1252::codifica(secao).constData(), cp1252::codifica(chave).constData(), nullptr) != nullptr;
}

void ArquivoIni::grava(const QString &secao, const QString &chave, const QString &valor)
{
    const QByteArray s = cp1252::codifica(secao), k = cp1252::codifica(chave), v = cp1252::codifica(valor);
    Ini ini;
    carrega(ini, caminho_);
    ini.SetValue(s.constData(), k.constData(), v.constData(), nullptr, true);
    salva(ini, caminho_);
}

void ArquivoIni::apaga(const QString &secao, const QString &chave)
{
    const QByteArray s = cp1252::codifica(secao), k = cp1252::codifica(chave);
    Ini ini;
    carrega(ini, caminho_);
    if (ini.Delete(s.constData(), k.constData(), false))
        salva(ini, caminho_);
}
