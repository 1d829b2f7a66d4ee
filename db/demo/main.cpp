// filaeventos-demo: builds the demo club databases and the settings file that opens them.

#include "db/demo/DemoBuilder.h"
#include "fb/Error.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

// Turns the command line into DemoOptions, hands them to buildDemo and reports the result: a
// summary on standard output and status 0, or the error's text on standard error and status 1.
int main(int argc, char **argv)
{
    // The platform plugin is chosen when QGuiApplication is constructed, so this must come first.
    // Offscreen lets the tool run without a display, while a platform already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationVersion(QStringLiteral(FILAEVENTOS_VERSAO));
    // Qt's own words of the help ("Uso:", "Opções:") in Portuguese, as the board has them.
    QTranslator traducao;
    // When the translation isn't found, the help simply keeps Qt's built-in English words. The
    // translator is a local of main because it has to live as long as the application uses it.
    if (traducao.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QGuiApplication::installTranslator(&traducao);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cria as bases de um clube de demonstração e o arquivo de configurações que as abre."));
    parser.addHelpOption();
    parser.addVersionOption();
    // By default the databases go to the user's data folder and the settings where the board
    // installed beside this tool reads them; a portable build keeps both beside it.
    parser.addOption({QStringLiteral("output"), QStringLiteral("Pasta das bases de dados (padrão: %1).").arg(demo::defaultOutputFolder()),
                      QStringLiteral("pasta"), demo::defaultOutputFolder()});
    parser.addOption({QStringLiteral("ini"), QStringLiteral("Arquivo de configurações a gravar (padrão: %1).").arg(demo::defaultSettingsFile()),
                      QStringLiteral("arquivo"), demo::defaultSettingsFile()});
    parser.addOption({QStringLiteral("members"), QStringLiteral("Número de sócios (padrão: 300)."), QStringLiteral("quantidade"), QStringLiteral("300")});
    // The default -1 passes through to DemoOptions, where it means every member; 0 asks for no
    // photos.
    parser.addOption({QStringLiteral("photos"), QStringLiteral("Sócios com foto, os primeiros (padrão: todos)."), QStringLiteral("quantidade"),
                      QStringLiteral("-1")});
    // There is no default here, so leaving the option out gives an empty list.
    parser.addOption({QStringLiteral("face-photo"), QStringLiteral("Foto de um rosto real para o próximo sócio (pode repetir)."),
                      QStringLiteral("arquivo")});
    parser.addOption({QStringLiteral("replace"), QStringLiteral("Substitui as bases que já existem.")});
    parser.addOption({QStringLiteral("historico"), QStringLiteral("Jogos de histórico da fila a gravar no último ano (padrão: 0)."),
                      QStringLiteral("jogos"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("servidor"),
                      QStringLiteral("Servidor Firebird (\"host\" ou \"host/porta\") que cria as bases na pasta de saída; a senha do "
                                     "SYSDBA vem de FILAEVENTOS_SENHAPADRAOADMINISTRADOR."),
                      QStringLiteral("servidor")});
    // Prints the help or version, or an error for an unknown option, and ends the program itself
    // in those cases; the code below sees only a command line that parsed.
    parser.process(app);

    demo::DemoOptions options;
    options.outputFolder = parser.value(QStringLiteral("output"));
    options.settingsFile = parser.value(QStringLiteral("ini"));
    // toInt gives 0 for text that isn't a number, here and for the photos and history counts, so a
    // mistyped count arrives as 0 and not as the default.
    options.members = parser.value(QStringLiteral("members")).toInt();
    options.photos = parser.value(QStringLiteral("photos")).toInt();
    options.replace = parser.isSet(QStringLiteral("replace"));
    // values returns each repetition in command line order, which matters because the pictures are
    // matched to members by position, starting with the second member.
    options.facePhotos = parser.values(QStringLiteral("face-photo"));
    options.historyGames = parser.value(QStringLiteral("historico")).toInt();
    options.server = parser.value(QStringLiteral("servidor"));
    // The password is read from the environment, not from an option, so it doesn't show among the
    // program's arguments. It is empty when the variable isn't set.
    options.serverPassword = qEnvironmentVariable("FILAEVENTOS_SENHAPADRAOADMINISTRADOR");
    try {
        const demo::DemoSummary s = demo::buildDemo(options);
        std::printf("Demonstração criada: %d locais, %d quadras, %d sócios (%d alunos, %d pré-cadastros), %d dependentes,"
                    " %d carteiras, %d fotos, %d inscrições na fila\n",
                    s.locations, s.courts, s.members, s.students, s.preRegistrations, s.dependants, s.cards, s.photos,
                    s.waitingEntries);
        // The history line appears only when games were written, so a run with the default of 0
        // prints the first summary alone.
        if (s.historyGames > 0)
            std::printf("Histórico: %d jogos, %d inscrições\n", s.historyGames, s.historyEntries);
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Demonstração não criada: %s\n", e.what());
        return 1;
    }
}
