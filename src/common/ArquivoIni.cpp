#include "common/ArquivoIni.h"

#include "common/Cp1252.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringList>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>

// The file is kept as its lines, so that a write changes only the line of its key and
// leaves every other line (comments, blank lines, other sections) exactly as it was.
// Lines beginning with ";" or "#" are not special: as with the Windows services, they are
// simply lines whose key nobody asks for (this program's keys do begin with "#CONF").

namespace {

struct Linhas {
    QStringList linhas;
    QString quebra = QStringLiteral("\r\n");
    bool terminaComQuebra = true;
};

Linhas interpreta(const QByteArray &bytes)
{
    Linhas l;
    const QString texto = cp1252::decodifica(bytes);
    if (!texto.contains(QStringLiteral("\r\n")) && texto.contains(QLatin1Char('\n')))
        l.quebra = QStringLiteral("\n");
    QString normalizado = texto;
    normalizado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    l.terminaComQuebra = normalizado.isEmpty() || normalizado.endsWith(QLatin1Char('\n'));
    l.linhas = normalizado.split(QLatin1Char('\n'));
    if (l.terminaComQuebra && !l.linhas.isEmpty() && l.linhas.last().isEmpty())
        l.linhas.removeLast();
    return l;
}

// What tells one version of the file from another without reading it: a write by this
// program replaces the file (a new inode), an edit by another changes size or time.
struct Assinatura {
    bool existe = false;
    qint64 inode = 0, tamanho = 0, segundos = 0, nanos = 0;
    bool operator==(const Assinatura &) const = default;
};

Assinatura assinatura(const QString &caminho)
{
    Assinatura a;
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return a;
    a.existe = true;
    a.inode = static_cast<qint64>(st.st_ino);
    a.tamanho = static_cast<qint64>(st.st_size);
    a.segundos = static_cast<qint64>(st.st_mtim.tv_sec);
    a.nanos = static_cast<qint64>(st.st_mtim.tv_nsec);
    return a;
}

// The file is read once and kept; every lookup only compares the file's signature (a 10 MB
// line read again for each key made start-up take seconds). A file changed by someone else
// less than a clock tick before it was read could keep its signature through a second
// change, so such a recent copy is compared by content until it has aged.
struct Guardado {
    Linhas linhas;
    Assinatura assinatura;
    QByteArray bytesRecentes; // the bytes while the copy is recent; empty otherwise
};

constexpr qint64 kIdadeSegura = 2; // seconds

std::mutex mutexCache;
QHash<QString, Guardado> &cache()
{
    static QHash<QString, Guardado> c;
    return c;
}

QByteArray leBytes(const QString &caminho, bool &abriu)
{
    QFile file(caminho);
    abriu = file.open(QIODevice::ReadOnly);
    return abriu ? file.readAll() : QByteArray();
}

Linhas carrega(const QString &caminho)
{
    std::lock_guard<std::mutex> trava(mutexCache);
    const Assinatura atual = assinatura(caminho);
    if (!atual.existe) {
        cache().remove(caminho);
        return Linhas(); // a missing file reads as empty
    }
    auto it = cache().find(caminho);
    const bool mesmaAssinatura = it != cache().end() && it->assinatura == atual;
    if (mesmaAssinatura && it->bytesRecentes.isNull())
        return it->linhas;
    bool abriu = false;
    const QByteArray bytes = leBytes(caminho, abriu);
    if (!abriu)
        return Linhas();
    const bool recente = QDateTime::currentSecsSinceEpoch() - atual.segundos <= kIdadeSegura;
    if (mesmaAssinatura && bytes == it->bytesRecentes) {
        if (!recente)
            it->bytesRecentes = QByteArray();
        return it->linhas;
    }
    Guardado g{interpreta(bytes), atual, QByteArray()};
    if (recente)
        g.bytesRecentes = bytes.isNull() ? QByteArray("") : bytes;
    return cache().insert(caminho, std::move(g))->linhas;
}

void salva(const QString &caminho, const Linhas &l)
{
    QString texto = l.linhas.join(l.quebra);
    if (l.terminaComQuebra || !l.linhas.isEmpty())
        texto += l.quebra;
    const QByteArray bytes = cp1252::codifica(texto);
    std::lock_guard<std::mutex> trava(mutexCache);
    QSaveFile file(caminho);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        cache().remove(caminho);
        throw std::runtime_error(QStringLiteral("cannot write the settings file %1").arg(caminho).toStdString());
    }
    // Written through: what is on disk now is what the next lookup answers from (compared
    // by content while another program's edit could still share the new file's time).
    cache().insert(caminho, Guardado{l, assinatura(caminho), bytes.isNull() ? QByteArray("") : bytes});
}

