#pragma once
// Builds the demo club: club, images and support databases (embedded files, or the club and
// images databases on a Firebird server) and a "tembro.ini" that points at them.

#include <QString>
#include <QStringList>

namespace demo {

struct DemoOptions {
    QString outputFolder;   // where the database files go
    QString settingsFile;   // the "tembro.ini" to write (beside the program)
    int members = 300;
    int photos = -1;        // members with a photo (the first ones); -1: every member
    // Pictures of real faces given, in this order, to the members from the second on (the
    // first waits in a queue from the start) instead of painted portraits, so the face
    // engine has someone to recognise who can still enter a queue.
    QStringList facePhotos;
    quint32 seed = 20261215;
    bool replace = false;   // replace databases that already exist
    // A Firebird server ("host" or "host/port") that creates the club and images databases
    // in outputFolder, as SYSDBA with `serverPassword`; the settings file then names them
    // through it. The support database stays an embedded file. Empty: all embedded.
    QString server;
    QString serverPassword;
    // Games of queue history to write over the last year (0: none).
    int historyGames = 0;
};

// The default folder of the databases: "demo" in the working folder beside a portable program
// (its folder is writable), else "demo" in the user's data folder ($XDG_DATA_HOME/filaeventos,
// else ~/.local/share/filaeventos), wherever the builder is started from.
QString defaultOutputFolder();
// The default settings file: the "tembro.ini" the board installed beside the builder reads.
// Neither default creates a folder; the builder makes them when it writes.
QString defaultSettingsFile();

struct DemoSummary {
    int locations = 0;
    int courts = 0;
    int members = 0;
    int dependants = 0;
    int students = 0;
    int preRegistrations = 0;
    int cards = 0;
    int photos = 0;
    int waitingEntries = 0;
    int historyGames = 0;
    int historyEntries = 0;
};

// Throws fb::Error (or std::runtime_error) when a database cannot be built.
DemoSummary buildDemo(const DemoOptions &options);

} // namespace demo
