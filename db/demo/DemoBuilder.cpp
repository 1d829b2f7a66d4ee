#include "db/demo/DemoBuilder.h"

#include "common/JpegCodec.h"
#include "db/DatabaseSchemas.h"
#include "db/demo/PortraitPainter.h"
#include "fb/Connection.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

namespace demo {

namespace {

const char *const kFirstNames[] = {
    "Ana", "João", "Maria", "José", "Antônio", "Francisca", "Carlos", "Paulo", "Pedro", "Lucas",
    "Luíza", "Gabriel", "Rafael", "Mariana", "Juliana", "Fernanda", "Marcos", "Luís", "Beatriz", "Letícia",
    "Camila", "Bruno", "Thiago", "Patrícia", "Aline", "Sérgio", "Cláudia", "Renata", "Rodrigo", "Vinícius",
    "Gustavo", "Helena", "Cecília", "Otávio", "Jéssica", "André", "Fábio", "Márcia", "Vitória", "Caio",
};
const char *const kSurnames[] = {
    "Silva", "Santos", "Oliveira", "Souza", "Rodrigues", "Ferreira", "Alves", "Pereira", "Lima", "Gomes",
    "Costa", "Ribeiro", "Martins", "Carvalho", "Araújo", "Melo", "Barbosa", "Cardoso", "Rocha", "Dias",
    "Nascimento", "Moreira", "Nunes", "Marques", "Machado", "Mendes", "Freitas", "Simões", "Conceição", "Sant'Ana",
    "D'Ávila", "Brandão", "Guimarães", "Patrício", "Damásio", "Câmara", "Falcão", "Leão", "Magalhães", "Peçanha",
};

struct Location {
    int code;
    const char *name;
    struct Court { int code; const char *name; int number; int capacity; };
    std::vector<Court> courts;
};

const std::vector<Location> &locations()
{
    static const std::vector<Location> list = {
        {1, "Quadras de Tênis", {{101, "Quadra 1 - Saibro", 1, 4}, {102, "Quadra 2 - Saibro", 2, 4},
                                 {103, "Quadra 3 - Rápida", 3, 4}, {104, "Quadra 4 - Rápida", 4, 4}}},
        {2, "Quadras de Areia", {{201, "Areia 1", 1, 4}, {202, "Areia 2", 2, 4}, {203, nullptr, 3, 4}}},
        {3, "Quadras Poliesportivas", {{301, "Poliesportiva Coberta", 1, 10}, {302, "Poliesportiva Externa", 2, 10},
                                       {303, "Poliesportiva em reforma", 3, 0}}},
    };
    return list;
}

QString initialsOf(const QString &name)
{
    QString out;
    for (const QString &part : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (part.size() > 2)
            out += part.at(0).toUpper();
    return out.left(3);
}

// Letterboxes an image into a white box of the thumbnail size.
QImage thumbnail(const QImage &photo, QSize box)
{
    QImage out(box, QImage::Format_RGB32);
    out.fill(Qt::white);
    const QImage scaled = photo.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&out);
    p.drawImage((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2, scaled);
    return out;
}

// Runs one prepared statement many times in one transaction.
class Batch {
public:
    Batch(fb::Connection &connection, fb::Transaction &transaction, const QString &sql)
        : statement_(connection, transaction)
    {
        statement_.prepare(sql);
    }
    fb::ResultSet run(const std::vector<fb::Value> &values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            statement_.setParameter(static_cast<int>(i), values[i]);
        return statement_.execute();
    }

private:
    fb::Statement statement_;
};

// How the settings file and the connections name a database file.
QString databaseString(const DemoOptions &options, const QString &path)
{
    return options.server.isEmpty() ? path : options.server + QLatin1Char(':') + path;
}

void prepareFile(const QString &path, bool replace)
{
    if (!QFileInfo::exists(path))
        return;
    if (!replace)
        throw fb::Error(QStringLiteral("%1 already exists (use --replace to build it again)").arg(path));
    QFile::remove(path);
}

void writeSettings(const QString &settingsFile, const QString &clubPath, const QString &imagesPath, bool onServer)
{
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    QFile file(settingsFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw fb::Error(QStringLiteral("Cannot write %1").arg(settingsFile));
    const QString text = QStringLiteral(
                             "; Demonstração: %3.\r\n"
                             "[geral]\r\n"
                             "Versao Firebird=30\r\n"
                             "Base de dados TEMBRO=%1\r\n"
                             "Base de dados IMG=%2\r\n")
                             .arg(clubPath, imagesPath,
                                  onServer ? QStringLiteral("bancos de dados num servidor")
                                           : QStringLiteral("bancos de dados locais, sem servidor"));
    // Settings files use the Windows Latin-1 code page.
    file.write(text.toLatin1());
}

fb::ConnectionParams paramsFor(const DemoOptions &options, const QString &path)
{
    fb::ConnectionParams p = db::embeddedParams(path);
    if (!options.server.isEmpty()) {
        p.database = databaseString(options, path);
        p.password = options.serverPassword;
    }
    return p;
}

} // namespace

DemoSummary buildDemo(const DemoOptions &options)
{
    DemoSummary summary;
    QDir().mkpath(options.outputFolder);
    const QDir out(options.outputFolder);
    const QString clubPath = out.absoluteFilePath(QStringLiteral("club.fdb"));
    const QString imagesPath = out.absoluteFilePath(QStringLiteral("imagens.fdb"));
    const QString supportPath = out.absoluteFilePath(QStringLiteral("suporte.fdb"));
    for (const QString &path : {clubPath, imagesPath, supportPath})
        prepareFile(path, options.replace);

    QRandomGenerator rng(options.seed);
    fb::Connection club;
    db::createDatabase(club, paramsFor(options, clubPath), db::DatabaseKind::Club);
    fb::Connection images;
    db::createDatabase(images, paramsFor(options, imagesPath), db::DatabaseKind::Images);
    {
        fb::Connection support;
        db::createDatabase(support, db::embeddedParams(supportPath), db::DatabaseKind::Support);
    }

    fb::Transaction t(club);
    t.start();
    auto exec = [&](const QString &sql) {
        fb::Statement st(club, t);
        st.prepare(sql);
        return st.execute();
    };
    exec(QStringLiteral("update padrao set NOMEDOCLUBE = 'Clube Recreativo Demonstração', CODIGODOCLUBE = 1,"
                        " CIDADEDOCLUBE = 'São Paulo', ESTADODOCLUBE = 'SP'"));

    // Locations and courts.
    Batch location(club, t, QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO, ATIVO, INICIO) values (?, ?, 'T', current_date)"));
    Batch court(club, t, QStringLiteral("insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (?, ?, ?, ?, ?)"));
    for (const Location &l : locations()) {
        location.run({l.code, QString::fromUtf8(l.name)});
        ++summary.locations;
        for (const Location::Court &c : l.courts) {
            court.run({c.code, c.name ? fb::Value(QString::fromUtf8(c.name)) : fb::Value(), c.number, l.code, c.capacity});
            ++summary.courts;
        }
    }

    // Categories and relationships.
    const QStringList categories = {QStringLiteral("Titular Patrimonial"), QStringLiteral("Contribuinte"),
                                    QStringLiteral("Remido"), QStringLiteral("Aluno"), QStringLiteral("Temporário")};
    Batch category(club, t, QStringLiteral("insert into cat001 (Codigo, Descricao) values (?, ?)"));
    for (int i = 0; i < categories.size(); ++i)
        category.run({i + 1, categories[i]});
    const QStringList relations = {QStringLiteral("Cônjuge"), QStringLiteral("Filho(a)"), QStringLiteral("Neto(a)"),
                                   QStringLiteral("Acompanhante")};
    Batch relation(club, t, QStringLiteral("insert into parente (Codigo, Descricao, LimiteporSocio) values (?, ?, 10)"));
    for (int i = 0; i < relations.size(); ++i)
        relation.run({i + 1, relations[i]});

    // Members, dependants, contacts.
    Batch member(club, t, QStringLiteral(
        "insert into ass001 (numerodacota, nomedotitular, ativo, apelido, cotaalfa, CIC, tipocadastro, categoriadacota,"
        " datanascimento) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Batch dependant(club, t, QStringLiteral(
        "insert into dep001 (cotadependente, codigodependente, nomedependente, ativo, grauparentesco, datanascimento)"
        " values (?, ?, ?, ?, ?, ?)"));
    Batch contact(club, t, QStringLiteral("insert into COMUNICACAO (COTA, TIPO, INFORMACAO) values (?, ?, ?)"));

    fb::Transaction ti(images);
    ti.start();
    int thumbWidth = 120, thumbHeight = 160;
    {
        fb::Statement size(images, ti);
        size.prepare(QStringLiteral("select miniatura_largura, miniatura_altura from padrao"));
        const fb::ResultSet rs = size.execute();
        if (!rs.rows.empty()) {
            thumbWidth = rs.rows[0][0].toInt();
            thumbHeight = rs.rows[0][1].toInt();
        }
    }
    Batch photo(images, ti, QStringLiteral(
        "insert into fotos (codigo, tipo, codigodependente, imagem, datahora, tipoimg, imagem_mini, tipoimg_mini,"
        " datahora_mini, informacoes, IDENTIFICACAO_FACIAL) values (?, 0, ?, ?, current_timestamp, 'jpg', ?, 'jpg',"
        " current_timestamp, '', 'T')"));

    std::vector<int> activeMembers;
    for (int i = 0; i < options.members; ++i) {
        const int code = 1001 + i;
        const QString first = QString::fromUtf8(kFirstNames[rng.bounded(static_cast<int>(std::size(kFirstNames)))]);
        const QString middle = QString::fromUtf8(kSurnames[rng.bounded(static_cast<int>(std::size(kSurnames)))]);
        const QString last = QString::fromUtf8(kSurnames[rng.bounded(static_cast<int>(std::size(kSurnames)))]);
        const QString name = first + QLatin1Char(' ') + middle + QLatin1Char(' ') + last;
        const bool active = rng.bounded(100) >= 8;
        const int categoryCode = 1 + rng.bounded(static_cast<int>(categories.size()));
        const fb::Value kind = categoryCode == 4 ? fb::Value(QStringLiteral("A")) : fb::Value();
        QString cpf;
        for (int d = 0; d < 11; ++d)
            cpf += QChar(u'0' + rng.bounded(10));
        const QDate born = QDate(1950, 1, 1).addDays(rng.bounded(20000));
        member.run({code, name.toUpper(), active ? QStringLiteral("T") : QStringLiteral("F"), first,
                    QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0')), cpf, kind, categoryCode, born});
        ++summary.members;
        if (active)
            activeMembers.push_back(code);

        const QString login = first.toLower().normalized(QString::NormalizationForm_D).remove(QRegularExpression(QStringLiteral("[^a-z]")));
        contact.run({code, QStringLiteral("T"), QStringLiteral("(11) 3%1-%2").arg(rng.bounded(100, 999)).arg(rng.bounded(1000, 9999))});
        contact.run({code, QStringLiteral("E"), QStringLiteral("%1.%2@exemplo.com.br").arg(login).arg(code)});

        const int dependants = rng.bounded(4);
        for (int d = 1; d <= dependants; ++d) {
            const QString depFirst = QString::fromUtf8(kFirstNames[rng.bounded(static_cast<int>(std::size(kFirstNames)))]);
            const int relationCode = d == 1 ? 1 : 2 + rng.bounded(3);
            dependant.run({code, d, (depFirst + QLatin1Char(' ') + last).toUpper(), QStringLiteral("T"), relationCode,
                           QDate(1960, 1, 1).addDays(rng.bounded(20000))});
            ++summary.dependants;
        }

        const QImage portrait = paintPortrait(options.seed ^ static_cast<quint32>(code * 2654435761u), initialsOf(name));
        const QByteArray full = jpeg::encode(portrait, 85);
        const QByteArray small = jpeg::encode(thumbnail(portrait, QSize(thumbWidth, thumbHeight)), 85);
        photo.run({code, 0, fb::Value::bytes(full), fb::Value::bytes(small)});
        ++summary.photos;
    }
    ti.commit();

    // Waiting teams: each team's identifier comes from the queue generator, as the
    // registration dialog takes it.
    struct Team { int location; const char *kind; int players; };
    const Team teams[] = {{1, "DUPLA", 4}, {1, "Individual", 2}, {1, "Individual", 2}, {1, "DUPLA", 4},
                          {2, "Individual", 2}, {2, "DUPLA", 4}, {3, "Sozinho", 1}, {3, "Individual", 2}};
    Batch entry(club, t, QStringLiteral(
        "insert into cadastrados (Evento, Matricula, Nome, Data, sorteio, Equipe, Categoria, PAGO)"
        " values (?, ?, (select nomedotitular from ass001 where numerodacota = ?), current_date, 0, ?, ?, 'F')"));
    size_t next = 0;
    for (const Team &team : teams) {
        const int teamId = exec(QStringLiteral("select gen_id(gen_cadastrados, 1) from padrao")).rows[0][0].toInt();
        for (int p = 0; p < team.players && next < activeMembers.size(); ++p, ++next) {
            const int code = activeMembers[next * 7 % activeMembers.size()];
            entry.run({team.location, code, code, QString::number(teamId), QString::fromLatin1(team.kind)});
            ++summary.waitingEntries;
        }
    }
    t.commit();

    writeSettings(options.settingsFile, databaseString(options, clubPath), databaseString(options, imagesPath),
                  !options.server.isEmpty());
    return summary;
}

} // namespace demo