// The name of a section header line, or a null string when the line is not one.
QString nomeDaSecao(const QString &linha)
{
    const QString t = linha.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype fim = t.indexOf(QLatin1Char(']'));
    if (fim < 0)
        return QString();
    return t.mid(1, fim - 1).trimmed();
}

bool mesmaChave(const QString &linha, const QString &chave, QString *valor = nullptr)
{
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    if (igual < 0)
        return false;
    if (linha.left(igual).trimmed().compare(chave.trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    if (valor)
        *valor = linha.mid(igual + 1).trimmed();
    return true;
}

// Lines [inicio, fim) of the section (after its header); inicio = -1 when it is absent.
void localizaSecao(const QStringList &linhas, const QString &secao, int &inicio, int &fim)
{
    inicio = -1;
    fim = -1;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString nome = nomeDaSecao(linhas[i]);
        if (nome.isNull())
            continue;
        if (inicio >= 0) {
            fim = i;
            return;
        }
        if (nome.compare(secao.trimmed(), Qt::CaseInsensitive) == 0)
            inicio = i + 1;
    }
    if (inicio >= 0)
        fim = static_cast<int>(linhas.size());
}

int localizaChave(const QStringList &linhas, int inicio, int fim, const QString &chave, QString *valor = nullptr)
{
    for (int i = inicio; i < fim; ++i)
        if (mesmaChave(linhas[i], chave, valor))
            return i;
    return -1;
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
    const Linhas l = carrega(caminho_);
    int inicio, fim;
    localizaSecao(l.linhas, secao, inicio, fim);
    QString valor;
    if (inicio < 0 || localizaChave(l.linhas, inicio, fim, chave, &valor) < 0)
        return QString();
    return semAspas(valor);
}

bool ArquivoIni::existe(const QString &secao, const QString &chave) const
{
    const Linhas l = carrega(caminho_);
    int inicio, fim;
    localizaSecao(l.linhas, secao, inicio, fim);
    return inicio >= 0 && localizaChave(l.linhas, inicio, fim, chave) >= 0;
}

bool ArquivoIni::existeSecao(const QString &secao) const
{
    const Linhas l = carrega(caminho_);
    int inicio, fim;
    localizaSecao(l.linhas, secao, inicio, fim);
    return inicio >= 0;
}

void ArquivoIni::grava(const QString &secao, const QString &chave, const QString &valor)
{
    const QString linhaNova = chave.trimmed() + QLatin1Char('=') + valor;
    cp1252::codifica(secao + linhaNova); // refuse before touching the file
    Linhas l = carrega(caminho_);
    int inicio, fim;
    localizaSecao(l.linhas, secao, inicio, fim);
    if (inicio < 0) {
        if (!l.linhas.isEmpty() && !l.linhas.last().trimmed().isEmpty())
            l.linhas.append(QString());
        l.linhas.append(QLatin1Char('[') + secao.trimmed() + QLatin1Char(']'));
        l.linhas.append(linhaNova);
    } else if (const int i = localizaChave(l.linhas, inicio, fim, chave); i >= 0) {
        // The key keeps the spelling it has in the file.
        l.linhas[i] = l.linhas[i].left(l.linhas[i].indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + valor;
    } else {
        // After the section's last line that is not blank.
        int posicao = fim;
        while (posicao > inicio && l.linhas[posicao - 1].trimmed().isEmpty())
            --posicao;
        l.linhas.insert(posicao, linhaNova);
    }
    l.terminaComQuebra = true;
    salva(caminho_, l);
}

void ArquivoIni::apaga(const QString &secao, const QString &chave)
{
    Linhas l = carrega(caminho_);
    int inicio, fim;
    localizaSecao(l.linhas, secao, inicio, fim);
    if (inicio < 0)
        return;
    const int i = localizaChave(l.linhas, inicio, fim, chave);
    if (i < 0)
        return;
    l.linhas.removeAt(i);
    salva(caminho_, l);
}
