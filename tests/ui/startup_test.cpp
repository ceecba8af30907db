/*
 * Runs the program's start, and once its close, against a temporary program folder with scripted
 * boxes and a recorded process starter. A test lays out the files, the publisher's answer and the
 * buttons to press, then calls shell.start(), which returns whether the program goes on. The start
 * can end before a window exists, at the presentation box or after it, and the checks on boxes,
 * window, exit code and files tell these stages apart. The arranging has to be finished before
 * start(). Helpers halfway down read, damage and write-protect files so that a folder can be
 * compared before and after a start.
 */
#include "core/instance_lock.h"
#include "core/kb_query.h"
#include "core/prm_settings.h"
#include "core/product_info.h"
#include "core/update_decision.h"
#include "shell_fixture.h"
#include "testlib/instance_probe.h"
#include "testlib/local_http_server.h"
#include "ui/http_content_fetcher.h"
#include "ui/main_window.h"
#include "ui/splash_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace symptora;
using namespace symptora::test;

namespace {

// Expected both when the connection is refused and when a server accepts the request but stays
// silent.
const QString kNoConnection =
    QStringLiteral("[Vérification de version : Pas de connexion au site web]");

// The presentation is a message box, not a dialog window, and its title sets it apart from the
// program's other boxes.
bool isPresentation(const ScriptedDialogs::Shown& shown) {
    return !shown.isDialog && shown.title == QStringLiteral("Informations");
}

TEST(Startup, goesFromTheLookThroughThePresentationToThePatientSheet) {
    ShellFixture shell;
    // The publisher's file names the version that the knowledge base label carries, so the status
    // must be up to date.
    shell.content.contents[informationFileUrl(shell.publisher.host)] = QStringLiteral("3.5");
    // Shows that the checks inside the callback really ran; they would pass unnoticed if the
    // presentation did not appear.
    bool presentationSeen = false;
    // start() does not return until the presentation is answered, so the state in between can be
    // examined only from this callback. It stays in place for showAndActivate(), where the sheet
    // dialog takes the second branch.
    shell.dialogs.onShown = [&](const ScriptedDialogs::Shown& shown) {
        TForm1& window = shell.window();
        if (isPresentation(shown)) {
            presentationSeen = true;
            // Everything before the presentation is done, the window is not shown yet.
            EXPECT_EQ(shell.appearanceBytes(), QByteArray("Cyan Dusk\r\n"));
            // The cast gives null when the splash is absent or of another type. The test for null
            // further down lets the callback go on after a failed expectation instead of crashing.
            auto* splash = qobject_cast<TForm6*>(topLevel(QStringLiteral("TForm6")));
            EXPECT_TRUE(splash != nullptr && splash->isVisible());
            if (splash != nullptr) {
                EXPECT_EQ(splash->size(), QSize(654, 437));
                EXPECT_EQ(splash->Label1->text(), QStringLiteral("Symptora 3.5"));
                EXPECT_EQ(splash->Label2->text(),
                          QStringLiteral("Logiciel d'aide au diagnostic en médecine générale"));
            }
            EXPECT_EQ(window.windowTitle(), QStringLiteral("Symptora 3.5"));
            EXPECT_TRUE(
                QDir(shell.documents.path()).exists(QStringLiteral("Symptora/Diagnostics")));
            EXPECT_TRUE(QDir(shell.documents.path()).exists(QStringLiteral("Symptora/Notes")));
            // The window has been made and titled by now, but stays hidden with its search off
            // until the presentation is accepted.
            EXPECT_FALSE(window.isVisible());
            EXPECT_FALSE(window.searchEnabled());
        } else if (shown.isDialog) {
            // The order is reversed for the sheet dialog: the main window must already be visible
            // and the splash destroyed, not merely hidden.
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(topLevel(QStringLiteral("TForm6")), nullptr);
        }
    };

    ASSERT_TRUE(shell.start());
    EXPECT_TRUE(presentationSeen);
    EXPECT_TRUE(shell.window().searchEnabled());
    EXPECT_EQ(topLevel(QStringLiteral("TForm6")), nullptr);
    ASSERT_TRUE(shell.showAndActivate());

    // The presentation and the sheet dialog, nothing else. The assertion also protects the
    // indexing that follows.
    ASSERT_EQ(shell.dialogs.shown.size(), 2u);
    const auto& presentation = shell.dialogs.shown[0];
    EXPECT_EQ(presentation.icon, MessageIcon::Information);
    EXPECT_EQ(presentation.buttons, MessageButtons(MessageButton::Ok));
    EXPECT_TRUE(presentation.text.startsWith(QStringLiteral("Symptora Version 3.5\r\n")));
    EXPECT_TRUE(presentation.text.contains(QStringLiteral("\r\n[Version à jour]\r\n")));
    EXPECT_EQ(shell.dialogs.log().last(), QStringLiteral("dialog: Fiche patient"));
    // A list of one address means that the information file was asked for once during the start.
    EXPECT_EQ(shell.content.requested,
              QList<QUrl>{QUrl(QStringLiteral("http://publisher.test/Files/Other/Symptora.syx"))});
}

TEST(Startup, theShownWindowOffersANewWorkingSheetAndOnlyTheFirstActivationOpensTheDialog) {
    ShellFixture shell;
    ASSERT_TRUE(shell.start());
    ASSERT_TRUE(shell.showAndActivate());
    TForm1& window = shell.window();

    // The fixture's clock stands at 5 March 2025, 9:04:07. The day comes first, figures are padded
    // to two digits and two spaces part date from time; "Sans nom" stands in for a patient not yet
    // named.
    EXPECT_EQ(window.ComboBox4->itemText(0), QStringLiteral("Sans nom   [05/03/2025  09:04:07]"));
    EXPECT_EQ(window.ComboBox4->currentIndex(), 0);

    // Another window takes the activation away, so that the main window receives a real second
    // one.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Leaves time for a dialog opened from the event loop, which an immediate count would miss.
    QTest::qWait(20);
    // The single dialog is the one that showAndActivate() waited for.
    EXPECT_EQ(std::count_if(shell.dialogs.shown.begin(), shell.dialogs.shown.end(),
                            [](const auto& shown) { return shown.isDialog; }),
              1);
}

TEST(Startup, withoutNetworkThePresentationSaysSoAndTheWindowStillComes) {
    ShellFixture shell;
    HttpContentFetcher offline;
    // A real fetcher is used here in place of the canned contents, aimed at a local port that
    // refuses connections.
    shell.publisher.host = QStringLiteral("http://127.0.0.1:%1").arg(refusedPort());

    ASSERT_TRUE(shell.start(&offline));

    EXPECT_EQ(shell.window().versionStatus(), kNoConnection);
    // The first box is the presentation, which has to carry the same status as the window.
    EXPECT_TRUE(shell.dialogs.messageTexts().first().contains(kNoConnection));
}

TEST(Startup, aSilentServerHoldsTheStartNoLongerThanItsBoundAndIsAskedOnce) {
    ShellFixture shell;
    LocalHttpServer server;
    server.setSilent(true);
    shell.publisher.host = server.host();
    HttpContentFetcher fetcher; // its own timeout is far longer than the start's bound

    ASSERT_TRUE(shell.start(&fetcher));

    EXPECT_EQ(shell.window().versionStatus(), kNoConnection);
    // One request only: the start gives up after its bound and does not ask again.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(Startup, againstThePublisherServerHoldingThisVersionTheStatusIsUpToDate) {
    ShellFixture shell;
    LocalHttpServer server;
    server.answer("/Files/Other/Symptora.syx", {200, "3.5"});
    shell.publisher.host = server.host();
    HttpContentFetcher fetcher;

    ASSERT_TRUE(shell.start(&fetcher));

    // The server's answer is kept as received, and the status is worked out from it: "3.5" equals
    // this version, so there is nothing to update.
    EXPECT_EQ(shell.window().serverInformation(), QStringLiteral("3.5"));
    EXPECT_EQ(shell.window().versionStatus(), QStringLiteral("[Version à jour]"));
}

TEST(Startup, aNewVersionOnTheServerIsHandedToTheUpdaterAndTheProgramEnds) {
    ShellFixture shell;
    shell.content.contents[informationFileUrl(shell.publisher.host)] = QStringLiteral("3.6");
    const QDir folder(shell.programFolder());
    // An empty file will do, because the starter records the launch and runs nothing. The
    // temporary QFile closes it at the end of the statement.
    QFile(folder.filePath(updaterFileName())).open(QIODevice::WriteOnly);

    EXPECT_FALSE(shell.start());

    // The presentation came first and was acknowledged; then the hand-off ended the start.
    ASSERT_EQ(shell.dialogs.shown.size(), 1u);
    EXPECT_TRUE(shell.dialogs.shown[0].text.contains(
        QStringLiteral("[Une nouvelle version 3.6 est disponible]")));
    QFile handOff(folder.filePath(QStringLiteral("Update.tmp")));
    ASSERT_TRUE(handOff.open(QIODevice::ReadOnly));
    // The hand-off holds the new version and a line end, nothing more.
    EXPECT_EQ(handOff.readAll(), QByteArray("3.6\r\n"));
    ASSERT_EQ(shell.starter.started.size(), 1u);
    EXPECT_EQ(shell.starter.started[0].program, folder.filePath(updaterFileName()));
    EXPECT_EQ(shell.starter.started[0].workingFolder, shell.programFolder());
    // start() returned false, yet the exit code is zero: leaving for the updater is a normal end,
    // unlike a refused knowledge base.
    EXPECT_EQ(shell.startup().exitCode(), 0);
}

// Version 3.6 is offered in both cases, but no hand-off can be made or it has already failed. The
// program then starts as usual with the news in its status.
TEST(Startup, withoutTheUpdaterOrAfterItFailedOnThatVersionTheProgramGoesOn) {
    const struct {
        const char* name;
        bool updaterExists;
        // Content of Update.failed; when empty, the file is not written at all.
        QByteArray failed;
        // Boxes expected after the presentation. The earlier failure on the same version adds
        // none.
        QStringList boxes;
    } cases[] = {
        {"updater missing",
         false,
         {},
         {QStringLiteral("Fichier \"Update.exe\" manquant, échec de la mise à jour.")}},
        {"updater failed on 3.6", true, "3.6\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellFixture shell;
        shell.content.contents[informationFileUrl(shell.publisher.host)] = QStringLiteral("3.6");
        const QDir folder(shell.programFolder());
        if (c.updaterExists) {
            QFile(folder.filePath(updaterFileName())).open(QIODevice::WriteOnly);
        }
        if (!c.failed.isEmpty()) {
            QFile failed(folder.filePath(QStringLiteral("Update.failed")));
            failed.open(QIODevice::WriteOnly);
            failed.write(c.failed);
        }

        EXPECT_TRUE(shell.start());

        // mid(1) skips the presentation, which is the first box in both cases.
        EXPECT_EQ(shell.dialogs.messageTexts().mid(1), c.boxes);
        EXPECT_EQ(shell.window().versionStatus(),
                  QStringLiteral("[Une nouvelle version 3.6 est disponible]"));
        EXPECT_TRUE(shell.starter.started.empty());
        // Neither trace of a hand-off may exist: no process started and no Update.tmp left for an
        // updater to find.
        EXPECT_FALSE(folder.exists(QStringLiteral("Update.tmp")));
    }
}

// The label "3.4" lacks the compatible marker. The error must be the only box, which shows that
// the presentation was not reached.
TEST(Startup, anIncompatibleKnowledgeBaseIsRefusedBeforeThePresentation) {
    ShellFixture shell(QStringLiteral("3.4"));

    EXPECT_FALSE(shell.start());

    ASSERT_EQ(shell.dialogs.shown.size(), 1u);
    EXPECT_EQ(shell.dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(shell.dialogs.shown[0].text,
              QStringLiteral("La version du fichier \"Data.kbx\" n'est pas compatible avec la "
                             "version de l'application \"Symptora\""));
    // Refused before any window is made.
    EXPECT_EQ(shell.startup().mainWindow(), nullptr);
    EXPECT_NE(shell.startup().exitCode(), 0);
}

TEST(Startup, closingThePresentationOtherwiseThanWithOkEndsTheProgramSilently) {
    ShellFixture shell;
    // None stands for a box closed without pressing a button.
    shell.dialogs.answers = {MessageButton::None};

    EXPECT_FALSE(shell.start());

    EXPECT_EQ(shell.dialogs.shown.size(), 1u);
    // The window can be asked here because it is made before the presentation; after a refused
    // knowledge base there is none.
    EXPECT_FALSE(shell.window().searchEnabled());
    EXPECT_FALSE(shell.window().isVisible());
    // Leaving at this point is the user's choice, not a failure, hence the zero.
    EXPECT_EQ(shell.startup().exitCode(), 0);
}

TEST(Startup, aMissingKnowledgeBaseStopsTheStartWithTheFileError) {
    ShellFixture shell;
    QFile::remove(shell.kb.path());

    EXPECT_FALSE(shell.start());

    ASSERT_EQ(shell.dialogs.shown.size(), 1u);
    EXPECT_EQ(shell.dialogs.shown[0].icon, MessageIcon::Error);
    // Only the file name is looked for here; the sentence itself is checked by the "missing" case
    // of the table below.
    EXPECT_TRUE(shell.dialogs.shown[0].text.contains(QStringLiteral("Data.kbx")));
    EXPECT_EQ(shell.startup().mainWindow(), nullptr);
    EXPECT_NE(shell.startup().exitCode(), 0);
}

// The marker keeps a file that cannot be opened distinct from an empty one, which gives an empty
// array.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// Hidden files are included because the temporaries of saves begin with a dot. Folders are left
// out, and the sorting by name makes two lists comparable.
QStringList filesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Every file of folder with its content.
QMap<QString, QByteArray> contentsOf(const QString& folder) {
    // Since filesOf lists only files, a folder standing in place of the base has no entry here.
    QMap<QString, QByteArray> contents;
    for (const QString& name : filesOf(folder)) {
        contents.insert(name, bytesOf(QDir(folder).filePath(name)));
    }
    return contents;
}

// Creates the file or empties an existing one; the content reaches the disk when the QFile closes
// at the end. The folder must exist already.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// Write protection that holds for the superuser too (the immutable flag), lifted on leaving.
class WriteProtection {
public:
    // Permission bits stop an ordinary user but not root, so root gets the immutable flag as well.
    // execute() waits for chattr to end, so the flag has been tried when the constructor returns.
    explicit WriteProtection(QString path) : path_(std::move(path)) {
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (::geteuid() == 0) {
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path_});
        }
    }
    // The flag has to go first: the permissions of an immutable file cannot be changed, and the
    // file could not be deleted with its temporary folder either.
    ~WriteProtection() {
        if (::geteuid() == 0) {
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
        }
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Tests the protection by trying to open the file for writing. ReadWrite does not truncate, so
    // a file that opens after all keeps its content. A file system without the immutable flag
    // would give false for root.
    bool holds() const { return !QFile(path_).open(QIODevice::ReadWrite); }

private:
    QString path_;
};

void resize(const QString& path, qint64 size) {
    QFile(path).resize(size);
}

// Opened with ReadWrite because WriteOnly alone would empty the file; the bytes outside the given
// range have to stay.
void overwrite(const QString& path, qint64 offset, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.seek(offset);
    file.write(bytes);
}

TEST(Startup, aFileThatCannotServeEndsTheStartWithAFrenchSentenceAndWritesNothing) {
    struct Case {
        const char* name;
        // Receives the path of the knowledge base. A null function marks the case in which the
        // file is left whole and write-protected instead.
        std::function<void(const QString& kb)> damage;
        MessageIcon icon;
        // A part of the text expected in the first box, not the whole of it.
        QString says;
        bool startsAnyway = false;
        // Label given to the fixture's base. The wrong-marker case relies on this alone and
        // damages nothing.
        QString version = QStringLiteral("3.5");
    };
    // The truncated file keeps 2 * 4096 + 100 = 8292 bytes, so it ends inside a 4096-byte block.
    // Zeroing the first block wipes the SQLite header, which stands at the very start of the file,
    // while the rest remains.
    const Case cases[] = {
        {"truncated", [](const QString& kb) { resize(kb, 2 * 4096 + 100); }, MessageIcon::Error,
         QStringLiteral("est endommagé")},
        {"zeroed first page", [](const QString& kb) { overwrite(kb, 0, QByteArray(4096, 0)); },
         MessageIcon::Error,
         QStringLiteral("Ce fichier contient aussi vos fiches patients, vos analyses et vos "
                        "scores : ne le supprimez pas.")},
        {"zeroed first page, backup beside",
         [](const QString& kb) {
             // Copied before the damage, so the backup is whole. Its name, Data.kbx.bak, is the
             // one that the message has to mention.
             QFile::copy(kb, kb + QStringLiteral(".bak"));
             overwrite(kb, 0, QByteArray(4096, 0));
         },
         MessageIcon::Error,
         QStringLiteral("Une copie de sauvegarde \"Data.kbx.bak\" se trouve dans le même dossier")},
        {"wrong marker", [](const QString&) {}, MessageIcon::Error,
         QStringLiteral("La version du fichier \"Data.kbx\" n'est pas compatible"), false,
         QStringLiteral("3.4")},
        {"not SQLite",
         [](const QString& kb) {
             QFile file(kb);
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             // 600 lines of 43 bytes make 25800 bytes, more than six blocks of 4096, so the file
             // is long enough and only its content is wrong.
             for (int i = 0; i < 600; ++i) {
                 file.write("Ceci n'est pas une base de connaissances.\r\n");
             }
         },
         MessageIcon::Error, QStringLiteral("est endommagé")},
        {"missing", [](const QString& kb) { QFile::remove(kb); }, MessageIcon::Error,
         QStringLiteral("Le fichier \"Data.kbx\" est introuvable")},
        {"a folder in its place",
         [](const QString& kb) {
             // The path still exists after this, but as a folder, which has to be told apart from
             // a missing file.
             QFile::remove(kb);
             QDir().mkdir(kb);
         },
         MessageIcon::Error, QStringLiteral("À la place du fichier \"Data.kbx\", le dossier")},
        {"write-protected", nullptr, MessageIcon::Warning,
         QStringLiteral("La recherche reste possible"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellFixture shell(c.version);
        const QString kb = shell.kb.path();
        // What a crash in the middle of a save left: a refused start removes nothing either.
        const QString leftover = QStringLiteral(".~symptora~Apparence.app~hRXCdd.tmp");
        writeFile(QDir(shell.programFolder()).filePath(leftover), "Cyan");
        // Declared after shell and therefore destroyed before it: the protection is lifted before
        // the fixture's folder has to be removed.
        std::optional<WriteProtection> protection;
        if (c.damage) {
            c.damage(kb);
        } else {
            protection.emplace(kb);
            // Where the protection has no effect the case would prove nothing. It is recorded as a
            // failure and the loop moves on, whereas an assertion would drop the remaining cases.
            if (!protection->holds()) {
                ADD_FAILURE() << "this system cannot write-protect a file";
                continue;
            }
        }
        // Taken after the damage, the backup copy and the leftover, so that any difference found
        // later comes from the start itself.
        QMap<QString, QByteArray> before = contentsOf(shell.programFolder());

        EXPECT_EQ(shell.start(), c.startsAnyway);

        ASSERT_FALSE(shell.dialogs.shown.empty());
        // In the write-protected case the warning comes first and the presentation second.
        const auto& box = shell.dialogs.shown.front();
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_TRUE(box.text.contains(c.says)) << box.text.toStdString();
        // Words typical of the database library's own English messages, which must not show
        // through in the French sentence.
        for (const char* english : {"database", "malformed", "file is", "unable"}) {
            EXPECT_FALSE(box.text.contains(QString::fromLatin1(english))) << english;
        }
        if (c.startsAnyway) {
            ASSERT_EQ(shell.dialogs.shown.size(), 2u);
            EXPECT_EQ(shell.dialogs.shown[1].title, QStringLiteral("Informations"));
            EXPECT_TRUE(shell.window().searchEnabled());
        } else {
            EXPECT_EQ(shell.dialogs.shown.size(), 1u);
            // Both outcomes are accepted: no window made yet, or one made but not shown.
            EXPECT_TRUE(shell.startup().mainWindow() == nullptr ||
                        !shell.startup().mainWindow()->isVisible());
        }
        QMap<QString, QByteArray> after = contentsOf(shell.programFolder());
        if (c.startsAnyway) {
            // The start went on: it holds the lock, has the look's file and cleared the leftover.
            after.remove(QStringLiteral("Data.kbx.lock"));
            after.remove(QStringLiteral("Apparence.app"));
            // Only a successful start clears the leftover, so it is taken out of the earlier
            // picture. Had it survived, it would now be in the later picture alone and the
            // comparison would fail.
            before.remove(leftover);
        }
        // The names are compared first, so that a failure lists the files added or lost; the
        // contents follow in one comparison.
        EXPECT_EQ(after.keys(), before.keys());
        EXPECT_TRUE(after == before) << "a file was rewritten";
    }
}

TEST(Startup, removesWhatSavesCutShortByACrashLeftAndNothingElse) {
    ShellFixture shell;
    const QString program = shell.programFolder();
    const QString notes = QDir(shell.documents.path()).filePath(QStringLiteral("Symptora/Notes"));
    // Made here because the leftovers must be in the notes folder before the start runs.
    ASSERT_TRUE(QDir().mkpath(notes));
    struct Case {
        QString folder;
        QString name;
        bool removed;
    };
    // The table pins the form down: ".~symptora~", the file's name, "~", six letters or digits,
    // ".tmp". "hRXCd" is one short, "hRXCddd" one too long and "hRX-dd" has a dash, so all three
    // stay. The name must also suit the folder, Apparence.app or Apprentissage.syx for the program
    // and a non-empty .rtf name for the notes, and its case counts.
    const Case cases[] = {
        {program, QStringLiteral(".~symptora~Apparence.app~hRXCdd.tmp"), true},
        {program, QStringLiteral(".~symptora~Apprentissage.syx~QmZ9Tw.tmp"), true},
        {notes, QStringLiteral(".~symptora~Asthme aigu.rtf~aBcDeF.tmp"), true},
        // The physician's own copies, named as people name them.
        {program, QStringLiteral("Apprentissage.syx.backup"), false},
        {program, QStringLiteral("Apparence.app.ancien"), false},
        {notes, QStringLiteral("Grippe.rtf.backup"), false},
        {notes, QStringLiteral("Grippe.rtf.Ancien"), false},
        {notes, QStringLiteral("Grippe.rtf.copie1"), false},
        {program, QStringLiteral("Data.kbx.backup"), false},
        // What an earlier version's saves were named: a person could name a file so as well.
        {program, QStringLiteral("Apparence.app.hRXCdd"), false},
        // Close to a temporary without being one, or a temporary of another file.
        {program, QStringLiteral(".~symptora~Apparence.app~hRXCd.tmp"), false},
        {program, QStringLiteral(".~symptora~Apparence.app~hRXCddd.tmp"), false},
        {program, QStringLiteral(".~symptora~Apparence.app~hRX-dd.tmp"), false},
        {program, QStringLiteral(".~symptora~Apparence.app~hRXCdd.tmp.bak"), false},
        {program, QStringLiteral("~symptora~Apparence.app~hRXCdd.tmp"), false},
        {program, QStringLiteral(".~symptora~apparence.app~hRXCdd.tmp"), false},
        {program, QStringLiteral(".~symptora~Data.kbx~hRXCdd.tmp"), false},
        {program, QStringLiteral(".~symptora~Asthme.rtf~aBcDeF.tmp"), false},
        {notes, QStringLiteral("Asthme.rtf"), false},
        {notes, QStringLiteral(".~symptora~Asthme.txt~aBcDeF.tmp"), false},
        {notes, QStringLiteral(".~symptora~.rtf~aBcDeF.tmp"), false},
        {notes, QStringLiteral(".~symptora~Apparence.app~hRXCdd.tmp"), false},
    };
    for (const Case& c : cases) {
        // The files share the same content, so only the name and the folder can decide which of
        // them go.
        writeFile(QDir(c.folder).filePath(c.name), "reste");
    }
    // A folder is never a save's temporary.
    const QString folderNamedLikeOne = QStringLiteral(".~symptora~Apprentissage.syx~QmZpTx.tmp");
    ASSERT_TRUE(QDir(program).mkdir(folderNamedLikeOne));

    ASSERT_TRUE(shell.start()) << shell.dialogs.log().join(u'|').toStdString();

    for (const Case& c : cases) {
        // An expectation rather than an assertion, so that one run reports each name treated
        // wrongly.
        EXPECT_EQ(QFile::exists(QDir(c.folder).filePath(c.name)), !c.removed)
            << c.name.toStdString();
    }
    EXPECT_TRUE(QDir(program).exists(folderNamedLikeOne));
}

TEST(Startup, aSecondStartWhileTheProgramRunsSaysSoAndTouchesNothing) {
    ShellFixture shell;
    QString said;
    // The probe is a separate process that holds the lock on the base, as a running program would.
    const auto running = startLockProbe(shell.kb.path(), &said);
    // The start must not be tried before the probe has confirmed its lock; otherwise it could win
    // the lock itself.
    ASSERT_EQ(said, QStringLiteral("locked"));
    const QByteArray bytesBefore = bytesOf(shell.kb.path());
    // Listed after the probe took its lock, so a file made by the locking is already counted.
    const QStringList filesBefore = filesOf(shell.programFolder());

    EXPECT_FALSE(shell.start());

    ASSERT_EQ(shell.dialogs.shown.size(), 1u);
    EXPECT_EQ(shell.dialogs.shown[0].text, QStringLiteral("Symptora est déjà ouvert."));
    EXPECT_EQ(shell.startup().mainWindow(), nullptr);
    EXPECT_NE(shell.startup().exitCode(), 0);
    EXPECT_EQ(bytesOf(shell.kb.path()), bytesBefore);
    EXPECT_EQ(filesOf(shell.programFolder()), filesBefore) << "not even the appearance file";
    // Closing its input tells the probe to end. Waiting for it keeps the process from outliving
    // the fixture's folder.
    running->closeWriteChannel();
    running->waitForFinished();
}

TEST(Startup, anUpdateStoppedHalfWayIsHandedToTheUpdaterBeforeTheBaseIsOpened) {
    ShellFixture shell;
    const QDir program(shell.programFolder());
    QFile journal(program.filePath(QStringLiteral("Update.journal")));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write("swapping\nMy42LjYNCg==\n+Data.kbx\n");
    // Closed before the start, so that the journal is complete on disk when it is read.
    journal.close();
    const QByteArray bytesBefore = bytesOf(shell.kb.path());

    EXPECT_FALSE(shell.start());

    // No updater file is laid down here, and the start still has to pass its path to the starter.
    // Nothing is shown to the user and no window is made.
    ASSERT_EQ(shell.starter.started.size(), 1u);
    EXPECT_EQ(shell.starter.started[0].program, program.filePath(updaterFileName()));
    EXPECT_TRUE(shell.dialogs.shown.empty());
    EXPECT_EQ(shell.startup().mainWindow(), nullptr);
    // The base must be untouched, since the interrupted update still has to deal with it.
    EXPECT_EQ(bytesOf(shell.kb.path()), bytesBefore);
    // The lock is free for the updater.
    EXPECT_TRUE(lockKnowledgeBase(shell.kb.path()).file);
}

TEST(Shutdown, emptiesThePatientKeysDropsDraftAnalysesAndSaysGoodbye) {
    ShellFixture shell;
    {
        // The block ends the life of this query before the start opens the base.
        KbQuery query(shell.kb.connection());
        writePrm(query, QStringLiteral("Nom"), QStringLiteral("Dupont"));
        writePrm(query, QStringLiteral("Sexe"), QStringLiteral("h"));
        writePrm(query, QStringLiteral("Age"), QStringLiteral("2"));
        // Two analyses of the same patient sex, differing in Save: the draft has to go at the
        // close, the kept one has to stay.
        execStatement(shell.kb.connection(),
                      QStringLiteral("insert into diagnostics_parallele (ID, Analyse, Save) "
                                     "values ('f', 'brouillon', False), ('f', 'gardée', True)"));
    }
    ASSERT_TRUE(shell.start()) << shell.dialogs.log().join(u'|').toStdString();
    // The patient named in Prm completes the sheet dialog by itself: no dialog is shown.
    shell.window().show();
    // showAndActivate() is not used because it waits for a sheet dialog, which does not open in
    // this case.
    shell.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window()));
    // The title changes only once the activation has been processed, so events are run until the
    // name appears, for three seconds at most.
    ASSERT_TRUE(waitUntil([&] {
        return shell.window().ComboBox4->itemText(0).startsWith(QStringLiteral("Dupont   ["));
    }));

    shell.window().close();

    // The goodbye is the last box of the session, whatever was shown before it.
    const auto& goodbye = shell.dialogs.shown.back();
    EXPECT_EQ(goodbye.title, QStringLiteral("Symptora"));
    EXPECT_EQ(goodbye.icon, MessageIcon::None);
    EXPECT_EQ(goodbye.text,
              QStringLiteral("Merci d'avoir utiliser le logiciel Symptora,\r\n"
                             "Si vous avez des remarques ou des propositions ou n'importe quelle "
                             "question n'hésitez pas à nous contacter.\r\n"
                             "\r\n"
                             "Site Web : https://site.test\r\n"
                             "E-Mail   : a@site.test"));
    KbQuery query(shell.kb.connection());
    for (const char* key : {"Nom", "Sexe", "Age"}) {
        // A null QString equals an empty one, so a key that was emptied passes.
        EXPECT_EQ(readPrm(query, QString::fromLatin1(key)), QString()) << key;
    }
    query.setSql(QStringLiteral("select * from diagnostics_parallele"));
    query.open();
    // One row must be left; fieldText then reads from it, and its name shows that the right one
    // was kept.
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.fieldText(QStringLiteral("Analyse")), QStringLiteral("gardée"));
    // Starting and closing without any further work must not create this file.
    EXPECT_FALSE(
        QFile::exists(QDir(shell.programFolder()).filePath(QStringLiteral("Apprentissage.syx"))));
}

} // namespace
