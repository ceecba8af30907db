// An installed program folder and a publisher's server for the updater's tests: a knowledge
// base holding the physician's records, the programs' files, a key pair made for the test and
// a local HTTP server publishing a signed package.
#pragma once

#include "testlib/local_http_server.h"
#include "testlib/scripted_services.h"
#include "updater/package_signature.h"
#include "updater/package_writer.h"
#include "updater/update_job.h"
#include "updater/updater_shell.h"

#include <QDate>
#include <QMap>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace symptora::test {

// A knowledge-base file with every table, labelled versionText, as bytes.
QByteArray knowledgeBaseBytes(const QString& versionText, const QStringList& statements = {});

// Every file under folder, by relative path, with its bytes.
QMap<QString, QByteArray> folderContents(const QString& folder);

struct InstalledProgram {
    InstalledProgram();
    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    QMap<QString, QByteArray> contents() const { return folderContents(path()); }

    QTemporaryDir dir;
};

// The rows of the installed knowledge base that belong to the physician.
inline const QStringList kPhysicianRecords = {
    QStringLiteral(
        "INSERT INTO Fiche (N, ID, S, A, D) VALUES (7, 'Dupont   [01/02/2025  10:00:00]', "
        "'h', '2', 'Grippe')"),
    QStringLiteral("INSERT INTO diagnostics_parallele (ID, Analyse, Save) VALUES "
                   "('Dupont   [01/02/2025  10:00:00]', 'Analyse 1', 1)"),
    QStringLiteral("INSERT INTO Score (Date_Heure, J, T, S) VALUES ('01/02/2025 10:05', 8, 10, "
                   "'80 %')"),
    QStringLiteral("UPDATE Prm SET V = '/opt/praxilo/praxilo' WHERE T = 'PX_EXE_Path'"),
};

struct PublishedRelease {
    // Files of the new release; the server publishes them packed and signed.
    explicit PublishedRelease(QList<updater::PackageFile> files = defaultFiles());
    static QList<updater::PackageFile> defaultFiles();

    // Packs files (as the publisher's tool does) and serves the package and its signature.
    void publish(const QList<updater::PackageFile>& files);
    void serve(const QByteArray& package, const QByteArray& signature);
    updater::UpdateSettings settingsFor(const QString& folder) const;

    LocalHttpServer server;
    updater::KeyPair keys = updater::generateKeyPair();
    QByteArray package;
};

// The updater's message boxes and restarts, recorded.
class RecordingUpdaterShell final : public updater::UpdaterShell {
public:
    QStringList messages;
    std::vector<std::pair<QString, QString>> started;
    void showMessage(QWidget*, const QString& text) override { messages.append(text); }
    bool startDetached(const QString& program, const QString& workingFolder) override {
        started.emplace_back(program, workingFolder);
        return true;
    }
};

// One value of a query on a knowledge-base file, as text.
QString queryText(const QString& path, const char* sql);

// The installed program is one release whole (3.5 as installed, or 3.6 as published), never a
// mix, holds the physician's sheets, and no journal, kept files or staging remain.
void expectOneWholeReleaseWithTheSheets(const InstalledProgram& program);

} // namespace symptora::test
