// Puts staged files in place one by one with rename, keeping every replaced file aside so that a
// failure part-way puts the installed program back exactly as it was.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace symptora::updater {

class FileSwap {
public:
    // Files come from stagingFolder/<path> and go to folder/<path>; replaced files are kept in
    // previousFolder/<path>.
    FileSwap(QString folder, QString stagingFolder, QString previousFolder);

    // Moves every file in. On failure undoes every move already made and returns false with a
    // French description in error.
    bool install(const QStringList& files, QString* error);

    // Where the file that path replaced now lies; empty when path was new.
    QString replaced(const QString& path) const;

private:
    struct Move {
        QString path;
        bool hadPrevious = false;
        bool placed = false;
    };
    void undo();

    QString folder_;
    QString staging_;
    QString previous_;
    std::vector<Move> moves_;
    QStringList createdFolders_; // made for new files, removed again by undo, deepest last
};

} // namespace symptora::updater
