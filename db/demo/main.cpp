// filaeventos-demo: builds the demo club databases and the settings file that opens them.

#include "db/demo/DemoBuilder.h"
#include "common/LocaisConfiguracao.h"
#include "fb/Error.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationVersion(QStringLiteral(FILAEVENTOS_VERSAO));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the demo club databases."));
    parser.addHelpOption();
    parser.addVersionOption();
    // By default the settings go where the board installed beside this tool reads them.
    const QString iniPadrao = QDir(locaisConfiguracao::pastaIni()).filePath(QStringLiteral("tembro.ini"));
    parser.addOption({QStringLiteral("output"), QStringLiteral("Folder of the database files."), QStringLiteral("folder"), QStringLiteral("demo")});
    parser.addOption({QStringLiteral("ini"), QStringLiteral("Settings file to write."), QStringLiteral("file"), iniPadrao});
    parser.addOption({QStringLiteral("members"), QStringLiteral("Number of members."), QStringLiteral("count"), QStringLiteral("300")});
    parser.addOption({QStringLiteral("photos"), QStringLiteral("Members with a photo (default: all)."), QStringLiteral("count"), QStringLiteral("-1")});
    parser.addOption({QStringLiteral("face-photo"), QStringLiteral("A real face photo for the next member (repeatable)."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("replace"), QStringLiteral("Replace existing databases.")});
    parser.addOption({QStringLiteral("historico"), QStringLiteral("Games of queue history to write over the last year."),
                      QStringLiteral("games"), QStringLiteral("0")});
    parser.process(app);

    demo::DemoOptions options;
    options.outputFolder = parser.value(QStringLiteral("output"));
    options.settingsFile = parser.value(QStringLiteral("ini"));
    options.members = parser.value(QStringLiteral("members")).toInt();
    options.photos = parser.value(QStringLiteral("photos")).toInt();
    options.replace = parser.isSet(QStringLiteral("replace"));
    options.facePhotos = parser.values(QStringLiteral("face-photo"));
    options.historyGames = parser.value(QStringLiteral("historico")).toInt();
    try {
        const demo::DemoSummary s = demo::buildDemo(options);
        std::printf("Demo built: %d locations, %d courts, %d members (%d students, %d pre-registrations), %d dependants,"
                    " %d cards, %d photos, %d waiting entries\n",
                    s.locations, s.courts, s.members, s.students, s.preRegistrations, s.dependants, s.cards, s.photos,
                    s.waitingEntries);
        if (s.historyGames > 0)
            std::printf("History: %d games, %d entries\n", s.historyGames, s.historyEntries);
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Demo not built: %s\n", e.what());
        return 1;
    }
}
