/*
 * Builds a demonstration club: three databases made from the schema scripts, filled with invented
 * members, and a settings file that names two of them. buildDemo drives everything and the other
 * functions serve it. Two transactions stay open side by side, one on the club and one on the
 * images, with a Batch for each repeated insert. Rows go in so that later steps can use earlier
 * ones: courts and categories, then members, then the waiting teams and the play history drawn
 * from them. One seeded generator supplies the random values of the member loop, so the order of
 * its draws is part of the result.
 */
#include "db/demo/DemoBuilder.h"

#include "common/JpegCodec.h"
#include "common/LocaisConfiguracao.h"
#include "common/Programa.h"
#include "db/DatabaseSchemas.h"
#include "db/demo/HistoricoDemo.h"
#include "db/demo/PortraitPainter.h"
#include "fb/Connection.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

namespace demo {

namespace {

// UTF-8 bytes, so every use goes through QString::fromUtf8. A name is picked by a draw bounded by
// the size of the list, so adding, removing or moving an entry changes the club that a given seed
// produces.
const char *const kFirstNames[] = {
    "Ana", "João", "Maria", "José", "Antônio", "Francisca", "Carlos", "Paulo", "Pedro", "Lucas",
    "Luíza", "Gabriel", "Rafael", "Mariana", "Juliana", "Fernanda", "Marcos", "Luís", "Beatriz", "Letícia",
    "Camila", "Bruno", "Thiago", "Patrícia", "Aline", "Sérgio", "Cláudia", "Renata", "Rodrigo", "Vinícius",
    "Gustavo", "Helena", "Cecília", "Otávio", "Jéssica", "André", "Fábio", "Márcia", "Vitória", "Caio",
};
// Drawn twice for each member, as middle and last name, and the last one is passed on to the
// dependants. The names with an apostrophe reach the database as statement parameters, so they
// need no escaping.
const char *const kSurnames[] = {
    "Silva", "Santos", "Oliveira", "Souza", "Rodrigues", "Ferreira", "Alves", "Pereira", "Lima", "Gomes",
    "Costa", "Ribeiro", "Martins", "Carvalho", "Araújo", "Melo", "Barbosa", "Cardoso", "Rocha", "Dias",
    "Nascimento", "Moreira", "Nunes", "Marques", "Machado", "Mendes", "Freitas", "Simões", "Conceição", "Sant'Ana",
    "D'Ávila", "Brandão", "Guimarães", "Patrício", "Damásio", "Câmara", "Falcão", "Leão", "Magalhães", "Peçanha",
};

struct Location {
    int code;
    const char *name;
    // A null name is stored as SQL null. A capacity of 0 keeps the court in the table but out of
    // the generated history.
    struct Court { int code; const char *name; int number; int capacity; };
    std::vector<Court> courts;
};

// Read twice by buildDemo, to insert the rows and later to list the courts the history may use, so
// both work from the same codes. The list is built on the first call and shared by reference.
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
    // Words of one or two letters are skipped, so "Maria de Souza" gives "MS", and the result is
    // cut to three letters.
    for (const QString &part : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (part.size() > 2)
            out += part.at(0).toUpper();
    return out.left(3);
}

// Letterboxes an image into a white box of the thumbnail size.
QImage thumbnail(const QImage &photo, QSize box)
{
    // A new QImage has undefined pixels, so the fill has to come before the drawing; it also gives
    // the white margins. A 300 x 300 photo in a 120 x 160 box is scaled to 120 x 120 and drawn at
    // x 0, y 20.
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
    // Prepares at once, on the transaction given here, which buildDemo has started by then. Each
    // Batch is declared after its transaction and so is destroyed before it.
    Batch(fb::Connection &connection, fb::Transaction &transaction, const QString &sql)
        : statement_(connection, transaction)
    {
        statement_.prepare(sql);
    }
    // Values are bound by position: the list must follow the order of the question marks in the
    // SQL, which is not always the order of the columns, since some columns are given fixed values
    // in the statement.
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
    // With server "localhost" and path /demo/club.fdb this gives "localhost:/demo/club.fdb";
    // without a server the path stands alone.
    return options.server.isEmpty() ? path : options.server + QLatin1Char(':') + path;
}

void prepareFile(const QString &path, bool replace)
{
    if (!QFileInfo::exists(path))
        return;
    // buildDemo calls this for the three paths before it creates anything, so without replace an
    // existing file stops the build with nothing deleted and no database made.
    if (!replace)
        throw fb::Error(QStringLiteral("%1 já existe (use --replace para criá-la de novo)").arg(path));
    QFile::remove(path);
}

void writeSettings(const QString &settingsFile, const QString &clubPath, const QString &imagesPath, bool onServer)
{
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    QFile file(settingsFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw fb::Error(QStringLiteral("Não foi possível gravar %1").arg(settingsFile));
    // The three texts go in through a single arg call, which replaces all the markers in one pass;
    // with chained calls, a path that itself contains something like %2 would be altered by the
    // next one.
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

// The user and character set of the embedded settings stay in force on a server too; only the
// database string and the password change.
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

QString defaultOutputFolder()
{
    // In portable mode this is a relative name, which buildDemo resolves against the working
    // folder when it makes the paths absolute.
    const QString nome = QStringLiteral("demo");
    return locaisConfiguracao::portatil() ? nome : QDir(locaisConfiguracao::pastaDadosUsuario()).filePath(nome);
}

QString defaultSettingsFile()
{
    const QString pasta = locaisConfiguracao::portatil() ? programa::pasta() : locaisConfiguracao::pastaUsuario();
    return QDir(pasta).filePath(QStringLiteral("tembro.ini"));
}

DemoSummary buildDemo(const DemoOptions &options)
{
    DemoSummary summary;
    QDir().mkpath(options.outputFolder);
    const QDir out(options.outputFolder);
    // Absolute paths, because the settings file and the server read them without knowing the
    // folder this program was run from.
    const QString clubPath = out.absoluteFilePath(QStringLiteral("club.fdb"));
    const QString imagesPath = out.absoluteFilePath(QStringLiteral("imagens.fdb"));
    const QString supportPath = out.absoluteFilePath(QStringLiteral("suporte.fdb"));
    for (const QString &path : {clubPath, imagesPath, supportPath})
        prepareFile(path, options.replace);

    // An extra draw, or one left out, shifts every value drawn after it. The same seed repeats the
    // same draws, but many dates are counted back from the current day, so two builds match fully
    // only when made on the same day.
    QRandomGenerator rng(options.seed);
    fb::Connection club;
    db::createDatabase(club, paramsFor(options, clubPath), db::DatabaseKind::Club);
    fb::Connection images;
    db::createDatabase(images, paramsFor(options, imagesPath), db::DatabaseKind::Images);
    {
        fb::Connection support;
        // Created through the embedded engine even when a server is given, and left with just its
        // schema: nothing below writes to it and the settings file does not name it.
        db::createDatabase(support, db::embeddedParams(supportPath), db::DatabaseKind::Support);
    }

    fb::Transaction t(club);
    t.start();
    // For statements run once: each call prepares its own, inside the club transaction, so its
    // effect is committed or lost together with the rows of the batches.
    auto exec = [&](const QString &sql) {
        fb::Statement st(club, t);
        st.prepare(sql);
        return st.execute();
    };
    exec(QStringLiteral("update padrao set NOMEDOCLUBE = 'Clube Recreativo Demonstração', CODIGODOCLUBE = 1,"
                        " CIDADEDOCLUBE = 'São Paulo', ESTADODOCLUBE = 'SP'"));
    // The member search offers students, dependants and the activities column.
    exec(QStringLiteral("update PERSONALIZACAO set MODULO_NAO_SOCIO = 'T', MODULO_DEPENDENTES = 'T',"
                        " MODULO_ATIVIDADES = 'T', MODULO_MENSALIDADES = 'T', TXT_ALUNOS = 'Alunos (não sócios)',"
                        " TXT_MATRICULA_EMPRESA = 'Matrícula na Empresa'"));

    // Locations and courts.
    Batch location(club, t, QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO, ATIVO, INICIO) values (?, ?, 'T', current_date)"));
    // The quotes make the column name case-sensitive, so LOCAL must stay in capitals.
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
    // "Remido" is released from billing: its members show their last fee, not dataremido.
    Batch category(club, t, QStringLiteral("insert into cat001 (Codigo, Descricao, liberadocobranca, categoria_naosocio) values (?, ?, ?, ?)"));
    // Codes are the list position plus one, so i == 2 marks "Remido" (code 3) and i == 3 marks
    // "Aluno" (code 4). The member loop tests for code 4 to recognise students; reordering the
    // list means changing these numbers as well.
    for (int i = 0; i < categories.size(); ++i)
        category.run({i + 1, categories[i], i == 2 ? QStringLiteral("T") : QStringLiteral("F"),
                      i == 3 ? QStringLiteral("T") : QStringLiteral("F")});
    const QStringList relations = {QStringLiteral("Cônjuge"), QStringLiteral("Filho(a)"), QStringLiteral("Neto(a)"),
                                   QStringLiteral("Acompanhante")};
    Batch relation(club, t, QStringLiteral("insert into parente (Codigo, Descricao, LimiteporSocio) values (?, ?, 10)"));
    for (int i = 0; i < relations.size(); ++i)
        relation.run({i + 1, relations[i]});

    // Members, dependants, contacts.
    Batch member(club, t, QStringLiteral(
        "insert into ass001 (numerodacota, nomedotitular, ativo, apelido, cotaalfa, CIC, tipocadastro, categoriadacota,"
        " datanascimento, Matricula_Empresa, dataremido, datanovacategoria) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Batch dependant(club, t, QStringLiteral(
        "insert into dep001 (cotadependente, codigodependente, nomedependente, ativo, grauparentesco, datanascimento, CIC)"
        " values (?, ?, ?, ?, ?, ?, ?)"));
    Batch contact(club, t, QStringLiteral("insert into COMUNICACAO (COTA, TIPO, INFORMACAO) values (?, ?, ?)"));
    Batch card(club, t, QStringLiteral(
        "insert into carteiras (codusuario, tipousuario, situacao, codigo_gerado) values (?, ?, ?, ?)"));
    Batch corporatePhone(club, t, QStringLiteral("insert into claro_titular (MATRICULA, TELEFONE) values (?, ?)"));
    Batch fee(club, t, QStringLiteral(
        "insert into TAXAS (Cota, data, situacao, valor, taxa_periodica, produto) values (?, ?, ?, 150, 1, -1)"));
    Batch title(club, t, QStringLiteral(
        "insert into CONTATOS (COTA, DATAHORA, DATA, FUNCAO, SITUACAO) values (?, current_timestamp, current_date, 1003, ?)"));
    Batch activity(club, t, QStringLiteral(
        "insert into ACAD_PARTICIPACAO (COTANUMERO, DATAINICIO, DATAFIM, ULTIMOPAGAMENTO) values (?, ?, null, ?)"));

    // The images are another database, so they need a transaction of their own. It is committed
    // when the photos are done, well before the club's.
    fb::Transaction ti(images);
    ti.start();
    // Used when the images database has no settings row; otherwise its own thumbnail size replaces
    // both values.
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
    // The second parameter is the dependant's code. The photos stored here pass 0, for the member
    // in person, as dependants are numbered from 1.
    Batch photo(images, ti, QStringLiteral(
        "insert into fotos (codigo, tipo, codigodependente, imagem, datahora, tipoimg, imagem_mini, tipoimg_mini,"
        " datahora_mini, informacoes, IDENTIFICACAO_FACIAL) values (?, 0, ?, ?, current_timestamp, 'jpg', ?, 'jpg',"
        " current_timestamp, '', 'T')"));

    // Two lists with different rules: the active members fill the waiting teams, while the history
    // may draw on every member, inactive ones included.
    std::vector<int> activeMembers;
    std::vector<HistoryMember> historyMembers;
    for (int i = 0; i < options.members; ++i) {
        const int code = 1001 + i;
        const QString first = QString::fromUtf8(kFirstNames[rng.bounded(static_cast<int>(std::size(kFirstNames)))]);
        const QString middle = QString::fromUtf8(kSurnames[rng.bounded(static_cast<int>(std::size(kSurnames)))]);
        const QString last = QString::fromUtf8(kSurnames[rng.bounded(static_cast<int>(std::size(kSurnames)))]);
        const QString name = first + QLatin1Char(' ') + middle + QLatin1Char(' ') + last;
        // The draw runs from 0 to 99, so about 92 members in 100 are active.
        const bool active = rng.bounded(100) >= 8;
        const int categoryCode = 1 + rng.bounded(static_cast<int>(categories.size()));
        // Students are the members of the students' category; every 17th record is a
        // pre-registration.
        fb::Value kind;
        // A student stays a student even at a position meant for a pre-registration, so fewer than
        // one record in 17 may end up as "P". For the remaining members the kind stays null.
        if (categoryCode == 4) {
            kind = QStringLiteral("A");
            ++summary.students;
        } else if (i % 17 == 9) {
            kind = QStringLiteral("P");
            ++summary.preRegistrations;
        }
        QString cpf;
        for (int d = 0; d < 11; ++d)
            cpf += QChar(u'0' + rng.bounded(10));
        // The draw adds 0 to 19999 days, so births run from January 1950 into October 2004.
        const QDate born = QDate(1950, 1, 1).addDays(rng.bounded(20000));
        const QDate today = QDate::currentDate();
        const QDate joined = today.addDays(-30 - rng.bounded(3000));
        // The first day of a random month of the current year, as text: a draw of 2 gives month 3,
        // padded to "03".
        const QString remido = QStringLiteral("%1-%2-01").arg(today.year()).arg(1 + rng.bounded(12), 2, 10, QLatin1Char('0'));
        // Code 1001 is stored as "001001" in cotaalfa and, from 1001 * 7 = 7007, as "E07007" in
        // Matricula_Empresa. The full name is kept in capitals and the first name, as drawn,
        // becomes the nickname.
        member.run({code, name.toUpper(), active ? QStringLiteral("T") : QStringLiteral("F"), first,
                    QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0')), cpf, kind, categoryCode, born,
                    QStringLiteral("E%1").arg(code * 7 % 100000, 5, 10, QLatin1Char('0')), remido, joined});
        ++summary.members;
        // A card: facility (1 to 200) and number, stored as the identifier FormataIdentificador
        // makes of them in mode 1 (facility as 2 hex digits, number as 4, in decimal).
        {
            // For code 1001 the facility is 1 + 1001 % 200 = 2 and the number 1001; joined they
            // are 2 * 65536 + 1001 = 132073, stored as "0000132073".
            const int facility = 1 + code % 200;
            const int number = code % 65536;
            const quint32 joinedHex = (static_cast<quint32>(facility) << 16) | static_cast<quint32>(number);
            card.run({code, 1, QStringLiteral("0"), QStringLiteral("%1").arg(joinedHex, 10, 10, QLatin1Char('0'))});
            ++summary.cards;
        }
        if (i % 5 == 0)
            corporatePhone.run({code, QStringLiteral("119%1").arg(code * 13 % 100000000, 8, 10, QLatin1Char('0'))});
        // Paid fees for most members, an unpaid one now and then.
        if (i % 4 != 3) {
            // One to three monthly fees, oldest first, the latest dated a month ago. The draw
            // happens only for members who get fees, so changing the condition above changes
            // everything drawn afterwards.
            const int months = 1 + rng.bounded(3);
            for (int m = months; m >= 1; --m)
                fee.run({code, today.addMonths(-m), QStringLiteral("P")});
        }
        // Multiples of six are even and the members skipped above have odd positions, so whoever
        // owes a fee also has paid ones.
        if (i % 6 == 0)
            fee.run({code, today, QStringLiteral("A")});
        if (i % 11 == 0)
            title.run({code, QStringLiteral("Título %1 renovado").arg(code)});
        if (i % 7 == 0)
            activity.run({code, joined, today.addDays(-rng.bounded(60))});
        if (active)
            activeMembers.push_back(code);
        historyMembers.push_back({code, name.toUpper()});

        // Form D splits an accented letter into its base letter and a mark, and the expression
        // then drops the mark: "João" gives "joao". Lower case has to come first, since capitals
        // would be dropped too. The member's code added below tells equal first names apart.
        const QString login = first.toLower().normalized(QString::NormalizationForm_D).remove(QRegularExpression(QStringLiteral("[^a-z]")));
        contact.run({code, QStringLiteral("T"), QStringLiteral("(11) 3%1-%2").arg(rng.bounded(100, 999)).arg(rng.bounded(1000, 9999))});
        contact.run({code, QStringLiteral("E"), QStringLiteral("%1.%2@exemplo.com.br").arg(login).arg(code)});

        const int dependants = rng.bounded(4);
        for (int d = 1; d <= dependants; ++d) {
            const QString depFirst = QString::fromUtf8(kFirstNames[rng.bounded(static_cast<int>(std::size(kFirstNames)))]);
            // The first dependant is the spouse (code 1); the others draw codes 2 to 4 of the
            // relationship list, so the bound of 3 has to follow the length of that list.
            const int relationCode = d == 1 ? 1 : 2 + rng.bounded(3);
            QString depCpf;
            for (int k = 0; k < 11; ++k)
                depCpf += QChar(u'0' + rng.bounded(10));
            dependant.run({code, d, (depFirst + QLatin1Char(' ') + last).toUpper(), QStringLiteral("T"), relationCode,
                           QDate(1960, 1, 1).addDays(rng.bounded(20000)), depCpf});
            ++summary.dependants;
        }

        // A negative limit means photos for everyone, 0 for nobody, n for the first n members.
        // This leaves the rest of the loop body, so a step that concerns every member belongs
        // above it.
        if (options.photos >= 0 && i >= options.photos)
            continue;
        // Face photos start at the second member: the first one already waits in a queue.
        QImage portrait;
        // The first supplied photo goes to the member at position 1, code 1002. A file that cannot
        // be loaded ends the build instead of falling back to a painted portrait.
        const int face = i - 1;
        if (face >= 0 && face < options.facePhotos.size() && !portrait.load(options.facePhotos[face]))
            throw std::runtime_error("não foi possível ler a foto de rosto " + options.facePhotos[face].toStdString());
        // Still null when no face photo was supplied for this member. The multiplication is
        // unsigned and wraps, which sets the seeds of neighbouring codes far apart. Nothing is
        // drawn from the shared generator here, so changing the number of photos leaves the other
        // data as it was.
        if (portrait.isNull())
            portrait = paintPortrait(options.seed ^ static_cast<quint32>(code * 2654435761u), initialsOf(name));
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
    // Runs on across the teams, so each one continues where the previous team stopped picking.
    size_t next = 0;
    for (const Team &team : teams) {
        // The select advances the generator once per row of padrao and reads the first result, so
        // that table must have a row.
        const int teamId = exec(QStringLiteral("select gen_id(gen_cadastrados, 1) from padrao")).rows[0][0].toInt();
        // When the active members run out, the last teams are left short or empty, and no index is
        // computed on an empty list.
        for (int p = 0; p < team.players && next < activeMembers.size(); ++p, ++next) {
            // Steps of seven scatter the picks over the list: with 100 active members they start
            // at 0, 7 and 14, and the sixteenth is 15 * 7 % 100 = 5.
            const int code = activeMembers[next * 7 % activeMembers.size()];
            // The code is passed twice, once as the entry's own number and once for the subselect
            // that copies the name from the member's row.
            entry.run({team.location, code, code, QString::number(teamId), QString::fromLatin1(team.kind)});
            ++summary.waitingEntries;
        }
    }
    // The queue's history knows when each waiting entry was made, as the board records it.
    exec(QStringLiteral("insert into HISTORICO_FILA (INSCRICAO, EVENTO, MATRICULA, NOME, EQUIPE, CATEGORIA, ENTRADA_FILA) "
                        "select codigo, Evento, Matricula, Nome, Equipe, Categoria, current_timestamp from cadastrados where PAGO = 'F'"));
    // Play-time limits in the first location; the others have none.
    for (const auto &[kind, minutes] : demoLimits())
        exec(QStringLiteral("insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) values (1, '%1', %2)").arg(kind).arg(minutes));
    if (options.historyGames > 0) {
        // Leaves out the court with capacity 0, which gives nine courts out of the ten in the
        // list.
        std::vector<HistoryCourt> inUse;
        for (const Location &l : locations())
            for (const Location::Court &c : l.courts)
                if (c.capacity > 0)
                    inUse.push_back({l.code, c.code});
        // Writes within the same club transaction, but receives the seed itself rather than the
        // generator, so the draws made above do not affect it.
        const HistorySummary h = buildHistory(club, t, inUse, historyMembers, options.historyGames, options.seed);
        summary.historyGames = h.games;
        summary.historyEntries = h.entries;
    }
    t.commit();

    // Written last, after the commit: a build that fails earlier leaves an existing settings file
    // untouched. The names come from databaseString, as they do for the connections, so both point
    // to the same databases.
    writeSettings(options.settingsFile, databaseString(options, clubPath), databaseString(options, imagesPath),
                  !options.server.isEmpty());
    return summary;
}

} // namespace demo
