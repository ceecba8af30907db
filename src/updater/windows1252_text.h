// Decodes the 8-bit texts the main program writes (Windows-1252).
#pragma once

#include <QByteArray>
#include <QString>

namespace symptora::updater {

QString fromWindows1252(const QByteArray& bytes);

} // namespace symptora::updater
